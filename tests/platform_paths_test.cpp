// Paths and the search for the program's file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "support/sim_fixture.h"

namespace {

TEST(Paths, DirectoryAndFileName) {
    struct { const char* path; const char* dir; const char* name; } kCases[] = {
        {"/lex/LEXIVANT.EXE", "/lex", "LEXIVANT.EXE"},
        {"/LEXIVANT.EXE", "/", "LEXIVANT.EXE"},
        {"LEXIVANT.EXE", "", "LEXIVANT.EXE"},
        {"/a/b/", "/a/b", ""},
        {"", "", ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(DirectoryOf(c.path), c.dir) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
    }
}

class FilesTest : public SimFixture {};

TEST_F(FilesTest, FullPathTakesTheCurrentDirectory) {
    pc.currentDir = "/home/ana";
    EXPECT_EQ(FullPath("x.txt"), "/home/ana/x.txt");
    EXPECT_EQ(FullPath("./x.txt"), "/home/ana/x.txt");
    EXPECT_EQ(FullPath("/etc/x"), "/etc/x");
    pc.currentDir = "/";
    EXPECT_EQ(FullPath("x"), "/x");
}

// The program's file is the one beside the running executable: a copy in
// the current directory or along PATH is never taken for it. A name with a
// '/' is a path given by the user, taken as it stands.
TEST_F(FilesTest, FindProgramFileOnlyBesideTheRunningProgram) {
    const std::string a = pc.programDir + "/a", b = pc.programDir + "/b", cwd = pc.programDir + "/cwd";
    mkdir(a.c_str(), 0755);
    mkdir(b.c_str(), 0755);
    mkdir(cwd.c_str(), 0755);
    pc.currentDir = cwd;
    pc.env["PATH"] = a;
    pc.WriteFile(a + "/LEXIVANT.EXE", "on PATH");
    pc.WriteFile(cwd + "/LEXIVANT.EXE", "in the current directory");
    pc.WriteFile(b + "/LEXIVANT.EXE", "the program");
    pc.exePath = b + "/LEXIVANT.EXE";
    PathText found;
    ASSERT_TRUE(FindProgramFile("LEXIVANT.EXE", found));
    EXPECT_EQ(found.View(), b + "/LEXIVANT.EXE");

    pc.exePath = "";  // unknown: nothing else stands in for it
    EXPECT_FALSE(FindProgramFile("LEXIVANT.EXE", found)) << found.View();
    EXPECT_EQ(found, "LEXIVANT.EXE");

    pc.exePath = b + "/LEXIVANT.EXE";
    EXPECT_FALSE(FindProgramFile("NOSUCH.EXE", found));
    EXPECT_EQ(found, "NOSUCH.EXE");
    ASSERT_TRUE(FindProgramFile("../a/LEXIVANT.EXE", found)) << "a path the user typed";
    EXPECT_EQ(found.View(), cwd + "/../a/LEXIVANT.EXE");
    ASSERT_TRUE(FindProgramFile(PathText(std::string_view(a + "/LEXIVANT.EXE")), found));
    EXPECT_EQ(found.View(), a + "/LEXIVANT.EXE");
}

// Paths are kept whole at any length Linux allows: a program directory of
// 600 characters names its own files, not some outer directory's.
TEST_F(FilesTest, LongPathsAreKeptWhole) {
    std::string deep = pc.programDir;
    while (deep.size() < 600) {
        deep += "/" + std::string(100, 'd');
        mkdir(deep.c_str(), 0755);
    }
    pc.WriteFile(deep + "/LEXIVANT.EXE", "the program");
    pc.WriteFile(pc.programDir + "/LEXIVANT.EXE", "an outer copy");
    pc.exePath = deep + "/LEXIVANT.EXE";
    pc.currentDir = deep;
    PathText found;
    ASSERT_TRUE(FindProgramFile("LEXIVANT.EXE", found));
    EXPECT_EQ(found.View(), deep + "/LEXIVANT.EXE");
    EXPECT_EQ(ExecutableDirectory().View(), deep + "/");
    EXPECT_EQ(DirectoryOf(found).View(), deep);
    EXPECT_EQ(FullPath("x.txt").View(), deep + "/x.txt");
    const int h = FileCreate(PathText(std::string_view(deep + "/NEW.TXT")));
    ASSERT_GE(h, 0);
    FileClose(h);
    EXPECT_TRUE(FileIsPresent("NEW.TXT")) << "relative to a long current directory";
}

// A file's private copy stays as it was read whatever then happens to the
// file; its stamp tells the file on disk has changed.
TEST_F(FilesTest, FileCopiesStayAsReadAndStampsSeeEveryChange) {
    static FileCopy copy;  // the reservation is kept, as the store keeps its own
    ASSERT_TRUE(ReserveFileCopy(copy, 1 << 16));
    pc.WriteFile("data.bin", "abcdef");
    ASSERT_TRUE(ReadFileCopy("data.bin", copy));
    EXPECT_EQ(FileIoStatus(), 0);
    ASSERT_EQ(copy.size, 6u);
    const std::string full = pc.PathIn("data.bin");
    struct Case {
        const char* name;
        void (*change)(const std::string& path);
    } cases[] = {
        {"truncated", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 2), 0); }},
        {"overwritten in place, same size",
         [](const std::string& p) {
             std::FILE* f = std::fopen(p.c_str(), "r+b");
             std::fputs("XYZ", f);
             std::fclose(f);
         }},
        {"replaced", [](const std::string& p) {
             std::FILE* f = std::fopen((p + ".new").c_str(), "wb");
             std::fputs("abcdef", f);
             std::fclose(f);
             std::rename((p + ".new").c_str(), p.c_str());
         }},
        {"deleted", [](const std::string& p) { std::remove(p.c_str()); }},
    };
    for (const auto& c : cases) {
        pc.WriteFile("data.bin", "abcdef");
        ASSERT_TRUE(ReadFileCopy("data.bin", copy)) << c.name;
        const FileStamp read = copy.stamp;
        c.change(full);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.data), copy.size), "abcdef") << c.name;
        FileStamp now;
        EXPECT_FALSE(FileStampOf("data.bin", now) && now == read) << c.name << ": the change is seen";
    }

    pc.WriteFile("empty.bin", "");
    EXPECT_FALSE(ReadFileCopy("empty.bin", copy));
    uint16_t status = FileIoStatus();
    EXPECT_NE(status & 0xFF, 0) << "an empty file is no data file";
    EXPECT_EQ(status >> 8, 0) << "but the medium did not fail";
    EXPECT_FALSE(ReadFileCopy("missing.bin", copy));
    status = FileIoStatus();
    EXPECT_EQ(status, 2) << "file not found";
    EXPECT_EQ(copy.size, 0u);
    pc.WriteFile("big.bin", std::string((1 << 16) + 1, 'x'));
    EXPECT_FALSE(ReadFileCopy("big.bin", copy)) << "larger than the reservation";
}

TEST_F(FilesTest, StatusOfFailedOperations) {
    EXPECT_EQ(FileOpen("nosuch", FileMode::Read), -1);
    EXPECT_EQ(FileIoStatus(), 2);
    const int h = FileCreate("new.txt");
    ASSERT_GE(h, 0);
    EXPECT_EQ(FileIoStatus(), 0);
    EXPECT_EQ(FileWrite(h, "abc", 3), 3);
    FailFileWriteAfter(1);
    EXPECT_EQ(FileWrite(h, "def", 3), -1);
    const uint16_t status = FileIoStatus();
    EXPECT_NE(status & 0xFF, 0);
    EXPECT_NE(status >> 8, 0) << "an I/O error is a critical error";
    EXPECT_EQ(FileIoStatus() >> 8, 0) << "reading the status clears the critical mark";
    EXPECT_TRUE(FileClose(h));
    EXPECT_EQ(pc.ReadFile("new.txt"), "abc");
}

}  // namespace
