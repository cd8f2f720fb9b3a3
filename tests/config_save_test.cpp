// Saving the configuration block into the executable: where the marker
// lies (chunk borders included), files without it, the executable under
// another name, read-only files, the lock, repeated and factory saves, the
// order of the rewrite's last steps on disk, and a failure at every step of
// the rewrite leaving the file whole.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_save.h"
#include "platform/files.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "support/byte_text.h"
#include "support/sim_fixture.h"

// Every fsync and rename of the test program passes through here on its
// way to the C library; while a test records (gDiskSteps set), each is
// noted as what it did to which file, for the order of the save's last steps.
namespace {
std::vector<std::string>* gDiskSteps = nullptr;
std::string gDiskStepsDir;  // names are noted relative to this directory

std::string NoteName(const std::string& path) {
    if (path == gDiskStepsDir) return "the directory";
    if (path.rfind(gDiskStepsDir + "/", 0) == 0) return path.substr(gDiskStepsDir.size() + 1);
    return path;
}
}  // namespace

extern "C" int fsync(int fd) {
    static auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (gDiskSteps) {
        char link[64], path[PATH_MAX] = {};
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, path, sizeof path - 1);
        struct stat st {};
        fstat(fd, &st);
        std::string step = "flush " + NoteName(std::string(path, n > 0 ? size_t(n) : 0));
        if (S_ISREG(st.st_mode)) step += " (" + std::to_string(st.st_size) + " bytes)";
        gDiskSteps->push_back(step);
    }
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto next = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (gDiskSteps) gDiskSteps->push_back("rename " + NoteName(from) + " to " + NoteName(to));
    return next(from, to);
}

namespace {

namespace fs = std::filesystem;

// The message box's text line (row 9 from column 6) each time the save
// waited: for a key (an any-key message, a prompt) or for a timed message.
// A line is logged once however many keys it waits for.
struct MessageLog {
    static inline SimPc* pc = nullptr;
    static inline std::vector<std::string> lines;
    static inline bool (*nextEvent)(MachineEvent*, bool) = nullptr;
    static inline void (*pause)(uint16_t) = nullptr;

    static void Note() {
        std::string line = pc->Text(9, 6, 71);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty() && (lines.empty() || lines.back() != line)) lines.push_back(line);
    }
    static bool Next(MachineEvent* out, bool wait) {
        const bool got = nextEvent(out, wait);
        if (got && out->kind == MachineEventKind::Key) Note();
        return got;
    }
    static void Pause(uint16_t ms) {
        Note();
        pause(ms);
    }
    static void Watch(SimPc& sim) {
        pc = &sim;
        lines.clear();
        nextEvent = sim.machine.NextEvent;
        pause = sim.machine.PauseMs;
        sim.machine.NextEvent = Next;
        sim.machine.PauseMs = Pause;
    }
    static std::string Text() {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
};

const std::string kSaved = "Configuration data saved...\n";
const std::string kNotFound = "Configuration data not found. Operation failed.\n";
const std::string kUnableExe = "Error: Unable to write changes to LEXIVANT.EXE. Press any key...\n";

std::string BlockBytes(const ConfigBlock& b) { return std::string(reinterpret_cast<const char*>(&b), sizeof b); }

// Bytes that hold no marker: a counting pattern without the byte 17.
std::string Filler(size_t n, int seed = 0) {
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i) out[i] = char('A' + (i * 7 + size_t(seed)) % 26);
    return out;
}

class ConfigSaveTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        MessageLog::Watch(pc);
    }
    void TearDown() override {
        FailFileWriteAfter(0);
        SimFixture::TearDown();
    }
    // The executable in the program directory with this content and mode.
    void WriteExe(const std::string& bytes, fs::perms mode = fs::perms(0755), const std::string& name = "LEXIVANT.EXE") {
        pc.WriteFile(pc.PathIn(name), bytes);
        fs::permissions(pc.PathIn(name), mode);
    }
    fs::perms ModeOf(const std::string& name = "LEXIVANT.EXE") {
        return fs::status(pc.PathIn(name)).permissions();
    }
    // Files in the program directory besides the executable (a copy left behind).
    std::string Leftovers() {
        std::string out;
        for (const auto& e : fs::directory_iterator(pc.programDir))
            if (e.path().filename() != "LEXIVANT.EXE") out += e.path().filename().string() + " ";
        return out;
    }
};

