// What the platform's file services share (files.cpp, file_copy.cpp,
// shared_copy.cpp, locked_rewrite.cpp): the setters of the status word, the faults a
// machine injects, names made into native paths. Not for use outside
// platform/.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/files.h"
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

// ---- Copies of files (file_copy.cpp, shared_copy.cpp) ----
// Anonymous pages again over the size bytes at at of a copy's reservation.
void RestoreReservation(uint8_t* at, uint32_t size);
// The sealed copy of the open file fd (its stamp, size bytes) that another
// session holds, else a new one if make; mapped read-only at at. Its
// handle, or -1 when there is none (the reservation is then as it was).
int MapSharedCopy(int fd, const FileStamp& stamp, uint8_t* at, uint32_t size, bool make);
// Lets other sessions find the copy behind handle (once it is known to
// hold the whole file as stamped).
void PublishSharedCopy(int handle, const FileStamp& stamp);
// Lets go of the copy: its links withdrawn, the reservation's pages back
// at at, the handle closed.
void DropSharedCopy(int handle, const FileStamp& stamp, uint8_t* at, uint32_t size);
// Removes the links of holders that are gone.
void SweepSharedCopies();

}  // namespace files_internal
