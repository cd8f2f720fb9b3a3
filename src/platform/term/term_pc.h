// The real machine: the user's terminal, with the host program in a
// pseudo-terminal of the terminal's size (or 80x25) whose screen is kept by
// libvterm.
#pragma once

// Makes the terminal the machine the platform layer runs on. hostCommand is
// the host's command line, ending with a null pointer; when it is empty the
// host is $SHELL, else /bin/sh. False, with a message printed, when the
// terminal cannot be used.
bool InstallTermPc(char** hostCommand);
// Before anything is shown: 0 when the host's program can be run; else the
// exit status a shell gives (127 not found, 126 not to be run), with the
// shell's one line on standard error ("lexivant: NAME: command not found").
int CheckHostProgram(char** hostCommand);
// Restores the user's terminal and returns the exit code to end with.
int FinishTermPc(int exitCode);
// Whether a value of LEXIVANT_SCREEN asks for the fixed 80x25 host screen
// at the top left ("80x25"); any other value, or none, gives the host the
// terminal's size.
bool FixedScreenAsked(const char* setting);
