// The real machine: the user's terminal, with the host program in a
// pseudo-terminal of 80x25 whose screen is kept by libvterm.
#pragma once

// Makes the terminal the machine the platform layer runs on. hostCommand is
// the host's command line, ending with a null pointer; when it is empty the
// host is $SHELL, else /bin/sh. False, with a message printed, when the
// terminal cannot be used.
bool InstallTermPc(char** hostCommand);
// Restores the user's terminal and returns the exit code to end with.
int FinishTermPc(int exitCode);
