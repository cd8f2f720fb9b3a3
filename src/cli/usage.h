// lexivant --help (-h) and --version.
#pragma once

#include <string>

// The usage text: the command lines, the switches, this copy's hot keys
// and the options.
std::string UsageText();
// Prints the usage text; returns 0.
int RunCommandLineHelp(int argc, char** argv);
// Prints the version; returns 0.
int RunCommandLineVersion(int argc, char** argv);
