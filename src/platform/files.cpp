// The file services over POSIX, with the status word of the last operation.
//
// Status: the low byte is the error code of the last operation (DOS's
// numbering: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 6 invalid handle, 0x1D write fault, 0x1E read fault,
// 0x1F general failure); the high byte is a critical-error code when the
// medium itself failed: 13 a read-only medium, 2 a missing device, 0x0A a
// full disk (write fault), 0x0C an I/O error (general failure).
//
// The other jobs of the files' interface (files.h) have files of their
// own: paths.cpp, program_search.cpp, environment.cpp, local_time.cpp,
// locked_rewrite.cpp, file_copy.cpp.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/files_internal.h"
#include "platform/machine.h"

namespace {

uint8_t gError = 0;
uint8_t gCritical = 0;
char gProblem[PATH_MAX + 64];  // FileProblemText: the last failure in words

// The words for an errno value; nullptr where the status word's own do.
const char* ProblemOf(int e) {
    switch (e) {
        case ENOENT: return "no such file or directory";
        case ENOTDIR: return "a part of the path is not a directory";
        case EISDIR: return "a directory, not a file";
        case ELOOP: return "a symbolic link, not followed";
        case EACCES: case EPERM: return "permission denied";
        case ETXTBSY: return "a running program";
        case ENAMETOOLONG: return "name too long";
        case EWOULDBLOCK: return "locked by another program";
        case EROFS: return "read-only file system";
        case ENOSPC: case EDQUOT: return "disk full";
        case EFBIG: return "file too large (the file-size limit)";
        case EIO: return "input/output error";
        default: return nullptr;
    }
}

void SetProblem(const char* text) { std::snprintf(gProblem, sizeof gProblem, "%s", text); }

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which would
// end the program in the middle of a line; ignored, the write fails with
// EFBIG and its caller cuts the file back.
void IgnoreFileSizeSignal() {
    static bool ignored = false;
    if (ignored) return;
    signal(SIGXFSZ, SIG_IGN);
    ignored = true;
}

}  // namespace

// ---- The status word ---------------------------------------------------------------------------

namespace files_internal {

void SetStatusFromErrno(int e) {
    gCritical = 0;
    if (e != 0) SetProblem(ProblemOf(e) ? ProblemOf(e) : "");
    switch (e) {
        case 0: gError = 0; break;
        case ENOENT: gError = 2; break;
        case ENOTDIR: case ENAMETOOLONG: case ELOOP: gError = 3; break;
        case EMFILE: case ENFILE: gError = 4; break;
        case EACCES: case EPERM: case EISDIR: case ETXTBSY: gError = 5; break;
        case EBADF: gError = 6; break;
        case EWOULDBLOCK: gError = 0x21; break;  // a lock another program holds
        case EROFS: gError = 0x13; gCritical = 13; break;
        case ENOSPC: case EDQUOT: case EFBIG: gError = 0x1D; gCritical = 0x0A; break;
        case EIO: gError = 0x1F; gCritical = 0x0C; break;
        case ENXIO: case ENODEV: case ENOMEDIUM: gError = 0x15; gCritical = 2; break;
        default: gError = 0x1F; break;
    }
    if (e != 0 && gProblem[0] == '\0') SetProblem(FileStatusText(uint16_t(gCritical << 8 | gError)));
}

void Succeeded() { gError = 0; }

bool InjectedFault() {
    if (!gMachine || !gMachine->FileFault || !gMachine->FileFault()) return false;
    SetStatusFromErrno(gMachine->fileFaultDiskFull ? ENOSPC : EIO);
    return true;
}

bool NativePath(const PathText& name, char (&out)[PATH_MAX]) {
    if (name.Empty()) return false;
    // A name too long for a path is refused, never cut into another's.
    int n = 0;
    if (name.s[0] == '/') {
        n = std::snprintf(out, sizeof out, "%.*s", int(name.len), name.s);
    } else {
        char cwd[PATH_MAX];
        if (!gMachine->CurrentDirectory(cwd, sizeof cwd)) return false;
        const bool root = cwd[0] == '/' && cwd[1] == '\0';
        n = std::snprintf(out, sizeof out, "%s%s%.*s", cwd, root ? "" : "/", int(name.len), name.s);
    }
    if (n < 0 || size_t(n) >= sizeof out) return false;
    // A NUL inside a name would cut it short: refuse such names.
    return std::memchr(name.s, '\0', name.len) == nullptr;
}

}  // namespace files_internal

