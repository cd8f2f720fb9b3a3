// Files' stamps, and copies of whole files in memory reserved once (see
// files.h): a sealed copy that sessions share where the system offers one
// (shared_copy.cpp), else a private copy read into the reservation.
#include "platform/files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files_internal.h"
#include "platform/machine.h"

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

// Anonymous pages for the private copy at at (fixed: over what is there).
void* MapReservation(void* at, size_t length) {
    const int fixed = at ? MAP_FIXED : 0;
    void* p = mmap(at, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | fixed, -1, 0);
#ifdef MADV_HUGEPAGE
    // Large pages where the system offers them: a private dictionary is
    // then a few page faults, not hundreds. Only a hint.
    if (p != MAP_FAILED) madvise(p, length, MADV_HUGEPAGE);
#endif
    return p;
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

namespace files_internal {

void RestoreReservation(uint8_t* at, uint32_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    MapReservation(at, (size_t(size) + page - 1) / page * page);
}

}  // namespace files_internal

bool ReserveFileCopy(FileCopy& copy, uint32_t capacity) {
    if (copy.data) return true;
    // Copies shared by sessions that have all ended leave links behind.
    SweepSharedCopies();
    // Anonymous pages, not the heap: they are taken once and never given
    // back, and cost nothing until a file is read or mapped into them.
    void* p = MapReservation(nullptr, capacity);
    if (p == MAP_FAILED) return false;
    copy.data = static_cast<uint8_t*>(p);
    copy.capacity = capacity;
    copy.size = 0;
    copy.shared = -1;
    return true;
}

bool ReadFileCopy(const PathText& name, FileCopy& copy) {
    ForgetFileCopy(copy);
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
    // The copy another session holds of this very file, or a new one for
    // the sessions to come; a private copy when the system offers neither.
    // Only a session (a machine installed) makes one and lets others find
    // it: a lookup from the command line lasts a few milliseconds, and
    // reading its own copy is quicker than filling a shared one.
    const bool session = gMachine != nullptr;
    const int shared = error ? -1 : MapSharedCopy(fd, StampOf(before), copy.data, size, session);
    if (!error && shared < 0) {
#ifdef MADV_POPULATE_WRITE
        // The pages the file goes into, taken in one step rather than one
        // fault at a time as the read fills them. Only a hint.
        madvise(copy.data, size, MADV_POPULATE_WRITE);
#endif
        const int32_t got = FileRead(fd, copy.data, size);
        if (got != int32_t(size)) error = got < 0 ? EIO : EINVAL;  // cut short while read
    }
    // Changed while it was copied: what the copy holds is no one file.
    if (!error && (fstat(fd, &after) != 0 || !(StampOf(before) == StampOf(after)))) error = EINVAL;
    close(fd);
    if (error) {
        if (shared >= 0) DropSharedCopy(shared, StampOf(before), copy.data, size);
        SetStatusFromErrno(error);
        return false;
    }
    copy.size = size;
    copy.stamp = StampOf(before);
    copy.shared = shared;
    if (shared >= 0 && session) PublishSharedCopy(shared, copy.stamp);
    Succeeded();
    return true;
}

void ForgetFileCopy(FileCopy& copy) {
    if (copy.shared >= 0) DropSharedCopy(copy.shared, copy.stamp, copy.data, copy.size);
    copy.shared = -1;
    copy.size = 0;
    copy.stamp = FileStamp{};
}
