// Questions and one-line prompts in the message box, on the simulated PC
// with the system resident, so that pop-ups can start over a prompt as the
// accent entry does.
#include <gtest/gtest.h>

#include <string>

#include "insert/key_queue.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/popup_state.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "ui/prompts.h"

namespace {

// A pop-up on a hot key of its own (start-up leaves one place in the
// pop-up table) that looks at the screen while a prompt waits for a key,
// and, like the accent entry, may queue keys for the prompt to read.
constexpr uint16_t kLookKey = 0x0810;  // Alt-Q
PopupStack gLookStack = {"test look", false};
struct Look {
    bool ran = false;
    std::string row9;          // the message box's text line
    int cursorColumn = 0;
    int cursorRow = 0;
    bool cursorVisible = false;
    bool accentEntryAllowed = false;
    bool queueAccent = false;  // queue Backspace and 'á' as the accent entry would
} gLook;

void LookPopup(void*) {
    gLook.ran = true;
    gLook.row9 = CurrentSimPc()->Row(9);
    gLook.cursorColumn = CursorColumn();
    gLook.cursorRow = CursorRow();
    gLook.cursorVisible = CurrentSimPc()->machine.cursorVisible;
    gLook.accentEntryAllowed = gPopup.AccentEntryAllowed;
    if (gLook.queueAccent) {
        ClearKeyQueue();
        PushKey(0x0E08);
        PushKey(0x00A0);  // á
        StartFeeding();
    }
}

class PromptsTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        InstallProgramFiles();
        ASSERT_EQ(Start(), 0) << Screen();
        gLook = Look{};
        gLookStack.InUse = false;
        ASSERT_TRUE(RegisterHotKeyPopup(kLookKey, LookPopup, &gLookStack, true));
        // A host screen to come back to: every cell a dot.
        for (int r = 1; r <= 25; ++r) WriteAt(ShortString(std::string(80, '.')), r, 1, 0x07);
        before_ = pc.Video();
        gPopup.AccentEntryAllowed = false;  // as inside a pop-up frame
    }
    std::vector<uint8_t> before_;
};

TEST_F(PromptsTest, AskYesNoAnswersAndSetsTheEscFlag) {
    struct Case {
        char defaultLetter;
        const char* what;
        void (*keys)(SimPc&);
        bool answer;
        bool escaped;
    } kCases[] = {
        {'N', "Enter", [](SimPc& p) { p.Enter(); }, false, false},
        {'N', "y", [](SimPc& p) { p.Type("y"); }, true, false},
        {'N', "Y", [](SimPc& p) { p.Type("Y"); }, true, false},
        {'N', "Esc", [](SimPc& p) { p.Esc(); }, false, true},
        {'Y', "Enter", [](SimPc& p) { p.Enter(); }, true, false},
        {'y', "Enter", [](SimPc& p) { p.Enter(); }, true, false},
        {'Y', "n", [](SimPc& p) { p.Type("n"); }, false, false},
        {'N', "other keys, then y", [](SimPc& p) { p.Type("qx 1").Left().F1().Type("y"); },
         true, false},
        {'X', "Enter does nothing, then n", [](SimPc& p) { p.Enter().Type("n"); }, false, false},
        {'X', "Enter does nothing, then Y", [](SimPc& p) { p.Enter().Type("Y"); }, true, false},
        {'\0', "Esc", [](SimPc& p) { p.Esc(); }, false, true},
    };
    for (const auto& c : kCases) {
        const std::string where = std::string("default '") + c.defaultLetter + "', " + c.what;
        PopupEscaped = !c.escaped;
        c.keys(pc);
        EXPECT_EQ(AskYesNo("", "Go on?", c.defaultLetter), c.answer) << where;
        EXPECT_EQ(PopupEscaped, c.escaped) << where;
        EXPECT_EQ(pc.ScriptLeft(), 0u) << where << ": every key was read";
        EXPECT_FALSE(pc.Starved()) << where;
        EXPECT_EQ(pc.Video(), before_) << where << ": the box is closed";
    }
}

