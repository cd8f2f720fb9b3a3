// The command line: the switch word, "--" and the host command, and the
// options that answer and exit before anything else runs (the table in
// option_table.cpp, each command in a file of its own).
#include "cli/command_line.h"

#include <cstring>
#include <string>

#include "cli/option_table.h"
#include "cli/output.h"
#include "cli/usage.h"

bool IsSwitchWord(const char* word) {
    if (*word == '/' || *word == '-') ++word;
    for (const char* p = word; *p; ++p)
        if (!std::strchr("MFWSBmfwsb", *p)) return false;
    return *word != '\0';
}

bool HandleInformationalOptions(int argc, char** argv, int& code) {
    if (argc < 2) return false;
    const char* first = argv[1];
    if (const CommandLineOption* option = FindCommandLineOption(first)) {
        code = option->run(argc, argv);
        return true;
    }
    // Refused: an option we do not know (a word that starts with '-' and
    // is no switch word), and words after the switch word that are not
    // the host command (which follows "--"). Any other first word is the
    // program to run, with the words after it.
    const bool dashes = std::strcmp(first, "--") == 0;
    if (first[0] == '-' && !dashes && !IsSwitchWord(first)) {
        Say("unknown option '%s'", first);
        SayPlain("%s", UsageText().c_str());
        code = 2;
        return true;
    }
    if (IsSwitchWord(first) && argc > 2 && std::strcmp(argv[2], "--") != 0) {
        // The likely intent: the switch word kept, the words after it a program.
        const std::string command = std::string("lexivant ") + first + " -- " + JoinedWords(2, argc, argv);
        Say("unexpected '%s' (to run a program: %s)", argv[2], command.c_str());
        code = 2;
        return true;
    }
    return false;
}

ShortString SwitchWord(int argc, char** argv) {
    if (argc < 2 || !IsSwitchWord(argv[1])) return ShortString();
    return ShortString(argv[1]);
}

int HostCommandIndex(int argc, char** argv) {
    if (argc < 2) return argc;
    if (std::strcmp(argv[1], "--") == 0) return 2;
    if (!IsSwitchWord(argv[1])) return 1;  // the program itself
    return argc > 2 && std::strcmp(argv[2], "--") == 0 ? 3 : argc;
}
