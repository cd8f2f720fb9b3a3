// Start-up in the simulated PC: switches, banners, the program directory,
// the second-copy test, registrations and the disk prompt.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "app/startup.h"
#include "platform/files.h"
#include "platform/key_names.h"
#include "platform/resident_service.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/alloc_counter.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "support/under_resident_copy.h"
#include "ui/frames.h"
#include "verbs/verb_conjugator.h"

namespace {

class StartupTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        InstallProgramFiles();
    }
    // The screen row r without trailing blanks.
    std::string Line(int r) const {
        std::string s = pc.Row(r);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

TEST_F(StartupTest, SwitchWords) {
    struct Case {
        std::vector<std::string> params;
        bool resident, m, f, w;
    } kCases[] = {
        {{}, true, false, false, false},
        {{"/S"}, false, false, false, false},
        {{"/s"}, false, false, false, false},
        {{"-S"}, false, false, false, false},
        {{"ms"}, false, true, false, false},
        {{"XYZ"}, true, false, false, false},       // the program to run, no switch word
        {{"xyz", "S"}, true, false, false, false},
        {{"fw"}, true, false, true, true},
        {{"/sm"}, false, true, false, false},
        {{std::string(50, 'm') + "S"}, true, true, false, false},  // only the first 50 characters count
        {{std::string(49, 'm') + "S"}, false, true, false, false},
        {{"--", "S"}, true, false, false, false},
        {{"S", "--", "vim"}, false, false, false, false},
    };
    for (const Case& c : kCases) {
        std::string name;
        for (const auto& p : c.params) name += "[" + p + "]";
        pc.Install();
        ResetSystemState();
        const int code = Start(c.params);
        EXPECT_EQ(gStartup.ResidentMode, c.resident) << name;
        EXPECT_EQ(gStartup.SwitchM, c.m) << name;
        EXPECT_EQ(gStartup.SwitchF, c.f) << name;
        EXPECT_EQ(gStartup.SwitchW, c.w) << name;
        EXPECT_EQ(gConfigBlock.AccentsOff, c.w ? 1 : 0) << name;
        EXPECT_EQ(code, c.resident ? 0 : 1) << name;
        EXPECT_EQ(IsResident(), c.resident) << name;
    }
}

TEST_F(StartupTest, ResidentBanner) {
    ASSERT_EQ(Start(), 0);
    const uint8_t attr = 0x1F;  // the highlight of the colour scheme
    // The frame: columns 1 to 43, rows 1 to 15.
    EXPECT_EQ(pc.Text(1, 1, 43), "\xD5" + std::string(41, '\xCD') + "\xB8");
    EXPECT_EQ(pc.Text(15, 1, 43), "\xD4" + std::string(41, '\xCD') + "\xBE");
    for (int r = 2; r <= 14; ++r) {
        EXPECT_EQ(pc.Char(r, 1), 0xB3) << "row " << r;
        EXPECT_EQ(pc.Char(r, 43), 0xB3) << "row " << r;
    }
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 43; ++c) ASSERT_EQ(pc.Attr(r, c), attr) << "row " << r << " column " << c;
    EXPECT_EQ(pc.Text(2, 2, 41), std::string(9, ' ') + "Spanish Lexivante 3.11" + std::string(10, ' '));
    EXPECT_EQ(pc.Text(3, 2, 41), "    (c) 2026 The Lexivante Authors       ");
    EXPECT_EQ(pc.Text(4, 2, 41), std::string(41, '\xCD'));
    EXPECT_EQ(pc.Text(13, 2, 41), std::string(41, '\xCD'));
    EXPECT_EQ(pc.Text(5, 2, 41), " Main Menu              Alt-M            ");
    EXPECT_EQ(pc.Text(6, 2, 41), std::string(41, ' ')) << "row 6 stays blank";
    EXPECT_EQ(pc.Text(7, 2, 41), " Spanish to English     Alt-S            ");
    EXPECT_EQ(pc.Text(8, 2, 41), " English to Spanish     Alt-E            ");
    EXPECT_EQ(pc.Text(9, 2, 41), " Topics of Grammar      Alt-T            ");
    EXPECT_EQ(pc.Text(10, 2, 41), " Verb Conjugations      Alt-V            ");
    EXPECT_EQ(pc.Text(11, 2, 41), " Replace Word-For-Word  Alt-R            ");
    EXPECT_EQ(pc.Text(12, 2, 41), " Accent Entry           Alt-A            ");
    EXPECT_EQ(pc.Text(14, 2, 41), "Dictionaries: Apertium, FreeDict, WordNet");
    EXPECT_EQ(pc.machine.cursorRow, 16);
    EXPECT_EQ(pc.machine.cursorColumn, 1);
    EXPECT_EQ(gPopup.PopupMode, 0);
    EXPECT_FALSE(gPopup.PopupBusy);
    EXPECT_FALSE(ScreenSaved);
}

