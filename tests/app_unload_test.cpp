// Unloading from the main menu: the question, the farewell (its pictures in
// the message box and its falling tones in the speaker log), the refusal
// while a later program holds one of our vectors, and what the host gets
// once the program has gone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/unload.h"
#include "insert/key_queue.h"
#include "platform/bios_keys.h"
#include "platform/machine.h"
#include "platform/resident_service.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/alloc_counter.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"

namespace {

constexpr int kHostRow = 16;
constexpr uint16_t kKeyU = KeyCode(0x16, 'u');
constexpr uint16_t kKeyY = KeyCode(0x15, 'y');
constexpr uint16_t kKeyN = KeyCode(0x31, 'n');
constexpr const char* kQuestion = "Unload LANGUAGE LEXIVANTE from memory? [N]";
constexpr const char* kBar = "  Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload ";

// Each farewell picture: a timer hook put in front of the machine's timer
// (so that it stays there after the unload) keeps row 9 from column 6 as
// each tick of a pause sees it, whenever it differs from the last one kept.
// Fixed tables: the hook runs inside the pop-up, where nothing may allocate.
constexpr int kMaxPictures = 32;
char gPictures[kMaxPictures][29];
int gPictureCount = 0;
InterruptHandler gTimerBelow = nullptr;
void KeepPicture() {
    char row[29] = {};
    for (int c = 0; c < 28; ++c) row[c] = char(gMachine->video[(8 * 80 + 5 + c) * 2]);
    int end = 28;
    while (end > 0 && row[end - 1] == ' ') --end;
    row[end] = '\0';
    const bool farewell = std::strncmp(row, "Adi", 3) == 0 || std::strncmp(row, "x", 1) == 0;
    if (farewell && gPictureCount < kMaxPictures &&
        (gPictureCount == 0 || std::strcmp(gPictures[gPictureCount - 1], row) != 0))
        std::memcpy(gPictures[gPictureCount++], row, sizeof row);
    if (gTimerBelow) gTimerBelow();
}

std::vector<std::string> Pictures() { return {gPictures, gPictures + gPictureCount}; }

// The speaker log as text: "1700 1600 ... off".
std::string Tones(const std::vector<SpeakerEvent>& log) {
    std::string out;
    for (const auto& e : log) {
        if (!out.empty()) out += ' ';
        out += e.kind == SpeakerEvent::On ? std::to_string(e.hz) : e.kind == SpeakerEvent::Off ? "off" : "bell";
    }
    return out;
}

std::string Farewell(const std::string& word, int dots) { return word + std::string(size_t(dots), '.'); }

class UnloadTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        InstallProgramFiles();
        gPictureCount = 0;
        gTimerBelow = pc.machine.vectors[0x08];
        pc.machine.vectors[0x08] = KeepPicture;
        pc.speaker.reserve(64);  // the log is the test's; the pop-up must not grow it
    }
    void StartResident() {
        ASSERT_EQ(Start(), 0);
        KeyMoments::Watch(pc);
        ResetAllocationCount();
    }
    void TearDown() override {
        EXPECT_EQ(AllocationsInEntryPoints(), 0u) << "heap allocations inside entry points";
        SimFixture::TearDown();
    }
    void Unload() {
        pc.HotKey(gConfigBlock.MainMenuKey.Get()).Key(kKeyU).Key(kKeyY);
        pc.Run();
    }
};

TEST_F(UnloadTest, YesPlaysTheFarewellAndHotKeysThenReachTheHost) {
    StartResident();
    pc.SetHostLine("hola", 5, kHostRow);
    const auto before = pc.Video();
    Unload();
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(KeyMoments::Last().Text(9, 6, 42), kQuestion);
    std::vector<std::string> pictures;
    for (int dots = 13; dots >= 0; --dots) pictures.push_back(Farewell("Adi\xA2s", dots));
    EXPECT_EQ(Pictures(), pictures);
    EXPECT_EQ(Tones(pc.speaker), "1700 1600 1500 1400 1300 1200 1100 1000 900 800 700 600 500 400 off");
    EXPECT_TRUE(IsUnloaded());
    EXPECT_FALSE(pc.Starved()) << "the menu ended with the unload";
    EXPECT_EQ(pc.Video(), before) << "the host's screen restored";
    EXPECT_FALSE(gPopup.PopupBusy);

    // The hot keys are ordinary keys now; the host goes on reading them.
    KeyMoments::Forget();
    pc.HotKey(gConfigBlock.MainMenuKey.Get()).HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Type("!");
    pc.RunTicks(40);
    EXPECT_EQ(KeyMoments::Count(), 0) << "no pop-up took a key";
    EXPECT_EQ(pc.host.keysRead, (std::vector<uint16_t>{0x3200, 0x1F00, 0x0221}));
    EXPECT_EQ(pc.host.text, "hola!");
    EXPECT_EQ(pc.Text(kHostRow, 1, 6), "hola! ");
}

