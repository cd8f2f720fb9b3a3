// The command-line lookups (placeholder until the store lands).
#include "dict/command_line_lookup.h"

int RunCommandLineLookup(int, char**) { return 1; }