TEST_F(StartupTest, ForegroundBanner) {
    ASSERT_EQ(Start({"/s"}), 1);
    EXPECT_EQ(pc.Screen(), "\n\n\n\nSpanish Lexivante 3.11\n(c) 2026 The Lexivante Authors\n\nProgram complete.\n" +
                               std::string(17, '\n'))
        << "four line ends, the title, the notice, an empty line; then the ending";
    EXPECT_EQ(Line(5), "Spanish Lexivante 3.11");
    EXPECT_EQ(pc.Attr(5, 1), 0x0F) << "bright";
    EXPECT_EQ(Line(6), "(c) 2026 The Lexivante Authors");
    EXPECT_EQ(Line(7), "");
    EXPECT_EQ(Line(8), "Program complete.");
    EXPECT_EQ(pc.Attr(8, 1), 0x07) << "normal again";
    EXPECT_FALSE(IsResident());
}

// Started from the host of a resident copy: refused before any banner;
// the foreground run goes on.
TEST_F(StartupTest, SecondCopyRefused) {
    const std::string got = UnderResidentCopy("lexivant", [this] {
        pc.env[kModuleEnvName] = "SPANISH LEXIVANTE:" + std::to_string(getppid());
        std::string r = std::to_string(Start());
        r += "|" + pc.Screen() + "|" + (IsResident() ? "resident" : "ended");
        pc.Install();
        ResetSystemState();
        pc.env[kModuleEnvName] = "SPANISH LEXIVANTE:" + std::to_string(getppid());
        r += "|" + std::to_string(Start({"/s"}));
        r += pc.Screen().find("Program complete.") != std::string::npos ? "|complete" : "|not complete";
        return r;
    });
    EXPECT_EQ(got, "1|SPANISH LEXIVANTE already loaded.\n" + std::string(24, '\n') + "|ended|1|complete")
        << "printed at the cursor before any banner; the foreground run goes on";
}

// The program directory is the running executable's: a folder the user
// stands in that holds another LEXIVANT.EXE, and one along PATH, play no
// part, neither for the data nor for the file the save rewrites.
TEST_F(StartupTest, ProgramDirectoryIsTheExecutables) {
    namespace fs = std::filesystem;
    const std::string other = pc.programDir + "/other", onPath = pc.programDir + "/on-path";
    fs::create_directory(other);
    fs::create_directory(onPath);
    pc.WriteFile(other + "/LEXIVANT.EXE", "");  // even an empty one
    pc.WriteFile(onPath + "/LEXIVANT.EXE", "");
    pc.currentDir = other;
    pc.env["PATH"] = onPath;
    ASSERT_EQ(Start({"/s"}), 1);
    EXPECT_EQ(gStartup.ProgramDirectory.View(), pc.programDir + "/");
    EXPECT_FALSE(pc.Starved()) << "the data beside the executable are found: no disk prompt";

    // A program renamed (the block names a file that is not beside it):
    // the warning, and still the data beside the executable.
    pc.Install();
    ResetSystemState();
    const char name[] = "OTHER.EXE";
    gConfigBlock.ExeName.len = uint8_t(std::strlen(name));
    std::memcpy(gConfigBlock.ExeName.s, name, std::strlen(name));
    pc.WriteFile(other + "/OTHER.EXE", "");
    ASSERT_EQ(Start({"/s"}), 1);
    EXPECT_NE(pc.Screen().find("Warning:  OTHER.EXE not found."), std::string::npos) << pc.Screen();
    EXPECT_EQ(gStartup.ProgramDirectory.View(), pc.programDir + "/");
    EXPECT_FALSE(pc.Starved());
}

