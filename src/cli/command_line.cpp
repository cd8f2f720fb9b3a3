// The command line: the switch word, "--" and the host command, and the
// options that answer and exit before anything else runs (the table in
// option_table.cpp, each command in a file of its own).
#include "cli/command_line.h"

#include <cstring>
#include <string>

#include "cli/option_table.h"
#include "cli/output.h"
#include "cli/usage.h"

namespace {

// Words that may stand where a switch word does and still look like one:
// the letters of the switches, '/' and '-'.
bool LooksLikeSwitches(const char* word) {
    for (const char* p = word; *p; ++p)
        if (!std::strchr("/-MFWSmfws", *p)) return false;
    return *word != '\0';
}

}  // namespace

bool HandleInformationalOptions(int argc, char** argv, int& code) {
    if (argc < 2) return false;
    const char* first = argv[1];
    if (const CommandLineOption* option = FindCommandLineOption(first)) {
        code = option->run(argc, argv);
        return true;
    }
    // Refused: an option we do not know, and words after the switch word
    // that are not the host command (which follows "--").
    if (std::strncmp(first, "--", 2) == 0 && first[2] != '\0') {
        Say("unknown option '%s'", first);
        SayPlain("%s", UsageText().c_str());
        code = 2;
        return true;
    }
    if (std::strcmp(first, "--") != 0 && argc > 2 && std::strcmp(argv[2], "--") != 0) {
        // The likely intent: the switch word kept, the words after it a program.
        const bool switches = LooksLikeSwitches(first);
        std::string command = "lexivant";
        if (switches) command += std::string(" ") + first;
        command += " -- " + JoinedWords(switches ? 2 : 1, argc, argv);
        Say("unexpected '%s' (to run a program: %s)", argv[2], command.c_str());
        code = 2;
        return true;
    }
    return false;
}

ShortString SwitchWord(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--") == 0) return ShortString();
    return ShortString(argv[1]);
}

int HostCommandIndex(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0) return i + 1 < argc ? i + 1 : argc;
    return argc;
}
