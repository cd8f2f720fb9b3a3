// Copies of files shared between sessions: every session of a user maps one
// sealed copy of a file, found again by the file's stamp; nothing it finds
// in the registry is used unless it is such a copy of that very file, and
// a file changed on disk is copied anew.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/files.h"
#include "support/sim_fixture.h"

namespace {

constexpr unsigned kSeals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;

class SharedCopyTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        const std::string run = pc.PathIn("run");
        ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
        pc.env["XDG_RUNTIME_DIR"] = run;
        registry = run + "/lexivante";
        const int probe = memfd_create("probe", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (probe < 0) GTEST_SKIP() << "no memory files on this system";
        close(probe);
    }

    // The registry's name of slot of the file name as it is now.
    std::string Slot(const char* name, int slot) {
        FileStamp s;
        EXPECT_TRUE(FileStampOf(name, s));
        char key[160];
        std::snprintf(key, sizeof key, "%s/v1-%llx-%llx-%llx-%llx-%llx.%d", registry.c_str(),
                      (unsigned long long)s.device, (unsigned long long)s.inode, (unsigned long long)s.size,
                      (unsigned long long)s.modified, (unsigned long long)s.changed, slot);
        return key;
    }

    // The memory file behind a copy's handle.
    static ino_t Inode(int handle) {
        struct stat st;
        return fstat(handle, &st) == 0 ? st.st_ino : 0;
    }

    static std::string Text(const FileCopy& copy) {
        return std::string(reinterpret_cast<const char*>(copy.data), copy.size);
    }

    std::string registry;
    // A copy of the test's own: reserving it sweeps the registry, which a
    // copy kept from an earlier test (a repeated run) would not. Its
    // reservation is never given back, as the store's are not.
    FileCopy copy;
};