// A copy left by a save that was killed half-way goes at the next start,
// unless another copy is saving (the copy is then its work).
TEST_F(StartupTest, AStaleCopyOfTheExecutableGoesAtStart) {
    const std::string copy = pc.PathIn("LEXIVANT.EXE.new~");
    pc.WriteFile(copy, "half a program");
    const int other = FileLockDirectoryOf(PathText(std::string_view(pc.exePath)));
    ASSERT_GE(other, 0);
    ASSERT_EQ(Start({"/s"}), 1);
    EXPECT_TRUE(std::filesystem::exists(copy)) << "another copy's save in progress";
    FileUnlock(other);

    pc.Install();
    ResetSystemState();
    ASSERT_EQ(Start({"/s"}), 1);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(StartupTest, ProgramDirectoryKeepsItsWholeName) {
    namespace fs = std::filesystem;
    struct { const char* sub; } kCases[] = {
        {"/lang "}, {"/ lang"}, {"/a b/c"},
        {"/projects/lexivante-checkout/build/bin"},  // more than 50 characters in all
    };
    for (const auto& c : kCases) {
        pc.Install();
        ResetSystemState();
        InstallProgramFiles();
        const std::string dir = pc.programDir + c.sub;
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(pc.programDir))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir + "/" + entry.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        pc.exePath = dir + "/LEXIVANT.EXE";
        pc.currentDir = "/";
        ASSERT_EQ(Start({"/s"}), 1) << c.sub;
        EXPECT_EQ(gStartup.ProgramDirectory.View(), dir + "/") << "[" << c.sub << "]";
        EXPECT_FALSE(pc.Starved()) << "the data are found there: no disk prompt; [" << c.sub << "]";
    }
}

// A root of its own: start-up runs in a child whose "/" is a fresh
// directory holding only the program's file (a user namespace gives the
// child the right to change its root when it is not run by root).
class RootStartupTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        root = pc.programDir + "/root";
        std::filesystem::create_directory(root);
        pc.WriteFile(root + "/LEXIVANT.EXE", "program");
    }
    // ProgramDirectory as start-up leaves it inside the root, or what failed.
    std::string ProgramDirectoryInRoot() {
        int out[2];
        if (pipe(out) != 0) return "(no pipe)";
        const pid_t child = fork();
        if (child == 0) {
            close(out[0]);
            if (geteuid() != 0 && unshare(CLONE_NEWUSER) != 0) _exit(2);
            if (chroot(root.c_str()) != 0 || chdir("/") != 0) _exit(3);
            Start({"/s"});
            const std::string dir(gStartup.ProgramDirectory.View());
            _exit(write(out[1], dir.data(), dir.size()) == ssize_t(dir.size()) ? 0 : 4);
        }
        close(out[1]);
        std::string got;
        char buf[256];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "(the child could not take its own root: status " + std::to_string(status) + ")";
        return got;
    }
    std::string root;
};

TEST_F(RootStartupTest, ProgramDirectoryInTheRootStaysTheRoot) {
    const char name[] = "LEXIVANT.EXE";
    gConfigBlock.ExeName.len = uint8_t(std::strlen(name));
    std::memcpy(gConfigBlock.ExeName.s, name, std::strlen(name));
    pc.exePath = "/" + std::string(name);
    pc.currentDir = "/nowhere";
    EXPECT_EQ(ProgramDirectoryInRoot(), "/") << "the executable is /" << name;
}

