// The configuration block inside the executable, and the factory values.
#include <gtest/gtest.h>

#include <elf.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "state/config_block.h"
#include "support/run_program.h"

namespace {

std::string ReadExecutable() {
    std::ifstream in(std::string(LEX_BIN_DIR) + "/LEXIVANT.EXE", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ConfigBlock, LayoutOffsets) {
    EXPECT_EQ(offsetof(ConfigBlock, ExeName), 18u);
    EXPECT_EQ(offsetof(ConfigBlock, ProgramTitle), 32u);
    EXPECT_EQ(offsetof(ConfigBlock, SpanishDictionaryLabel), 52u);
    EXPECT_EQ(offsetof(ConfigBlock, VerbPrompt), 72u);
    EXPECT_EQ(offsetof(ConfigBlock, FarewellWord), 88u);
    EXPECT_EQ(offsetof(ConfigBlock, SpanishDictionaryKey), 94u);
    EXPECT_EQ(offsetof(ConfigBlock, HelpDiskLabel), 96u);
    EXPECT_EQ(offsetof(ConfigBlock, MenuBarText), 98u);
    EXPECT_EQ(offsetof(ConfigBlock, MainMenuKey), 170u);
    EXPECT_EQ(offsetof(ConfigBlock, AccentKey), 182u);
    EXPECT_EQ(offsetof(ConfigBlock, HeapReserve), 184u);
    EXPECT_EQ(offsetof(ConfigBlock, ReplaceInterval), 188u);
}

// The block as shipped, byte for byte (words low byte first, texts padded with 0).
std::string ShippedBytes() {
    std::string b(189, '\0');
    auto text = [&](size_t at, const char* t) {
        b[at] = char(std::strlen(t));
        std::memcpy(&b[at + 1], t, std::strlen(t));
    };
    auto word = [&](size_t at, uint16_t w) {
        b[at] = char(w & 0xFF);
        b[at + 1] = char(w >> 8);
    };
    text(0, "SPANISH LEXIVANTE");
    text(18, "LEXIVANT.EXE");
    text(32, "Spanish Lexivante");
    text(52, "Spanish Dictionary");
    text(72, "Spanish Verb: ");
    text(88, "Adi\xA2s");
    word(94, 0x081F);
    text(96, "2");
    text(98, "  Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload ");
    const uint16_t keys[] = {0x0832, 0x0812, 0x0814, 0x082F, 0x0813, 0x082D, 0x081E};
    for (int i = 0; i < 7; ++i) word(size_t(170 + 2 * i), keys[i]);
    word(184, 10500);
    b[186] = 0;
    b[187] = 1;
    b[188] = 4;
    return b;
}

TEST(ConfigBlock, ShippedInsideTheExecutable) {
    const std::string exe = ReadExecutable();
    ASSERT_FALSE(exe.empty()) << "the built LEXIVANT.EXE is missing";
    const std::string marker = ShippedBytes().substr(0, 18);
    const size_t at = exe.find(marker);
    ASSERT_NE(at, std::string::npos) << "the marker is not in the executable";
    const std::string block = exe.substr(at, 189);
    EXPECT_EQ(block, ShippedBytes()) << "the first occurrence of the marker is the shipped block";
    std::string inMemory(reinterpret_cast<const char*>(&ShippedConfigBlock()), 189);
    EXPECT_EQ(inMemory, ShippedBytes());
}

// The file offset of the executable's gConfigBlock, read from its ELF
// symbol table; npos when the file has none (a stripped build).
size_t OffsetOfLiveBlock(const std::string& exe) {
    if (exe.size() < sizeof(Elf64_Ehdr) || exe.compare(0, 4, ELFMAG) != 0 || exe[EI_CLASS] != ELFCLASS64)
        return std::string::npos;
    Elf64_Ehdr eh;
    std::memcpy(&eh, exe.data(), sizeof eh);
    auto section = [&](size_t i) {
        Elf64_Shdr sh{};
        const size_t at = size_t(eh.e_shoff) + i * sizeof(Elf64_Shdr);
        if (at + sizeof sh <= exe.size()) std::memcpy(&sh, exe.data() + at, sizeof sh);
        return sh;
    };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr symtab = section(i);
        if (symtab.sh_type != SHT_SYMTAB) continue;
        const Elf64_Shdr strtab = section(symtab.sh_link);
        for (size_t at = symtab.sh_offset; at + sizeof(Elf64_Sym) <= symtab.sh_offset + symtab.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            std::memcpy(&sym, exe.data() + at, sizeof sym);
            const size_t nameAt = size_t(strtab.sh_offset) + sym.st_name;
            if (nameAt >= exe.size() || std::strcmp(exe.c_str() + nameAt, "gConfigBlock") != 0) continue;
            if (sym.st_shndx == SHN_UNDEF || sym.st_shndx >= eh.e_shnum) return std::string::npos;
            const Elf64_Shdr home = section(sym.st_shndx);
            if (home.sh_type != SHT_PROGBITS) return std::string::npos;  // not initialised data in the file
            return size_t(home.sh_offset + (sym.st_value - home.sh_addr));
        }
    }
    return std::string::npos;
}

// The save rewrites the first place where the marker occurs: that must be
// the block the program reads its settings from, not a copy of it. A copy
// of the executable with a hot key changed there says so in its --help,
// symbol table or none; where the table is there, it names the place too.
TEST(ConfigBlock, FirstMarkerInTheFileIsTheLiveBlock) {
    std::string exe = ReadExecutable();
    ASSERT_FALSE(exe.empty()) << "the built LEXIVANT.EXE is missing";
    const size_t first = exe.find(ShippedBytes().substr(0, 18));
    ASSERT_NE(first, std::string::npos);
    if (const size_t live = OffsetOfLiveBlock(exe); live != std::string::npos) {
        EXPECT_EQ(first, live) << "gConfigBlock in the symbol table";
    }
    exe[first + 94] = 0x20;  // SpanishDictionaryKey: Alt-D, not Alt-S
    char pattern[] = "/tmp/lexivante-block-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string copy = std::string(pattern) + "/LEXIVANT.EXE";
    std::ofstream(copy, std::ios::binary) << exe;
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    const ProgramRun help = RunProgram("'" + copy + "' --help");
    std::filesystem::remove_all(pattern);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("\n  Alt-D        Spanish to English\n"), std::string::npos) << help.out;
}

