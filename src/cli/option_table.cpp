// The table of the options that answer and end. An option of a new
// feature is one more line here and a file of its own.
#include "cli/option_table.h"

#include <cstring>

#include "cli/conjugate.h"
#include "cli/history.h"
#include "cli/lookup.h"
#include "cli/topic.h"
#include "cli/usage.h"

namespace {

constexpr CommandLineOption kOptions[] = {
    {"--help", RunCommandLineHelp},
    {"-h", RunCommandLineHelp},
    {"--version", RunCommandLineVersion},
    {"--lookup", RunCommandLineLookup},
    {"--translate", RunCommandLineLookup},
    {"--conjugate", RunCommandLineConjugate},
    {"--topic", RunCommandLineTopic},
    {"--history", RunCommandLineHistory},
};

}  // namespace

const CommandLineOption* FindCommandLineOption(const char* word) {
    for (const CommandLineOption& option : kOptions)
        if (std::strcmp(word, option.name) == 0) return &option;
    return nullptr;
}