TEST_F(StartupTest, ProgramDirectoryNotFound) {
    std::filesystem::remove(pc.PathIn("LEXIVANT.EXE"));
    pc.exePath = "";
    pc.env["PATH"] = "";
    pc.currentDir = pc.programDir + "/nowhere";
    // The root holds no data either: the disk prompt follows the warning.
    KeyMoments::Watch(pc, true);
    pc.Esc();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(gStartup.ProgramDirectory, "/");
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows("Warning:  LEXIVANT.EXE not found."));
    EXPECT_TRUE(KeyMoments::At(0).Shows(" SPANENG.DIC in / is missing or damaged "));
    EXPECT_TRUE(KeyMoments::At(0).Shows("Reinstall it, then press any key; <ESC> to exit."));
}

void NoEntry(void*) {}

TEST_F(StartupTest, RegistrationFailuresStopAtTheirLabel) {
    struct Case {
        void (*damage)();
        const char* line;
    } kCases[] = {
        {[] { gConfigBlock.EnglishDictionaryKey.Set(0x041F); }, "English Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.MainMenuKey.Set(0x0800); }, "Main Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.AccentKey.Set(0x08FF); }, "Accent Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.AccentKey.Set(0x0887); }, "Accent Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.ReplaceStopKey.Set(0x0813); }, "Error in StopReplace Unable to install LANGUAGE LEXIVANTE."},
        // The Replace key comes second: the Spanish dictionary, third, loses its scan code.
        {[] { gConfigBlock.ReplaceKey.Set(0x041F); }, "Foreign Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.VerbKey.Set(0x0214); }, "Verb Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.TopicHelpKey.Set(0x0832); }, "Grammar Unable to install LANGUAGE LEXIVANTE."},
        {[] { gConfigBlock.ReplaceKey.Set(0x0032); }, "Replace Unable to install LANGUAGE LEXIVANTE."},
        // Three pop-ups already in the table: the feeder would be the eleventh.
        {[] {
             for (uint16_t key : {0x0802, 0x0803, 0x0804}) RegisterHotKeyPopup(key, NoEntry, nullptr, true);
         },
         "StuffPop Unable to install LANGUAGE LEXIVANTE."},
        {[] { HookInterrupt(0x1C, 15, [] {}); }, "ISR Unable to install LANGUAGE LEXIVANTE."},
    };
    for (const Case& c : kCases) {
        pc.Install();
        ResetSystemState();
        c.damage();
        EXPECT_EQ(Start(), 1) << c.line;
        EXPECT_NE(pc.Screen().find(std::string("\n") + c.line + "\n"), std::string::npos) << c.line << "\n" << pc.Screen();
        EXPECT_FALSE(IsResident()) << c.line;
        EXPECT_FALSE(PopupsEnabled()) << c.line;
        // The banner stands without its hot-key lines, still loading.
        EXPECT_EQ(pc.Text(6, 15, 14), "...Loading... ") << c.line;
        EXPECT_EQ(pc.Attr(6, 15), 0x9F) << "blinking; " << c.line;
        EXPECT_EQ(pc.Text(5, 2, 41), std::string(41, ' ')) << c.line;
    }
}

TEST_F(StartupTest, ServiceThatCannotTakeItsInterruptsEndsStartUp) {
    ASSERT_TRUE(HookInterrupt(0x2F, 3, [] {}));  // one of the service's own slots is taken
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(pc.Screen(), "Unable to install TSR manager\n" + std::string(24, '\n'));
    EXPECT_FALSE(IsResident());
}

TEST_F(StartupTest, DamagedSpeedDoesNotStopStartUp) {
    gConfigBlock.InsertSpeed = 7;
    EXPECT_EQ(Start(), 0);
    EXPECT_TRUE(IsResident());
}

