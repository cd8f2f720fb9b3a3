// The ScreenKit's one-line editor and yes/no reader on the simulated PC.
#include <gtest/gtest.h>

#include <string>

#include "platform/line_editor.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "support/sim_fixture.h"

namespace {

// A pop-up that looks at the screen while the editor waits for a key.
constexpr uint16_t kLookKey = 0x0810;  // Alt-Q
PopupStack gLookStack = {"test look", false};
struct Look {
    bool ran = false;
    std::vector<uint8_t> video;
    int cursorColumn = 0;
    int cursorRow = 0;
    bool cursorVisible = false;
    int cursorStart = 0;
    int cursorEnd = 0;
} gLook;

void LookPopup(void*) {
    const SimPc& pc = *CurrentSimPc();
    gLook.ran = true;
    gLook.video = pc.Video();
    gLook.cursorColumn = pc.machine.cursorColumn;
    gLook.cursorRow = pc.machine.cursorRow;
    gLook.cursorVisible = pc.machine.cursorVisible;
    gLook.cursorStart = pc.machine.cursorStart;
    gLook.cursorEnd = pc.machine.cursorEnd;
}

uint8_t LookChar(int r, int c) { return gLook.video[size_t(((r - 1) * 80 + c - 1) * 2)]; }
uint8_t LookAttr(int r, int c) { return gLook.video[size_t(((r - 1) * 80 + c - 1) * 2 + 1)]; }
std::string LookText(int r, int c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += char(LookChar(r, c + i));
    return out;
}

class LineEditorTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        ASSERT_TRUE(InitResidentService());
        gLook = Look{};
        gLookStack.InUse = false;
        ASSERT_TRUE(RegisterHotKeyPopup(kLookKey, LookPopup, &gLookStack, true));
        EnablePopups();
        for (int r = 1; r <= 25; ++r) WriteAt(ShortString(std::string(80, '.')), r, 1, 0x07);
    }
    // Edits initial with the keys the script holds; returns the result.
    std::string Edit(const std::string& initial, int maxLength, bool* escaped = nullptr,
                     const std::string& prompt = "Word: ", int row = 5, int column = 10) {
        ShortString text(initial);
        bool esc = false;
        EditLine(ShortString(prompt), row, column, maxLength, 0x1E, 0x2F, 0x4C, esc, text);
        if (escaped) *escaped = esc;
        return std::string(text.View());
    }
};

struct KeyCase {
    const char* what;
    std::string initial;
    void (*keys)(SimPc&);
    std::string result;
    int maxLength = 20;
};