TEST_F(PromptsTest, AskYesNoShowsTheDefaultInBrackets) {
    struct {
        char defaultLetter;
        std::string line;  // row 9 from column 6 while the question waits
    } kCases[] = {
        {'N', "Unload LANGUAGE LEXIVANTE from memory? [N]  "},
        {'y', "Unload LANGUAGE LEXIVANTE from memory? [Y]  "},
        {'X', "Unload LANGUAGE LEXIVANTE from memory?  "},
    };
    for (const auto& c : kCases) {
        gLook = Look{};
        pc.HotKey(kLookKey).Esc();
        AskYesNo("", "Unload LANGUAGE LEXIVANTE from memory?", c.defaultLetter);
        ASSERT_TRUE(gLook.ran) << c.defaultLetter;
        EXPECT_EQ(gLook.row9.substr(5, c.line.size()), c.line) << "default " << c.defaultLetter;
        EXPECT_FALSE(gLook.cursorVisible) << "the cursor is hidden while the question waits";
    }
}

TEST_F(PromptsTest, AskYesNoOnAScreenThatIsNotReadyAsksNothing) {
    pc.machine.screenColumns = 40;
    RefreshVideoState();
    ASSERT_FALSE(TextScreenReady());
    pc.Type("y");
    EXPECT_FALSE(AskYesNo("", "Go on?", 'N'));
    EXPECT_TRUE(PopupEscaped) << "not asked counts as backing out";
    EXPECT_EQ(pc.ScriptLeft(), 1u) << "no key was read";
    EXPECT_EQ(pc.Video(), before_);
}

struct PromptCase {
    const char* what;
    std::string prompt;
    std::string initial;
    void (*keys)(SimPc&);
    std::string result;
    bool escaped;
};

TEST_F(PromptsTest, PromptForTextEditsTheText) {
    const PromptCase kCases[] = {
        {"a character first replaces the old text", "English word: ", "casa",
         [](SimPc& p) { p.Type("m").Enter(); }, "m", false},
        {"an editing key first keeps it", "English word: ", "casa",
         [](SimPc& p) { p.Backspace().Type("s").Enter(); }, "cass", false},
        {"the cursor starts after the old text", "English word: ", "casa",
         [](SimPc& p) { p.Left().Type("x").Enter(); }, "casxa", false},
        {"Esc keeps the old text", "English word: ", "casa",
         [](SimPc& p) { p.Type("mesa").Esc(); }, "casa", true},
        {"Esc on an untouched prompt", "English word: ", "casa", [](SimPc& p) { p.Esc(); },
         "casa", true},
        {"Enter trims blanks", "Spanish word: ", "", [](SimPc& p) { p.Type("  la casa  ").Enter(); },
         "la casa", false},
        {"Enter on an empty field", "Spanish word: ", "", [](SimPc& p) { p.Enter(); }, "", false},
        {"prompt of 14: 55 characters", "English word: ", "",
         [](SimPc& p) { p.Type(std::string(60, 'a')).Enter(); }, std::string(55, 'a'), false},
        {"empty prompt: 70 characters", "", "",
         [](SimPc& p) { p.Type(std::string(75, 'b')).Enter(); }, std::string(70, 'b'), false},
        {"a prompt longer than the box: no room to type", std::string(75, 'P'), "",
         [](SimPc& p) { p.Type("abc").Enter(); }, "", false},
        {"a prompt longer than the box keeps the old text", std::string(75, 'P'), "casa",
         [](SimPc& p) { p.Enter(); }, "casa", false},
    };
    for (const auto& c : kCases) {
        ShortString text(c.initial);
        bool escaped = !c.escaped;
        c.keys(pc);
        PromptForText("", ShortString(c.prompt), text, escaped);
        EXPECT_EQ(std::string(text.View()), c.result) << c.what;
        EXPECT_EQ(escaped, c.escaped) << c.what;
        EXPECT_FALSE(pc.Starved()) << c.what;
        EXPECT_EQ(pc.ScriptLeft(), 0u) << c.what;
        EXPECT_FALSE(gPopup.AccentEntryAllowed) << c.what << ": false after the edit";
        EXPECT_EQ(pc.Video(), before_) << c.what << ": the box is closed";
    }
}

