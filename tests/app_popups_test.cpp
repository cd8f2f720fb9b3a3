// The pop-up frame: every frame pop-up leaves the shared state idle and
// the host's screen exactly as it was, refuses to run while a feature is
// busy, swallows hot keys while it is open, and gives the cursor its
// ordinary shape back.
#include <gtest/gtest.h>

#include <string>

#include "app/popups.h"
#include "app/startup.h"
#include "insert/key_queue.h"
#include "insert/word_capture.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/alloc_counter.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "ui/prompts.h"

namespace {

constexpr int kHostRow = 16;

struct FramePopup {
    const char* name;
    HotKeyField ConfigBlock::*key;
    EntryPoint entry;
    bool prompts;  // asks for a word when none is captured
};

const FramePopup kFramePopups[] = {
    {"main menu", &ConfigBlock::MainMenuKey, &MainMenuPopup, false},
    {"English", &ConfigBlock::EnglishDictionaryKey, &EnglishPopup, true},
    {"Spanish", &ConfigBlock::SpanishDictionaryKey, &ForeignPopup, true},
    {"grammar", &ConfigBlock::TopicHelpKey, &GrammarPopup, false},
    {"verb", &ConfigBlock::VerbKey, &VerbPopup, true},
};

class PopupsTest : public ResidentFixture {
protected:
    static uint16_t KeyOf(const FramePopup& p) { return (gConfigBlock.*(p.key)).Get(); }