TEST(ConfigBlock, FactoryConfigurationChangesOnlyItsFields) {
    const ConfigBlock saved = gConfigBlock;
    // Every byte of the block set to a pattern the factory values differ from.
    auto* bytes = reinterpret_cast<uint8_t*>(&gConfigBlock);
    for (int i = 0; i < 189; ++i) bytes[i] = uint8_t(0xA0 + i % 7);
    std::string before(reinterpret_cast<const char*>(bytes), 189);
    RestoreFactoryConfiguration();
    std::string after(reinterpret_cast<const char*>(bytes), 189);

    // The factory table, as offset and bytes (words low byte first).
    struct { int offset; std::string value; const char* field; } kFactory[] = {
        {170, std::string("\x32\x08", 2), "MainMenuKey"},
        {172, std::string("\x12\x08", 2), "EnglishDictionaryKey"},
        {174, std::string("\x14\x08", 2), "TopicHelpKey"},
        {176, std::string("\x2F\x08", 2), "VerbKey"},
        {178, std::string("\x13\x08", 2), "ReplaceKey"},
        {182, std::string("\x1E\x08", 2), "AccentKey"},  // Alt-A: the factory set is the shipped one
        {94, std::string("\x1F\x08", 2), "SpanishDictionaryKey"},
        {187, std::string("\x01", 1), "InsertSpeed"},
        {188, std::string("\x04", 1), "ReplaceInterval"},
        {186, std::string("\x00", 1), "AccentsOff"},
    };
    std::string expected = before;
    for (const auto& f : kFactory) {
        EXPECT_EQ(after.substr(size_t(f.offset), f.value.size()), f.value) << f.field;
        expected.replace(size_t(f.offset), f.value.size(), f.value);
    }
    for (int i = 0; i < 189; ++i)
        EXPECT_EQ(uint8_t(after[size_t(i)]), uint8_t(expected[size_t(i)])) << "byte " << i << " outside the factory table";
    gConfigBlock = saved;
}

// The configuration menu and replace mode both set the interval from the
// speed; a damaged speed gives a step every tick, never a wrapped byte.
TEST(ConfigBlock, ReplaceIntervalFollowsTheSpeed) {
    const struct { uint8_t speed, interval; } kCases[] = {
        {kSpeedSlow, 15}, {kSpeedNormal, 10}, {kSpeedFast, 5}, {3, 0}, {4, 0}, {255, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ReplaceIntervalFor(c.speed), c.interval) << "speed " << int(c.speed);
}

}  // namespace
