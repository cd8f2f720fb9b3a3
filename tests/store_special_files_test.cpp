// Special files under the names of the data files: a FIFO or a device is
// refused at once, as a missing or damaged file is, and never blocks or
// spins. Each case runs in a child process with a time limit (an alarm
// ends a child that hangs).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "dict/aux_file.h"
#include "state/startup_state.h"
#include "store/store.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"

namespace {

constexpr unsigned kTimeLimitSeconds = 20;

enum class Special { Fifo, DevFull, DevZero };

class SpecialFilesTest : public SimFixture {
protected:
    void Make(const std::string& name, Special kind) {
        const std::string path = pc.PathIn(name);
        unlink(path.c_str());
        if (kind == Special::Fifo) ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        else ASSERT_EQ(symlink(kind == Special::DevFull ? "/dev/full" : "/dev/zero", path.c_str()), 0);
    }
};

TEST_F(SpecialFilesTest, RefusedWithoutBlocking) {
    InstallProgramFiles();
    gStartup.ProgramDirectory = pc.programDir + "/";
    struct Case {
        const char* name;
        const char* file;
        Special kind;
    } cases[] = {
        {"a FIFO as SPANENG.DIC", "SPANENG.DIC", Special::Fifo},
        {"/dev/zero as SPANENG.DIC", "SPANENG.DIC", Special::DevZero},
        {"a FIFO as SPANENG.AUX", "SPANENG.AUX", Special::Fifo},
        {"/dev/full as SPANENG.AUX", "SPANENG.AUX", Special::DevFull},
        {"/dev/zero as SPANENG.AUX", "SPANENG.AUX", Special::DevZero},
    };
    for (const auto& c : cases) {
        const std::string saved = pc.ReadFile(pc.PathIn(c.file));
        Make(c.file, c.kind);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(kTimeLimitSeconds);
            SetDictionaryDirectory(gStartup.ProgramDirectory);
            int failed = 0;
            if (std::string(c.file) == "SPANENG.DIC") {
                // Refused at start-up and in a lookup, as a damaged file.
                if (DictionaryFilePresent(gStartup.ProgramDirectory, 1)) failed |= 1;
                if (SelectDictionary(1)) failed |= 2;
            } else {
                // The dictionary works without the auxiliary entries, and
                // an addition is refused, saying what stands there.
                if (!SelectDictionary(1) || StoreAuxEntryCount(1) != 0) failed |= 4;
                KeyMoments::Watch(pc, true);
                pc.Key(0x1C0D);
                AppendAuxiliaryEntry(ShortString("gato"), ShortString("cat"));
                if (!KeyMoments::Showing("SPANENG.AUX cannot be written: not a regular file")) failed |= 8;
            }
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << " (14: it hung)";
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": failed checks (bits)";
        }
        struct stat st;
        EXPECT_EQ(lstat(pc.PathIn(c.file).c_str(), &st), 0) << c.name;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.name << ": the special file is left as it was";
        unlink(pc.PathIn(c.file).c_str());
        if (!saved.empty()) pc.WriteFile(pc.PathIn(c.file), saved);
    }
}

}  // namespace
