// The real machine: the user's terminal, with the host program in a
// pseudo-terminal of 80x25 whose screen is kept by libvterm.
#pragma once

// Makes the terminal the machine the platform layer runs on. argv is the
// program's command line; the host command follows "--" (default $SHELL,
// else /bin/sh). False, with a message printed, when the terminal cannot be
// used.
bool InstallTermPc(int argc, char** argv);
// Restores the user's terminal and returns the exit code to end with.
int FinishTermPc(int exitCode);
