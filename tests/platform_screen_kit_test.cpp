// The ScreenKit over the simulated PC: screen cells, rectangles, console
// output, the cursor, keys and sound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/screen_kit.h"
#include "support/sim_fixture.h"

namespace {

class ScreenKitTest : public SimFixture {
protected:
    // The machine's bytes after video memory (cursor, ring, flags...): no
    // screen operation may touch them.
    std::vector<uint8_t> BesideVideo() const {
        const auto* p = reinterpret_cast<const uint8_t*>(&pc.machine) + sizeof pc.machine.video;
        return std::vector<uint8_t>(p, p + offsetof(Machine, vectors) - sizeof pc.machine.video);
    }
};

TEST_F(ScreenKitTest, WriteAtFillsConsecutiveCells) {
    pc.machine.cursorRow = 3;
    pc.machine.cursorColumn = 7;
    WriteAt("abc", 2, 79, 0x1E);
    EXPECT_EQ(pc.Text(2, 79, 2), "ab");
    EXPECT_EQ(pc.Text(3, 1, 1), "c") << "video memory runs on into the next row";
    EXPECT_EQ(pc.Attr(2, 79), 0x1E);
    EXPECT_EQ(pc.Attr(3, 1), 0x1E);
    EXPECT_EQ(pc.Attr(3, 2), 0x07) << "nothing past the text";
    EXPECT_EQ(pc.machine.cursorRow, 3) << "the cursor stays";
    EXPECT_EQ(pc.machine.cursorColumn, 7);

    const auto beside = BesideVideo();
    WriteAt("vwxyz", 25, 79, 0x70);
    EXPECT_EQ(pc.Text(25, 79, 2), "vw");
    EXPECT_EQ(BesideVideo(), beside) << "a text is cut at the last cell of the screen";
    WriteAt("q", 26, 1, 0x70);
    WriteAt("q", 0, 5, 0x70);
    EXPECT_EQ(BesideVideo(), beside);
}

TEST_F(ScreenKitTest, ReadingAndPaintingCells) {
    WriteAt("hola", 5, 10, 0x4E);
    ShortString text, attrs;
    ReadScreenText(6, 5, 9, text);
    EXPECT_EQ(text, " hola ");
    ReadScreenAttrs(3, 5, 9, attrs);
    EXPECT_EQ(attrs, std::string_view("\x07\x4E\x4E", 3));
    PaintAttrs(2, 5, 11, 0x1F);
    EXPECT_EQ(pc.Text(5, 10, 4), "hola") << "painting keeps the characters";
    EXPECT_EQ(pc.Attr(5, 10), 0x4E);
    EXPECT_EQ(pc.Attr(5, 11), 0x1F);
    EXPECT_EQ(pc.Attr(5, 12), 0x1F);
    EXPECT_EQ(pc.Attr(5, 13), 0x4E);
    ReadScreenText(0, 5, 10, text);
    EXPECT_EQ(text.Length(), 0);
}

TEST_F(ScreenKitTest, RectanglesKeepTheirLayout) {
    WriteAt("abc", 4, 2, 0x11);
    WriteAt("def", 5, 2, 0x22);
    uint8_t buffer[12];
    ASSERT_TRUE(SaveScreenRect(2, 4, 4, 5, buffer));
    const uint8_t expected[12] = {'a', 0x11, 'b', 0x11, 'c', 0x11, 'd', 0x22, 'e', 0x22, 'f', 0x22};
    EXPECT_EQ(std::memcmp(buffer, expected, 12), 0) << "row by row, character then attribute";
    ClearScreen();
    RestoreScreenRect(2, 4, 4, 5, buffer);
    EXPECT_EQ(pc.Text(4, 1, 5), " abc ");
    EXPECT_EQ(pc.Text(5, 1, 5), " def ");
    EXPECT_EQ(pc.Attr(5, 4), 0x22);
}

TEST_F(ScreenKitTest, RectanglesLeaveOutCellsOffTheScreen) {
    WriteAt("xy", 25, 79, 0x31);
    uint8_t buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    ASSERT_TRUE(SaveScreenRect(79, 25, 82, 25, buffer));
    const uint8_t saved[8] = {'x', 0x31, 'y', 0x31, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(buffer, saved, 8), 0) << "columns 81 and 82 are not on the screen";

    const auto beside = BesideVideo();
    const std::vector<uint8_t> video = pc.Video();
    const uint8_t row[4 * 160] = {};
    RestoreScreenRect(1, 24, 80, 27, row);
    EXPECT_EQ(BesideVideo(), beside) << "rows 26 and 27 are not written anywhere";
    EXPECT_EQ(pc.Char(24, 1), 0);
    EXPECT_EQ(pc.Char(1, 1), video[0]) << "row 1 is not mistaken for a row below the screen";
    EXPECT_FALSE(SaveScreenRect(5, 1, 4, 1, buffer)) << "crossed corners";
}

TEST_F(ScreenKitTest, ClearScreenUsesTheConsoleAttribute) {
    gConsoleAttr = 0x1E;
    pc.machine.cursorRow = 9;
    pc.machine.cursorColumn = 9;
    ClearScreen();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(pc.Char(r, c), ' ') << r << "," << c;
            ASSERT_EQ(pc.Attr(r, c), 0x1E) << r << "," << c;
        }
    EXPECT_EQ(pc.machine.cursorRow, 1);
    EXPECT_EQ(pc.machine.cursorColumn, 1);
}

