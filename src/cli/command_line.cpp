// The command line: the switch word, "--" and the host command, and the
// options that answer and exit before anything else runs.
#include "cli/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/conjugate.h"
#include "cli/history.h"
#include "cli/lookup.h"
#include "cli/topic.h"
#include "cli/version.h"
#include "platform/key_names.h"
#include "state/config_block.h"

namespace {

constexpr const char* kUsage =
    "Usage: lexivant [SWITCHES] [-- COMMAND [ARGUMENT...]]\n"
    "       lexivant --lookup [--json] en|es [--] WORD|-\n"
    "       lexivant --translate en|es [--] WORD|-\n"
    "       lexivant --conjugate [--tsv] VERB...\n"
    "       lexivant --topic [WORD]\n"
    "       lexivant --history [--anki | --clear [--yes]]\n"
    "\n"
    "Lexivante is a resident Spanish-English language aid. It starts COMMAND\n"
    "(your $SHELL when none is given) in an 80x25 screen and stays beside it:\n"
    "hot keys pop up its windows over the program, and the translation you\n"
    "choose is typed into the program in place of the word under its cursor.\n"
    "COMMAND has your terminal's size; LEXIVANT_SCREEN=80x25 gives it a fixed 80x25.\n"
    "\n"
    "SWITCHES is one word; each of these letters counts wherever it stands:\n"
    "  S   run the main menu once, without a program beside it\n"
    "  W   erase words with Delete instead of Backspace, and type no accents\n"
    "  M   use monochrome colours in the help screens\n"
    "  F   accepted, no effect\n"
    "\n"
    "%s"
    "\n"
    "  --lookup en|es WORD     print the dictionary entry of WORD (exit 1: not found)\n"
    "  --lookup --json en|es WORD\n"
    "                          the same as one JSON object, for tools\n"
    "  --translate en|es WORD  print only the translation Enter would type for WORD\n"
    "                          or a form of it (exit 1: not found)\n"
    "                          WORD -: the words from standard input, one a line,\n"
    "                          answered in the same order\n"
    "  --conjugate VERB        print the 14 tenses of a Spanish verb (exit 1: no verb)\n"
    "  --conjugate --tsv VERB... | --all\n"
    "                          one line per form: verb, tense, person, ra/se/-, form\n"
    "  --topic WORD            print the grammar topic WORD names (exit 1: none,\n"
    "                          and the list of topics is printed instead)\n"
    "  --topic                 print the list of topics: number, blank, name\n"
    "  --history               the words you looked up, newest first, with counts\n"
    "  --history --anki        the words as a tab-separated deck for Anki\n"
    "  --history --clear       empty the vocabulary log (--yes: without asking)\n"
    "  -h, --help              this text\n"
    "  --version               the version\n";

// The hot keys as this copy's configuration block has them (the
// configuration menu may have changed them since it was shipped).
std::string HotKeyLines() {
    const ConfigBlock& b = gConfigBlock;
    const struct { uint16_t key; const char* what; } kKeys[] = {
        {b.SpanishDictionaryKey.Get(), "Spanish to English"},
        {b.EnglishDictionaryKey.Get(), "English to Spanish"},
        {b.MainMenuKey.Get(), "main menu"},
        {b.TopicHelpKey.Get(), "grammar topics"},
        {b.VerbKey.Get(), "verbs"},
        {b.ReplaceKey.Get(), "replace word for word"},
        {b.ReplaceStopKey.Get(), "stop replacing"},
        {b.AccentKey.Get(), "accent entry"},
    };
    std::string text = "Hot keys of this copy:\n";
    for (const auto& k : kKeys) {
        const ShortString name = HotKeyName(k.key);
        char line[64];
        std::snprintf(line, sizeof line, "  %-12.*s %s\n", int(name.len), name.s, k.what);
        text += line;
    }
    return text;
}

int PrintUsage(int, char**) {
    std::printf(kUsage, HotKeyLines().c_str());
    return 0;
}

int PrintVersion(int, char**) {
    std::printf("lexivant (Spanish Lexivante) %s\n", kVersion);
    return 0;
}

// The options that answer and end, as the first parameter. An option of a
// new feature is one more line here.
struct InformationalOption {
    const char* name;
    int (*run)(int argc, char** argv);  // returns the exit code
};
constexpr InformationalOption kInformationalOptions[] = {
    {"--help", PrintUsage},
    {"-h", PrintUsage},
    {"--version", PrintVersion},
    {"--lookup", RunCommandLineLookup},
    {"--translate", RunCommandLineLookup},
    {"--conjugate", RunCommandLineConjugate},
    {"--topic", RunCommandLineTopic},
    {"--history", RunCommandLineHistory},
};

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
    for (const InformationalOption& option : kInformationalOptions) {
        if (std::strcmp(first, option.name) == 0) {
            code = option.run(argc, argv);
            return true;
        }
    }
    // Refused: an option we do not know, and words after the switch word
    // that are not the host command (which follows "--").
    if (std::strncmp(first, "--", 2) == 0 && first[2] != '\0') {
        std::fprintf(stderr, "lexivant: unknown option '%s'\n", first);
        std::fprintf(stderr, kUsage, HotKeyLines().c_str());
        code = 2;
        return true;
    }
    if (std::strcmp(first, "--") != 0 && argc > 2 && std::strcmp(argv[2], "--") != 0) {
        // The likely intent: the switch word kept, the words after it a program.
        const bool switches = LooksLikeSwitches(first);
        std::fprintf(stderr, "lexivant: unexpected '%s' (to run a program: lexivant", argv[2]);
        if (switches) std::fprintf(stderr, " %s", first);
        std::fputs(" --", stderr);
        for (int i = switches ? 2 : 1; i < argc; ++i) std::fprintf(stderr, " %s", argv[i]);
        std::fputs(")\n", stderr);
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