// The block is written where the marker first lies, wherever the chunks of
// the search cut the file; everything else of the file stays, mode included.
TEST_F(ConfigSaveTest, BlockIsWrittenWhereTheMarkerLiesAcrossChunkBorders) {
    const size_t b = kSaveBufferSize;
    struct Case {
        const char* name;
        size_t before;  // bytes before the block
        size_t after;   // bytes after it
    } cases[] = {
        {"at the start", 0, 500},
        {"in the middle of the first chunk", 4000, 4000},
        {"ends exactly at the first chunk's end", b - 189, 300},
        {"begins in the last 18 bytes of the first chunk", b - 18, 300},
        {"begins in the last 17 bytes: split across two reads", b - 17, 300},
        {"only the length byte in the first chunk", b - 1, 300},
        {"begins right at the second chunk", b, 300},
        {"split across the second and third reads", b + (b - 18) - 5, 1000},
        {"the file ends inside the block", 3000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSystemState();
        MessageLog::lines.clear();
        ConfigBlock old = ShippedConfigBlock();
        const std::string head = Filler(c.before), tail = Filler(c.after, 3);
        std::string oldBlock = BlockBytes(old);
        if (c.after == 0) oldBlock.resize(100);  // a file cut off inside its block
        WriteExe(head + oldBlock + tail, fs::perms(0751));
        gConfigBlock.AccentKey.Set(0x0429);
        gConfigBlock.InsertSpeed = kSpeedFast;
        gConfigBlock.ReplaceInterval = 5;
        // The shipped block with those three settings.
        std::string expected = BlockBytes(ShippedConfigBlock());
        expected.replace(182, 2, "\x29\x04");
        expected[187] = char(kSpeedFast);
        expected[188] = 5;

        SaveConfiguration();

        const std::string file = pc.ReadFile(pc.PathIn("LEXIVANT.EXE"));
        EXPECT_EQ(MessageLog::Text(), kSaved) << c.name;
        EXPECT_EQ(file.size(), head.size() + 189 + tail.size()) << c.name;
        EXPECT_EQ(file.substr(0, head.size()), head) << c.name;
        EXPECT_EQ(Describe(file.substr(head.size(), 189)), Describe(expected)) << c.name;
        EXPECT_EQ(file.substr(head.size() + 189), tail) << c.name;
        EXPECT_EQ(ModeOf(), fs::perms(0751)) << c.name;
        EXPECT_EQ(Leftovers(), "") << c.name;
    }
}

// No marker: the one message, the file and ExeName as they were.
TEST_F(ConfigSaveTest, FileWithoutTheMarkerIsLeftAlone) {
    const std::string marker = BlockBytes(ShippedConfigBlock()).substr(0, 18);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than the marker", marker.substr(0, 17)},
        {"the marker's text without its length byte", Filler(300) + marker.substr(1) + Filler(300)},
        {"no marker in three chunks", Filler(3 * kSaveBufferSize)},
        {"the marker cut off by the end of the file", Filler(kSaveBufferSize - 3) + marker.substr(0, 10)},
    };
    for (const auto& c : cases) {
        ResetSystemState();
        MessageLog::lines.clear();
        WriteExe(c.bytes);
        gConfigBlock.ExeName.s[0] = 'L';  // the shipped name, to be kept
        const std::string before = BlockBytes(gConfigBlock);

        SaveConfiguration();

        EXPECT_EQ(MessageLog::Text(), kNotFound) << c.name;
        EXPECT_EQ(pc.ReadFile(pc.PathIn("LEXIVANT.EXE")), c.bytes) << c.name;
        EXPECT_EQ(BlockBytes(gConfigBlock), before) << c.name;
        EXPECT_EQ(Leftovers(), "") << c.name;
    }
}

