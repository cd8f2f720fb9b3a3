// The auxiliary dictionary files: the exact bytes of a line, appending,
// the end-of-file cut, creation, and the failures that must lose nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "dict/aux_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "store/store.h"
#include "support/byte_text.h"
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

// The file is UTF-8, as an editor shows it: accented letters, capital Á
// and Ú (which travel on other code points of the code page) and ñ; the
// store reads the line back as it was given.
TEST_F(AuxFileTest, LinesAreWrittenInUtf8AndReadBack) {
    InstallProgramFiles();
    SetDictionaryDirectory(gStartup.ProgramDirectory);
    const std::string word = "\u00c1rbol", definition = "tree; \u00c1NGEL \u00daLTIMO ni\u00f1o";
    Append(1, Utf8ToCp437(word), Utf8ToCp437(definition));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), word + "/" + definition + "\\\r\n");
    ASSERT_TRUE(SelectDictionary(1));
    DictionaryRecord r{};
    ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(word)), r));
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(Cp437ToUtf8(r.Text.View()), definition);
}

TEST_F(AuxFileTest, SlashesAndBackslashesAreWrittenUnchanged) {
    Append(1, "y/o", "and\\or");
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "y/o/and\\or\\\r\n");
}

// What an addition makes of the file as an editor or another program
// left it: a DOS end-of-file mark is cut, valid lines are never lost, and
// the new line always stands on a line of its own.
TEST_F(AuxFileTest, NewLineStandsOnItsOwnAndNothingBeforeItIsLost) {
    const std::string line = "perro/dog\\\r\n";
    const std::string filler(200, 'x');
    struct Case {
        const char* name;
        std::string before;  // the file as it was
        std::string kept;    // what stands before the new line
    } cases[] = {
        {"last byte 0x1A", line + "\x1A", line},
        {"a run of 0x1A ends the file", line + std::string(40, '\x1A'), line},
        {"0x1A 128 bytes from the end, only 0x1A after it", line + std::string(128, '\x1A'), line},
        {"0x1A with lines after it stays",
         "keepme/k\\\r\njunk\x1A\r\nperro/dog-aux\\\r\n", "keepme/k\\\r\njunk\x1A\r\nperro/dog-aux\\\r\n"},
        {"0x1A with text after it stays", line + "\x1A" + "zz\r\n", line + "\x1A" + "zz\r\n"},
        {"0x1A further back is text", line + "\x1A" + filler + "\r\n", line + "\x1A" + filler + "\r\n"},
        {"last line without its line end", "dog-aux\\", "dog-aux\\\r\n"},
        {"last line without its end before 0x1A", "perro/dog\\\x1A", "perro/dog\\\r\n"},
        {"LF alone", "perro/dog\\\n", "perro/dog\\\n"},
        {"CR alone", "perro/dog\\\r", "perro/dog\\\r"},
        {"only 0x1A", "\x1A\x1A", ""},
        {"no 0x1A", line, line},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        pc.WriteFile(pc.PathIn("SPANENG.AUX"), c.before);
        Append(1, "gato", "felino-nuevo");
        EXPECT_EQ(Describe(pc.ReadFile(pc.PathIn("SPANENG.AUX"))), Describe(c.kept + "gato/felino-nuevo\\\r\n"))
            << c.name;
    }
}

// Another program appends its own line between our open and our write:
// both lines stay whole.
TEST_F(AuxFileTest, AnotherProgramAppendingMeanwhileLosesNothing) {
    static std::string path;
    path = pc.PathIn("SPANENG.AUX");
    pc.WriteFile(path, "uno/one\\\r\n");
    RunBeforeFileWrite(2, [] {  // the open, then the write
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        const char other[] = "perro/dog\\\r\n";
        ASSERT_EQ(write(fd, other, sizeof other - 1), ssize_t(sizeof other - 1));
        close(fd);
    });
    Append(1, "gato", "cat");
    EXPECT_EQ(Describe(pc.ReadFile(path)), Describe("uno/one\\\r\nperro/dog\\\r\ngato/cat\\\r\n"));
}

