// Drawing by difference on the user's terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/term/draw.h"
#include "support/byte_text.h"

namespace {

struct Screen {
    HostCell cells[kHostRows][kHostColumns];
    const HostCell* rows[kHostRows];
    Screen() {
        for (int r = 0; r < kHostRows; ++r) {
            for (auto& c : cells[r]) c = PcCell(' ', 0x07, false);
            rows[r] = cells[r];
        }
    }
};

char gOut[ScreenDrawer::kMaxFrame];

void Append(const char* bytes, size_t n, void* user) { static_cast<std::string*>(user)->append(bytes, n); }

// A frame whole: the pieces a full buffer sent on, and the last.
std::string Frame(ScreenDrawer& d, const HostCell* const* rows, int nrows, int ncols, bool sync, DrawCursor cursor,
                  size_t capacity) {
    std::string whole;
    FrameOut out;
    out.buf = gOut;
    out.capacity = capacity;
    out.flush = Append;
    out.user = &whole;
    const size_t n = d.Frame(rows, nrows, ncols, cursor, sync, out);
    return whole + std::string(gOut, n);
}

std::string Frame(ScreenDrawer& d, const Screen& s, bool sync = false, DrawCursor cursor = {}) {
    return Frame(d, s.rows, kHostRows, kHostColumns, sync, cursor, sizeof gOut);
}

TEST(TermDraw, OnlyChangedCellsAreDrawn) {
    ScreenDrawer d(ColourDepth::Sixteen);
    Screen s;
    const std::string first = Frame(d, s);
    EXPECT_EQ(first.substr(0, 11), "\x1b[0m\x1b[H\x1b[2J") << "the first frame clears the terminal";
    EXPECT_EQ(Frame(d, s), "") << "nothing changed, nothing written";
    s.cells[4][9] = PcCell('X', 0x1E, false);
    EXPECT_EQ(Escaped(Frame(d, s)), Escaped("\x1b[?25l\x1b[5;10H\x1b[0;93;44mX\x1b[1;1H\x1b[?25h"));
    s.cells[4][9] = PcCell('Y', 0x1E, false);
    EXPECT_EQ(Escaped(Frame(d, s, true)), Escaped("\x1b[?2026h\x1b[5;10HY\x1b[1;1H\x1b[?2026l"))
        << "synchronized output, and the pen is still set";
}

TEST(TermDraw, ControlCharactersNeverReachTheTerminal) {
    struct Case { char32_t in, out; } cases[] = {
        {0x1B, ' '}, {0x07, ' '}, {0x9B, ' '}, {0x7F, ' '}, {0x202E, ' '}, {0xD800, '?'},
        {'a', 'a'}, {0x00F1, 0x00F1}, {0x2550, 0x2550},
    };
    for (const Case& c : cases) EXPECT_EQ(uint32_t(PrintableChar(c.in)), uint32_t(c.out)) << std::hex << uint32_t(c.in);
}

TEST(TermDraw, ColoursFollowTheTerminalsDepth) {
    HostCell cell = PcCell('A', 0x07, false);
    vterm_color_rgb(&cell.fg, 255, 0, 0);
    struct Case { ColourDepth depth; const char* pen; } cases[] = {
        {ColourDepth::TrueColour, "\x1b[0;38;2;255;0;0mA"},
        {ColourDepth::Palette256, "\x1b[0;38;5;196mA"},
        {ColourDepth::Sixteen, "\x1b[0;31mA"},
        {ColourDepth::None, "HA"},  // no colour at all: the pen stays as it was
    };
    for (const Case& c : cases) {
        ScreenDrawer d(c.depth);
        Screen s;
        Frame(d, s);
        s.cells[0][0] = cell;
        const std::string f = Frame(d, s);
        EXPECT_NE(f.find(c.pen), std::string::npos) << "depth " << int(c.depth) << ": " << Escaped(f);
    }
}

TEST(TermDraw, AWideCharacterWithoutItsRightHalfIsABlank) {
    ScreenDrawer d(ColourDepth::Sixteen);
    Screen s;
    Frame(d, s);
    s.cells[0][0].ch = 0x4E2D;
    s.cells[0][0].width = 2;
    s.cells[0][1].ch = 0;
    s.cells[0][1].width = 0;
    EXPECT_NE(Frame(d, s).find("\xe4\xb8\xad"), std::string::npos);
    s.cells[0][1] = PcCell('x', 0x07, false);  // the system wrote over the right half
    const std::string f = Frame(d, s);
    EXPECT_EQ(f.find("\xe4\xb8\xad"), std::string::npos) << Escaped(f);
    EXPECT_NE(f.find("\x1b[1;1H x"), std::string::npos) << Escaped(f);
}

// A large terminal's frame does not fit the buffer: it goes out in pieces
// that together are the frame a buffer large enough gives; a new size
// starts again from a cleared terminal.
TEST(TermDraw, AFrameLargerThanTheBufferGoesInPieces) {
    constexpr int kRows = 60, kCols = 200;
    std::vector<HostCell> cells(size_t(kRows) * kCols);
    std::vector<const HostCell*> rows(kRows);
    for (int r = 0; r < kRows; ++r) {
        rows[size_t(r)] = &cells[size_t(r) * kCols];
        for (int c = 0; c < kCols; ++c) {
            HostCell& cell = cells[size_t(r) * kCols + size_t(c)];
            cell = PcCell(uint8_t('a' + (r + c) % 26), uint8_t(0x01 + (r * 7 + c) % 0x7E), false);
        }
    }
    DrawCursor cursor;
    cursor.row = 49;
    cursor.col = 149;
    ScreenDrawer whole(ColourDepth::TrueColour), pieces(ColourDepth::TrueColour);
    const std::string expected = Frame(whole, rows.data(), kRows, kCols, false, cursor, sizeof gOut);
    ASSERT_GT(expected.size(), ScreenDrawer::kMinBuffer * 4);
    EXPECT_EQ(Frame(pieces, rows.data(), kRows, kCols, false, cursor, ScreenDrawer::kMinBuffer), expected);
    EXPECT_NE(expected.find("\x1b[50;150H"), std::string::npos) << "the cursor at row 50, column 150";
    EXPECT_EQ(Frame(pieces, rows.data(), kRows, kCols, false, cursor, ScreenDrawer::kMinBuffer), "");
    const std::string smaller = Frame(pieces, rows.data(), 30, 100, false, cursor, sizeof gOut);
    EXPECT_EQ(smaller.substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
    EXPECT_NE(smaller.find("\x1b[30;100H"), std::string::npos) << "the cursor kept on the terminal: " << smaller.size();
}

}  // namespace