// An executable under another name: not found, the prompt, then the block
// written there naming the new file. What is typed keeps its case, as a
// Linux path must: the name is found only spelt so.
TEST_F(ConfigSaveTest, RenamedExecutableIsAskedForAndNamedInTheBlock) {
    const std::string head = Filler(1000);
    WriteExe(head + BlockBytes(ShippedConfigBlock()) + "tail", fs::perms(0755), "Lex2.exe");
    pc.exePath = pc.PathIn("Lex2.exe");
    pc.Key(kKeyEnter);  // the not-found message
    pc.Type("Lex2.exe").Key(kKeyEnter);

    SaveConfiguration();

    EXPECT_EQ(MessageLog::Text(),
              "LEXIVANT.EXE not found. Press any key...\n"
              "File name: LEXIVANT.EXE\n"
              "File name: L\n"
              "File name: Le\n"
              "File name: Lex\n"
              "File name: Lex2\n"
              "File name: Lex2.\n"
              "File name: Lex2.e\n"
              "File name: Lex2.ex\n"
              "File name: Lex2.exe\n" +
                  kSaved);
    EXPECT_EQ(TextOf(gConfigBlock.ExeName), "Lex2.exe");
    const std::string file = pc.ReadFile(pc.PathIn("Lex2.exe"));
    // The shipped block naming Lex2.exe as typed, the rest of the name's field 0.
    std::string expected = BlockBytes(ShippedConfigBlock());
    expected.replace(18, 13, std::string("\x08Lex2.exe\0\0\0\0", 13));
    EXPECT_EQ(Describe(file.substr(head.size(), 189)), Describe(expected));
    EXPECT_FALSE(gConsoleOptions.UpCaseInput) << "typed letters are never made capitals";
}

// The prompt shows the name just searched for; Esc there ends the save
// silently with nothing changed; a name typed that is not there asks again.
TEST_F(ConfigSaveTest, EscAtTheFileNamePromptEndsTheSave) {
    pc.exePath.clear();  // the directory the program came from is unknown
    const std::string before = BlockBytes(gConfigBlock);
    pc.Key(kKeyEnter);
    pc.Type("nowhere.exe").Key(kKeyEnter);
    pc.Key(kKeyEnter);  // "nowhere.exe not found"
    pc.Key(kKeyEsc);

    SaveConfiguration();

    EXPECT_EQ(MessageLog::Text(),
              "LEXIVANT.EXE not found. Press any key...\n"
              "File name: LEXIVANT.EXE\n"
              "File name: n\nFile name: no\nFile name: now\nFile name: nowh\nFile name: nowhe\n"
              "File name: nowher\nFile name: nowhere\nFile name: nowhere.\nFile name: nowhere.e\n"
              "File name: nowhere.ex\nFile name: nowhere.exe\n"
              "nowhere.exe not found. Press any key...\n"
              "File name: nowhere.exe\n");
    EXPECT_EQ(BlockBytes(gConfigBlock), before);
    EXPECT_TRUE(fs::is_empty(pc.programDir));
    EXPECT_FALSE(pc.Starved());
}