// Under a file-size limit (ulimit -f) the write fails instead of ending the
// program: the file keeps its old bytes and the user is told. Run in a
// child process, which the limit's signal would kill.
TEST_F(AuxFileTest, FileSizeLimitFailsTheWriteAndLeavesTheFileWhole) {
    const std::string before = "perro/dog\\\r\n";
    struct Case {
        const char* name;
        rlim_t room;  // bytes the limit leaves beyond the file
    } cases[] = {{"no room at all", 0}, {"room for part of the line", 5}};
    for (const auto& c : cases) {
        pc.WriteFile(pc.PathIn("SPANENG.AUX"), before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit limit{before.size() + c.room, before.size() + c.room};
            setrlimit(RLIMIT_FSIZE, &limit);
            Append(1, "gato", "felino");
            _exit(ShowedMessage("Error writing " + pc.programDir + "/SPANENG.AUX") ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": no \"Error writing\" message";
        }
        EXPECT_EQ(Describe(pc.ReadFile(pc.PathIn("SPANENG.AUX"))), Describe(before)) << c.name;
    }
}

// Two copies append at the same time, this one under a file-size limit
// that the other has not: each failed append takes out only what it added
// itself, never the other copy's lines, and no line is torn.
TEST_F(AuxFileTest, AFailedAppendNeverCutsAnotherCopysLines) {
    const std::string path = pc.PathIn("SPANENG.AUX");
    pc.WriteFile(path, "uno/one\\\r\n");
    int done[2], count[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(count), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other copy: whole lines, numbered, until this one is done.
        close(done[1]);
        fcntl(done[0], F_SETFL, O_NONBLOCK);
        const int h = FileOpenAppend(PathText(std::string_view(path)), 0644);
        int n = 0;
        char byte;
        while (h >= 0 && read(done[0], &byte, 1) != 0) {
            const std::string line = "perro/dog " + std::to_string(++n) + "\\\r\n";
            if (!FileAppendWhole(h, line.data(), uint32_t(line.size()))) _exit(3);
        }
        _exit(write(count[1], &n, sizeof n) == sizeof n ? 0 : 4);
    }
    const pid_t self = fork();
    ASSERT_GE(self, 0);
    if (self == 0) {
        close(done[0]);
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Once the other copy writes (polled: it may start late on a
        // loaded machine), until this one's appends have failed at the
        // limit a few times; its own lines alone pass the limit.
        const auto size = [&] { return pc.ReadFile(path).size(); };
        const size_t before = size();
        for (int wait = 0; wait < 5000 && size() == before; ++wait) usleep(1000);
        int failed = 0;
        for (int i = 0; i < 2000 && (i < 400 || failed < 3); ++i) {
            KeyMoments::Watch(pc, true);
            Append(1, "gato", "felino, un gato de " + std::to_string(i));
            failed += ShowedMessage("Error writing ") ? 1 : 0;
        }
        _exit(failed > 0 ? 0 : 5);
    }
    close(done[0]);
    close(done[1]);
    close(count[1]);
    int status = 0;
    ASSERT_EQ(waitpid(self, &status, 0), self);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the limit was never reached: " << status;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    int written = 0;
    ASSERT_EQ(read(count[0], &written, sizeof written), ssize_t(sizeof written));
    close(count[0]);

    std::vector<int> seen(size_t(written) + 1, 0);
    const std::string file = pc.ReadFile(path);
    size_t start = 0, lines = 0;
    while (start < file.size()) {
        const size_t end = file.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "a torn last line: " << Escaped(file.substr(start));
        const std::string line = file.substr(start, end - start);
        start = end + 2;
        ++lines;
        if (line.rfind("perro/dog ", 0) == 0) {
            const int n = std::stoi(line.substr(10));
            ASSERT_TRUE(n >= 1 && n <= written && line == "perro/dog " + std::to_string(n) + "\\") << Escaped(line);
            ++seen[size_t(n)];
        } else {
            ASSERT_TRUE(line == "uno/one\\" || (line.rfind("gato/felino, un gato de ", 0) == 0 && line.back() == '\\'))
                << "a torn line: " << Escaped(line);
        }
    }
    for (int n = 1; n <= written; ++n) ASSERT_EQ(seen[size_t(n)], 1) << "the other copy's line " << n << " of " << written;
    EXPECT_GT(written, 0);
}

// At the auxiliary table's limit a new word is saved but cannot be shown:
// the user is told so; a word already shown is simply updated.
TEST_F(AuxFileTest, WordBeyondTheTableIsSavedAndTheUserTold) {
    InstallProgramFiles();
    SetDictionaryDirectory(gStartup.ProgramDirectory);
    std::string file;
    for (int i = 0; i < kMaxAuxEntries; ++i) file += "qq" + std::to_string(i) + "/x\\\r\n";
    struct Case {
        const char* word;
        bool told;
    } cases[] = {{"nuevo", true}, {"qq7", false}};
    for (const auto& c : cases) {
        pc.WriteFile(pc.PathIn("SPANENG.AUX"), file);
        ASSERT_TRUE(SelectDictionary(1)) << c.word;
        KeyMoments::Watch(pc, true);
        Append(1, c.word, "new");
        EXPECT_EQ(ShowedMessage("It holds 1,000 words; this one is saved but not shown."), c.told) << c.word;
        EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), file + c.word + "/new\\\r\n") << c.word;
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
    EXPECT_TRUE(ShowedMessage("SPANENG.AUX cannot be written: input/output error. Press any key..."));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "perro/dog\\\r\n");
}

// A read-only file is said to be one, not one that cannot be created. Run
// in a child that is not root (root may write any file).
TEST_F(AuxFileTest, ReadOnlyFileIsSaidToBeOne) {
    pc.WriteFile(pc.PathIn("SPANENG.AUX"), "perro/dog\\\r\n");
    std::filesystem::permissions(pc.PathIn("SPANENG.AUX"), std::filesystem::perms(0444));
    std::filesystem::permissions(pc.programDir, std::filesystem::perms(0777));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        Append(1, "gato", "cat");
        _exit(ShowedMessage("SPANENG.AUX cannot be written: permission denied. Press any key...") ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not leave root; 3: not told it cannot be written";
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "perro/dog\\\r\n");
}

// A program directory nobody may write in. Permissions do not bind root:
// run as root, the addition is made by a child that has become an
// unprivileged user (nobody); otherwise by a child as the user.
TEST_F(AuxFileTest, ReadOnlyProgramDirectoryGivesErrorCreating) {
    const std::string dir = pc.programDir + "/";
    std::filesystem::permissions(pc.programDir, std::filesystem::perms(0555));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const gid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
        Append(1, "gato", "cat");
        _exit(ShowedMessage("Error creating " + dir + "SPANENG.AUX. Press any key...") ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: the child could not become an unprivileged user; 3: no \"Error creating\" message";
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