    // The shape ShowLineCursor gives: the ordinary underline.
    std::pair<int, int> UnderlineShape() {
        const uint8_t start = pc.machine.cursorStart, end = pc.machine.cursorEnd;
        const bool visible = pc.machine.cursorVisible;
        ShowLineCursor();
        std::pair<int, int> shape{pc.machine.cursorStart, pc.machine.cursorEnd};
        pc.machine.cursorStart = start;
        pc.machine.cursorEnd = end;
        pc.machine.cursorVisible = visible;
        return shape;
    }
};

// Each frame pop-up, opened on a word and on a blank and left with Esc
// wherever it waits (the simulated PC hands a waiting pop-up Esc once the
// script is used up): the state is idle and video memory is byte for byte
// what it was.
TEST_F(PopupsTest, EveryFramePopupLeavesStateAndScreenAsTheyWere) {
    const auto underline = UnderlineShape();
    const struct {
        const char* name;
        const char* line;
        int column;
    } hosts[] = {{"on a word", "la casa blanca", 4}, {"on a blank", "la   casa", 4}};
    for (const auto& p : kFramePopups) {
        for (const auto& h : hosts) {
            const std::string what = std::string(p.name) + " " + h.name;
            pc.SetHostLine(h.line, h.column, kHostRow);
            // The host had given the cursor a block shape.
            pc.machine.cursorStart = 0;
            pc.machine.cursorEnd = 13;
            const auto before = pc.Video();
            pc.HotKey(KeyOf(p));
            pc.Run();
            EXPECT_EQ(pc.Video(), before) << what;
            ExpectIdle(what);
            EXPECT_EQ(std::make_pair(int(pc.machine.cursorStart), int(pc.machine.cursorEnd)),
                      underline)
                << what << ": the ordinary underline cursor";
            EXPECT_TRUE(pc.host.keysRead.empty()) << what << ": no key reached the host";
            EXPECT_EQ(KeyQueue.count, 0) << what;
        }
    }
}

TEST_F(PopupsTest, BusyFeatureRefusesEveryFramePopup) {
    for (const auto& p : kFramePopups) {
        gPopup.PopupBusy = true;
        gPopup.PopupMode = 4;
        gPopup.AccentEntryAllowed = false;
        const auto before = pc.Video();
        p.entry(nullptr);
        EXPECT_EQ(pc.Video(), before) << p.name << ": nothing drawn";
        EXPECT_EQ(gPopup.PopupMode, 4) << p.name;
        EXPECT_TRUE(gPopup.PopupBusy) << p.name;
        EXPECT_FALSE(gPopup.AccentEntryAllowed) << p.name;
        EXPECT_TRUE(PopupsEnabled()) << p.name << ": hot keys untouched";
        EXPECT_EQ(KeyMoments::Count(), 0) << p.name << ": no key read";
    }
    ResetPopupState();
}

TEST_F(PopupsTest, PopupsWithAPromptAskOnlyWhenNoWordIsCaptured) {
    const struct {
        const char* name;
        EntryPoint entry;
        HotKeyField ConfigBlock::*key;
        const char* prompt;
    } cases[] = {
        {"English", &EnglishPopup, &ConfigBlock::EnglishDictionaryKey, "English word: "},
        {"Spanish", &ForeignPopup, &ConfigBlock::SpanishDictionaryKey, "Spanish word: "},
        {"verb", &VerbPopup, &ConfigBlock::VerbKey, "Spanish Verb: "},
    };
    for (const auto& c : cases) {
        KeyMoments::Forget();
        pc.SetHostLine("a  b", 3, kHostRow);  // a blank between two blanks
        pc.HotKey((gConfigBlock.*(c.key)).Get()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.name;
        EXPECT_EQ(KeyMoments::At(0).Text(9, 6, int(std::string(c.prompt).size())), c.prompt)
            << c.name;
        EXPECT_TRUE(PopupEscaped) << c.name;
        ExpectIdle(c.name);
        EXPECT_EQ(KeyQueue.count, 0) << c.name << ": Esc queues nothing";
    }
    // With a word under the cursor the dictionary goes straight to it.
    KeyMoments::Forget();
    pc.SetHostLine("the house", 6, kHostRow);
    pc.HotKey(gConfigBlock.EnglishDictionaryKey.Get()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_FALSE(KeyMoments::At(0).Shows("English word: "));
    EXPECT_EQ(KeyMoments::At(0).Text(9, 6, 6), "house ");
}

TEST_F(PopupsTest, FrameCapturesTheWordExceptForTheMainMenu) {
    pc.SetHostLine("la casa", 5, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Esc();
    pc.Run();
    EXPECT_EQ(CapturedWord.text, "casa");
    EXPECT_TRUE(CapturedWord.captured);
    EXPECT_EQ(gPopup.PromptWord, "casa");

    pc.HotKey(gConfigBlock.MainMenuKey.Get()).Esc();
    pc.Run();
    EXPECT_TRUE(CapturedWord.text.Empty()) << "the main menu never replaces a word";
    EXPECT_FALSE(CapturedWord.captured);
    EXPECT_TRUE(gPopup.PromptWord.Empty());
}

TEST_F(PopupsTest, HotKeysInsideAFrameAreSwallowed) {
    pc.SetHostLine("la casa", 8, kHostRow);
    const auto before = pc.Video();
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get())
        .HotKey(gConfigBlock.EnglishDictionaryKey.Get())
        .HotKey(gConfigBlock.MainMenuKey.Get())
        .Esc();
    pc.Run();
    ASSERT_GE(KeyMoments::Count(), 1);
    EXPECT_FALSE(KeyMoments::Last().popupsEnabled) << "hot keys are off in the window";
    EXPECT_FALSE(KeyMoments::Showing(" English to Spanish Dictionary ")) << "no second pop-up opened";
    EXPECT_EQ(pc.Video(), before);
    EXPECT_TRUE(pc.host.keysRead.empty()) << "the hot keys never reached the host";
    ExpectIdle("after the window");
}

// Hot keys are on while a definition is typed into the lookup window's
// 'A' prompt. The main-menu key finds the frame busy and a dictionary or
// verb key (same stack group) cannot start over the window; the definition
// is written as typed.
TEST_F(PopupsTest, HotKeysDuringTheDefinitionPromptOpenNothingOverIt) {
    pc.SetHostLine("gato", 5, kHostRow);
    const auto before = pc.Video();
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Key(0x1E61);  // 'a'
    pc.Type("c")
        .HotKey(gConfigBlock.MainMenuKey.Get())
        .Type("at")
        .Enter();
    pc.Run();
    const KeyMoment* prompt = KeyMoments::Showing(" Adding to Auxiliary Dictionary ");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->popupsEnabled);
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "gato/cat\\\r\n");
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after the prompt");
    EXPECT_TRUE(pc.host.keysRead.empty());
}

// A hot key of the dictionaries' stack group pressed while the group runs
// starts nothing, not even once the running pop-up has returned.
TEST_F(PopupsTest, StackGroupHotKeyPressedDuringAPopupIsLost) {
    pc.SetHostLine("gato", 5, kHostRow);
    const auto before = pc.Video();
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Key(0x1E61);  // 'a'
    pc.Type("c").HotKey(gConfigBlock.EnglishDictionaryKey.Get()).Type("at").Enter();
    pc.Run();
    pc.RunTicks(kHotKeyRequestTicks + 4);
    EXPECT_EQ(KeyMoments::Showing(" English to Spanish Dictionary "), nullptr);
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after the prompt");
}

TEST_F(PopupsTest, MainMenuBeepsOnAScreenThatIsNotEightyColumnText) {
    pc.SetHostLine("la casa", 5, kHostRow);
    pc.machine.screenColumns = 40;
    const auto before = pc.Video();
    pc.speaker.clear();
    pc.speaker.reserve(8);  // the speaker log is the test's, not the system's
    pc.HotKey(gConfigBlock.MainMenuKey.Get());
    pc.Run();
    EXPECT_EQ(pc.Video(), before) << "nothing drawn";
    ASSERT_EQ(pc.speaker.size(), 1u);
    EXPECT_EQ(pc.speaker[0].kind, SpeakerEvent::Bell);
    EXPECT_EQ(gPopup.PopupMode, 1) << "the refused menu leaves its mode";
    EXPECT_FALSE(gPopup.PopupBusy);
    EXPECT_TRUE(PopupsEnabled());

    // Back to 80 columns: the same key opens the menu, because the video
    // state is read again at every main-menu pop-up.
    pc.machine.screenColumns = 80;
    pc.speaker.clear();
    pc.HotKey(gConfigBlock.MainMenuKey.Get()).Esc();
    pc.Run();
    EXPECT_TRUE(pc.speaker.empty());
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after the menu");
}

// On a terminal smaller than 80x25 every frame pop-up only beeps (the
// terminal says what size is needed); once it is large enough again, the
// same key opens the window in full, frame and background.
TEST_F(PopupsTest, EveryFramePopupBeepsOnASmallScreenAndOpensWhenItIsLargeAgain) {
    const struct {
        int columns, rows;
    } sizes[] = {{60, 20}, {80, 20}, {60, 25}, {79, 25}};
    pc.SetHostLine("la casa", 5, kHostRow);
    const auto before = pc.Video();
    for (const auto& p : kFramePopups) {
        for (const auto& size : sizes) {
            const std::string what = std::string(p.name) + " at " + std::to_string(size.columns) + "x" +
                                     std::to_string(size.rows);
            pc.machine.screenColumns = uint8_t(size.columns);
            pc.machine.screenRows = uint8_t(size.rows);
            pc.speaker.clear();
            pc.speaker.reserve(8);  // the speaker log is the test's, not the system's
            KeyMoments::Watch(pc);
            pc.HotKey(KeyOf(p));
            pc.Run();
            EXPECT_EQ(pc.Video(), before) << what << ": nothing drawn";
            ASSERT_EQ(pc.speaker.size(), 1u) << what;
            EXPECT_EQ(pc.speaker[0].kind, SpeakerEvent::Bell) << what;
            EXPECT_FALSE(KeyMoments::Showing("\xCD")) << what << ": no window read a key";
            EXPECT_FALSE(gPopup.PopupBusy) << what;
            EXPECT_TRUE(PopupsEnabled()) << what;
            ResetPopupState();
        }
        pc.machine.screenColumns = 80;
        pc.machine.screenRows = 25;
        pc.speaker.clear();
        KeyMoments::Watch(pc);
        pc.HotKey(KeyOf(p)).Esc();
        pc.Run();
        EXPECT_TRUE(pc.speaker.empty()) << p.name << " at 80x25";
        if (p.entry == &EnglishPopup || p.entry == &ForeignPopup) {  // the windows there are so far
            EXPECT_NE(KeyMoments::Showing("\xCD\xCD\xCD"), nullptr) << p.name << " at 80x25: a framed window";
        }
        EXPECT_EQ(pc.Video(), before) << p.name << " at 80x25";
        ExpectIdle(std::string(p.name) + " at 80x25");
    }
}

TEST_F(PopupsTest, MainMenuFollowsTheVideoModeForItsColours) {
    pc.machine.videoMode = 7;
    pc.HotKey(gConfigBlock.MainMenuKey.Get()).Esc();
    pc.Run();
    EXPECT_EQ(gColours.TextAttr, 0x07);
    pc.machine.videoMode = 3;
    pc.HotKey(gConfigBlock.MainMenuKey.Get()).Esc();
    pc.Run();
    EXPECT_EQ(gColours.TextAttr, 0x4E);
    ExpectIdle("after the menu");
}

TEST_F(PopupsTest, AbandonedPromptThenAnotherPopupStartsClean) {
    // Esc at the prompt sets PopupEscaped; the next pop-up clears it and
    // runs its feature.
    pc.SetHostLine("", 1, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Esc();
    pc.Run();
    EXPECT_TRUE(PopupEscaped);
    KeyMoments::Forget();
    pc.SetHostLine("casa", 5, kHostRow);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows(" Spanish to English Dictionary "));
    ExpectIdle("after the second pop-up");
}

}  // namespace