using namespace files_internal;

uint16_t FileIoStatus() {
    const uint16_t status = uint16_t(gCritical << 8 | gError);
    gCritical = 0;
    return status;
}

const char* FileProblemText() { return gProblem; }

const char* FileStatusText(uint16_t status) {
    switch (status >> 8) {
        case 13: return "read-only file system";
        case 0x0A: return "disk full";
        case 0x0C: return "input/output error";
        case 2: return "no such device";
        default: break;
    }
    switch (status & 0xFF) {
        case 0: return "no error";
        case 2: return "no such file";
        case 3: return "no such directory";
        case 4: return "too many open files";
        case 5: return "permission denied";
        case 6: return "bad handle";
        case 0x21: return "locked by another program";
        case 0x1D: return "write fault";
        case 0x1E: return "read fault";
        default: return "general failure";
    }
}

// ---- File services -----------------------------------------------------------------------------

bool FileIsPresent(const PathText& name) {
    char path[PATH_MAX];
    if (!NativePath(name, path)) return false;
    struct stat st;
    if (stat(path, &st) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return !S_ISDIR(st.st_mode);
}

bool FileIsUnreadable(const PathText& name) {
    char path[PATH_MAX];
    struct stat st;
    if (!NativePath(name, path) || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return access(path, R_OK) != 0 && (errno == EACCES || errno == EPERM);
}

namespace {

// Whether an open descriptor is a regular file, which then reads and
// writes as a file (its non-blocking flag is dropped); anything else is
// closed and refused with refusal's status, and its problem says what it is.
bool RegularFile(int fd, int refusal) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool directory = S_ISDIR(st.st_mode);
        close(fd);
        SetStatusFromErrno(refusal);
        SetProblem(directory ? "a directory, not a file" : "not a regular file (a device or a pipe)");
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

// Opens name with flags (creating a file with createMode), without
// blocking, and keeps the descriptor only for a regular file; anything else
// is refused with refusal's status. A write-open may meet an injected fault.
int OpenRegularFile(const PathText& name, int flags, mode_t createMode, bool forWriting, int refusal,
                    FileLinks links) {
    char path[PATH_MAX];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return -1;
    }
    if (forWriting && InjectedFault()) return -1;
    // Without blocking: a FIFO or a device under a data file's name must
    // not hang the program; only regular files are files here (a FIFO
    // never ends, /dev/full or /dev/zero read zeros for ever).
    if (links == FileLinks::Refuse) flags |= O_NOFOLLOW;
    const int fd = open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, createMode);
    if (fd < 0) {
        const int e = errno;
        SetStatusFromErrno(e);
        struct stat st;
        if (e == ELOOP && links == FileLinks::Refuse && lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
            SetStatusFromErrno(EACCES);  // refused, as a file that may not be opened
            SetProblem("a symbolic link, not followed");
        } else if (e == ELOOP) {
            SetProblem("too many symbolic links");
        }
        return -1;
    }
    if (!RegularFile(fd, refusal)) return -1;
    Succeeded();
    return fd;
}

}  // namespace

int FileOpen(const PathText& name, FileMode mode, FileLinks links) {
    const int flags = mode == FileMode::Read ? O_RDONLY : mode == FileMode::ReadWrite ? O_RDWR : O_RDWR | O_APPEND;
    return OpenRegularFile(name, flags, 0, mode != FileMode::Read, EACCES, links);
}