// What a child process (another session) made of name: 1 when it mapped
// the copy behind expected, 2 when it mapped another copy with the bytes
// wanted, 0 otherwise.
int ChildCopy(const char* name, ino_t expected, const std::string& wanted) {
    const pid_t child = fork();
    if (child == 0) {
        static FileCopy copy;
        int result = 0;
        if (ReserveFileCopy(copy, 1 << 16) && ReadFileCopy(name, copy) && copy.shared >= 0 &&
            std::string(reinterpret_cast<const char*>(copy.data), copy.size) == wanted) {
            struct stat st;
            fstat(copy.shared, &st);
            result = st.st_ino == expected ? 1 : 2;
        }
        _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SharedCopyTest, SessionsMapOneSealedCopyAndAChangedFileIsCopiedAnew) {
    ASSERT_TRUE(ReserveFileCopy(copy, 1 << 16));
    const std::string bytes(5000, 'd');
    pc.WriteFile("data.bin", bytes);
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    ASSERT_GE(copy.shared, 0) << "a shared copy where the system offers memory files";
    EXPECT_EQ(Text(copy), bytes);
    const ino_t first = Inode(copy.shared);

    // Nothing can change it: not through its own handle, nor opened anew.
    EXPECT_EQ(unsigned(fcntl(copy.shared, F_GET_SEALS)) & kSeals, kSeals);
    EXPECT_LT(pwrite(copy.shared, "x", 1, 0), 0);
    EXPECT_NE(ftruncate(copy.shared, 10), 0);
    const int again = open(("/proc/self/fd/" + std::to_string(copy.shared)).c_str(), O_RDWR);
    ASSERT_GE(again, 0);
    EXPECT_LT(write(again, "x", 1), 0);
    EXPECT_EQ(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, again, 0), MAP_FAILED);
    close(again);

    // Another session finds it.
    struct stat st;
    ASSERT_EQ(lstat(Slot("data.bin", 0).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ChildCopy("data.bin", first, bytes), 1);

    // The file replaced, or rewritten in place with another size: the next
    // session copies what is on disk now; this one keeps what it read.
    const std::string full = pc.PathIn("data.bin");
    const std::string replaced(6000, 'r');
    pc.WriteFile("data.new", replaced);
    ASSERT_EQ(std::rename(pc.PathIn("data.new").c_str(), full.c_str()), 0);
    EXPECT_EQ(ChildCopy("data.bin", first, replaced), 2);
    const std::string rewritten(4000, 'w');
    pc.WriteFile("data.bin", rewritten);
    EXPECT_EQ(ChildCopy("data.bin", first, rewritten), 2);
    ASSERT_EQ(truncate(full.c_str(), 100), 0);
    EXPECT_EQ(ChildCopy("data.bin", first, rewritten.substr(0, 100)), 2);
    EXPECT_EQ(Text(copy), bytes);

    // Let go, the copy's links are withdrawn and its reservation is
    // writable memory again, for a private copy.
    pc.WriteFile("data.new", bytes);
    ASSERT_EQ(std::rename(pc.PathIn("data.new").c_str(), full.c_str()), 0);
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    const std::string link = Slot("data.bin", 0);
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    const FileCopy held = copy;
    ForgetFileCopy(copy);
    EXPECT_EQ(copy.shared, -1);
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "no link leads to a handle given up";
    EXPECT_EQ(fcntl(held.shared, F_GETFD), -1) << "the handle is closed";
    copy.data[0] = 1;
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    EXPECT_EQ(Text(copy), bytes);
}

TEST_F(SharedCopyTest, WhatTheRegistryHoldsIsUsedOnlyWhenItIsTheFilesSealedCopy) {
    ASSERT_TRUE(ReserveFileCopy(copy, 1 << 16));
    const std::string bytes(3000, 'b');
    pc.WriteFile("data.bin", bytes);
    FileStamp stamp;
    ASSERT_TRUE(FileStampOf("data.bin", stamp));
    char key[128];
    std::snprintf(key, sizeof key, "lexivante:v1-%llx-%llx-%llx-%llx-%llx", (unsigned long long)stamp.device,
                  (unsigned long long)stamp.inode, (unsigned long long)stamp.size,
                  (unsigned long long)stamp.modified, (unsigned long long)stamp.changed);
    // Memory files that look like a copy, each lacking one thing.
    auto memoryFile = [](const char* name, const std::string& text, unsigned seals) {
        const int h = memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
        EXPECT_EQ(write(h, text.data(), text.size()), ssize_t(text.size()));
        if (seals) {
            EXPECT_EQ(fcntl(h, F_ADD_SEALS, seals), 0);
        }
        return h;
    };
    std::string other = bytes;
    other[0] = 'X';
    const int unsealed = memoryFile(key, bytes, 0);
    const int halfSealed = memoryFile(key, bytes, F_SEAL_SHRINK | F_SEAL_GROW);
    const int misnamed = memoryFile("lexivante:v1-0-0-0-0-0", bytes, kSeals);
    const int otherBytes = memoryFile(key, other, kSeals);
    const int good = memoryFile(key, bytes, kSeals);
    const std::string plain = pc.PathIn("plain.bin");
    pc.WriteFile("plain.bin", bytes);
    const std::string fifo = pc.PathIn("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto proc = [](int h) { return "/proc/self/fd/" + std::to_string(h); };
    struct Case {
        const char* name;
        std::string target;
        bool used;  // the copy mapped is the one behind target
    } cases[] = {
        {"a plain file with the same bytes", plain, false},
        {"a FIFO (never opened, never waited on)", fifo, false},
        {"a memory file that is not sealed", proc(unsealed), false},
        {"one that can still be written", proc(halfSealed), false},
        {"a sealed one named for another file", proc(misnamed), false},
        {"a sealed one whose bytes differ from the file's", proc(otherBytes), false},
        {"a link to nothing", "/proc/self/fd/999", false},
        {"the file's sealed copy", proc(good), true},
    };
    for (const auto& c : cases) {
        for (int slot = 0; slot < 4; ++slot) unlink(Slot("data.bin", slot).c_str());
        ASSERT_EQ(symlink(c.target.c_str(), Slot("data.bin", 0).c_str()), 0) << c.name;
        ASSERT_TRUE(ReadFileCopy("data.bin", copy)) << c.name;
        EXPECT_EQ(Text(copy), bytes) << c.name;
        ASSERT_GE(copy.shared, 0) << c.name;
        struct stat target;
        const bool same = stat(c.target.c_str(), &target) == 0 && Inode(copy.shared) == target.st_ino;
        EXPECT_EQ(same, c.used) << c.name;
        ForgetFileCopy(copy);
    }
    for (int h : {unsealed, halfSealed, misnamed, otherBytes, good}) close(h);
}

TEST_F(SharedCopyTest, LinksOfHoldersThatAreGoneAreSweptAndOthersAreNot) {
    ASSERT_EQ(mkdir(registry.c_str(), 0700), 0);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = registry + "/v1-1-2-3-4-5.0";
    const std::string live = registry + "/v1-1-2-3-4-5.1";
    const std::string other = registry + "/notes";
    ASSERT_EQ(symlink(("/proc/" + std::to_string(gone) + "/fd/3").c_str(), dead.c_str()), 0);
    ASSERT_EQ(symlink("/proc/self/fd/0", live.c_str()), 0);
    ASSERT_EQ(symlink("/nowhere", other.c_str()), 0);
    // Reserving a copy sweeps the registry.
    ASSERT_TRUE(ReserveFileCopy(copy, 1 << 16));
    struct stat st;
    EXPECT_NE(lstat(dead.c_str(), &st), 0);
    EXPECT_EQ(lstat(live.c_str(), &st), 0);
    EXPECT_EQ(lstat(other.c_str(), &st), 0) << "only the copies' own links are swept";
}

TEST_F(SharedCopyTest, ARegistryOthersCanEnterIsNotUsed) {
    ASSERT_EQ(mkdir(registry.c_str(), 0755), 0);
    ASSERT_TRUE(ReserveFileCopy(copy, 1 << 16));
    pc.WriteFile("data.bin", "abcdef");
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    EXPECT_EQ(Text(copy), "abcdef");
    struct stat st;
    EXPECT_NE(lstat(Slot("data.bin", 0).c_str(), &st), 0) << "nothing published there";
}

// A record of checks passed holds for the file as stamped and for those
// checks only; nothing but a link this user made in the registry counts,
// a word with other characters is refused, and records older than a day
// are swept when another is made.
TEST_F(SharedCopyTest, ARecordOfChecksHoldsForTheFileAsStampedAndThoseChecksOnly) {
    ASSERT_TRUE(ReserveFileCopy(copy, 1 << 16));
    pc.WriteFile("data.bin", std::string(3000, 'c'));
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    const std::string slot = Slot("data.bin", 0);
    const std::string key = slot.substr(registry.size() + 1, slot.size() - registry.size() - 3);
    const std::string name = registry + "/checked/" + key + "-store4-0-1234abcd";
    EXPECT_FALSE(FileCheckedBefore(copy, "store4-0-1234abcd"));
    RecordFileChecked(copy, "store4-0-1234abcd");
    EXPECT_TRUE(FileCheckedBefore(copy, "store4-0-1234abcd"));
    struct stat st;
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(FileCheckedBefore(copy, "store4-0-1234abce")) << "other checks";
    for (const char* bad : {"../escape", "a/b", "a b", ""}) {
        RecordFileChecked(copy, bad);
        EXPECT_FALSE(FileCheckedBefore(copy, bad)) << bad;
    }
    // A plain file in a record's place is no record.
    ASSERT_EQ(std::remove(name.c_str()), 0);
    pc.WriteFile(name, "");
    EXPECT_FALSE(FileCheckedBefore(copy, "store4-0-1234abcd"));
    ASSERT_EQ(std::remove(name.c_str()), 0);
    // A record older than a day is swept when another is made.
    RecordFileChecked(copy, "store4-0-1234abcd");
    const timespec old[2] = {{time(nullptr) - 2 * 24 * 3600, 0}, {time(nullptr) - 2 * 24 * 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    RecordFileChecked(copy, "store4-1-1234abcd");
    EXPECT_FALSE(FileCheckedBefore(copy, "store4-0-1234abcd"));
    EXPECT_TRUE(FileCheckedBefore(copy, "store4-1-1234abcd"));
    // The file rewritten: another stamp, checked anew.
    pc.WriteFile("data.bin", std::string(3000, 'd'));
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    EXPECT_FALSE(FileCheckedBefore(copy, "store4-1-1234abcd"));
}

}  // namespace
