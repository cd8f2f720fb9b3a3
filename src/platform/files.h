// Files and paths. Paths use '/'; the root "/" plays the part of a drive
// root. Relative names are taken from the machine's current directory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/short_string.h"

// ---- The status word and the file services (files.cpp) --------------------------------------
// Status of the last file operation: low byte the error code (0 success),
// high byte the critical-error code (13 for a write-protected medium) or 0.
// Reading it clears the critical-error mark.
uint16_t FileIoStatus();
// What a FileIoStatus word means, in a few words ("disk full").
const char* FileStatusText(uint16_t status);
// What the last failed file operation met, in more words than its status
// word holds, to follow a name and a colon: "a directory, not a file", "a
// symbolic link, not followed", "/home/ana/notes is not a directory",
// "disk full".
const char* FileProblemText();

// The ordinary file services. Handles are small integers, -1 on failure;
// every call sets FileIoStatus. Append opens for reading and writing with
// every write going to the file's end, whoever else writes to it.
// A write beyond the process's file-size limit fails (it never ends the
// program).
enum class FileMode : uint8_t { Read, ReadWrite, Append };
// Whether a name that is a symbolic link leads to its file (Follow) or is
// refused (Refuse: for files of the user's own that a planted link must
// never redirect, such as the vocabulary log).
enum class FileLinks : uint8_t { Follow, Refuse };
int FileOpen(const PathText& name, FileMode mode, FileLinks links = FileLinks::Follow);
int FileCreate(const PathText& name);  // creates or empties, for writing
int32_t FileRead(int handle, void* buffer, uint32_t count);
int32_t FileWrite(int handle, const void* buffer, uint32_t count);
bool FileSeek(int handle, uint32_t offset);
int32_t FileSize(int handle);
bool FileTruncate(int handle, uint32_t size);
bool FileClose(int handle);
// Opens name for appending, every write landing at its end whoever else
// appends; a missing file is created with mode (its permission bits).
int FileOpenAppend(const PathText& name, uint16_t mode, FileLinks links = FileLinks::Follow);
// Appends count bytes as one whole or not at all: under an exclusive lock
// on the file (every copy of the program appends under it), the bytes are
// written at its end; when they cannot all be written (a full disk, the
// file-size limit), what this write added is cut off again, so that no
// torn line is left for the next one to run into. Only what this write
// added: lines others appended are never cut. False, with the status of
// the failed write, when the bytes are not in the file.
bool FileAppendWhole(int handle, const void* buffer, uint32_t count);
bool FileDelete(const PathText& name);
// Creates the directory name and the parents it lacks, each with mode;
// true when name is a directory afterwards (also when it was already).
bool MakeDirectories(const PathText& name, uint16_t mode);
bool FileIsPresent(const PathText& name);  // a file, not a directory, is there
// A regular file is there that this user may not read (its mode or its
// directory's forbids it): it is not missing, nor damaged.
bool FileIsUnreadable(const PathText& name);

// ---- Paths (paths.cpp) ----------------------------------------------------------------------
PathText FullPath(const PathText& name);
PathText DirectoryOf(const PathText& path);
ShortString FileNameOf(const PathText& path);
// The directory of the running executable, ending in '/' (the machine's
// ExecutablePath, or /proc/self/exe before a machine is installed, as for
// the command-line lookups); empty when it cannot be known.
PathText ExecutableDirectory();
// path with the user's home directory at its start written "~" (for
// messages); other paths unchanged.
PathText HomeAbbreviated(const PathText& path);
// The running executable's full name from /proc/self/exe, NUL-terminated;
// false when it cannot be read or does not fit.
bool ReadProcSelfExe(char* out, size_t size);

// ---- The program-file search (program_search.cpp) -------------------------------------------
// name as given, else in the running program's directory, else in each
// directory of PATH; found is then its full name.
bool FindProgramFile(const PathText& name, PathText& found);

// ---- What the program runs in (environment.cpp) ---------------------------------------------
// An environment variable the program was started with: the machine's,
// or the process's own before a machine is installed. nullptr when unset.
const char* EnvironmentValue(const char* name);
// The width of the terminal the standard output goes to; 0 when it goes
// to no terminal (a pipe, a file).
int OutputColumns();

