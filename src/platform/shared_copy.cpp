// Copies of whole files that every session of a user shares (see
// file_copy.cpp, which falls back on a private copy when none can be had).
//
// Why a sealed copy and not the file itself: a file mapped straight from
// disk is not ours to keep. Truncated under a session, its mapping raises
// SIGBUS at the next read past the new end; rewritten in place, its pages
// change under a session that validated them, and offsets read from them
// can then point anywhere. Neither can be told from a stamp taken before
// the read, and a lease or a SIGBUS guard only narrows the window (a lease
// is broken after a timeout whether or not the holder answered; a guard
// catches the truncation but not the rewrite). So the file is copied once
// into a memory file (memfd) and sealed: with F_SEAL_WRITE, F_SEAL_SHRINK
// and F_SEAL_GROW the kernel refuses every write, truncation and growth of
// it for as long as it exists, to every process, its creator included.
// What a session validated in it stays exactly as validated, whatever
// happens to the file on disk; a changed file has another stamp and is
// copied anew.
//
// Finding another session's copy: the copy is named after the stamp of the
// file it holds (device, inode, size, modification and change times), and
// up to kSlots symbolic links in the user's own registry directory point at
// the holders' handles, "/proc/PID/fd/N":
//     $XDG_RUNTIME_DIR/lexivante/v1-DEV-INO-SIZE-MTIME-CTIME.SLOT
//     (or $TMPDIR/lexivante-UID/, /tmp/lexivante-UID/ without it)
// Opening such a link opens the holder's memory file anew. Nothing found
// there is trusted: a link may outlive its holder, and its pid and handle
// be reused for anything. A copy is used only when it is a regular file of
// this user of the file's size, sealed against writing, shrinking and
// growing, named for that stamp, and when its first bytes equal the file's
// on disk; the store then validates it as it validates any copy. Every
// holder, its maker or not, links itself into a free slot, so the copy can
// be found for as long as any session holds it; the kernel frees it when
// the last one lets go. Links whose holder is gone are swept when a copy's
// memory is reserved (at start-up).
//
// Checks passed: the registry's folder "checked" keeps, for a file checked
// whole by one of the user's sessions, a symbolic link named for the
// file's stamp and the checks (KEY "-" WHAT), so that the next session
// reading the file as stamped need not check it again. It is only ever
// made by this user's programs (no one else can enter the registry), and
// a file changed has another stamp. When a record is made, those older
// than a day are swept, so that the records of files long gone do not
// pile up (a start-up never reads the folder).
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/files.h"
#include "platform/files_internal.h"

#ifndef MFD_NOEXEC_SEAL
#define MFD_NOEXEC_SEAL 0x0008U  // Linux 6.3 on
#endif

