// Drawing by difference on the user's terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/term/draw.h"
#include "support/byte_text.h"

namespace {

struct Screen {
    HostCell cells[kHostRows][kHostColumns];
    Screen() {
        for (auto& row : cells)
            for (auto& c : row) c = PcCell(' ', 0x07, false);
    }
};

char gOut[ScreenDrawer::kMaxFrame];

std::string Frame(ScreenDrawer& d, const Screen& s, bool sync = false, DrawCursor cursor = {}) {
    return std::string(gOut, d.Frame(s.cells, kHostRows, kHostColumns, cursor, sync, gOut, sizeof gOut));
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

}  // namespace