// ---- The local time (local_time.cpp) --------------------------------------------------------
// The local wall-clock time in ISO 8601 with its offset from UTC,
// "2026-12-24T07:05:09+01:00"; false when the clock cannot be read.
// PrepareLocalTime reads the time zone once, before any pop-up runs, so
// that reading the time later needs no memory.
constexpr int kLocalTimeChars = 25;
bool LocalTimeText(char (&out)[kLocalTimeChars + 1]);
void PrepareLocalTime();

// ---- A file rewritten under a lock (locked_rewrite.cpp) -------------------------------------
// Rewriting a file in steps (how a running executable is rewritten: it
// cannot be opened for writing). Under the lock, a copy is created beside
// the file, written with FileWrite, flushed with FileFlush and closed, then
// committed over the file; a copy that is not committed is discarded. A
// name that is a link stands for the file it leads to. Every step can fail
// with its status set, and the file then stays as it was.
//
// The lock on the file's directory: a handle, or -1 when another program
// holds it (status kFileLocked) or it cannot be taken.
constexpr uint8_t kFileLocked = 0x21;  // the status of a lock another program holds
int FileLockDirectoryOf(const PathText& name);
void FileUnlock(int lock);
// Creates the copy of name for writing, with name's mode; -1 when name is
// read-only (no write permission at all, or none for this user).
int FileCreateCopy(const PathText& name);
// Flushes what was written to the handle down to the medium.
bool FileFlush(int handle);
// Renames the closed copy over name and flushes the directory, so that the
// new file survives a crash.
bool FileCommitCopy(const PathText& name);
// Removes the copy of name (after a failed step); nothing when there is none.
void FileDiscardCopy(const PathText& name);
// Removes a copy of name that a rewrite cut short left behind (the program
// was killed in the middle of it), unless another program is rewriting
// name now; called at start-up.
void FileDiscardStaleCopy(const PathText& name);

// ---- Stamps and copies of files (file_copy.cpp, shared_copy.cpp) ---------------------------
// What identifies the contents of a file on disk: a file replaced, written
// to, truncated or touched has another stamp.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};
// Whether name exists as a regular file; its stamp.
bool FileStampOf(const PathText& name, FileStamp& stamp);

// A copy of a whole file in memory reserved once (the dictionary store's
// data): whatever later happens to the file on disk (truncated, overwritten
// in place, replaced, deleted), the copy stays as it was read. Where the
// system allows, it is one copy for every session of the user, sealed so
// that nothing can change it (shared_copy.cpp), mapped read-only over the
// reservation; else the file is read into the reservation.
struct FileCopy {
    uint8_t* data = nullptr;  // the reservation, capacity bytes; null before it
    uint32_t capacity = 0;
    uint32_t size = 0;        // bytes of the file held; 0 none
    FileStamp stamp;          // the file they were read from
    int shared = -1;          // the shared copy's handle while data maps it; -1 a private copy or none
};
// Reserves capacity bytes for the copy (pages are used only once read
// into); a copy already reserved keeps its reservation.
bool ReserveFileCopy(FileCopy& copy, uint32_t capacity);
// Reads the whole of name into the copy. False, with the copy empty, when
// the file is missing, not a regular file, empty, larger than the capacity,
// unreadable, or changed while it was read.
bool ReadFileCopy(const PathText& name, FileCopy& copy);
// Empties the copy; its reservation stays.
void ForgetFileCopy(FileCopy& copy);
// Whether the user's own programs recorded that the file as the copy holds
// it (its stamp) passed the checks named by what (a word of letters,
// digits and '-', at most 60 bytes: the checks and what they vouch for,
// such as the file's checksum); RecordFileChecked records it. The record
// is kept beside the shared copies, in a directory only the user can
// enter; a file changed on disk has another stamp, and is checked anew.
bool FileCheckedBefore(const FileCopy& copy, const char* what);
void RecordFileChecked(const FileCopy& copy, const char* what);
