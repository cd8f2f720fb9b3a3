// The host's screen: libvterm's state layer into our own cells, and the
// cells' conversion to code page 437 and PC attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/term/host_screen.h"

namespace {

std::string gAnswers;
void Answer(const char* b, size_t n, void*) { gAnswers.append(b, n); }

// Row r (0-based) of the screen as code page 437 text, trailing blanks cut.
std::string Row(const HostScreen& s, int r) {
    std::string out;
    for (int c = 0; c < s.Columns(); ++c) {
        uint8_t ch, attr;
        ConvertCell(s.Cell(r, c), false, ch, attr);
        out += char(ch);
    }
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

uint8_t AttrAt(const HostScreen& s, int r, int c, bool mono = false) {
    uint8_t ch, attr;
    ConvertCell(s.Cell(r, c), mono, ch, attr);
    return attr;
}

void Write(HostScreen& s, const std::string& bytes) { s.Write(bytes.data(), bytes.size()); }

TEST(TermHostScreen, CellsConvertToCodePage437AndPcAttributes) {
    struct Case { const char* output; uint8_t ch, attr, monoAttr; } cases[] = {
        {"A", 'A', 0x07, 0x07},
        {"\x1b[1mA", 'A', 0x0F, 0x0F},
        {"\x1b[7mA", 'A', 0x70, 0x70},
        {"\x1b[4mA", 'A', 0x07, 0x01},
        {"\x1b[5mA", 'A', 0x87, 0x87},
        {"\x1b[31mA", 'A', 0x04, 0x07},
        {"\x1b[44mA", 'A', 0x17, 0x07},
        {"\x1b[91mA", 'A', 0x0C, 0x07},
        {"\x1b[1;34mA", 'A', 0x09, 0x0F},
        {"\x1b[33;41mA", 'A', 0x46, 0x07},
        {"\x1b[38;2;255;255;85mA", 'A', 0x0E, 0x07},
        {"\x1b[38;5;196mA", 0x41, 0x04, 0x07},
        {"\x1b[104mA", 'A', 0x17, 0x07},           // a bright background loses its intensity
        {"\xc3\xa9", 0x82, 0x07, 0x07},            // é
        {"\xc3\xb1", 0xA4, 0x07, 0x07},            // ñ
        {"\xc3\x81", 0x9E, 0x07, 0x07},            // Á, on the code point that carries it
        {"\xc3\x8d", 0xA9, 0x07, 0x07},            // Í
        {"\xc3\x93", 0xF4, 0x07, 0x07},            // Ó
        {"\xc3\x9a", 0xF5, 0x07, 0x07},            // Ú
        {"\xe2\x95\x90", 0xCD, 0x07, 0x07},        // ═
        {"\xe2\x82\xac", '?', 0x07, 0x07},         // € is not in the code page
    };
    for (const Case& c : cases) {
        HostScreen s(true, nullptr, nullptr);
        Write(s, c.output);
        uint8_t ch, attr;
        ConvertCell(s.Cell(0, 0), false, ch, attr);
        EXPECT_EQ(ch, c.ch) << "output: " << c.output + 1;
        EXPECT_EQ(attr, c.attr) << "output: " << c.output + 1;
        EXPECT_EQ(AttrAt(s, 0, 0, true), c.monoAttr) << "mono, output: " << c.output + 1;
    }
}

TEST(TermHostScreen, APcCellConvertsBackToItself) {
    for (int mono = 0; mono < 2; ++mono)
        for (int a = 0; a < 256; ++a) {
            const uint8_t attr = uint8_t(a);
            if (mono && attr != 0x07 && attr != 0x0F && attr != 0x70 && attr != 0x01 && attr != 0x87) continue;
            for (int c : {0x20, 0x41, 0x82, 0xA4, 0xCD, 0xDB, 0x01, 0x7F, 0x9E, 0xA9, 0xF4, 0xF5}) {
                uint8_t ch, back;
                ConvertCell(PcCell(uint8_t(c), attr, mono), mono, ch, back);
                EXPECT_EQ(ch, c) << "char " << c << " attr " << a << " mono " << mono;
                EXPECT_EQ(back, attr) << "char " << c << " attr " << a << " mono " << mono;
            }
        }
}

TEST(TermHostScreen, ScrollingTurnsRowsAndDamagesThem) {
    HostScreen s(true, nullptr, nullptr);
    for (int i = 1; i <= 30; ++i) Write(s, "line " + std::to_string(i) + "\r\n");
    EXPECT_EQ(Row(s, 0), "line 7");
    EXPECT_EQ(Row(s, 23), "line 30");
    EXPECT_EQ(Row(s, 24), "");
    EXPECT_EQ(s.CursorRow(), 24);
    int lo, hi;
    EXPECT_TRUE(s.Damage(0, lo, hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, kHostColumns);
    s.ClearDamage();
    Write(s, "\x1b[3;5Hx");
    EXPECT_FALSE(s.Damage(0, lo, hi));
    ASSERT_TRUE(s.Damage(2, lo, hi));
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 5);
    // A scroll region: only its rows move.
    Write(s, "\x1b[H\x1b[2Jtop\x1b[2;4r\x1b[2;1Ha\r\nb\r\nc\r\nd\x1b[r");
    EXPECT_EQ(Row(s, 0), "top");
    EXPECT_EQ(Row(s, 1), "b");
    EXPECT_EQ(Row(s, 2), "c");
    EXPECT_EQ(Row(s, 3), "d");
}

TEST(TermHostScreen, TheAlternateScreenKeepsThePrimaryOne) {
    HostScreen s(true, nullptr, nullptr);
    Write(s, "shell prompt");
    Write(s, "\x1b[?1049h\x1b[Heditor");
    EXPECT_EQ(Row(s, 0), "editor");
    Write(s, "\x1b[?1049l");
    EXPECT_EQ(Row(s, 0), "shell prompt");
}

TEST(TermHostScreen, StartsFromThePcScreen) {
    uint8_t video[kHostRows * kHostColumns * 2];
    for (int i = 0; i < kHostRows * kHostColumns; ++i) {
        video[i * 2] = ' ';
        video[i * 2 + 1] = 0x07;
    }
    video[0] = 0xC9;
    video[1] = 0x1E;
    HostScreen s(true, nullptr, nullptr);
    s.Load(video, 16, 1, false);
    int lo, hi;
    EXPECT_FALSE(s.AnyDamage());
    EXPECT_FALSE(s.Damage(0, lo, hi));
    EXPECT_EQ(AttrAt(s, 0, 0), 0x1E);
    EXPECT_EQ(s.CursorRow(), 15);
    Write(s, "$ ");
    EXPECT_EQ(Row(s, 15), "$");
    EXPECT_EQ(uint8_t(Row(s, 0)[0]), 0xC9);
}

TEST(TermHostScreen, HostileOutputIsSurvived) {
    {
        HostScreen fresh(true, nullptr, nullptr);
        Write(fresh, "\x1b[24b");  // a repeat before any character: libvterm 0.1.4 alone loops for ever
    }
    for (const char* repeat : {"\xe2\x80\x8b\x1b[5b", "\xcc\x81\x1b[3b", "\x1b" "c\x1b[9b", "\a\x1b[\x11" "24;;;3;buTH",
                               "\xe2\x80\x8b\x1b[38:2:b", "\x1b[24;:;3;;3;b", "\x1b[\x11:4;;;1\x7f" "b"}) {
        HostScreen fresh(true, nullptr, nullptr);
        Write(fresh, repeat);  // a repeat after a character of no width: libvterm alone loops for ever
    }
    HostScreen s(true, Answer, nullptr);
    Write(s, "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3mX");
    EXPECT_EQ(AttrAt(s, 0, 0) & 0x0F, 0x08) << "the truecolor foreground still applies";
    std::string big(1 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 97) big[i] = '\n';
    Write(s, big);
    Write(s, "\x1b[8;0;0t\x1b]0;ti\x01tle\x07\x1b[12345678901234567890;5H");
    std::string many = "\x1b[";
    for (int i = 0; i < 40; ++i) many += "1;";
    Write(s, many + "H");
    SUCCEED();
}

TEST(TermHostScreen, AnswersToQueriesGoToTheHost) {
    gAnswers.clear();
    HostScreen s(true, Answer, nullptr);
    Write(s, "\x1b[c");
    EXPECT_EQ(gAnswers.substr(0, 3), "\x1b[?");
    gAnswers.clear();
    Write(s, "\x1b[5;7H\x1b[6n");
    EXPECT_EQ(gAnswers, "\x1b[5;7R");
}

TEST(TermHostScreen, KeysAreEncodedForTheHostsModes) {
    HostScreen s(true, nullptr, nullptr);
    char buf[32];
    auto encode = [&](TermKeyPress p) { return std::string(buf, s.EncodeKey(p, buf, sizeof buf)); };
    TermKeyPress right;
    right.name = TermKeyName::Right;
    EXPECT_EQ(encode(right), "\x1b[C");
    Write(s, "\x1b[?1h");  // application cursor keys
    EXPECT_EQ(encode(right), "\x1bOC");
    EXPECT_EQ(encode(PressOfBiosKey(0x0E08)), "\x7f");
    EXPECT_EQ(encode(PressOfBiosKey(0x00A4)), "\xc3\xb1");
    EXPECT_EQ(encode(PressOfBiosKey(0x1E01)), "\x01");
    TermKeyPress altShiftM;
    altShiftM.ch = 'm';
    altShiftM.mods = kModAlt | kModShift;
    EXPECT_EQ(encode(altShiftM), "\x1bM");
    EXPECT_EQ(s.PasteMarker(true, buf, sizeof buf), 0u) << "no markers until the host asks";
    Write(s, "\x1b[?2004h");
    EXPECT_EQ(std::string(buf, s.PasteMarker(true, buf, sizeof buf)), "\x1b[200~");
}

TEST(TermHostScreen, WideCharactersTakeTwoCells) {
    HostScreen s(true, nullptr, nullptr);
    Write(s, "\xe4\xb8\xad" "a");
    EXPECT_EQ(s.Cell(0, 0).width, 2);
    EXPECT_EQ(s.Cell(0, 1).width, 0);
    EXPECT_EQ(s.Cell(0, 2).ch, uint32_t('a'));
    Write(s, "\x1b[1;2Hb");  // the right half overwritten: the left half goes
    EXPECT_EQ(s.Cell(0, 0).ch, 0u);
    EXPECT_EQ(s.Cell(0, 0).width, 1);
}

// What libvterm 0.1.4 does not do as terminals do, done by the host screen:
// DECRC restores the character sets DECSC saved; DECALN fills the screen
// with E's in the default rendition, resets the margins and homes the
// cursor; SGR 8 hides text (a blank on the PC) until 28 or 0; mode 47 is
// the alternate screen; a repeat writes its character again, wrapping.
TEST(TermHostScreen, SequencesLibvtermTakesDifferently) {
    {
        HostScreen s(true, nullptr, nullptr);
        Write(s, "\x1b(0q\x1b" "7\x1b(Bq\x1b" "8\x1b[1;4Hq");
        EXPECT_EQ(s.Cell(0, 0).ch, 0x2500u) << "DEC graphics: a line";
        EXPECT_EQ(s.Cell(0, 1).ch, uint32_t('q'));
        EXPECT_EQ(s.Cell(0, 3).ch, 0x2500u) << "the graphics set restored with the cursor";
    }
    {
        HostScreen s(true, nullptr, nullptr);
        Write(s, "\x1b[5;10r\x1b[10;5H\x1b[33;44m\x1b#8X");
        EXPECT_EQ(Row(s, 24), std::string(80, 'E'));
        EXPECT_EQ(AttrAt(s, 24, 0), 0x07) << "E's in the default rendition";
        EXPECT_EQ(s.Cell(0, 0).ch, uint32_t('X')) << "the cursor home";
        EXPECT_EQ(AttrAt(s, 0, 0), 0x16) << "the pen kept";
        Write(s, "\x1b[25;1H\n");
        EXPECT_EQ(Row(s, 24), "") << "the whole screen the scrolling region again";
    }
    {
        HostScreen s(true, nullptr, nullptr);
        Write(s, "a\x1b[8mbc\x1b[1;38;5;8md\x1b[28me\x1b[8mf\x1b[mg");
        EXPECT_EQ(Row(s, 0), "a   e g");
        EXPECT_TRUE(s.Cell(0, 1).attrs & kCellConceal);
        EXPECT_FALSE(s.Cell(0, 4).attrs & kCellConceal);
    }
    {
        HostScreen s(true, nullptr, nullptr);
        Write(s, "primary\x1b[?47h\x1b[Halternate");
        EXPECT_EQ(Row(s, 0), "alternate");
        Write(s, "\x1b[?47l");
        EXPECT_EQ(Row(s, 0), "primary");
    }
    {
        HostScreen s(true, nullptr, nullptr);
        Write(s, "\x1b[1;79H-\x1b[3b");
        EXPECT_EQ(Row(s, 0).substr(78), "--");
        EXPECT_EQ(Row(s, 1), "--") << "the repeat wraps, as the characters would";
    }
}

// A resize keeps what a terminal's window keeps: the cursor's row stays on
// the screen (rows go first from below it, then from the top), new rows come
// in blank at the bottom, columns are cut or added on the right, and the
// host's next output lands where libvterm's cursor now is.
TEST(TermHostScreen, AResizeKeepsTheCursorsRow) {
    HostScreen s(true, nullptr, nullptr, 30, 100);
    for (int i = 1; i <= 20; ++i) Write(s, "line " + std::to_string(i) + "\r\n");
    Write(s, "$ ");
    ASSERT_EQ(s.CursorRow(), 20);
    s.Resize(25, 100);  // the 9 rows under the cursor are enough
    EXPECT_EQ(Row(s, 0), "line 1");
    EXPECT_EQ(s.CursorRow(), 20);
    s.Resize(10, 100);  // 15 rows more: 4 under the cursor, then 11 from the top
    EXPECT_EQ(s.Rows(), 10);
    EXPECT_EQ(Row(s, 0), "line 12");
    EXPECT_EQ(Row(s, 8), "line 20");
    EXPECT_EQ(s.CursorRow(), 9);
    EXPECT_EQ(s.CursorColumn(), 2);
    Write(s, "ls");
    EXPECT_EQ(Row(s, 9), "$ ls");
    s.Resize(60, 200);  // larger: blank rows at the bottom, the rest where it was
    EXPECT_EQ(Row(s, 0), "line 12");
    EXPECT_EQ(Row(s, 9), "$ ls");
    EXPECT_EQ(Row(s, 59), "");
    EXPECT_EQ(s.CursorRow(), 9);
    Write(s, "\x1b[60;190Hcorner");
    EXPECT_EQ(Row(s, 59).substr(189), "corner");
    int lo, hi;
    s.ClearDamage();
    s.Resize(60, 40);  // narrower: cut on the right, the cursor at the last column
    EXPECT_EQ(s.Columns(), 40);
    EXPECT_EQ(s.CursorColumn(), 39);
    EXPECT_EQ(Row(s, 0), "line 12");
    ASSERT_TRUE(s.Damage(30, lo, hi)) << "everything damaged";
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 40);
}

TEST(TermHostScreen, AResizeKeepsTheOtherScreensTopRows) {
    HostScreen s(true, nullptr, nullptr, 30, 80);
    Write(s, "shell top\x1b[30;1Hshell bottom");
    Write(s, "\x1b[?1049h\x1b[30;1Heditor's last row");
    s.Resize(20, 80);
    EXPECT_EQ(Row(s, 19), "editor's last row") << "the screen shown keeps the cursor's row";
    Write(s, "\x1b[?1049l");
    EXPECT_EQ(Row(s, 0), "shell top") << "the other keeps its top rows";
}

// A screen made as short as the scrolling region's top, or shorter, leaves
// the region no row: the whole screen scrolls again (libvterm alone would
// scroll the empty region by a negative number of rows and write outside
// its memory), and the cursor stays where the resize put it.
TEST(TermHostScreen, AResizeThatLeavesTheScrollingRegionNoRowResetsIt) {
    struct Case {
        const char* name;
        int rows;
        std::string before;  // after the region, on a screen of 42 rows
        int cursorRow, cursorColumn;  // after the resize
        std::string after;
        std::vector<std::string> screen;  // the rows after it
    } cases[] = {
        {"a line feed on the last row", 4, "\x1b[3;5H", 2, 4, "\x1b[4;1Hlast\n", {"", "", "last", ""}},
        {"the region's top the new last row but one", 34, "\x1b[3;5H", 2, 4, "\x1b[34;1Hlast\n\x1b[S",
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
          "", "", "", "", "", "last", "", ""}},
        {"origin mode, the cursor on the region's top", 4, "\x1b[?6h", 3, 0, "\x1b[2;3Hx\n\n\n", {"  x", "", "", ""}},
        {"inside a title", 4, "\x1b[3;5H\x1b]0;ti", 2, 4, "tle\ax\n\n", {"", "    x", "", ""}},
    };
    for (const Case& c : cases) {
        HostScreen s(true, nullptr, nullptr, 42, 115);
        Write(s, "first\r\n\x1b[35r" + c.before);
        s.Resize(c.rows, 112);
        EXPECT_EQ(s.CursorRow(), c.cursorRow) << c.name;
        EXPECT_EQ(s.CursorColumn(), c.cursorColumn) << c.name;
        Write(s, c.after);
        ASSERT_EQ(s.Rows(), int(c.screen.size())) << c.name;
        for (int r = 0; r < s.Rows(); ++r) EXPECT_EQ(Row(s, r), c.screen[size_t(r)]) << c.name << ", row " << r;
    }
}

TEST(TermHostScreen, AWideCharacterCutByAResizeGoesWhole) {
    HostScreen s(true, nullptr, nullptr);
    Write(s, "\x1b[1;39H\xe4\xb8\xad");
    ASSERT_EQ(s.Cell(0, 38).width, 2);
    s.Resize(25, 39);
    EXPECT_EQ(s.Cell(0, 38).ch, 0u);
    EXPECT_EQ(s.Cell(0, 38).width, 1);
}

}  // namespace
