// Files and paths over POSIX, with the status word of the last operation.
//
// Status: the low byte is the error code of the last operation (DOS's
// numbering: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 6 invalid handle, 0x1D write fault, 0x1E read fault,
// 0x1F general failure); the high byte is a critical-error code when the
// medium itself failed: 13 a read-only medium, 2 a missing device, 0x0A a
// full disk (write fault), 0x0C an I/O error (general failure).
#include "platform/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/machine.h"

namespace {

uint8_t gError = 0;
uint8_t gCritical = 0;

void SetStatusFromErrno(int e) {
    gCritical = 0;
    switch (e) {
        case 0: gError = 0; break;
        case ENOENT: gError = 2; break;
        case ENOTDIR: case ENAMETOOLONG: case ELOOP: gError = 3; break;
        case EMFILE: case ENFILE: gError = 4; break;
        case EACCES: case EPERM: case EISDIR: case ETXTBSY: gError = 5; break;
        case EBADF: gError = 6; break;
        case EROFS: gError = 0x13; gCritical = 13; break;
        case ENOSPC: case EDQUOT: case EFBIG: gError = 0x1D; gCritical = 0x0A; break;
        case EIO: gError = 0x1F; gCritical = 0x0C; break;
        case ENXIO: case ENODEV: case ENOMEDIUM: gError = 0x15; gCritical = 2; break;
        default: gError = 0x1F; break;
    }
}

void Succeeded() { gError = 0; }

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which would
// end the program in the middle of a line; ignored, the write fails with
// EFBIG and its caller cuts the file back.
void IgnoreFileSizeSignal() {
    static bool ignored = false;
    if (ignored) return;
    signal(SIGXFSZ, SIG_IGN);
    ignored = true;
}

// A fault the machine injects: true when this write or create is to fail.
bool InjectedFault() {
    if (!gMachine || !gMachine->FileFault || !gMachine->FileFault()) return false;
    SetStatusFromErrno(gMachine->fileFaultDiskFull ? ENOSPC : EIO);
    return true;
}

// name as a NUL-terminated path, relative names taken from the machine's
// current directory.
bool NativePath(const ShortString& name, char (&out)[512]) {
    if (name.Empty()) return false;
    if (name.s[0] == '/') {
        std::snprintf(out, sizeof out, "%.*s", int(name.len), name.s);
    } else {
        char cwd[256];
        if (!gMachine->CurrentDirectory(cwd, sizeof cwd)) return false;
        const bool root = cwd[0] == '/' && cwd[1] == '\0';
        std::snprintf(out, sizeof out, "%s%s%.*s", cwd, root ? "" : "/", int(name.len), name.s);
    }
    // A NUL inside a name would cut it short: refuse such names.
    return std::memchr(name.s, '\0', name.len) == nullptr;
}

}  // namespace

uint16_t FileIoStatus() {
    const uint16_t status = uint16_t(gCritical << 8 | gError);
    gCritical = 0;
    return status;
}

int OutputColumns() {
    struct winsize ws;
    if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return 0;
    return ws.ws_col;
}

bool FileIsPresent(const ShortString& name) {
    char path[512];
    if (!NativePath(name, path)) return false;
    struct stat st;
    if (stat(path, &st) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return !S_ISDIR(st.st_mode);
}

namespace {

// Whether name is in directory; found is then its full name. A directory
// whose name with ours would not fit in a text is skipped, rather than cut
// into the name of some other file.
bool FoundIn(std::string_view directory, const ShortString& name, ShortString& found) {
    const size_t slash = !directory.empty() && directory.back() != '/' ? 1 : 0;
    if (directory.empty() || directory.size() + slash + size_t(name.len) > 255) return false;
    ShortString candidate(directory);
    if (slash) candidate.Append('/');
    candidate.Append(name);
    if (!FileIsPresent(candidate)) return false;
    found = candidate;
    return true;
}

}  // namespace

bool ReadProcSelfExe(char* out, size_t size) {
    const ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n <= 0 || size_t(n) >= size - 1) return false;
    out[n] = '\0';
    return true;
}

