// Start-up: the command line, the second-copy test, the banners, the
// program directory, the verb-data loop, the registrations and going
// resident. What it records for the rest of the system is in
// state/startup_state.h.
#pragma once

#include "platform/short_string.h"
#include "state/startup_state.h"

// The module identity: the configuration block's marker text.
ShortString ModuleId();

// The whole main sequence with the given command line (argv[0] is the
// program); returns the process's exit code.
int RunStartup(int argc, char** argv);
