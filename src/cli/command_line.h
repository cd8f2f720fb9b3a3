// The command line: the switch word, "--" and the host command, and the
// options that answer and exit before anything else runs.
#pragma once

#include "platform/short_string.h"

// An option of the option table (--help, --version, the lookups,
// --conjugate, --topic, --history) as the first parameter, run; and the
// command lines refused with a message on standard error and code 2: an
// unknown option, a word after the switch word that is not "--". True when
// argv was one of these; code is the exit code.
bool HandleInformationalOptions(int argc, char** argv, int& code);

// Whether a first word is a switch word: made of the switch letters (M, F,
// W, S, B, in either case), with an optional leading '/' or '-'. Any other
// first word is the program to run ("lexivant vim notes.txt").
bool IsSwitchWord(const char* word);
// The switch word: the first parameter when it is one; empty when none.
ShortString SwitchWord(int argc, char** argv);
// Index in argv of the host command's first word (argc when none is given):
// after "--", or the first word itself when it is no switch word.
int HostCommandIndex(int argc, char** argv);
