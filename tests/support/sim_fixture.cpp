// The simulated-PC fixture (see sim_fixture.h).
#include "support/sim_fixture.h"

#include <filesystem>

#include "app/startup.h"
#include "platform/files.h"
#include "platform/resident_service.h"
#include "state/popup_state.h"
#include "store/store.h"
#include "support/alloc_counter.h"
#include "support/key_moments.h"
#include "ui/frames.h"

void SimFixture::SetUp() {
    pc.Install();
    ResetSystemState();
    ResetAllocationCount();
}

void SimFixture::TearDown() { CloseDictionaryStore(); }

void SimFixture::InstallProgramFiles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(LEX_BIN_DIR, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "lexivant" || !entry.is_regular_file()) continue;
        if (name == "LEXIVANT.EXE") continue;  // a small stand-in is enough for finding the directory
        // The program's own files only: auxiliary definitions someone added
        // in the build's directory (a run by hand) are no test's starting point.
        if (entry.path().extension() == ".AUX") continue;
        fs::copy_file(entry.path(), pc.PathIn(name), fs::copy_options::overwrite_existing, ec);
    }
    if (!fs::exists(pc.exePath)) pc.WriteFile(pc.exePath, "stand-in for the executable\n");
}

void ResidentFixture::SetUp() {
    SimFixture::SetUp();
    InstallProgramFiles();
    ASSERT_EQ(Start(), 0) << "resident start-up";
    KeyMoments::Watch(pc);
    ResetAllocationCount();
}

void ResidentFixture::ExpectIdle(const std::string& what) {
    EXPECT_EQ(gPopup.PopupMode, 0) << what;
    EXPECT_FALSE(gPopup.PopupBusy) << what;
    EXPECT_TRUE(gPopup.AccentEntryAllowed) << what;
    EXPECT_TRUE(PopupsEnabled()) << what;
    EXPECT_FALSE(ScreenSaved) << what;
}

void ResidentFixture::TearDown() {
    EXPECT_EQ(AllocationsInEntryPoints(), 0u) << "heap allocations inside entry points";
    FailFileWriteAfter(0);
    SimFixture::TearDown();
}

int SimFixture::Start(const std::vector<std::string>& params) {
    std::vector<std::string> words = {"lexivant"};
    words.insert(words.end(), params.begin(), params.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return RunStartup(int(words.size()), argv.data());
}
