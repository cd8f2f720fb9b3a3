// Files and paths over POSIX, with the status word of the last operation.
//
// Status: the low byte is the error code of the last operation (DOS's
// numbering: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 6 invalid handle, 0x1D write fault, 0x1E read fault,
// 0x1F general failure); the high byte is a critical-error code when the
// medium itself failed: 13 a read-only medium, 2 a missing device, 0x0A a
// full disk (write fault), 0x0C an I/O error (general failure).
#include "shell/console/files.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "shell/console/machine.h"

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
        case ENOSPC: case EDQUOT: gError = 0x1D; gCritical = 0x0A; break;
        case EIO: gError = 0x1F; gCritical = 0x0C; break;
        case ENXIO: case ENODEV: case ENOMEDIUM: gError = 0x15; gCritical = 2; break;
        default: gError = 0x1F; break;
    }
}

void Succeeded() { gError = 0; }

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

int FileOpen(const ShortString& name, FileMode mode) {
    char path[512];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return -1;
    }
    if (mode == FileMode::ReadWrite && InjectedFault()) return -1;
    const int fd = open(path, (mode == FileMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        SetStatusFromErrno(EISDIR);
        return -1;
    }
    Succeeded();
    return fd;
}

int FileCreate(const ShortString& name) {
    char path[512];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return -1;
    }
    if (InjectedFault()) return -1;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    Succeeded();
    return fd;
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
    char path[512];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return -1;
    }
    if (InjectedFault()) return -1;
    // Non-blocking, so that a FIFO put in the file's place cannot hang a pop-up.
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, mode_t(mode));
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetStatusFromErrno(EISDIR);
        return -1;
    }
    Succeeded();
    return fd;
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

bool FileReplaceWhole(const ShortString& name, const void* data, uint32_t count) {
    char path[512], temp[520];
    if (!NativePath(name, path)) {
        SetStatusFromErrno(ENOENT);
        return false;
    }
    std::snprintf(temp, sizeof temp, "%s.new~", path);
    struct stat st;
    const mode_t mode = stat(path, &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (InjectedFault()) return false;
    const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetStatusFromErrno(errno);
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    int error = 0;
    while (done < count) {
        const ssize_t n = write(fd, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += uint32_t(n);
    }
    if (!error && fchmod(fd, mode) != 0) error = errno;
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temp, path) != 0) error = errno;
    if (error) {
        unlink(temp);
        SetStatusFromErrno(error);
        return false;
    }
    Succeeded();
    return true;
}

bool MapFile(const ShortString& name, MappedFile& out) {
    out = MappedFile{};
    const int fd = FileOpen(name, FileMode::Read);
    if (fd < 0) return false;
    struct stat st;
    const bool statFailed = fstat(fd, &st) != 0;
    if (statFailed || st.st_size <= 0 || st.st_size > 0x7FFFFFFF) {
        // An empty or oversized file cannot be mapped; the medium is fine,
        // so it is no critical error.
        SetStatusFromErrno(statFailed ? errno : EINVAL);
        close(fd);
        return false;
    }
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    const int error = errno;
    close(fd);
    if (p == MAP_FAILED) {
        SetStatusFromErrno(error);
        return false;
    }
    out.data = static_cast<const uint8_t*>(p);
    out.size = uint32_t(st.st_size);
    Succeeded();
    return true;
}

void UnmapFile(MappedFile& file) {
    if (file.data) munmap(const_cast<uint8_t*>(file.data), file.size);
    file = MappedFile{};
}