namespace {

constexpr int kSlots = 4;  // holders a copy can be found through at once
constexpr unsigned kSeals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;
constexpr size_t kHeadBytes = 256;  // compared with the file on disk before use

using Path = char[512];

// The registry directory, made if missing; false unless it is a directory
// of this user that no one else can enter.
bool RegistryDirectory(Path& dir) {
    const char* runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    int n;
    if (runtime && runtime[0] == '/') {
        n = std::snprintf(dir, sizeof dir, "%s/lexivante", runtime);
    } else {
        const char* tmp = EnvironmentValue("TMPDIR");
        if (!tmp || tmp[0] != '/') tmp = "/tmp";
        n = std::snprintf(dir, sizeof dir, "%s/lexivante-%u", tmp, unsigned(geteuid()));
    }
    if (n <= 0 || size_t(n) >= sizeof dir) return false;
    if (mkdir(dir, 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    return lstat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The copy's name for a stamp ("v1-" and five hexadecimal numbers).
bool KeyOf(const FileStamp& s, char (&key)[128]) {
    const int n = std::snprintf(key, sizeof key, "v1-%llx-%llx-%llx-%llx-%llx", (unsigned long long)s.device,
                                (unsigned long long)s.inode, (unsigned long long)s.size,
                                (unsigned long long)s.modified, (unsigned long long)s.changed);
    return n > 0 && size_t(n) < sizeof key;
}

// The record of the checks what passed by the file of stamp, in the
// registry's folder of records (made if missing when make).
bool CheckedPath(const FileStamp& stamp, const char* what, bool make, Path& out) {
    Path dir;
    char key[128];
    if (!RegistryDirectory(dir) || !KeyOf(stamp, key) || !*what || std::strlen(what) > 60) return false;
    for (const char* c = what; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-'))
            return false;
    const int n = std::snprintf(out, sizeof out, "%s/checked/%s-%s", dir, key, what);
    if (n <= 0 || size_t(n) >= sizeof out) return false;
    if (make) {
        const int m = std::snprintf(dir + std::strlen(dir), sizeof dir - std::strlen(dir), "/checked");
        if (m <= 0 || (mkdir(dir, 0700) != 0 && errno != EEXIST)) return false;
    }
    return true;
}

constexpr time_t kCheckedLifetime = 24 * 60 * 60;  // seconds a record of checks is kept

// Removes the records in the folder of record older than a day.
void SweepRecords(const Path& record) {
    Path dir;
    std::snprintf(dir, sizeof dir, "%s", record);
    if (char* slash = std::strrchr(dir, '/')) *slash = '\0';
    DIR* d = opendir(dir);
    if (!d) return;
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(d)) {
        struct stat st;
        if (e->d_name[0] == '.' || fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
            continue;
        if (now - st.st_mtime > kCheckedLifetime || st.st_mtime > now + 60) unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

bool SlotPath(const Path& dir, const char* key, int slot, Path& out) {
    const int n = std::snprintf(out, sizeof out, "%s/%s.%d", dir, key, slot);
    return n > 0 && size_t(n) < sizeof out;
}

// What a link to this process's handle says.
void HolderLink(int handle, char (&out)[64]) {
    std::snprintf(out, sizeof out, "/proc/%d/fd/%d", int(getpid()), handle);
}

// Whether handle is a sealed memory file named for key, of size bytes.
bool IsSealedCopy(int handle, const char* key, uint32_t size) {
    struct stat st;
    if (fstat(handle, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || uint64_t(st.st_size) != size)
        return false;
    const int seals = fcntl(handle, F_GET_SEALS);
    if (seals < 0 || (unsigned(seals) & kSeals) != kSeals) return false;
    char self[64], name[256], expected[256];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", handle);
    const ssize_t n = readlink(self, name, sizeof name - 1);
    if (n <= 0) return false;
    name[n] = '\0';
    std::snprintf(expected, sizeof expected, "/memfd:lexivante:%s (deleted)", key);
    return std::strcmp(name, expected) == 0;
}

// Maps handle read-only over the reservation at at, its pages taken at
// once; on failure the reservation is put back.
bool MapOver(uint8_t* at, uint32_t size, int handle) {
    if (mmap(at, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, handle, 0) == at) return true;
    files_internal::RestoreReservation(at, size);
    return false;
}

// Whether the first bytes of the file fd equal those of the copy at at.
bool SameHead(int fd, const uint8_t* at, uint32_t size) {
    uint8_t head[kHeadBytes];
    const size_t n = size < kHeadBytes ? size : kHeadBytes;
    ssize_t got;
    do got = pread(fd, head, n, 0);
    while (got < 0 && errno == EINTR);
    return got == ssize_t(n) && std::memcmp(head, at, n) == 0;
}

// Another session's copy of the file fd (stamp, size bytes), mapped at at;
// its handle, or -1 when there is none to be trusted.
int Attach(const Path& dir, const char* key, int fd, uint8_t* at, uint32_t size) {
    for (int slot = 0; slot < kSlots; ++slot) {
        Path link;
        struct stat st;
        // Looked at before it is opened: only a regular file of the right
        // size is opened at all (a link whose handle was reused could lead
        // to a FIFO or a terminal).
        if (!SlotPath(dir, key, slot, link) || stat(link, &st) != 0 || !S_ISREG(st.st_mode) ||
            uint64_t(st.st_size) != size)
            continue;
        const int handle = open(link, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) continue;
        if (IsSealedCopy(handle, key, size) && MapOver(at, size, handle)) {
            if (SameHead(fd, at, size)) return handle;
            files_internal::RestoreReservation(at, size);
        }
        close(handle);
    }
    return -1;
}

// A new sealed copy of the file fd (size bytes), mapped at at; its handle,
// or -1 when the system offers none.
int Create(const char* key, int fd, uint8_t* at, uint32_t size) {
    char name[160];
    std::snprintf(name, sizeof name, "lexivante:%s", key);
    // Not executable either, where the system knows the flag (and where
    // it is set to refuse memory files that could be).
    int handle = memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_NOEXEC_SEAL);
    if (handle < 0 && errno == EINVAL) handle = memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (handle < 0) return -1;
    // The kernel copies the file in: the copy is never mapped writable,
    // so it can be sealed against writing.
    bool ok = ftruncate(handle, off_t(size)) == 0;
    off_t from = 0;
    while (ok && from < off_t(size)) {
        const ssize_t n = sendfile(handle, fd, &from, size_t(off_t(size) - from));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;  // 0: the file was cut short while copied
    }
    ok = ok && fcntl(handle, F_ADD_SEALS, kSeals | F_SEAL_SEAL) == 0 && MapOver(at, size, handle);
    if (ok) return handle;
    close(handle);
    return -1;
}

}  // namespace

namespace files_internal {

int MapSharedCopy(int fd, const FileStamp& stamp, uint8_t* at, uint32_t size, bool make) {
    Path dir;
    char key[128];
    if (!KeyOf(stamp, key)) return -1;
    const int found = RegistryDirectory(dir) ? Attach(dir, key, fd, at, size) : -1;
    return found >= 0 || !make ? found : Create(key, fd, at, size);
}

void PublishSharedCopy(int handle, const FileStamp& stamp) {
    Path dir;
    char key[128], mine[64];
    if (!KeyOf(stamp, key) || !RegistryDirectory(dir)) return;
    HolderLink(handle, mine);
    for (int slot = 0; slot < kSlots; ++slot) {
        Path link, tmp;
        char target[64];
        if (!SlotPath(dir, key, slot, link)) return;
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n < 0 && errno == ENOENT) {
            if (symlink(mine, link) == 0) return;
            continue;  // another holder took it first
        }
        if (n > 0) {
            target[n] = '\0';
            if (std::strcmp(target, mine) == 0) return;
        }
        struct stat st;
        if (stat(link, &st) == 0) continue;  // a live holder
        // A holder that is gone: its link replaced in one step.
        const int m = std::snprintf(tmp, sizeof tmp, "%s.%d~", link, int(getpid()));
        if (m <= 0 || size_t(m) >= sizeof tmp) return;
        unlink(tmp);
        if (symlink(mine, tmp) == 0 && rename(tmp, link) == 0) return;
        unlink(tmp);
    }
}

void DropSharedCopy(int handle, const FileStamp& stamp, uint8_t* at, uint32_t size) {
    Path dir;
    char key[128], mine[64];
    // The links go first, so that none ever leads to this handle's number
    // once it is free to be reused.
    if (KeyOf(stamp, key) && RegistryDirectory(dir)) {
        HolderLink(handle, mine);
        for (int slot = 0; slot < kSlots; ++slot) {
            Path link;
            char target[64];
            if (!SlotPath(dir, key, slot, link)) break;
            const ssize_t n = readlink(link, target, sizeof target - 1);
            if (n <= 0) continue;
            target[n] = '\0';
            if (std::strcmp(target, mine) == 0) unlink(link);
        }
    }
    RestoreReservation(at, size);
    close(handle);
}

void SweepSharedCopies() {
    Path dir;
    if (!RegistryDirectory(dir)) return;
    DIR* d = opendir(dir);
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, "v1-", 3) != 0) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) continue;
        if (fstatat(dirfd(d), e->d_name, &st, 0) != 0) unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

}  // namespace files_internal

bool FileCheckedBefore(const FileCopy& copy, const char* what) {
    Path record;
    struct stat st;
    return copy.size > 0 && CheckedPath(copy.stamp, what, false, record) && lstat(record, &st) == 0 &&
           S_ISLNK(st.st_mode) && st.st_uid == geteuid();
}

void RecordFileChecked(const FileCopy& copy, const char* what) {
    Path record;
    if (copy.size == 0 || !CheckedPath(copy.stamp, what, true, record)) return;
    SweepRecords(record);
    symlink(what, record);  // already there: recorded by another session
}
