// The program directory: found at start-up from the executable's name, and
// the data files opened anew from it after a disk prompt.
#pragma once

#include "platform/short_string.h"

// Finds the directory of the executable named in the configuration block
// (a warning on the console when it is not found), records it in
// gStartup.ProgramDirectory and points the store at it.
void FindProgramDirectory();

// After a disk prompt: whether the data files can be used again.
bool ReopenOverlayFile(const PathText& directory);