int FileCreate(const PathText& name) {
    return OpenRegularFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0644, true, EACCES, FileLinks::Follow);
}

int32_t FileRead(int handle, void* buffer, uint32_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = read(handle, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetStatusFromErrno(errno);
            return -1;
        }
        if (n == 0) break;
        done += uint32_t(n);
    }
    Succeeded();
    return int32_t(done);
}

int32_t FileWrite(int handle, const void* buffer, uint32_t count) {
    if (InjectedFault()) return -1;
    IgnoreFileSizeSignal();
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = write(handle, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetStatusFromErrno(n < 0 ? errno : ENOSPC);
            return -1;
        }
        done += uint32_t(n);
    }
    Succeeded();
    return int32_t(done);
}

bool FileSeek(int handle, uint32_t offset) {
    if (lseek(handle, off_t(offset), SEEK_SET) < 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return true;
}

int32_t FileSize(int handle) {
    struct stat st;
    if (fstat(handle, &st) != 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    Succeeded();
    return st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(st.st_size);
}

bool FileTruncate(int handle, uint32_t size) {
    if (ftruncate(handle, off_t(size)) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return true;
}

bool FileClose(int handle) {
    if (close(handle) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return true;
}

int FileOpenAppend(const PathText& name, uint16_t mode, FileLinks links) {
    return OpenRegularFile(name, O_WRONLY | O_APPEND | O_CREAT, mode_t(mode), true, EISDIR, links);
}

namespace {

// The exclusive lock for an append, waited for a little while (another
// copy holds it only for one write); false with the status set when it
// does not come.
bool LockForAppend(int handle) {
    for (int tries = 0;; ++tries) {
        if (flock(handle, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || tries >= 500) {
            SetStatusFromErrno(errno);
            return false;
        }
        const timespec pause{0, 1000000};  // 1 ms
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

bool FileAppendWhole(int handle, const void* buffer, uint32_t count) {
    if (InjectedFault()) return false;
    IgnoreFileSizeSignal();
    if (!LockForAppend(handle)) return false;
    struct stat st;
    const bool sized = fstat(handle, &st) == 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    int error = 0;
    while (done < count) {
        const ssize_t n = write(handle, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += uint32_t(n);
    }
    if (error && done > 0) {
        // The part that was written is cut off, when the file is as this
        // write left it; had another program appended since without the
        // lock, cutting would take its lines too, and the part stays.
        struct stat now;
        if (sized && fstat(handle, &now) == 0 && now.st_size == st.st_size + off_t(done))
            (void)!ftruncate(handle, st.st_size);
    }
    flock(handle, LOCK_UN);
    if (error) {
        SetStatusFromErrno(error);
        return false;
    }
    Succeeded();
    return true;
}

bool FileDelete(const PathText& name) {
    char path[PATH_MAX];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return false;
    }
    if (unlink(path) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return true;
}

bool MakeDirectories(const PathText& name, uint16_t mode) {
    char path[PATH_MAX];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return false;
    }
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        Succeeded();
        return true;
    }
    if (InjectedFault()) return false;
    // Each component in turn from the root; one that exists is passed over.
    // One that exists as something else is named in the problem.
    const size_t n = std::strlen(path);
    for (size_t i = 1; i <= n; ++i) {
        if (path[i] != '/' && path[i] != '\0') continue;
        const char kept = path[i];
        path[i] = '\0';
        if (mkdir(path, mode_t(mode)) != 0) {
            const int e = errno;
            if (e == EEXIST && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
                path[i] = kept;
                continue;
            }
            SetStatusFromErrno(e == EEXIST ? ENOTDIR : e);
            if (e == EEXIST) std::snprintf(gProblem, sizeof gProblem, "%s is not a directory", path);
            return false;
        }
        path[i] = kept;
    }
    if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetStatusFromErrno(ENOTDIR);
        std::snprintf(gProblem, sizeof gProblem, "%s is not a directory", path);
        return false;
    }
    Succeeded();
    return true;
}
