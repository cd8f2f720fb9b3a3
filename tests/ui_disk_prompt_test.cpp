// The prompt for a missing or damaged data file: the file and where it
// should be in the message box's title (home as "~", a long directory cut
// at its start), what to do on its line; Esc is handed back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/disk_prompt.h"
#include "ui/frames.h"

namespace {

class DiskPromptTest : public SimFixture {};

TEST_F(DiskPromptTest, SaysWhatIsMissingAndWhere) {
    const std::string longDir = "/srv/" + std::string(40, 'd') + "/lexivante/";
    struct Case {
        const char* home;
        std::string directory, file;
        std::string title;  // centred in the top line
    } cases[] = {
        {"/home/ana", "/home/ana/.local/lib/lexivante/", "SPANENG.DIC",
         " SPANENG.DIC in ~/.local/lib/lexivante/ is missing or damaged "},
        {"/home/ana/", "/home/ana/lex/", "LEXIVANT.HLP", " LEXIVANT.HLP in ~/lex/ is missing or damaged "},
        {"/home/an", "/home/ana/lex/", "ENGSPAN.DIC", " ENGSPAN.DIC in /home/ana/lex/ is missing or damaged "},
        {"/home/ana", longDir, "SPANENG.DIC",
         " SPANENG.DIC in ..." + longDir.substr(longDir.size() - 28) + " is missing or damaged "},
    };
    // The frame's top line: the title centred in the double line, the odd
    // cell left over on the right.
    auto top = [](const std::string& title) {
        std::string line = std::string((72 - title.size()) / 2, '\xCD') + title;
        line.resize(72, '\xCD');
        return "\xD5" + line + "\xB8";
    };
    for (const auto& c : cases) {
        pc.env["HOME"] = c.home;
        KeyMoments::Watch(pc, true);
        pc.Esc();
        EXPECT_EQ(MissingFilePrompt(ShortString(c.directory), c.file), 0x011B) << c.directory;
        ASSERT_EQ(KeyMoments::Count(), 1) << c.directory;
        const KeyMoment& m = KeyMoments::At(0);
        EXPECT_EQ(m.Text(8, 4, 74), top(c.title)) << c.directory;
        EXPECT_LE(c.title.size(), 70u) << c.directory;
        std::string line = " Reinstall it, then press any key; <ESC> to exit.";
        line.resize(72, ' ');
        EXPECT_EQ(m.Text(9, 4, 74), "\xB3" + line + "\xB3") << c.directory;
    }
}

// A file that is there but this user may not read (chmod 000) cannot be
// read: it is neither missing nor damaged. Run in a child that is not
// root (root reads any file).
TEST_F(DiskPromptTest, AFileThatMayNotBeReadIsSaidToBeSo) {
    pc.WriteFile(pc.PathIn("SPANENG.DIC"), "the dictionary");
    std::filesystem::permissions(pc.PathIn("SPANENG.DIC"), std::filesystem::perms::none);
    std::filesystem::permissions(pc.programDir, std::filesystem::perms(0755));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const ShortString title = MissingFileTitle(ShortString(pc.programDir + "/"), "SPANENG.DIC");
        const ShortString missing = MissingFileTitle(ShortString(pc.programDir + "/"), "ENGSPAN.DIC");
        _exit(title.View().find("SPANENG.DIC in ") == 1 && title.View().find(" cannot be read ") != std::string::npos &&
                      missing.View().find(" is missing or damaged ") != std::string::npos
                  ? 0
                  : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not leave root; 3: the titles";
}

}  // namespace