bool FindProgramFile(const ShortString& name, ShortString& found) {
    found = name;
    if (FileIsPresent(name)) return true;
    // The directory the running program was loaded from; a name too long
    // for a text would be cut into that of another directory.
    char exe[512];
    if (gMachine->ExecutablePath(exe, sizeof exe) && std::strlen(exe) <= 255 &&
        FoundIn(DirectoryOf(ShortString(exe)).View(), name, found))
        return true;
    // Each directory of PATH, left to right; empty entries are skipped.
    const char* path = gMachine->GetEnv("PATH");
    if (!path) return false;
    while (*path) {
        const char* end = std::strchr(path, ':');
        const size_t n = end ? size_t(end - path) : std::strlen(path);
        if (FoundIn(std::string_view(path, n), name, found)) return true;
        if (!end) break;
        path = end + 1;
    }
    found = name;
    return false;
}

ShortString ExecutableDirectory() {
    char exe[512];
    const bool known = gMachine ? gMachine->ExecutablePath(exe, sizeof exe) : ReadProcSelfExe(exe, sizeof exe);
    if (!known || std::strlen(exe) >= 250) return ShortString();
    ShortString dir = DirectoryOf(ShortString(exe));
    if (!dir.Empty() && dir.s[dir.len - 1] != '/') dir.Append('/');
    return dir;
}

ShortString HomeAbbreviated(const ShortString& path) {
    const char* home = gMachine ? gMachine->GetEnv("HOME") : nullptr;
    if (!home) return path;
    std::string_view h(home);
    while (h.size() > 1 && h.back() == '/') h.remove_suffix(1);
    const std::string_view p = path.View();
    if (h.size() <= 1 || p.size() <= h.size() || p.substr(0, h.size()) != h || p[h.size()] != '/') return path;
    ShortString out("~");
    out.Append(p.substr(h.size()));
    return out;
}

ShortString FullPath(const ShortString& name) {
    if (!name.Empty() && name.s[0] == '/') return name;
    char cwd[256];
    if (!gMachine->CurrentDirectory(cwd, sizeof cwd)) return name;
    ShortString out(cwd);
    if (out.Empty() || out.s[out.len - 1] != '/') out.Append('/');
    // "./name" is the name in the current directory.
    std::string_view rest = name.View();
    while (rest.size() >= 2 && rest[0] == '.' && rest[1] == '/') rest.remove_prefix(2);
    out.Append(rest);
    return out;
}

ShortString DirectoryOf(const ShortString& path) {
    for (int i = path.len; i >= 1; --i)
        if (path.s[i - 1] == '/') return path.Copy(1, i == 1 ? 1 : i - 1);  // the root keeps its '/'
    return ShortString();
}

ShortString FileNameOf(const ShortString& path) {
    for (int i = path.len; i >= 1; --i)
        if (path.s[i - 1] == '/') return path.Copy(i + 1, path.len - i);
    return path;
}

// ---- File services ---------------------------------------------------------------------------

namespace {

// Whether an open descriptor is a regular file, which then reads and
// writes as a file (its non-blocking flag is dropped); anything else is
// closed and refused with refusal's status.
bool RegularFile(int fd, int refusal) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetStatusFromErrno(refusal);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

// Opens name with flags (creating a file with createMode), without
// blocking, and keeps the descriptor only for a regular file; anything else
// is refused with refusal's status. A write-open may meet an injected fault.
int OpenRegularFile(const ShortString& name, int flags, mode_t createMode, bool forWriting, int refusal) {
    char path[512];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return -1;
    }
    if (forWriting && InjectedFault()) return -1;
    // Without blocking: a FIFO or a device under a data file's name must
    // not hang the program; only regular files are files here (a FIFO
    // never ends, /dev/full or /dev/zero read zeros for ever).
    const int fd = open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, createMode);
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    if (!RegularFile(fd, refusal)) return -1;
    Succeeded();
    return fd;
}

}  // namespace

int FileOpen(const ShortString& name, FileMode mode) {
    const int flags = mode == FileMode::Read ? O_RDONLY : mode == FileMode::ReadWrite ? O_RDWR : O_RDWR | O_APPEND;
    return OpenRegularFile(name, flags, 0, mode != FileMode::Read, EACCES);
}