TEST_F(StartupTest, DamagedTextLengthsAreReadWithinTheirFields) {
    gConfigBlock.Marker.len = 255;
    gConfigBlock.ExeName.len = 200;
    gConfigBlock.ProgramTitle.len = 20;
    std::memcpy(gConfigBlock.ProgramTitle.s, "Spanish Lexivante!!", 19);
    EXPECT_EQ(ModuleId().Length(), 17);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(pc.Text(2, 2, 41), "        Spanish Lexivante!! 3.11         ") << "the title's 19 characters";
    EXPECT_EQ(pc.Char(1, 43), 0xB8) << "the frame stands";
}

// The kept memory: the program and its heap up to SavedScreen, plus
// HeapReserve bytes (10500 as shipped: 656 paragraphs).
TEST_F(StartupTest, ResidentSizeIsTheHeapTopPlusTheReserve) {
    const int kept = ResidentParagraphs() + 4000 / 16 + 10500 / 16;
    struct { int owned; int code; } kCases[] = {{kept, 0}, {kept - 1, 1}, {kept + 1, 0}};
    for (const auto& c : kCases) {
        pc.Install();
        ResetSystemState();
        pc.machine.ownedParagraphs = uint16_t(c.owned);
        EXPECT_EQ(Start(), c.code) << c.owned << " paragraphs owned, " << kept << " to keep";
        EXPECT_EQ(IsResident(), c.code == 0) << c.owned;
    }
}

TEST_F(StartupTest, TooLittleMemoryToGoResident) {
    pc.machine.ownedParagraphs = 0x1200;
    EXPECT_EQ(Start(), 1) << "the reserve does not fit in the memory the program owns";
    EXPECT_NE(pc.Screen().find("\nUnable to install LANGUAGE LEXIVANTE.\n"), std::string::npos) << pc.Screen();
}

TEST_F(StartupTest, EscAtTheDiskPrompt) {
    for (const auto& entry : std::filesystem::directory_iterator(pc.programDir))
        if (entry.path().filename().string().rfind("SPANENG", 0) == 0) std::filesystem::remove(entry.path());
    pc.Esc();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(pc.Screen(), "Program terminated at your request\n" + std::string(24, '\n'));
    EXPECT_FALSE(pc.Starved());
}

TEST_F(StartupTest, DiskPromptRepeatsUntilEsc) {
    for (const auto& entry : std::filesystem::directory_iterator(pc.programDir))
        if (entry.path().filename().string().rfind("SPANENG", 0) == 0) std::filesystem::remove(entry.path());
    // Any other key shows the prompt again, with the drive of the directory.
    pc.Enter().Key(0x3920).Esc();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(pc.ScriptLeft(), 0u) << "all three keys were read at the prompt";
    EXPECT_NE(pc.Screen().find("Program terminated at your request"), std::string::npos);
}

TEST_F(StartupTest, DiskPromptShowsInTheMessageBox) {
    for (const auto& entry : std::filesystem::directory_iterator(pc.programDir))
        if (entry.path().filename().string().rfind("SPANENG", 0) == 0) std::filesystem::remove(entry.path());
    ASSERT_FALSE(VerbDataPresent(ShortString(pc.programDir + "/"))) << "the data files are gone";
    KeyMoments::Watch(pc, true);
    pc.Enter().Esc();
    EXPECT_EQ(Start(), 1);
    // What is missing and where in the title, what to do on the line.
    const std::string dir = pc.programDir + "/";
    const std::string title = " SPANENG.DIC in " + dir + " is missing or damaged ";
    std::string top = std::string((72 - title.size()) / 2, '\xCD') + title;
    top.resize(72, '\xCD');
    std::string text = " Reinstall it, then press any key; <ESC> to exit.";  // from column 5
    text.resize(72, ' ');
    ASSERT_EQ(KeyMoments::Count(), 2) << "the prompt comes again after a key that is not Esc";
    for (int i = 0; i < 2; ++i) {
        const KeyMoment& m = KeyMoments::At(i);
        EXPECT_EQ(m.Text(8, 4, 74), "\xD5" + top + "\xB8") << "moment " << i;
        EXPECT_EQ(m.Text(9, 4, 74), "\xB3" + text + "\xB3") << "moment " << i;
        EXPECT_EQ(m.Text(10, 4, 74), "\xD4" + std::string(72, '\xCD') + "\xBE") << "moment " << i;
        EXPECT_EQ(m.Attr(9, 6), 0x4E) << "the text attribute; moment " << i;
    }
}

