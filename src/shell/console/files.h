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
// Opens name for appending, every write landing at its end whoever else
// appends; a missing file is created with mode (its permission bits).
int FileOpenAppend(const ShortString& name, uint16_t mode);
bool FileDelete(const ShortString& name);
// Creates the directory name and the parents it lacks, each with mode;
// true when name is a directory afterwards (also when it was already).
bool MakeDirectories(const ShortString& name, uint16_t mode);
// What a FileIoStatus word means, in a few words ("disk full").
const char* FileStatusText(uint16_t status);
// An environment variable the program was started with: the machine's,
// or the process's own before a machine is installed. nullptr when unset.
const char* EnvironmentValue(const char* name);
// The local wall-clock time in ISO 8601 with its offset from UTC,
// "2026-12-24T07:05:09+01:00"; false when the clock cannot be read.
// PrepareLocalTime reads the time zone once, before any pop-up runs, so
// that reading the time later needs no memory.
constexpr int kLocalTimeChars = 25;
bool LocalTimeText(char (&out)[kLocalTimeChars + 1]);
void PrepareLocalTime();
// Writes a whole new file next to name and renames it over name, keeping
// name's mode (how an executable that is running is rewritten).
bool FileReplaceWhole(const ShortString& name, const void* data, uint32_t count);

// A read-only view of a whole file (the dictionary store's data).
struct MappedFile {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};
bool MapFile(const ShortString& name, MappedFile& out);
void UnmapFile(MappedFile& file);

