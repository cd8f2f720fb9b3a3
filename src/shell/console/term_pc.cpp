// The terminal machine (placeholder until the pty host lands): video memory
// is printed as text when the program ends.
#include "shell/console/term_pc.h"

#include <cstdio>

#include "shell/console/cp437.h"
#include "shell/console/machine.h"

bool InstallTermPc(int, char**) { return false; }
int FinishTermPc(int exitCode) { return exitCode; }