TEST(KeyNames, ReadableNamesWithinSeventeen) {
    struct { uint16_t key; const char* name; } kCases[] = {
        {0x0832, "Alt-M"},       {0x0429, "Ctrl-`"},       {0x023B, "Shift-F1"},
        {0x0186, "Shift-F12"},   {0x0C1F, "Ctrl-Alt-S"},   {0x0F86, "Ctrl-Alt-Shft-F12"},
        {0x0839, "Alt-Space"},   {0x0453, "Ctrl-Del"},     {0x0885, "Alt-F11"},
        {0x0489, "Ctrl-F11"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(HotKeyName(c.key), c.name) << std::hex << c.key;
        EXPECT_LE(HotKeyName(c.key).Length(), 17);
    }
    for (int scan = 1; scan <= 134; ++scan) {
        // Ctrl, Alt and Shift (either) in their seven combinations name
        // seven different keys, however long the key's own name.
        std::set<std::string> names;
        for (int shift : {0x01, 0x04, 0x08, 0x05, 0x09, 0x0C, 0x0D}) {
            const ShortString name = HotKeyName(uint16_t(shift << 8 | scan));
            ASSERT_LE(name.Length(), 17) << shift << " " << scan;
            names.insert(std::string(name.View()));
        }
        EXPECT_EQ(names.size(), 7u) << "scan code " << scan;
        for (int shift = 1; shift < 16; ++shift)
            ASSERT_LE(HotKeyName(uint16_t(shift << 8 | scan)).Length(), 17) << shift << " " << scan;
    }
    EXPECT_EQ(HotKeyName(0x0F45), "C-A-S-NumLock");
}

TEST(KeyNames, CharKeyCodeGivesTheScanCode) {
    struct { char c; uint8_t scan; } kCases[] = {
        {'s', 0x1F}, {'S', 0x1F}, {'`', 0x29}, {'~', 0x29}, {'1', 0x02}, {'!', 0x02}, {'/', 0x35},
        {'=', 0x0D}, {'\\', 0x2B}, {' ', 0x39}, {'\t', 0x0F}, {'\r', 0x1C},
        {0x01, 0x1E},  // Ctrl+A
        {0x1A, 0x2C},  // Ctrl+Z
        {0x1C, 0x2B},  // Ctrl+backslash
        {0x1D, 0x1B},  // Ctrl+]
        {0x1E, 0x07},  // Ctrl+6
        {0x1F, 0x0C},  // Ctrl+-
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(CharKeyCode(c.c) >> 8, c.scan) << "character 0x" << std::hex << int(uint8_t(c.c));
        EXPECT_EQ(CharKeyCode(c.c) & 0xFF, uint8_t(c.c)) << "character 0x" << std::hex << int(uint8_t(c.c));
    }
}

}  // namespace

namespace {

class ResidentLifeTest : public StartupTest {};

TEST_F(ResidentLifeTest, EntryPointsAllocateNothing) {
    ASSERT_EQ(Start(), 0);
    pc.SetHostLine("la casa blanca", 4);
    const uint16_t keys[] = {0x0832, 0x081F, 0x0812, 0x0814, 0x082F, 0x0813, 0x081E, 0x082D};
    for (uint16_t key : keys) {
        pc.HotKey(key).Esc().Esc().Ticks(3);
        pc.Run();
    }
    EXPECT_EQ(AllocationsInEntryPoints(), 0u);
    EXPECT_EQ(gPopup.PopupMode, 0);
    EXPECT_FALSE(gPopup.PopupBusy);
    EXPECT_TRUE(gPopup.AccentEntryAllowed);
}

}  // namespace
