// The command line around the switch word: "--" and the host command, and
// the options that answer and end before anything else runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

struct Argv {
    explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
        words.insert(words.begin(), "lexivant");
        for (auto& s : words) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(words.size()); }
    char** argv() { return pointers.data(); }
    std::string Name() const {
        std::string n;
        for (size_t i = 1; i < words.size(); ++i) n += "[" + words[i] + "]";
        return n.empty() ? "(none)" : n;
    }
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

TEST(CommandLine, SwitchWordAndHostCommand) {
    struct Case {
        std::vector<std::string> words;
        const char* switchWord;
        int hostIndex;  // index in argv of the host command; argc: none given
    } kCases[] = {
        {{}, "", 1},
        {{"/s"}, "/s", 2},
        {{"--", "vim", "notes.txt"}, "", 2},
        {{"mw", "--", "vim"}, "mw", 3},
        {{"/s", "vim"}, "/s", 3},           // (a command line refused before it gets here)
        {{"--"}, "", 2},                    // "--" and nothing after it: the default host
        {{"s", "--", "--"}, "s", 3},        // only the first "--" ends the switches
        // A first word that is no switch word is the program to run.
        {{"vim", "notes.txt"}, "", 1},
        {{"notes.txt"}, "", 1},
        {{"/x"}, "", 1},
        {{"vim", "--", "x"}, "", 1},
        {{"-"}, "", 1},
    };
    for (auto& c : kCases) {
        Argv a(c.words);
        EXPECT_EQ(SwitchWord(a.argc(), a.argv()).View(), c.switchWord) << a.Name();
        EXPECT_EQ(HostCommandIndex(a.argc(), a.argv()), c.hostIndex) << a.Name();
    }
}

TEST(CommandLine, InformationalOptionsAnswerAndEnd) {
    struct Case {
        std::vector<std::string> words;
        bool handled;
        int code;
        const char* printed;  // a piece of what goes to standard output
        const char* error;    // the first line on standard error ("" none)
    } kCases[] = {
        {{"--help"}, true, 0, "Usage: lexivant", ""},
        {{"-h"}, true, 0, "Usage: lexivant", ""},
        {{"--version"}, true, 0, "3.11", ""},
        {{"--helpme"}, true, 2, "", "lexivant: unknown option '--helpme'"},
        {{"--help", "x"}, true, 0, "Usage: lexivant", ""},
        {{"/s", "--help"}, true, 2, "", "lexivant: unexpected '--help' (to run a program: lexivant /s -- --help)"},
        {{"w", "vim", "notes.txt"}, true, 2, "", "lexivant: unexpected 'vim' (to run a program: lexivant w -- vim notes.txt)"},
        {{"vim", "notes.txt"}, false, 0, "", ""},  // the program to run
        {{"-v"}, true, 2, "", "lexivant: unknown option '-v'"},
        {{"--", "--help"}, false, 0, "", ""},  // the host's own option
        {{"/s", "--", "vim"}, false, 0, "", ""},
        {{"-S"}, false, 0, "", ""},            // a switch word, not an option
        {{}, false, 0, "", ""},
    };
    for (auto& c : kCases) {
        Argv a(c.words);
        int code = 99;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool handled = HandleInformationalOptions(a.argc(), a.argv(), code);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handled, c.handled) << a.Name();
        if (c.handled) {
            EXPECT_EQ(code, c.code) << a.Name();
        }
        if (*c.printed) {
            EXPECT_NE(out.find(c.printed), std::string::npos) << a.Name() << ": " << out;
        } else {
            EXPECT_EQ(out, "") << a.Name();
        }
        EXPECT_EQ(err.substr(0, err.find('\n')), c.error) << a.Name();
    }
}

// The README says what --help says: the same switch lines, the same hot
// keys, and the refusals in the program's own words.
TEST(CommandLine, TheReadmeAgreesWithHelp) {
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(readme.empty());
    // The README's prose with its line breaks as blanks, for texts that wrap.
    std::string flowing;
    for (char c : readme) flowing += c == '\n' ? ' ' : c;
    auto run = [](std::vector<std::string> words, std::string& out, std::string& err) {
        Argv a(std::move(words));
        int code = 0;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        HandleInformationalOptions(a.argc(), a.argv(), code);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    };
    std::string help, err;
    run({"--help"}, help, err);
    std::istringstream lines(help);
    std::string line;
    int switches = 0, hotKeys = 0;
    bool inHotKeys = false;
    while (std::getline(lines, line)) {
        if (line.size() > 6 && line.compare(0, 2, "  ") == 0 && std::string("SWMF").find(line[2]) != std::string::npos &&
            line.compare(3, 3, "   ") == 0) {
            ++switches;
            EXPECT_NE(readme.find("\n    " + line.substr(2) + "\n"), std::string::npos)
                << "the README lacks the switch line '" << line.substr(2) << "'";
        }
        // The hot-key lines: "  Alt-S        Spanish to English".
        if (inHotKeys && line.empty()) inHotKeys = false;
        if (inHotKeys) {
            std::istringstream words(line);
            std::string key, word, what;
            words >> key;
            while (words >> word) what += " " + word;
            EXPECT_NE(flowing.find(key + what), std::string::npos) << "the README lacks the hot key: " << key + what;
            ++hotKeys;
        }
        if (line == "Hot keys of this copy:") inHotKeys = true;
    }
    EXPECT_EQ(switches, 4) << "the switch lines of --help:\n" << help;
    EXPECT_EQ(hotKeys, 8) << help;
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--lookp", "es", "casa"}, std::vector<std::string>{"w", "vim", "notes.txt"}}) {
        std::string out;
        run(words, out, err);
        const std::string said = err.substr(0, err.find('\n'));
        EXPECT_NE(flowing.find("`" + said + "`"), std::string::npos) << "the README does not quote: " << said;
    }
}

}  // namespace
