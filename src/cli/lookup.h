// The command-line lookups: lexivant --lookup en|es WORD and
// lexivant --translate en|es WORD.
#pragma once

// Runs the lookup named by argv[1]; returns the exit code.
int RunCommandLineLookup(int argc, char** argv);
