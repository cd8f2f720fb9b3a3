// lexivant --conjugate: the conjugation of a Spanish verb, for people and scripts.
#pragma once

// Runs --conjugate with the arguments after argv[1]; returns the exit code.
int RunCommandLineConjugate(int argc, char** argv);
