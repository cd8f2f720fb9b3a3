// The machine the platform layer runs on: installed by SimPc or TermPc,
// none before.
#include "platform/machine.h"

Machine* gMachine = nullptr;