// A file that may not be written, or whose directory another copy of the
// program is saving into: the error with the file's name, never "saved",
// and the file as it was.
TEST_F(ConfigSaveTest, ReadOnlyOrLockedExecutableGivesTheError) {
    const std::string bytes = Filler(700) + BlockBytes(ShippedConfigBlock()) + Filler(50);
    struct Case {
        const char* name;
        fs::perms mode;
        bool lockedByAnother;
    } cases[] = {
        {"read-only for everyone", fs::perms(0555), false},
        {"read-only, no bits at all", fs::perms(0), false},
        {"another copy holds the lock", fs::perms(0755), true},
    };
    for (const auto& c : cases) {
        ResetSystemState();
        MessageLog::lines.clear();
        WriteExe(bytes, c.mode);
        gConfigBlock.AccentKey.Set(0x0429);
        int other = -1;
        if (c.lockedByAnother) {
            other = FileLockDirectoryOf(PathText(std::string_view(pc.PathIn("LEXIVANT.EXE"))));
            ASSERT_GE(other, 0) << c.name;
            pc.WriteFile(pc.PathIn("LEXIVANT.EXE.new~"), "the other copy's work");
        }
        pc.Key(kKeyEnter);

        SaveConfiguration();

        // Another copy's save is no failure of this one: the message says so.
        EXPECT_EQ(MessageLog::Text(), c.lockedByAnother
                                          ? "Another copy is saving LEXIVANT.EXE; try again. "
                                            "Press any key...\n"
                                          : kUnableExe)
            << c.name;
        EXPECT_EQ(pc.ReadFile(pc.PathIn("LEXIVANT.EXE")), bytes) << c.name;
        EXPECT_EQ(ModeOf(), c.mode) << c.name;
        if (c.lockedByAnother) {
            EXPECT_EQ(pc.ReadFile(pc.PathIn("LEXIVANT.EXE.new~")), "the other copy's work") << c.name;
            FileUnlock(other);
            fs::remove(pc.PathIn("LEXIVANT.EXE.new~"));
        }
        EXPECT_EQ(Leftovers(), "") << c.name;
    }
}

// The executable's whole path is kept, however long (100 and 300
// characters), and the file rewritten is the running program's, never a
// LEXIVANT.EXE in the folder the user stands in.
TEST_F(ConfigSaveTest, LongPathsAndAnotherCopyInTheCurrentDirectory) {
    const std::string bytes = Filler(700) + BlockBytes(ShippedConfigBlock()) + Filler(50);
    const std::string decoy = pc.programDir + "/elsewhere";
    fs::create_directory(decoy);
    pc.WriteFile(decoy + "/LEXIVANT.EXE", bytes);
    for (const size_t length : {100u, 300u}) {
        std::string dir = pc.programDir;
        while (dir.size() + 13 < length) dir += "/" + std::string(std::min<size_t>(60, length - dir.size() - 14), 'p');
        fs::create_directories(dir);
        const std::string exe = dir + "/LEXIVANT.EXE";
        ASSERT_EQ(exe.size(), length);
        ResetSystemState();
        MessageLog::lines.clear();
        pc.WriteFile(exe, bytes);
        pc.exePath = exe;
        pc.currentDir = decoy;
        gConfigBlock.VerbKey.Set(0x042F);
        SaveConfiguration();
        EXPECT_EQ(MessageLog::Text(), kSaved) << length;
        ConfigBlock inFile;
        std::memcpy(&inFile, pc.ReadFile(exe).data() + 700, sizeof inFile);
        EXPECT_EQ(inFile.VerbKey.Get(), 0x042F) << length;
        EXPECT_EQ(TextOf(inFile.ExeName), "LEXIVANT.EXE") << length;
        EXPECT_EQ(pc.ReadFile(decoy + "/LEXIVANT.EXE"), bytes) << "the other copy is untouched; " << length;
    }
}

// Two saves in a row leave the same file; the factory values saved are
// read back from the file.
TEST_F(ConfigSaveTest, RepeatedAndFactorySaves) {
    const std::string head = Filler(90000);
    WriteExe(head + BlockBytes(ShippedConfigBlock()) + Filler(20000, 5));
    gConfigBlock.VerbKey.Set(0x042F);
    SaveConfiguration();
    const std::string first = pc.ReadFile(pc.PathIn("LEXIVANT.EXE"));
    SaveConfiguration();
    EXPECT_EQ(Describe(pc.ReadFile(pc.PathIn("LEXIVANT.EXE"))), Describe(first));
    EXPECT_EQ(MessageLog::Text(), kSaved) << "one line per distinct message";

    gConfigBlock.AccentKey.Set(0x0429);
    RestoreFactoryConfiguration();
    SaveConfiguration();
    ConfigBlock inFile;
    std::memcpy(&inFile, pc.ReadFile(pc.PathIn("LEXIVANT.EXE")).data() + head.size(), sizeof inFile);
    EXPECT_EQ(inFile.AccentKey.Get(), 0x081E);
    EXPECT_EQ(inFile.ReplaceInterval, 4);
    EXPECT_EQ(inFile.InsertSpeed, kSpeedNormal);
    EXPECT_EQ(inFile.VerbKey.Get(), 0x082F);
    EXPECT_EQ(inFile.ReplaceStopKey.Get(), 0x082D) << "outside the factory table";
}

