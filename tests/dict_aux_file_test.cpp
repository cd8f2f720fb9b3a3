// The auxiliary dictionary files: the exact bytes of a line, appending,
// the end-of-file cut, creation, and the failures that must lose nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dict/aux_file.h"
#include "dict/store/store.h"
#include "shell/console/files.h"
#include "shell/console/machine.h"
#include "shell/startup.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"

namespace {

class AuxFileTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        gStartup.ProgramDirectory = pc.programDir + "/";
        KeyMoments::Watch(pc, true);
    }
    void TearDown() override {
        FailFileWriteAfter(0);
        std::error_code ignored;
        std::filesystem::permissions(pc.programDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        SimFixture::TearDown();
    }
    // One addition in direction d, with a key ready for any message it shows.
    void Append(uint8_t direction, const std::string& word, const std::string& definition) {
        CurrentDictionary = direction;
        pc.Key(0x1C0D);
        AppendAuxiliaryEntry(ShortString(word), ShortString(definition));
    }
    static bool ShowedMessage(const std::string& text) {
        return KeyMoments::Showing(text) != nullptr;
    }
};

TEST_F(AuxFileTest, FirstAdditionCreatesTheFileWithOneLine) {
    Append(1, "gato", "cat");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), std::string("gato/cat\\\r\n"));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")).size(), 11u);
    EXPECT_FALSE(std::filesystem::exists(pc.PathIn("ENGSPAN.AUX")));
}

TEST_F(AuxFileTest, EachDirectionHasItsOwnFile) {
    Append(0, "house", "casa");
    Append(1, "casa", "house");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("ENGSPAN.AUX")), "house/casa\\\r\n");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "casa/house\\\r\n");
}

TEST_F(AuxFileTest, LaterAdditionsAreAppendedAndEarlierLinesStay) {
    Append(1, "gato", "cat");
    Append(1, "gato", "cat, tomcat");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "gato/cat\\\r\ngato/cat, tomcat\\\r\n");
}

TEST_F(AuxFileTest, SlashesAndBackslashesAreWrittenUnchanged) {
    Append(1, "y/o", "and\\or");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "y/o/and\\or\\\r\n");
}

TEST_F(AuxFileTest, EndOfFileCharacterNearTheEndIsCutOff) {
    const std::string line = "perro/dog\\\r\n";
    const std::string filler(200, 'x');
    struct Case {
        const char* name;
        std::string before;  // the file as an editor left it
        std::string kept;    // what remains before the new line
    } cases[] = {
        {"last byte 0x1A", line + "\x1A", line},
        {"0x1A then padding", line + "\x1A" + std::string(20, '\0'), line},
        {"0x1A 128 bytes from the end", line + "\x1A" + std::string(127, 'z'), line},
        {"0x1A further back is text", line + "\x1A" + filler, line + "\x1A" + filler},
        {"no 0x1A", line, line},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        pc.WriteFile(pc.PathIn("SPANENG.AUX"), c.before);
        Append(1, "gato", "cat");
        EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), c.kept + "gato/cat\\\r\n") << c.name;
    }
}

TEST_F(AuxFileTest, FileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    // A directory where the file should be: neither openable nor creatable.
    std::filesystem::create_directory(pc.PathIn("SPANENG.AUX"));
    Append(1, "gato", "cat");
    EXPECT_TRUE(ShowedMessage("Error creating " + pc.programDir + "/SPANENG.AUX"))
        << "keys taken: " << KeyMoments::Count();
    EXPECT_TRUE(std::filesystem::is_directory(pc.PathIn("SPANENG.AUX")));
}

TEST_F(AuxFileTest, FailedCreateIsReported) {
    FailFileWriteAfter(2);  // the open for appending, then the create
    Append(1, "gato", "cat");
    EXPECT_TRUE(ShowedMessage("Error creating " + pc.programDir + "/SPANENG.AUX. Press any key..."));
    EXPECT_FALSE(std::filesystem::exists(pc.PathIn("SPANENG.AUX")));
}

TEST_F(AuxFileTest, FileThatExistsButCannotBeOpenedIsNeverEmptied) {
    pc.WriteFile(pc.PathIn("SPANENG.AUX"), "perro/dog\\\r\n");
    FailFileWriteAfter(1);  // the open for appending fails
    Append(1, "gato", "cat");
    EXPECT_TRUE(ShowedMessage("Error creating "));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "perro/dog\\\r\n");
}

TEST_F(AuxFileTest, ReadOnlyProgramDirectoryGivesErrorCreating) {
    std::string dir = pc.programDir + "/";
    if (geteuid() == 0) {
        // Permissions do not bind root; /proc takes no new files from anyone.
        dir = "/proc/";
        gStartup.ProgramDirectory = dir;
    } else {
        std::filesystem::permissions(pc.programDir, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    Append(1, "gato", "cat");
    EXPECT_TRUE(ShowedMessage("Error creating " + dir + "SPANENG.AUX. Press any key..."));
    EXPECT_FALSE(std::filesystem::exists(dir + "SPANENG.AUX"));
}

TEST_F(AuxFileTest, FailedWriteLeavesTheFileWholeAndIsReported) {
    pc.WriteFile(pc.PathIn("SPANENG.AUX"), "perro/dog\\\r\n\x1A");
    FailFileWriteAfter(2);  // the open for appending, then the write
    Append(1, "gato", "cat");
    FailFileWriteAfter(0);
    EXPECT_TRUE(ShowedMessage("Error writing "));
    // The end-of-file cut may stand; no torn line does.
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "perro/dog\\\r\n");
    Append(1, "gato", "cat");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "perro/dog\\\r\ngato/cat\\\r\n");
}

TEST_F(AuxFileTest, LongestWordAndDefinitionMakeOneWholeLine) {
    const std::string word(40, 'w');
    const std::string definition(255, 'd');
    Append(0, word, definition);
    EXPECT_EQ(pc.ReadFile(pc.PathIn("ENGSPAN.AUX")), word + "/" + definition + "\\\r\n");
}

}  // namespace