TEST_F(ScreenKitTest, PrintTextActsAsATerminal) {
    struct Case {
        int row, column;        // the cursor before
        const char* text;
        int endRow, endColumn;  // the cursor after
        std::string row24;      // rows 24 and 25 after, trailing blanks removed
        std::string row25;
        int bells;
    } kCases[] = {
        {25, 1, "ab", 25, 3, "", "ab", 0},
        {25, 4, "ab\rc", 25, 2, "", "c  ab", 0},
        {24, 3, "ab\ncd", 25, 7, "  ab", "    cd", 0},
        {24, 1, "ab\r\ncd", 25, 3, "ab", "cd", 0},
        {25, 1, "ab\r\ncd", 25, 3, "ab", "cd", 0},           // scrolls at the bottom
        {25, 1, "a\r\n\r\nb", 25, 2, "", "b", 0},            // twice
        {25, 1, "a\ab\a", 25, 3, "", "ab", 2},               // BEL sounds, takes no cell
        {25, 79, "abc", 25, 2, std::string(78, ' ') + "ab", "c", 0},  // wraps, then scrolls
    };
    for (const Case& c : kCases) {
        pc.Install();
        ResetSystemState();
        WriteAt("top", 1, 1, 0x07);
        pc.machine.cursorRow = uint8_t(c.row);
        pc.machine.cursorColumn = uint8_t(c.column);
        PrintText(c.text);
        std::string r24 = pc.Row(24), r25 = pc.Row(25);
        while (!r24.empty() && r24.back() == ' ') r24.pop_back();
        while (!r25.empty() && r25.back() == ' ') r25.pop_back();
        const std::string name = std::string("text ") + testing::PrintToString(std::string(c.text)) + " from " +
                                 std::to_string(c.row) + "," + std::to_string(c.column);
        EXPECT_EQ(r24, c.row24) << name;
        EXPECT_EQ(r25, c.row25) << name;
        EXPECT_EQ(pc.machine.cursorRow, c.endRow) << name;
        EXPECT_EQ(pc.machine.cursorColumn, c.endColumn) << name;
        EXPECT_EQ(int(pc.speaker.size()), c.bells) << name;
    }
}

TEST_F(ScreenKitTest, ScrollingMovesEveryRowUp) {
    for (int r = 1; r <= 25; ++r) WriteAt(ShortString("row " + std::to_string(r)), r, 1, uint8_t(r));
    gConsoleAttr = 0x5A;
    pc.machine.cursorRow = 25;
    pc.machine.cursorColumn = 1;
    PrintText("\n");
    for (int r = 1; r <= 24; ++r) {
        std::string expected = "row " + std::to_string(r + 1);
        expected.resize(7, ' ');
        EXPECT_EQ(pc.Text(r, 1, 7), expected) << r;
        EXPECT_EQ(pc.Attr(r, 1), r + 1) << r;
    }
    EXPECT_EQ(pc.Row(25), std::string(80, ' '));
    EXPECT_EQ(pc.Attr(25, 80), 0x5A) << "the new row in the console attribute";
}

