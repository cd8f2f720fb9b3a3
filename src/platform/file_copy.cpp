// Files' stamps, and private copies of whole files in memory reserved
// once (see files.h).
#include "platform/files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files_internal.h"

using namespace files_internal;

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

bool FileStampOf(const PathText& name, FileStamp& stamp) {
    char path[PATH_MAX];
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

bool ReadFileCopy(const PathText& name, FileCopy& copy) {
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
