// The vocabulary log on the command line: lexivant --history, --history
// --anki and --history --clear [--yes].
#pragma once

// Runs the --history command of argv; returns the exit code.
int RunCommandLineHistory(int argc, char** argv);