TEST_F(ScreenKitTest, PrintLineBrightAndNormal) {
    gConsoleAttr = 0x87;  // blinking light grey
    pc.machine.cursorRow = 2;
    pc.machine.cursorColumn = 5;
    BrightText();
    PrintLine("hi");
    EXPECT_EQ(pc.Attr(2, 5), 0x8F);
    EXPECT_EQ(pc.machine.cursorRow, 3);
    EXPECT_EQ(pc.machine.cursorColumn, 1) << "CR LF";
    NormalText();
    PrintText("x");
    EXPECT_EQ(pc.Attr(3, 1), 0x07) << "neither bright nor blinking";
}

TEST_F(ScreenKitTest, ConsoleAttributeIsTheOneUnderTheCursor) {
    pc.machine.video[((11 - 1) * 80 + (3 - 1)) * 2 + 1] = 0x1B;
    pc.machine.cursorRow = 11;
    pc.machine.cursorColumn = 3;
    InitScreenKit();
    EXPECT_EQ(gConsoleAttr, 0x1B);
}

TEST_F(ScreenKitTest, Cursor) {
    MoveCursor(80, 25);
    EXPECT_EQ(CursorColumn(), 80);
    EXPECT_EQ(CursorRow(), 25);
    const int outside[][2] = {{0, 5}, {81, 5}, {5, 0}, {5, 26}};
    for (const auto& o : outside) {
        MoveCursor(o[0], o[1]);
        EXPECT_EQ(CursorColumn(), 80) << o[0] << "," << o[1];
        EXPECT_EQ(CursorRow(), 25) << o[0] << "," << o[1];
    }

    MoveCursor(12, 7);
    ShowLineCursor();
    uint16_t position = 0, shape = 0;
    GetCursorState(position, shape);
    EXPECT_EQ(position, 7 << 8 | 12) << "row high, column low";
    HideCursor();
    EXPECT_FALSE(pc.machine.cursorVisible);
    MoveCursor(1, 1);
    SetCursorState(position, shape);
    EXPECT_TRUE(pc.machine.cursorVisible) << "puts back what GetCursorState gave";
    EXPECT_EQ(CursorColumn(), 12);
    EXPECT_EQ(CursorRow(), 7);

    HideCursor();
    GetCursorState(position, shape);
    ShowLineCursor();
    SetCursorState(position, shape);
    EXPECT_FALSE(pc.machine.cursorVisible) << "a hidden cursor comes back hidden";
}

TEST_F(ScreenKitTest, ReadKeyCharHoldsBackTheScanCode) {
    pc.host.autoRun = false;
    PushHostKey(0x4800);  // Up: no character
    PushHostKey(0x1E61);
    EXPECT_EQ(ReadKeyChar(), '\0');
    EXPECT_TRUE(KeyWaiting()) << "the scan code is still owed";
    EXPECT_EQ(uint8_t(ReadKeyChar()), 0x48);
    EXPECT_EQ(ReadKeyChar(), 'a');
    EXPECT_FALSE(KeyWaiting());
}

TEST_F(ScreenKitTest, TonesAtEighteenHertzAndBelowAreIgnored) {
    ToneOn(18);
    ToneOn(0);
    EXPECT_TRUE(pc.speaker.empty());
    ToneOn(19);
    ToneOff();
    ASSERT_EQ(pc.speaker.size(), 2u);
    EXPECT_EQ(pc.speaker[0].kind, SpeakerEvent::On);
    EXPECT_EQ(pc.speaker[0].hz, 19);
    EXPECT_EQ(pc.speaker[1].kind, SpeakerEvent::Off);
}

}  // namespace
