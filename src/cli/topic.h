// The command-line topics: lexivant --topic [WORD...].
#pragma once

// Runs --topic with the words after it; returns the exit code.
int RunCommandLineTopic(int argc, char** argv);
