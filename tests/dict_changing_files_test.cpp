// A dictionary file changed on disk while a session runs: truncated,
// overwritten in place, replaced or deleted under an open lookup window.
// The window goes on with what was read and validated; the next lookup
// reads the file again and asks for it when it is no longer sound.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "state/config_block.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kSpanishTitle = " Spanish to English Dictionary ";
const std::string kPromptEnd = "<ESC> to exit.";

// The changes run inside the pop-up, as another program acting while the
// window waits for a key; they allocate nothing (the pop-up is watched).
std::string gDic;   // SPANENG.DIC in the program directory
std::string gNew;   // a file beside it, renamed over it
std::string gGood;  // its bytes as built
std::string gBad;   // the same size, the entry index and all after it garbage

void WriteBytes(const std::string& path, const std::string& bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out << bytes;
}

void WriteRaw(const char* path, const std::string& bytes, size_t n, int flags) {
    const int fd = open(path, O_WRONLY | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), n), ssize_t(n));
    close(fd);
}

void Truncate() { ASSERT_EQ(truncate(gDic.c_str(), 100000), 0); }
void OverwriteInPlace() { WriteRaw(gDic.c_str(), gBad, gBad.size(), 0); }
void ReplaceWithSound() {
    WriteRaw(gNew.c_str(), gGood, gGood.size(), O_CREAT | O_TRUNC);
    ASSERT_EQ(std::rename(gNew.c_str(), gDic.c_str()), 0);
}
void ReplaceWithHalf() {
    WriteRaw(gNew.c_str(), gGood, gGood.size() / 2, O_CREAT | O_TRUNC);
    ASSERT_EQ(std::rename(gNew.c_str(), gDic.c_str()), 0);
}
void Delete() { ASSERT_EQ(std::remove(gDic.c_str()), 0); }

class ChangingFilesTest : public ResidentFixture {};

TEST_F(ChangingFilesTest, AnOpenWindowGoesOnAndTheNextLookupReadsTheFileAgain) {
    gDic = pc.PathIn("SPANENG.DIC");
    {
        std::ifstream in(gDic, std::ios::binary);
        gGood.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(gGood.size(), 200000u);
    gNew = gDic + ".new";
    gBad = gGood;
    for (size_t i = 64; i < gBad.size(); i += 3) gBad[i] = '\xFF';
    const uint16_t spanish = gConfigBlock.SpanishDictionaryKey.Get();
    struct Case {
        const char* name;
        void (*change)();
        bool sound;  // the file is still a sound dictionary afterwards
    } cases[] = {
        {"truncated to 100,000 bytes", Truncate, false},
        {"overwritten in place with the same size", OverwriteInPlace, false},
        {"replaced by a sound file", ReplaceWithSound, true},
        {"replaced by half a file", ReplaceWithHalf, false},
        {"deleted", Delete, false},
    };
    for (const auto& c : cases) {
        WriteBytes(gDic, gGood, std::ios::trunc);
        pc.SetHostLine("", 1);
        // The window opens on casa; the file changes; the window browses on.
        KeyMoments::Watch(pc);
        pc.HotKey(spanish).Type("casa").Enter().Do(c.change).PgDn().PgDn().End().Esc();
        pc.Run();
        ASSERT_GE(KeyMoments::Count(), 4) << c.name;
        const KeyMoment& last = KeyMoments::Last();
        EXPECT_TRUE(last.Shows(kSpanishTitle)) << c.name << ": the window still stands\n" << last.Text(8, 1);
        EXPECT_FALSE(last.Shows(kPromptEnd)) << c.name;
        // The next lookup: the window again, or the prompt for the file.
        KeyMoments::Watch(pc);
        pc.HotKey(spanish).Type("casa").Enter().Esc().Esc();
        pc.Run();
        EXPECT_EQ(KeyMoments::Showing(kPromptEnd) != nullptr, !c.sound) << c.name;
        EXPECT_EQ(KeyMoments::Showing(kSpanishTitle) != nullptr, c.sound) << c.name;
        EXPECT_FALSE(pc.Starved()) << c.name;
    }
    // Put right again, the dictionary is used again.
    WriteBytes(gDic, gGood, std::ios::trunc);
    KeyMoments::Watch(pc);
    pc.HotKey(spanish).Type("casa").Enter().Esc();
    pc.Run();
    EXPECT_NE(KeyMoments::Showing(kSpanishTitle), nullptr);
}

}  // namespace