TEST_F(LineEditorTest, EditingKeys) {
    const KeyCase kCases[] = {
        {"a character first replaces the text", "casa", [](SimPc& p) { p.Type("m"); }, "m"},
        {"Left", "casa", [](SimPc& p) { p.Left().Type("x"); }, "casxa"},
        {"Left stops at the start", "casa", [](SimPc& p) { p.Home().Left().Left().Type("x"); },
         "xcasa"},
        {"Right stops at the end", "casa", [](SimPc& p) { p.Right().Right().Type("x"); }, "casax"},
        {"Home", "casa", [](SimPc& p) { p.Home().Type("x"); }, "xcasa"},
        {"End", "casa", [](SimPc& p) { p.Home().End().Type("s"); }, "casas"},
        {"Delete", "casa", [](SimPc& p) { p.Home().Right().Delete(); }, "csa"},
        {"Delete at the end", "casa", [](SimPc& p) { p.Delete(); }, "casa"},
        {"Backspace", "casa", [](SimPc& p) { p.Backspace().Backspace(); }, "ca"},
        {"Backspace past the start", "casa",
         [](SimPc& p) { for (int i = 0; i < 6; ++i) p.Backspace(); }, ""},
        {"Backspace at the start", "casa", [](SimPc& p) { p.Home().Backspace(); }, "casa"},
        {"Ctrl-H is Backspace", "casa", [](SimPc& p) { p.Key(0x2308); }, "cas"},
        {"overtype", "casa", [](SimPc& p) { p.Key(0x5200).Home().Type("XY"); }, "XYsa"},
        {"overtype at the end appends", "casa", [](SimPc& p) { p.Key(0x5200).Type("XY"); },
         "casaXY"},
        {"Insert twice", "casa", [](SimPc& p) { p.Key(0x5200).Key(0x5200).Home().Type("X"); },
         "Xcasa"},
        {"Ctrl+Left", "la casa blanca", [](SimPc& p) { p.Key(0x7300).Type("x"); },
         "la casa xblanca"},
        {"Ctrl+Left twice", "la casa blanca", [](SimPc& p) { p.Key(0x7300).Key(0x7300).Type("x"); },
         "la xcasa blanca"},
        {"Ctrl+Left to the start", "la casa blanca",
         [](SimPc& p) { for (int i = 0; i < 5; ++i) p.Key(0x7300); p.Type("x"); },
         "xla casa blanca"},
        {"Ctrl+Right", "la casa blanca", [](SimPc& p) { p.Home().Key(0x7400).Type("x"); },
         "la xcasa blanca"},
        {"Ctrl+Right to the end", "la casa blanca",
         [](SimPc& p) { p.Home(); for (int i = 0; i < 5; ++i) p.Key(0x7400); p.Type("x"); },
         "la casa blancax"},
        {"grey Left of an enhanced keyboard", "casa", [](SimPc& p) { p.Key(0x4BE0).Type("x"); },
         "casxa"},
        {"alpha is a character", "casa", [](SimPc& p) { p.Key(0x00E0); }, "\xE0"},
        {"a function key first keeps the text", "casa", [](SimPc& p) { p.F1().Type("x"); },
         "casax"},
        {"Tab and Alt keys are ignored", "casa",
         [](SimPc& p) { p.Key(0x0F09).Key(0x2D00).Type("x"); }, "casax"},
        {"Ctrl+Backspace is ignored", "casa", [](SimPc& p) { p.Key(0x0E7F); }, "casa"},
        {"accented characters", "", [](SimPc& p) { p.Key(0x00A0).Key(0x00A4); }, "\xA0\xA4"},
        {"typing stops at the limit", "", [](SimPc& p) { p.Type("abcdefgh"); }, "abcde", 5},
        {"overtype at the limit", "abcde", [](SimPc& p) { p.Key(0x5200).Home().Type("XYZ"); },
         "XYZde", 5},
        {"a longer old text is kept", "abcdefgh", [](SimPc& p) { p.Left(); }, "abcdefgh", 5},
        {"Enter trims blanks", "", [](SimPc& p) { p.Type("  a b  "); }, "a b"},
    };
    for (const auto& c : kCases) {
        c.keys(pc);
        pc.Enter();
        bool escaped = true;
        EXPECT_EQ(Edit(c.initial, c.maxLength, &escaped), c.result) << c.what;
        EXPECT_FALSE(escaped) << c.what;
        EXPECT_EQ(pc.ScriptLeft(), 0u) << c.what;
        EXPECT_FALSE(pc.Starved()) << c.what;
    }
}

TEST_F(LineEditorTest, EscKeepsTheOldText) {
    struct {
        const char* what;
        std::string initial;
        void (*keys)(SimPc&);
        std::string result;
    } kCases[] = {
        {"untouched", "casa", [](SimPc&) {}, "casa"},
        {"after typing", "casa", [](SimPc& p) { p.Type("mesa"); }, "casa"},
        {"after deleting", "casa", [](SimPc& p) { p.Backspace().Backspace(); }, "casa"},
        {"blanks trimmed", "  casa ", [](SimPc& p) { p.Type("x"); }, "casa"},
    };
    for (const auto& c : kCases) {
        c.keys(pc);
        pc.Esc();
        bool escaped = false;
        EXPECT_EQ(Edit(c.initial, 20, &escaped), c.result) << c.what;
        EXPECT_TRUE(escaped) << c.what;
    }
}

TEST_F(LineEditorTest, UpperCaseOption) {
    gConsoleOptions.UpCaseInput = true;
    pc.Type("ab-1").Key(0x00A4).Key(0x0082).Enter();  // ñ, é
    EXPECT_EQ(Edit("old", 20), "AB-1\xA5\x90");
    gConsoleOptions.UpCaseInput = false;
}

TEST_F(LineEditorTest, DrawsPromptAndFieldInTheirColours) {
    pc.HotKey(kLookKey).Enter();
    EXPECT_EQ(Edit("a\x01" "b", 10), "a\x01" "b");
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(LookText(5, 10, 6), "Word: ");
    for (int c = 10; c < 16; ++c) EXPECT_EQ(LookAttr(5, c), 0x1E) << "prompt column " << c;
    EXPECT_EQ(LookText(5, 16, 11), std::string("a\x01" "b") + std::string(8, ' '));
    for (int c = 16; c < 27; ++c)
        EXPECT_EQ(LookAttr(5, c), c == 17 ? 0x4C : 0x2F) << "field column " << c;
    EXPECT_EQ(LookText(5, 27, 1), ".") << "the field is maxLength + 1 cells";
    EXPECT_EQ(LookText(5, 1, 9), ".........");
    EXPECT_EQ(gLook.cursorRow, 5);
    EXPECT_EQ(gLook.cursorColumn, 19) << "after the last character";
    EXPECT_TRUE(gLook.cursorVisible);
}