int FileCreate(const ShortString& name) {
    return OpenRegularFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0644, true, EACCES);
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

int FileOpenAppend(const ShortString& name, uint16_t mode) {
    return OpenRegularFile(name, O_WRONLY | O_APPEND | O_CREAT, mode_t(mode), true, EISDIR);
}

bool FileDelete(const ShortString& name) {
    char path[512];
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

bool MakeDirectories(const ShortString& name, uint16_t mode) {
    char path[512];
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
    const size_t n = std::strlen(path);
    for (size_t i = 1; i <= n; ++i) {
        if (path[i] != '/' && path[i] != '\0') continue;
        const char kept = path[i];
        path[i] = '\0';
        if (mkdir(path, mode_t(mode)) != 0 && errno != EEXIST) {
            SetStatusFromErrno(errno);
            return false;
        }
        path[i] = kept;
    }
    if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetStatusFromErrno(ENOTDIR);
        return false;
    }
    Succeeded();
    return true;
}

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
        case 0x1D: return "write fault";
        case 0x1E: return "read fault";
        default: return "general failure";
    }
}

const char* EnvironmentValue(const char* name) {
    return gMachine ? gMachine->GetEnv(name) : std::getenv(name);
}

void PrepareLocalTime() {
    tzset();
    char ignored[kLocalTimeChars + 1];
    LocalTimeText(ignored);  // the C library loads the zone on its first use
}

bool LocalTimeText(char (&out)[kLocalTimeChars + 1]) {
    const time_t now = gMachine && gMachine->WallClock ? time_t(gMachine->WallClock()) : time(nullptr);
    struct tm local;
    if (now == time_t(-1) || !localtime_r(&now, &local)) return false;
    // strftime's %z gives +0100; ISO 8601's extended form wants +01:00.
    char zone[8];
    if (strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S", &local) != 19 ||
        strftime(zone, sizeof zone, "%z", &local) != 5)
        return false;
    std::snprintf(out + 19, sizeof out - 19, "%.3s:%.2s", zone, zone + 3);
    return true;
}

// ---- Rewriting a file beside itself --------------------------------------------------------

namespace {

// The real file behind name (links followed) and the name of its copy
// beside it; false with the status set when name does not lead to a file.
bool RealAndCopyPaths(const ShortString& name, char (&real)[PATH_MAX], char (&copy)[PATH_MAX + 8]) {
    char path[512];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return false;
    }
    if (!realpath(path, real)) {
        SetStatusFromErrno(errno);
        return false;
    }
    std::snprintf(copy, sizeof copy, "%s.new~", real);
    return true;
}

// The directory part of a real path ("/" for a file in the root).
void DirectoryPart(const char* real, char (&dir)[PATH_MAX]) {
    std::snprintf(dir, sizeof dir, "%s", real);
    char* slash = std::strrchr(dir, '/');
    if (slash == dir) dir[1] = '\0';
    else if (slash) *slash = '\0';
}

}  // namespace

namespace {

FileStamp StampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = uint64_t(st.st_size);
    stamp.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace

int FileLockDirectoryOf(const ShortString& name) {
    char real[PATH_MAX], copy[PATH_MAX + 8], dir[PATH_MAX];
    if (!RealAndCopyPaths(name, real, copy)) return -1;
    DirectoryPart(real, dir);
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        close(fd);
        SetStatusFromErrno(e == EWOULDBLOCK ? EACCES : e);
        return -1;
    }
    Succeeded();
    return fd;
}

void FileUnlock(int lock) {
    if (lock >= 0) close(lock);  // closing the directory's handle lets the lock go
}

