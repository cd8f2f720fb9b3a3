// A file rewritten beside itself under a lock on its directory: the copy
// created with the file's mode, flushed, renamed over the file, and the
// directory flushed (see files.h). Links are followed to the real file.
#include "platform/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/files_internal.h"

using namespace files_internal;

namespace {

// The real file behind name (links followed) and the name of its copy
// beside it; false with the status set when name does not lead to a file.
bool RealAndCopyPaths(const PathText& name, char (&real)[PATH_MAX], char (&copy)[PATH_MAX + 8]) {
    char path[PATH_MAX];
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

int FileLockDirectoryOf(const PathText& name) {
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
        SetStatusFromErrno(e);  // EWOULDBLOCK: another program holds it
        return -1;
    }
    Succeeded();
    return fd;
}

void FileUnlock(int lock) {
    if (lock >= 0) close(lock);  // closing the directory's handle lets the lock go
}

int FileCreateCopy(const PathText& name) {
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

bool FileCommitCopy(const PathText& name) {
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

void FileDiscardCopy(const PathText& name) {
    char real[PATH_MAX], copy[PATH_MAX + 8];
    if (RealAndCopyPaths(name, real, copy)) unlink(copy);
}

void FileDiscardStaleCopy(const PathText& name) {
    const int lock = FileLockDirectoryOf(name);
    if (lock < 0) return;  // another copy is saving: the copy is its work
    FileDiscardCopy(name);
    FileUnlock(lock);
}
