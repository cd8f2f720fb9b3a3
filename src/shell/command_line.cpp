// The command line: the switch word, "--" and the host command, and the
// options that answer and exit before anything else runs.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

#include "dict/command_line_lookup.h"
#include "help/command_line_topic.h"
#include "shell/version.h"
#include "verbs/command_line_conjugate.h"

namespace {

constexpr const char* kUsage =
    "Usage: lexivant [SWITCHES] [-- COMMAND [ARGUMENT...]]\n"
    "       lexivant --lookup [--json] en|es WORD|-\n"
    "       lexivant --translate en|es WORD|-\n"
    "       lexivant --conjugate [--tsv] VERB...\n"
    "       lexivant --topic [WORD]\n"
    "\n"
    "Lexivante is a resident Spanish-English language aid. It starts COMMAND\n"
    "(your $SHELL when none is given) in an 80x25 screen and stays beside it:\n"
    "hot keys pop up its windows over the program, and the translation you\n"
    "choose is typed into the program in place of the word under its cursor.\n"
    "\n"
    "SWITCHES is one word; each of these letters counts wherever it stands:\n"
    "  S   run the main menu once, without a program beside it\n"
    "  W   erase words with Delete instead of Backspace, and type no accents\n"
    "  M   use monochrome colours in the help screens\n"
    "  F   accepted, no effect\n"
    "\n"
    "Hot keys as shipped: Alt-S Spanish to English, Alt-E English to Spanish,\n"
    "Alt-M main menu, Alt-T grammar topics, Alt-V verbs, Alt-R replace\n"
    "word for word (Alt-X stops it), Alt-A accent entry.\n"
    "\n"
    "  --lookup en|es WORD     print the dictionary entry of WORD (exit 1: not found)\n"
    "  --lookup --json en|es WORD\n"
    "                          the same as one JSON object, for tools\n"
    "  --translate en|es WORD  print only the translation Enter would type\n"
    "                          WORD -: the words from standard input, one a line,\n"
    "                          answered in the same order\n"
    "  --conjugate VERB        print the 14 tenses of a Spanish verb (exit 1: no verb)\n"
    "  --conjugate --tsv VERB... | --all\n"
    "                          one line per form: verb, tense, person, ra/se/-, form\n"
    "  --topic WORD            print the grammar topic WORD names (exit 1: none,\n"
    "                          and the list of topics is printed instead)\n"
    "  --topic                 print the list of topics: number, blank, name\n"
    "  -h, --help              this text\n"
    "  --version               the version\n";

}  // namespace

bool HandleInformationalOptions(int argc, char** argv, int& code) {
    if (argc < 2) return false;
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        std::fputs(kUsage, stdout);
        code = 0;
        return true;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("lexivant (Spanish Lexivante) %s\n", kVersion);
        code = 0;
        return true;
    }
    if (std::strcmp(first, "--lookup") == 0 || std::strcmp(first, "--translate") == 0) {
        code = RunCommandLineLookup(argc, argv);
        return true;
    }
    if (std::strcmp(first, "--conjugate") == 0) {
        code = RunCommandLineConjugate(argc, argv);
        return true;
    }
    if (std::strcmp(first, "--topic") == 0) {
        code = RunCommandLineTopic(argc, argv);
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