int FileCreateCopy(const ShortString& name) {
    char real[PATH_MAX], copy[PATH_MAX + 8];
    if (!RealAndCopyPaths(name, real, copy)) return -1;
    struct stat st;
    if (stat(real, &st) != 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    // A file nobody may write, or this user may not, is not rewritten
    // behind its back through its directory (root passes access(), not
    // the mode bits).
    int denied = 0;
    if ((st.st_mode & 0222) == 0) denied = EACCES;
    else if (access(real, W_OK) != 0) denied = errno == EROFS ? EROFS : EACCES;
    if (denied) {
        SetStatusFromErrno(denied);
        return -1;
    }
    if (InjectedFault()) return -1;
    unlink(copy);  // a copy left by a save that was cut short; we hold the lock
    const int fd = open(copy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    if (fchmod(fd, st.st_mode & 07777) != 0) {
        const int e = errno;
        close(fd);
        unlink(copy);
        SetStatusFromErrno(e);
        return -1;
    }
    Succeeded();
    return fd;
}

bool FileFlush(int handle) {
    if (InjectedFault()) return false;
    if (fsync(handle) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    Succeeded();
    return true;
}

bool FileCommitCopy(const ShortString& name) {
    char real[PATH_MAX], copy[PATH_MAX + 8], dir[PATH_MAX];
    if (!RealAndCopyPaths(name, real, copy)) return false;
    if (InjectedFault()) return false;
    if (rename(copy, real) != 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    // The rename is in the directory: flush it too. The new file is in
    // place already, so a directory that cannot be flushed is no failure.
    DirectoryPart(real, dir);
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    Succeeded();
    return true;
}

void FileDiscardCopy(const ShortString& name) {
    char real[PATH_MAX], copy[PATH_MAX + 8];
    if (RealAndCopyPaths(name, real, copy)) unlink(copy);
}

bool FileStampOf(const ShortString& name, FileStamp& stamp) {
    char path[512];
    struct stat st;
    if (!NativePath(name, path) || stat(path, &st) != 0) {
        SetStatusFromErrno(errno ? errno : ENOENT);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetStatusFromErrno(EACCES);
        return false;
    }
    stamp = StampOf(st);
    Succeeded();
    return true;
}

bool ReserveFileCopy(FileCopy& copy, uint32_t capacity) {
    if (copy.data) return true;
    // Anonymous pages, not the heap: they are taken once and never given
    // back, and cost nothing until a file is read into them.
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
    // Large pages where the system offers them: a dictionary is then a few
    // page faults, not hundreds. Only a hint.
    madvise(p, capacity, MADV_HUGEPAGE);
#endif
    copy.data = static_cast<uint8_t*>(p);
    copy.capacity = capacity;
    copy.size = 0;
    return true;
}

bool ReadFileCopy(const ShortString& name, FileCopy& copy) {
    copy.size = 0;
    copy.stamp = FileStamp{};
    if (!copy.data) {
        SetStatusFromErrno(ENOMEM);
        return false;
    }
    const int fd = FileOpen(name, FileMode::Read);
    if (fd < 0) return false;
    struct stat before, after;
    int error = 0;
    if (fstat(fd, &before) != 0) error = errno;
    // An empty or oversized file cannot be a data file; the medium is fine,
    // so it is no critical error.
    else if (before.st_size <= 0 || uint64_t(before.st_size) > copy.capacity) error = EINVAL;
    const uint32_t size = error ? 0 : uint32_t(before.st_size);
#ifdef MADV_POPULATE_WRITE
    // The pages the file goes into, taken in one step rather than one fault
    // at a time as the read fills them (a lookup from the command line reads
    // a whole dictionary; this is a good part of its time). Only a hint.
    if (!error) madvise(copy.data, size, MADV_POPULATE_WRITE);
#endif
    const int32_t got = error ? -1 : FileRead(fd, copy.data, size);
    if (!error && got != int32_t(size)) error = got < 0 ? EIO : EINVAL;  // cut short while read
    if (!error && (fstat(fd, &after) != 0 || !(StampOf(before) == StampOf(after)))) error = EINVAL;
    close(fd);
    if (error) {
        SetStatusFromErrno(error);
        return false;
    }
    copy.size = size;
    copy.stamp = StampOf(before);
    Succeeded();
    return true;
}

void ForgetFileCopy(FileCopy& copy) {
    copy.size = 0;
    copy.stamp = FileStamp{};
}