// The copy is flushed whole before it is renamed over the file, and the
// directory is flushed after the rename: a crash at any moment leaves the
// old file or the whole new one.
TEST_F(ConfigSaveTest, TheCopyIsFlushedWholeThenRenamedThenTheDirectoryFlushed) {
    WriteExe(Filler(700) + BlockBytes(ShippedConfigBlock()) + Filler(50));  // 939 bytes
    gConfigBlock.AccentKey.Set(0x0429);
    std::vector<std::string> steps;
    gDiskStepsDir = fs::canonical(pc.programDir).string();
    gDiskSteps = &steps;
    SaveConfiguration();
    gDiskSteps = nullptr;
    EXPECT_EQ(MessageLog::Text(), kSaved);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "flush LEXIVANT.EXE.new~ (939 bytes)",
                         "rename LEXIVANT.EXE.new~ to LEXIVANT.EXE",
                         "flush the directory",
                     }));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("LEXIVANT.EXE")).substr(700 + 182, 2), "\x29\x04") << "the new block";
}

// The real executable, rewritten with a fault at each step in turn (the
// copy's creation, each of its writes, its flush, the rename): every failed
// save reports the error and leaves the file exactly as it was and
// runnable; the first save without a fault writes the block, and the
// program starts from it.
TEST_F(ConfigSaveTest, FailureAtEveryStepLeavesTheExecutableWholeAndRunnable) {
    const std::string built = std::string(LEX_BIN_DIR) + "/LEXIVANT.EXE";
    fs::copy_file(built, pc.PathIn("LEXIVANT.EXE"));
    const std::string original = pc.ReadFile(pc.PathIn("LEXIVANT.EXE"));
    const fs::perms mode = ModeOf();
    const std::string run = "'" + pc.PathIn("LEXIVANT.EXE") + "' --version >/dev/null 2>&1";
    gConfigBlock.MainMenuKey.Set(0x0432);

    // A step for each chunk the copy is written in, and a few more: an
    // instrumented build makes the executable several times larger.
    const int steps = int(original.size() / 4096) + 50;
    int step = 1;
    for (;; ++step) {
        ASSERT_LT(step, steps) << "a save never succeeded";
        MessageLog::lines.clear();
        FailFileWriteAfter(step);
        pc.Key(kKeyEnter);
        SaveConfiguration();
        const bool saved = MessageLog::Text() == kSaved;
        FailFileWriteAfter(0);
        if (saved) break;
        EXPECT_EQ(MessageLog::Text(), kUnableExe) << "fault at step " << step;
        EXPECT_TRUE(pc.ReadFile(pc.PathIn("LEXIVANT.EXE")) == original) << "fault at step " << step;
        EXPECT_EQ(ModeOf(), mode) << "fault at step " << step;
        EXPECT_EQ(Leftovers(), "") << "fault at step " << step;
    }
    EXPECT_EQ(std::system(run.c_str()), 0) << "the saved executable runs";
    const std::string saved = pc.ReadFile(pc.PathIn("LEXIVANT.EXE"));
    std::string expected = BlockBytes(ShippedConfigBlock());  // with the main menu on 0x0432
    expected.replace(170, 2, "\x32\x04");
    const size_t at = saved.find(expected.substr(0, 18));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(Describe(saved.substr(at, 189)), Describe(expected));
    EXPECT_EQ(ModeOf(), mode);
}

}  // namespace
