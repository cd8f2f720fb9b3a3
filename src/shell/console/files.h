// Files and paths. Paths use '/'; the root "/" plays the part of a drive
// root. Relative names are taken from the machine's current directory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/console/short_string.h"

bool FileIsPresent(const ShortString& name);
bool FindProgramFile(const ShortString& name, ShortString& found);
ShortString FullPath(const ShortString& name);
ShortString DirectoryOf(const ShortString& path);
ShortString FileNameOf(const ShortString& path);
// The directory of the running executable, ending in '/' (the machine's
// ExecutablePath, or /proc/self/exe before a machine is installed, as for
// the command-line lookups); empty when it cannot be known.
ShortString ExecutableDirectory();
// The running executable's full name from /proc/self/exe, NUL-terminated;
// false when it cannot be read or does not fit.
bool ReadProcSelfExe(char* out, size_t size);
// The width of the terminal the standard output goes to; 0 when it goes
// to no terminal (a pipe, a file).
int OutputColumns();
// Status of the last file operation: low byte the error code (0 success),
// high byte the critical-error code (13 for a write-protected medium) or 0.
// Reading it clears the critical-error mark.
uint16_t FileIoStatus();

// The ordinary file services. Handles are small integers, -1 on failure;
// every call sets FileIoStatus.
enum class FileMode : uint8_t { Read, ReadWrite };
int FileOpen(const ShortString& name, FileMode mode);
int FileCreate(const ShortString& name);  // creates or empties, for writing
int32_t FileRead(int handle, void* buffer, uint32_t count);
int32_t FileWrite(int handle, const void* buffer, uint32_t count);
bool FileSeek(int handle, uint32_t offset);
int32_t FileSize(int handle);
bool FileTruncate(int handle, uint32_t size);
bool FileClose(int handle);
// Writes a whole new file next to name and renames it over name, keeping
// name's mode (how an executable that is running is rewritten).
bool FileReplaceWhole(const ShortString& name, const void* data, uint32_t count);

// Rewriting a file in steps (how a running executable is rewritten: it
// cannot be opened for writing). Under the lock, a copy is created beside
// the file, written with FileWrite, flushed with FileFlush and closed, then
// committed over the file; a copy that is not committed is discarded. A
// name that is a link stands for the file it leads to. Every step can fail
// with its status set, and the file then stays as it was.
//
// The lock on the file's directory: a handle, or -1 when another program
// holds it (status 5, access denied) or it cannot be taken.
int FileLockDirectoryOf(const ShortString& name);
void FileUnlock(int lock);
// Creates the copy of name for writing, with name's mode; -1 when name is
// read-only (no write permission at all, or none for this user).
int FileCreateCopy(const ShortString& name);
// Flushes what was written to the handle down to the medium.
bool FileFlush(int handle);
// Renames the closed copy over name and flushes the directory, so that the
// new file survives a crash.
bool FileCommitCopy(const ShortString& name);
// Removes the copy of name (after a failed step); nothing when there is none.
void FileDiscardCopy(const ShortString& name);

// A read-only view of a whole file (the dictionary store's data).
struct MappedFile {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};
bool MapFile(const ShortString& name, MappedFile& out);
void UnmapFile(MappedFile& file);

