// The configuration block as initialised data of the executable.
//
// The block's first 18 bytes (the marker with its length byte) must occur
// nowhere in the file before the block, because the save takes the first
// place where they occur. The block lives in the writable data section,
// which follows the code and constant data; no other object of the program
// holds the marker with its length byte (texts such as the "already
// loaded" message are built from the live block at run time).
#include "state/config_block.h"

#include <cstring>

namespace {

// A text field from a literal, evaluated while compiling.
template <int N, size_t M>
constexpr BlockText<N> Text(const char (&literal)[M]) {
    static_assert(M - 1 <= size_t(N), "the text is longer than its field");
    BlockText<N> field{};
    field.len = uint8_t(M - 1);
    for (size_t i = 0; i + 1 < M; ++i) field.s[i] = literal[i];
    return field;
}

constexpr HotKeyField Key(uint16_t key) { return HotKeyField{uint8_t(key & 0xFF), uint8_t(key >> 8)}; }

}  // namespace

#define LEX_TEXT(n, literal) Text<n>(literal)
#define LEX_KEY(shift, scan) Key(uint16_t((shift) << 8 | (scan)))

__attribute__((used)) constinit ConfigBlock gConfigBlock = {
    LEX_TEXT(17, "SPANISH LEXIVANTE"),
    LEX_TEXT(12, "LEXIVANT.EXE"),
    0,
    LEX_TEXT(19, "Spanish Lexivante"),
    LEX_TEXT(19, "Spanish Dictionary"),
    LEX_TEXT(15, "Spanish Verb: "),
    LEX_TEXT(5, "Adi\xA2s"),
    LEX_KEY(0x08, 0x1F),
    LEX_TEXT(1, "2"),
    LEX_TEXT(71, "  Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload "),
    LEX_KEY(0x08, 0x32),
    LEX_KEY(0x08, 0x12),
    LEX_KEY(0x08, 0x14),
    LEX_KEY(0x08, 0x2F),
    LEX_KEY(0x08, 0x13),
    LEX_KEY(0x08, 0x2D),
    LEX_KEY(0x08, 0x1E),
    10500,
    0,
    kSpeedNormal,
    4,
};

#undef LEX_TEXT
#undef LEX_KEY

namespace {

template <int N>
void SetText(BlockText<N>& field, const char* text) {
    std::memset(&field, 0, sizeof field);
    const size_t n = std::strlen(text);
    field.len = uint8_t(n);
    std::memcpy(field.s, text, n);
}

// The hot keys as shipped and as the factory configuration sets them
// (0: the factory configuration leaves the key alone). On Linux the factory
// configuration is the shipped one: accent entry stays on Alt-A, as Ctrl-`
// (the old factory key) reaches no program from most terminals, which send
// it as Ctrl+Space.
struct HotKeyValues {
    HotKeyField ConfigBlock::*field;
    uint16_t shipped;
    uint16_t factory;
};
constexpr HotKeyValues kHotKeys[] = {
    {&ConfigBlock::SpanishDictionaryKey, 0x081F, 0x081F},
    {&ConfigBlock::MainMenuKey, 0x0832, 0x0832},
    {&ConfigBlock::EnglishDictionaryKey, 0x0812, 0x0812},
    {&ConfigBlock::TopicHelpKey, 0x0814, 0x0814},
    {&ConfigBlock::VerbKey, 0x082F, 0x082F},
    {&ConfigBlock::ReplaceKey, 0x0813, 0x0813},
    {&ConfigBlock::ReplaceStopKey, 0x082D, 0},
    {&ConfigBlock::AccentKey, 0x081E, 0x081E},
};

// The shipped values, written field by field so that no second copy of the
// marker with its length byte lies in the constant data.
ConfigBlock MakeShippedBlock() {
    ConfigBlock b;
    std::memset(&b, 0, sizeof b);
    SetText(b.Marker, "SPANISH LEXIVANTE");
    SetText(b.ExeName, "LEXIVANT.EXE");
    SetText(b.ProgramTitle, "Spanish Lexivante");
    SetText(b.SpanishDictionaryLabel, "Spanish Dictionary");
    SetText(b.VerbPrompt, "Spanish Verb: ");
    SetText(b.FarewellWord, "Adi\xA2s");
    SetText(b.HelpDiskLabel, "2");
    SetText(b.MenuBarText, "  Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload ");
    for (const HotKeyValues& k : kHotKeys) (b.*k.field).Set(k.shipped);
    b.HeapReserve = 10500;
    b.AccentsOff = 0;
    b.InsertSpeed = kSpeedNormal;
    b.ReplaceInterval = 4;
    return b;
}

}  // namespace

const ConfigBlock& ShippedConfigBlock() {
    static const ConfigBlock shipped = MakeShippedBlock();
    return shipped;
}

void RestoreFactoryConfiguration() {
    for (const HotKeyValues& k : kHotKeys)
        if (k.factory) (gConfigBlock.*k.field).Set(k.factory);
    gConfigBlock.InsertSpeed = kSpeedNormal;
    gConfigBlock.ReplaceInterval = uint8_t(4 * gConfigBlock.InsertSpeed);
    gConfigBlock.AccentsOff = 0;
}
