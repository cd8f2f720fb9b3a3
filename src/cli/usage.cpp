// lexivant --help (-h) and --version: the usage text, with the hot keys as
// this copy's configuration block has them, and the version.
#include "cli/usage.h"

#include <cstdio>

#include "cli/output.h"
#include "cli/version.h"
#include "platform/key_names.h"
#include "state/config_block.h"

namespace {

// Before the hot keys of this copy.
constexpr const char* kUsageStart =
    "Usage: lexivant [COMMAND [ARGUMENT...]]\n"
    "       lexivant SWITCHES [-- COMMAND [ARGUMENT...]]\n"
    "       lexivant --lookup [--json] en|es [--] WORD|-\n"
    "       lexivant --translate [--base] en|es [--] WORD|-\n"
    "       lexivant --conjugate [--tsv] VERB...\n"
    "       lexivant --topic [WORD]\n"
    "       lexivant --history [--anki | --clear [--yes]]\n"
    "\n"
    "Lexivante is a resident Spanish-English language aid. It starts COMMAND\n"
    "(your $SHELL when none is given) and stays beside it:\n"
    "hot keys pop up its windows over the program, and the translation you\n"
    "choose is typed into the program in place of the word under its cursor.\n"
    "COMMAND has your terminal's size; LEXIVANT_SCREEN=80x25 gives it a fixed 80x25.\n"
    "\n"
    "SWITCHES is one first word made of these letters (an optional / or - before\n"
    "them); each counts wherever it stands. Any other first word is COMMAND.\n"
    "  S   run the main menu once, without a program beside it\n"
    "  W   erase words with Delete instead of Backspace, and type no accents\n"
    "  B   type translations in their base form (casas: house, not houses)\n"
    "  M   use monochrome colours in the help screens\n"
    "  F   accepted, no effect\n"
    "\n";
// After the hot keys.
constexpr const char* kUsageOptions =
    "\n"
    "  --lookup en|es WORD     print the dictionary entry of WORD (exit 1: not found)\n"
    "  --lookup --json en|es WORD\n"
    "                          the same as one JSON object, for tools: each sense\n"
    "                          with its part of speech, gender and translations\n"
    "  --translate en|es WORD  print only the translation replace mode types for WORD\n"
    "                          or a form of it, in the form of WORD (casas: houses;\n"
    "                          exit 1: not found, said on stderr)\n"
    "  --translate --base en|es WORD\n"
    "                          the same in its base form (casas: house)\n"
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

}  // namespace

std::string UsageText() { return kUsageStart + HotKeyLines() + kUsageOptions; }

int RunCommandLineHelp(int, char**) {
    Print("%s", UsageText().c_str());
    return 0;
}

int RunCommandLineVersion(int, char**) {
    Print("lexivant (Spanish Lexivante) %s\n", kVersion);
    return 0;
}
