// What the platform's file services share (files.cpp, file_copy.cpp,
// locked_rewrite.cpp): the setters of the status word, the faults a
// machine injects, names made into native paths. Not for use outside
// platform/.
#pragma once

#include <climits>

#include "platform/short_string.h"

namespace files_internal {

// The status word set from an errno value (0: success).
void SetStatusFromErrno(int e);
// The status word: success.
void Succeeded();
// A fault the machine injects: true when this write or create is to fail
// (the status word then says why).
bool InjectedFault();
// name as a NUL-terminated path, relative names taken from the machine's
// current directory; false for an empty name or one that holds a NUL.
bool NativePath(const PathText& name, char (&out)[PATH_MAX]);

}  // namespace files_internal