TEST_F(PromptsTest, PromptForTextKeepsToWhatTheStringHolds) {
    String<40> word("casa");
    bool escaped = true;
    pc.Type(std::string(60, 'c')).Enter();
    PromptForText("", "English word: ", word, escaped);
    EXPECT_EQ(std::string(word.View()), std::string(40, 'c'));
    EXPECT_FALSE(escaped);

    String<5> small("abc");
    pc.Type("x").Type("yz12345").Enter();
    PromptForText("", "", small, escaped);
    EXPECT_EQ(std::string(small.View()), "xyz12");
}

TEST_F(PromptsTest, ThePromptAndItsFieldStandInTheMessageBox) {
    ShortString text("casa");
    bool escaped = false;
    pc.HotKey(kLookKey).Enter();
    PromptForText(" Title ", "English word: ", text, escaped);
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(gLook.row9.substr(0, 3), "...");
    EXPECT_NE(gLook.row9[3], '.') << "the frame at column 4";
    EXPECT_EQ(gLook.row9.substr(5, 18), "English word: casa");
    EXPECT_EQ(gLook.row9.substr(23, 53), std::string(53, ' '));
    EXPECT_EQ(gLook.row9.substr(77), "...");
    EXPECT_EQ(gLook.cursorRow, 9);
    EXPECT_EQ(gLook.cursorColumn, 6 + 14 + 4) << "just after the old text";
    EXPECT_TRUE(gLook.cursorVisible);
    EXPECT_TRUE(gLook.accentEntryAllowed) << "accent entry may act while the prompt is edited";
    EXPECT_FALSE(gPopup.AccentEntryAllowed);
}

TEST_F(PromptsTest, APromptTooLongForTheBoxStaysInsideIt) {
    ShortString text;
    bool escaped = false;
    pc.HotKey(kLookKey).Type("abc").Enter();
    PromptForText("", ShortString(std::string(90, 'P')), text, escaped);
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(gLook.row9.substr(5, 69), std::string(69, 'P'));
    EXPECT_EQ(gLook.row9.substr(74, 2), "  ") << "the field's one cell and the box's last";
    EXPECT_EQ(gLook.row9.substr(77), "...") << "nothing beyond the frame";
    EXPECT_EQ(pc.Video(), before_);
}

TEST_F(PromptsTest, KeysFedByAPopupOverThePromptReachTheEditor) {
    // The accent entry's way: a pop-up over the prompt queues Backspace and
    // an accented letter; the ticks feed them into the keyboard buffer, from
    // which the editor reads them.
    ShortString text;
    bool escaped = false;
    gLook.queueAccent = true;
    pc.Type("casa").HotKey(kLookKey).Ticks(3).Enter();
    PromptForText("", "Spanish word: ", text, escaped);
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(gLook.cursorColumn, 6 + 14 + 4) << "the cursor after the letter to accent";
    EXPECT_EQ(std::string(text.View()), "cas\xA0");
    EXPECT_FALSE(escaped);
    EXPECT_EQ(KeyQueue.count, 0);
}

TEST_F(PromptsTest, TheUpperCaseOptionTurnsTypedLettersIntoCapitals) {
    gConsoleOptions.UpCaseInput = true;
    ShortString text("old");
    bool escaped = false;
    pc.Type("lexivant.exe \xA4").Enter();
    PromptForText("", "File: ", text, escaped);
    gConsoleOptions.UpCaseInput = false;
    EXPECT_EQ(std::string(text.View()), "LEXIVANT.EXE \xA5");
}

TEST_F(PromptsTest, MessageAnyKeyWaitsForAKey) {
    struct {
        std::string text;
        std::string shown;  // row 9 from column 6, as far as the box's text line
    } kCases[] = {
        {"Word not found", "Word not found. Press any key..."},
        {std::string(75, 'w'), std::string(71, 'w')},
    };
    for (const auto& c : kCases) {
        gLook = Look{};
        pc.HotKey(kLookKey).Type("z");
        MessageAnyKey(ShortString(c.text));
        ASSERT_TRUE(gLook.ran);
        EXPECT_EQ(gLook.row9.substr(5, c.shown.size()), c.shown) << c.text;
        EXPECT_EQ(gLook.row9.substr(77), "...") << c.text;
        EXPECT_EQ(pc.ScriptLeft(), 0u) << c.text;
        EXPECT_EQ(pc.Video(), before_) << c.text;
    }
}

}  // namespace