// The farewell's length follows the word: the text is the word and 13
// dots (at most 28 characters), shown down to the bare word.
TEST_F(UnloadTest, TheFarewellFollowsTheWord) {
    const struct {
        const char* word;
        int pictures;
        const char* tones;
    } kCases[] = {
        {"x", 14, "1300 1200 1100 1000 900 800 700 600 500 400 300 200 100 off"},
        {"Adi\xA2s", 14, "1700 1600 1500 1400 1300 1200 1100 1000 900 800 700 600 500 400 off"},
        {"", 0, ""},
    };
    for (const auto& c : kCases) {
        gPictureCount = 0;
        pc.speaker.clear();
        PlayFarewell(c.word);
        std::vector<std::string> pictures;
        for (int i = 0; i < c.pictures; ++i) pictures.push_back(Farewell(c.word, 13 - i));
        EXPECT_EQ(Pictures(), pictures) << "word \"" << c.word << "\"";
        EXPECT_EQ(Tones(pc.speaker), c.tones) << "word \"" << c.word << "\"";
    }
    EXPECT_EQ(FarewellText("Adi\xA2s"), "Adi\xA2s.............");
    EXPECT_EQ(FarewellText("Adi\xA2s").Length(), 18);
}

// An empty word, should the block hold one: no farewell, and the unload
// goes through and the menu closes as always.
TEST_F(UnloadTest, AnEmptyFarewellWordUnloadsWithoutAFarewell) {
    gConfigBlock.FarewellWord.len = 0;
    StartResident();
    const auto before = pc.Video();
    Unload();
    EXPECT_TRUE(IsUnloaded());
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(Tones(pc.speaker), "");
    EXPECT_EQ(pc.Video(), before);
    EXPECT_FALSE(pc.Starved());
}

TEST_F(UnloadTest, AnythingButYesLeavesTheMenuOpenAndTheProgramResident) {
    StartResident();
    const struct {
        const char* name;
        uint16_t answer;
    } kCases[] = {{"n", kKeyN}, {"Enter", kKeyEnter}, {"Esc", kKeyEsc}};
    for (const auto& c : kCases) {
        KeyMoments::Forget();
        pc.HotKey(gConfigBlock.MainMenuKey.Get()).Key(kKeyU).Key(c.answer).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 3) << c.name;
        EXPECT_EQ(KeyMoments::At(1).Text(9, 6, 42), kQuestion) << c.name;
        EXPECT_EQ(KeyMoments::At(2).Text(2, 5, 71), kBar) << c.name << ": the bar took the next key";
        EXPECT_FALSE(KeyMoments::At(2).Shows("Unload LANGUAGE")) << c.name;
        EXPECT_FALSE(IsUnloaded()) << c.name;
        EXPECT_TRUE(IsResident()) << c.name;
        EXPECT_TRUE(Pictures().empty()) << c.name;
    }
}

// A later program has hooked the keyboard vector: the unload is refused
// with its message, the menu stays open, and everything goes on working,
// help included.
TEST_F(UnloadTest, ALaterProgramOnTheKeyboardMakesTheUnloadUnsafe) {
    StartResident();
    pc.InstallLaterProgram(0x09);
    pc.SetHostLine("casa", 5, kHostRow);
    const auto before = pc.Video();
    pc.HotKey(gConfigBlock.MainMenuKey.Get()).Key(kKeyU).Key(kKeyY).Type("x").Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    EXPECT_EQ(KeyMoments::At(2).Text(9, 4, 74),
              "\xB3 Unsafe to unload right now." + std::string(44, ' ') + "\xB3")
        << "any key after the message";
    EXPECT_EQ(KeyMoments::At(3).Text(2, 5, 71), kBar) << "the menu stays open";
    EXPECT_FALSE(KeyMoments::At(3).Shows("Unsafe"));
    EXPECT_FALSE(IsUnloaded());
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(pc.speaker.empty());
    EXPECT_EQ(pc.Video(), before);

    // Every feature still answers its hot key: the dictionary on the word
    // under the cursor, and its translation typed into the host.
    KeyMoments::Forget();
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Enter();
    pc.Run();
    pc.RunTicks(20);
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows(" Spanish to English Dictionary "));
    EXPECT_EQ(pc.host.text, "house");
    // The main menu opens again, and its help (the help file was closed
    // before the attempt) is read anew.
    KeyMoments::Forget();
    pc.HotKey(gConfigBlock.MainMenuKey.Get()).F1().Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 3);
    EXPECT_EQ(KeyMoments::At(0).Text(2, 5, 71), kBar) << "the main menu opens again";
    EXPECT_TRUE(KeyMoments::At(1).Shows(" Main menu ")) << "the main menu's help";
    EXPECT_FALSE(KeyMoments::At(1).Shows("missing or damaged")) << "no disk prompt: the file is there";
}

// A foreground run: yes ends the menu and the run; there is nothing to
// unload and no farewell.
TEST_F(UnloadTest, YesInAForegroundRunEndsTheRun) {
    KeyMoments::Watch(pc, true);
    pc.Key(kKeyU).Key(kKeyY);
    EXPECT_EQ(Start({"/s"}), 1);
    EXPECT_FALSE(pc.Starved()) << "the menu ended on yes";
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(pc.speaker.empty());
    EXPECT_NE(Screen().find("Program complete."), std::string::npos);
    EXPECT_EQ(pc.ScriptLeft(), 0u);
}

}  // namespace