TEST_F(LineEditorTest, CursorShowsInsertOrOvertypeAndIsGivenBack) {
    HideCursor();
    MoveCursor(33, 20);
    pc.HotKey(kLookKey).Enter();
    Edit("casa", 10);
    EXPECT_TRUE(gLook.cursorVisible);
    EXPECT_EQ(gLook.cursorStart, 6) << "insert: the underline";
    EXPECT_EQ(gLook.cursorEnd, 7);
    pc.Key(0x5200).Home().HotKey(kLookKey).Enter();
    Edit("casa", 10);
    EXPECT_EQ(gLook.cursorColumn, 16);
    EXPECT_EQ(gLook.cursorStart, 0) << "overtype: a block";
    EXPECT_EQ(gLook.cursorEnd, 7);
    EXPECT_FALSE(pc.machine.cursorVisible) << "the cursor is hidden again";
    EXPECT_EQ(pc.machine.cursorColumn, 33);
    EXPECT_EQ(pc.machine.cursorRow, 20);
}

TEST_F(LineEditorTest, AFieldCutByTheRowScrollsInsideIt) {
    pc.Type("abcdefghijkl").HotKey(kLookKey).Enter();
    EXPECT_EQ(Edit("", 20, nullptr, "Word: ", 5, 70), "abcdefghijkl");
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(LookText(5, 70, 11), "Word: ijkl ");
    EXPECT_EQ(gLook.cursorColumn, 80);
    EXPECT_EQ(LookText(6, 1, 10), "..........") << "nothing wraps into the next row";
    // Home shows the text's start again.
    pc.Home().HotKey(kLookKey).Enter();
    Edit("abcdefghijkl", 20, nullptr, "Word: ", 5, 70);
    EXPECT_EQ(LookText(5, 76, 5), "abcde");
    EXPECT_EQ(gLook.cursorColumn, 76);
}

TEST_F(LineEditorTest, APromptLongerThanTheRowIsCutAtItsEnd) {
    const std::string prompt(40, 'P');
    pc.HotKey(kLookKey).Type("ab").Enter();
    EXPECT_EQ(Edit("casa", 10, nullptr, prompt, 5, 50), "ab");
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(LookText(5, 50, 31), std::string(31, 'P'));
    EXPECT_EQ(LookText(6, 1, 20), std::string(20, '.'));
    EXPECT_FALSE(gLook.cursorVisible) << "no cell left for the cursor";
}

TEST_F(LineEditorTest, APositionOutsideTheScreenEditsNothing) {
    pc.Type("x");
    bool escaped = false;
    EXPECT_EQ(Edit(" casa ", 10, &escaped, "Word: ", 26, 1), "casa");
    EXPECT_TRUE(escaped);
    EXPECT_EQ(Edit("casa", 10, &escaped, "Word: ", 5, 81), "casa");
    EXPECT_EQ(pc.ScriptLeft(), 1u) << "no key was read";
}

TEST_F(LineEditorTest, YesNoReaderShowsItsQuestionAndCursor) {
    struct {
        bool hideCursor;
        char defaultLetter;
        std::string shown;
        int cursorColumn;  // where a visible cursor stands
    } kCases[] = {
        {false, 'N', "Ok? [N]  ", 9},
        {false, 'Z', "Ok? ", 4},
        {true, 'Y', "Ok? [Y]  ", 0},
    };
    for (const auto& c : kCases) {
        gConsoleOptions.HideCursorOnYesNo = c.hideCursor;
        gLook = Look{};
        WriteAt(ShortString(std::string(80, '.')), 3, 1, 0x07);
        pc.HotKey(kLookKey).Type("n");
        bool escaped = true;
        EXPECT_FALSE(ReadYesNo("Ok?", 3, 1, 0x70, c.defaultLetter, escaped)) << c.shown;
        EXPECT_FALSE(escaped);
        ASSERT_TRUE(gLook.ran);
        EXPECT_EQ(LookText(3, 1, int(c.shown.size()) + 1), c.shown + ".") << c.shown;
        EXPECT_EQ(LookAttr(3, 1), 0x70);
        EXPECT_EQ(gLook.cursorVisible, !c.hideCursor) << c.shown;
        if (!c.hideCursor) {
            EXPECT_EQ(gLook.cursorColumn, c.cursorColumn) << c.shown;
        }
    }
    gConsoleOptions.HideCursorOnYesNo = false;
}

TEST_F(LineEditorTest, YesNoReaderKeepsItsQuestionInTheRow) {
    pc.HotKey(kLookKey).Type("y");
    bool escaped = true;
    EXPECT_TRUE(ReadYesNo(ShortString(std::string(20, 'Q')), 3, 70, 0x70, 'N', escaped));
    ASSERT_TRUE(gLook.ran);
    EXPECT_EQ(LookText(3, 70, 11), std::string(11, 'Q'));
    EXPECT_EQ(LookText(4, 1, 10), "..........") << "nothing wraps into the next row";
}

}  // namespace
