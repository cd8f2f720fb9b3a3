// The table of the options that answer and end, each run by a command of
// its own file: the usage and the version (usage.cpp), the lookups
// (lookup.cpp), the conjugation (conjugate.cpp), the topics (topic.cpp),
// the vocabulary log (history.cpp).
#pragma once

// One option, given as the first parameter.
struct CommandLineOption {
    const char* name;                   // "--lookup"
    int (*run)(int argc, char** argv);  // the command; returns the exit code
};

// The option spelt word; nullptr when there is none.
const CommandLineOption* FindCommandLineOption(const char* word);
