// Plain text put straight into the host's cells must leave the screen
// exactly as libvterm leaves it: every case is written to two screens, one
// with the plain-text path and one with everything through libvterm, split
// into the same writes, and the two are compared after each write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/term/host_screen.h"
#include "support/byte_text.h"

namespace {

std::string CellText(const HostCell& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "U+%04X w%d a%02X", unsigned(c.ch), c.width, c.attrs);
    return buf;
}

// The first difference between the two screens, or "" when they agree.
std::string Difference(const HostScreen& plain, const HostScreen& emulated) {
    if (plain.CursorRow() != emulated.CursorRow() || plain.CursorColumn() != emulated.CursorColumn())
        return "cursor " + std::to_string(plain.CursorRow()) + "," + std::to_string(plain.CursorColumn()) +
               " against " + std::to_string(emulated.CursorRow()) + "," + std::to_string(emulated.CursorColumn());
    if (plain.Rows() != emulated.Rows() || plain.Columns() != emulated.Columns()) return "sizes";
    for (int r = 0; r < plain.Rows(); ++r)
        if (plain.RowContinuesAbove(r) != emulated.RowContinuesAbove(r))
            return "row " + std::to_string(r) + (plain.RowContinuesAbove(r) ? " continues" : " does not continue") +
                   " the row above on the plain path only";
    for (int r = 0; r < plain.Rows(); ++r)
        for (int c = 0; c < plain.Columns(); ++c)
            if (!SameCell(plain.Cell(r, c), emulated.Cell(r, c)))
                return "cell " + std::to_string(r) + "," + std::to_string(c) + ": " + CellText(plain.Cell(r, c)) +
                       " against " + CellText(emulated.Cell(r, c));
    return "";
}

// A cell of the plain screen that changed outside the damage it reported
// (before: its cells row by row before the write).
std::string UndamagedChange(const HostScreen& s, const std::vector<HostCell>& before) {
    for (int r = 0; r < s.Rows(); ++r) {
        int lo, hi;
        const bool damaged = s.Damage(r, lo, hi);
        for (int c = 0; c < s.Columns(); ++c)
            if (!SameCell(s.Cell(r, c), before[size_t(r * s.Columns() + c)]) && !(damaged && c >= lo && c < hi))
                return "cell " + std::to_string(r) + "," + std::to_string(c) + " changed undamaged";
    }
    return "";
}

// A write that stands for a resize of both screens, as a terminal's window is resized.
std::string Resize(int rows, int cols) {
    return std::string(1, '\0') + "resize " + std::to_string(rows) + "x" + std::to_string(cols);
}

// Writes each piece to both screens and compares them after every write.
void ExpectSameScreens(const std::vector<std::string>& writes, const std::string& name) {
    HostScreen plain(true, nullptr, nullptr);
    HostScreen emulated(true, nullptr, nullptr);
    emulated.SetPlainText(false);
    std::string sofar;
    std::vector<HostCell> before;
    for (const std::string& w : writes) {
        int rows, cols;
        if (!w.empty() && w[0] == '\0' && std::sscanf(w.c_str() + 1, "resize %dx%d", &rows, &cols) == 2) {
            plain.Resize(rows, cols);
            emulated.Resize(rows, cols);
            sofar += "<" + w.substr(1) + ">";
            ASSERT_EQ(Difference(plain, emulated), "") << name << "\n  after: " << Describe(sofar);
            continue;
        }
        before.clear();
        for (int r = 0; r < plain.Rows(); ++r)
            for (int c = 0; c < plain.Columns(); ++c) before.push_back(plain.Cell(r, c));
        plain.ClearDamage();
        plain.Write(w.data(), w.size());
        emulated.Write(w.data(), w.size());
        sofar += w;
        const std::string diff = Difference(plain, emulated);
        ASSERT_EQ(diff, "") << name << "\n  after: " << Describe(sofar);
        ASSERT_EQ(UndamagedChange(plain, before), "") << name << "\n  after: " << Describe(sofar);
    }
}

const std::string kLine = "The quick brown fox jumps over the lazy dog, ni\xc3\xb1o y pi\xc3\xb1" "a ";  // 47 columns

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(TermHostText, CasesLeaveTheScreenAsLibvtermDoes) {
    const std::string wide = "\xe6\xbc\xa2";    // 漢, two columns
    const std::string acute = "\xcc\x81";       // a combining acute accent
    const std::string euro = "\xe2\x82\xac";
    struct Case {
        const char* name;
        std::vector<std::string> writes;
    } cases[] = {
        {"lines that scroll", {Repeat(kLine + "\r\n", 40)}},
        {"lines that wrap", {Repeat(kLine + kLine, 30)}},
        {"a line ending exactly at the edge, then CR LF", {Repeat(std::string(80, 'x') + "\r\n", 30)}},
        {"the edge, then LF alone at the bottom", {"\x1b[25;1H" + std::string(80, 'y') + "\n" + kLine}},
        {"the edge, then LF alone", {Repeat(std::string(80, 'y') + "\n" + kLine, 4)}},
        {"the edge, then colours and a run", {Repeat(std::string(80, 'w') + "\x1b[31m" + kLine, 4)}},
        {"a run ending at the edge, then a run", {std::string(79, 'v') + "\x1b[m", kLine + kLine}},
        {"the edge, then a combining mark", {Repeat(std::string(79, 'a') + "e" + acute + kLine, 3)}},
        {"a combining mark after a run", {kLine + "e" + acute + kLine}},
        {"a combining mark after CR", {kLine + "\r" + acute + kLine}},
        {"a combining mark after LF at the bottom", {"\x1b[25;1H" + kLine + "\n" + acute + kLine}},
        {"a combining mark in the next write", {kLine + "e", acute + kLine}},
        {"a short run to the edge, then a combining mark", {"\x1b[1;71Habcdefghie" + acute + kLine}},
        {"tabs", {Repeat("\tcol\t1\tand\ttabs\t0123456789 abcdefghijklmnopqrstuvwxyz\r\n", 30)}},
        {"tabs at the edge", {std::string(75, 'z') + "\t\tafter" + kLine}},
        {"backspaces", {kLine + "\b\b\bXY" + kLine + "_\bx_\by" + kLine}},
        {"vertical tab and form feed", {kLine + "\x0b" + kLine + "\x0c" + kLine}},
        {"a run over a wide character", {"\x1b[3;1H" + wide + wide + wide + "\x1b[3;2H" + kLine}},
        {"a run from the right half of a wide character", {"\x1b[4;1H" + wide + wide + "\x1b[4;4H" + kLine}},
        {"three-byte characters inside text", {Repeat(kLine + euro + kLine + wide, 10)}},
        {"colours", {Repeat("\x1b[1;31m" + kLine + "\x1b[0m" + kLine + "\x1b[44m\r\n", 20)}},
        {"erase with a background", {"\x1b[41m" + Repeat(kLine + "\r\n", 30) + "\x1b[0m" + kLine}},
        {"insert mode", {"\x1b[4h" + kLine + kLine + "\x1b[4l" + kLine}},
        {"newline mode", {"\x1b[20h" + Repeat(kLine + "\n", 30) + "\x1b[20l" + kLine}},
        {"autowrap off", {"\x1b[?7l" + Repeat(kLine, 5) + "\x1b[?7h" + Repeat(kLine, 5)}},
        {"a scrolling region", {"\x1b[5;20r" + Repeat(kLine + "\r\n", 30) + "\x1b[r" + Repeat(kLine + "\r\n", 30)}},
        {"a scrolling region that is the whole screen", {"\x1b[1;25r" + Repeat(kLine + "\r\n", 30)}},
        {"origin mode with a region", {"\x1b[3;10r\x1b[?6h" + Repeat(kLine + "\r\n", 12)}},
        {"left and right margins", {"\x1b[?69h\x1b[10;40s" + Repeat(kLine, 6) + "\x1b[?69l" + Repeat(kLine, 6)}},
        {"DEC graphics", {"\x1b(0" + kLine + kLine + "\x1b(B" + kLine + kLine}},
        {"the UK set", {"\x1b(A#" + kLine + "#\x1b(B#" + kLine}},
        {"shift out and in", {"\x1b)0\x0e" + kLine + kLine + "\x0f" + kLine + kLine}},
        {"locking shift 2", {"\x1b*0\x1bn" + kLine + kLine + "\x0f" + kLine}},
        {"single shift", {"\x1b*0\x1bNqqq" + kLine + kLine}},
        {"tab stops set", {"\x1b[1;5H\x1bH\r" + Repeat("\tx", 20) + kLine}},
        {"tab stops cleared", {"\x1b[3g" + Repeat("\tx" + kLine, 3)}},
        {"double width lines", {"\x1b[2;1H\x1b#6" + kLine + kLine + "\x1b#5" + kLine + kLine}},
        {"double width line scrolled away", {"\x1b[1;1H\x1b#6\x1b[25;1H" + Repeat(kLine + "\r\n", 30)}},
        {"a double width line filled, then made single width", {"\x1b#6" + std::string(40, 'd') + "\x1b#5" + kLine}},
        {"the same, then a reset", {"\x1b#6" + std::string(40, 'd') + "\x1b" "c" + Repeat(kLine, 3)}},
        {"alignment pattern", {"\x1b#8" + kLine}},
        {"reset", {"\x1b[4h\x1b(0\x1b[5;9r" + kLine + "\x1b" "c" + kLine + kLine}},
        {"saved cursor", {kLine + "\x1b" "7" + kLine + kLine + "\x1b" "8" + kLine + kLine}},
        {"the alternate screen", {kLine + "\x1b[?1049h" + Repeat(kLine, 4) + "\x1b[?1049l" + kLine + kLine}},
        {"a title between runs", {kLine + "\x1b]0;t\xc3\xadtulo " + kLine + "\x07" + kLine + kLine}},
        {"a title ended by ST with a line feed inside", {kLine + "\x1b]2;a\nb" + kLine + "\x1b\\" + kLine + kLine}},
        {"a status request", {kLine + "\x1bP$qm\x1b\\" + kLine + kLine}},
        {"an extended colour with no colour", {"\x1b[38;5;3m" + kLine + "\x1b[38m" + kLine + kLine}},
        {"cancelled sequences", {kLine + "\x1b[3\x18" + kLine + "\x1b]0;x\x1a" + kLine + kLine}},
        {"cursor moves between runs", {"\x1b[10;70H" + kLine + "\x1b[1;79H" + kLine + "\x1b[25;80H" + kLine + kLine}},
        {"a sequence cut between writes", {kLine + "\x1b[3", "1m" + kLine + kLine, "\x1b", "[0m" + kLine}},
        {"a character cut between writes", {kLine + "ni\xc3", "\xb1o " + kLine + kLine}},
        {"malformed bytes", {kLine + "\xc3(" + kLine + "\xff\x80\xe2\x82" + kLine + "\xed\xa0\x80" + kLine}},
        {"a larger screen", {Resize(60, 200), Repeat(kLine + kLine + kLine + kLine + kLine, 70)}},
        {"a smaller screen, the cursor at the bottom", {Repeat(kLine + "\r\n", 30), Resize(10, 30), Repeat(kLine, 20)}},
        {"a region that ends beyond a smaller screen", {"\x1b[2;25r", Resize(20, 80), Repeat(kLine + "\r\n", 30)}},
        {"a region that becomes the whole screen", {"\x1b[1;20r", Resize(20, 80), Repeat(kLine + "\r\n", 30)}},
        {"the old screen's rows as the region of a larger one", {Resize(30, 80), "\x1b[1;25r", Repeat(kLine + "\r\n", 40)}},
        {"a region of a screen grown", {Resize(20, 80), "\x1b[1;20r", Resize(30, 100), Repeat(kLine + "\r\n", 40)}},
        {"the phantom column on a wider screen", {std::string(80, 'p'), Resize(25, 120), kLine + kLine}},
        {"a wide character cut by a narrower screen", {"\x1b[1;39H\xe6\xbc\xa2", Resize(25, 40), kLine}},
        // Coloured output: SGRs and erases to the end of the row inside runs.
        {"ls colours", {Repeat("\x1b[01;34mdir\x1b[0m  \x1b[01;32mrun.sh\x1b[0m  a.txt  \x1b[40;31;01mroto\x1b[0m\r\n", 40)}},
        {"grep colours with erases",
         {Repeat("\x1b[35m\x1b[Ksrc/a.cpp\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K  if (\x1b[01;31m\x1b[Kni\xc3\xb1o\x1b[m\x1b[K)\r\n", 40)}},
        {"256 and 24-bit colours", {Repeat("\x1b[38;5;208mwarning:\x1b[0m \x1b[4m\x1b[38;2;255;215;0mx\x1b[48;5;17m" + kLine + "\x1b[0m\r\n", 30)}},
        {"an erase in another background after a scroll",
         {"\x1b[25;1H" + Repeat(kLine + "\r\n\x1b[41m\x1b[Kred " + kLine + "\x1b[K\x1b[m\r\n\x1b[K", 8)}},
        {"an erase at the edge keeps the phantom column", {Repeat(std::string(80, 'a') + "\x1b[K" + kLine + "\x1b[0K", 4)}},
        {"an erase after a character put over a wide one", {"\x1b[2;1H\xe6\xbc\xa2\xe6\xbc\xa2\x1b[2;2H" + kLine + "\x1b[K" + kLine}},
        {"an erase after a tab, a backspace and a carriage return",
         {Repeat(kLine + "\t\x1b[K" + kLine + "\b\b\x1b[K" + kLine + "\r\x1b[K" + kLine, 4)}},
        {"concealed text inside a run", {Repeat(kLine + "\x1b[8msecret " + kLine + "\x1b[28m" + kLine + "\x1b[1;8m" + kLine + "\x1b[0m", 4)}},
        {"a reset, then attributes kept", {Repeat("\x1b[1;4;7;31;44m" + kLine + "\x1b[0;32m" + kLine + "\x1b[;5m" + kLine + "\x1b[00;9m", 4)}},
        {"many SGRs between two resets", {Repeat("\x1b[1mab\x1b[3mcd\x1b[4mef\x1b[5mgh\x1b[7mij\x1b[9mkl\x1b[31mmn\x1b[42mop\x1b[22mqr\x1b[23mst", 12) + "\x1b[m" + kLine}},
        {"many sequences between two characters", {kLine + "a" + Repeat("\x1b[31m\x1b[K\x1b[1m", 12) + "b" + kLine}},
        {"SGRs before line ends", {Repeat("\x1b[32m" + kLine + "\x1b[0m\r\n\x1b[1m\r\n", 20)}},
        {"SGRs the runs do not take", {Repeat(kLine + "\x1b[38;5;300m" + kLine + "\x1b[38;2;1;2m" + kLine + "\x1b[4:3m" + kLine +
                                              "\x1b[1;2;3;4;5;7;9;21;22;23;24;25;27;29;30m" + kLine + "\x1b[38;5m" + kLine, 3)}},
        // Rows a long line wraps into at the bottom, over what they held.
        {"long lines wrapping at the bottom over wide characters",
         {Repeat(Repeat("\xe6\xbc\xa2", 39) + "x\r\n", 25), "\x1b[25;1H" + Repeat(kLine, 30) + "\x1b[41m" + Repeat(kLine, 5)}},
        {"a wrap at the bottom, then the write ends", {"\x1b[25;1H" + std::string(85, 'a'), "b" + kLine, std::string(75, 'c'), "d"}},
        {"a wrap at the bottom, then controls and erases",
         {"\x1b[25;1H" + Repeat(std::string(81, 'a') + "\r\n" + std::string(81, 'b') + "\tc" + std::string(81, 'e') + "\x1b[41m\x1b[Kf\x1b[m\r\n" +
                                 std::string(81, 'g') + "\b\bh" + std::string(81, 'i') + "\xcc\x81j", 6)}},
        {"an SGR cut at the end of a write", {kLine + "\x1b[01;3", "4m" + kLine + "\x1b[", "K" + kLine + "\x1b", "[0m" + kLine}},
    };
    for (const Case& c : cases) ExpectSameScreens(c.writes, c.name);
}

// A row carries on the one above where the terminal wrapped the host's
// text, on either path; a line the host ended itself, or a row erased from
// its edge, does not.
TEST(TermHostText, RowsTheTerminalWrappedCarryOnTheRowAbove) {
    const std::string x78(78, 'x'), x80(80, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        std::string continued;  // a '+' for each of the first rows that carries on the row above
    } cases[] = {
        {"a word split at the edge", {x78 + " ca" + "sa"}, ".+.."},
        {"the same, the word's end in the next write", {x78 + " ca", "sa"}, ".+.."},
        {"a row filled, then CR LF", {x80 + "\r\nnext"}, "...."},
        {"a row filled, then a blank and CR (a shell's line editor)", {x80 + " \r"}, ".+.."},
        {"a row filled, then the cursor moved to the next row", {x80 + "\x1b[2;1Hnext"}, "...."},
        {"a row filled, then a colour and more text", {x80 + "\x1b[31mmore"}, ".+.."},
        {"over three rows", {x80 + x80 + "end"}, ".++."},
        {"a wide character filling the row, more text in the next write", {x78 + "\xe6\xbc\xa2", "more"}, ".+.."},
        {"a wide character filling the row, then a bell and more text", {x78 + "\xe6\xbc\xa2\amore"}, ".+.."},
        {"a long line then its first row erased from column 11", {x80 + "tail", "\x1b[1;11H\x1b[K"}, "...."},
        {"a long line then the second row erased", {x80 + "tail", "\x1b[2;1H\x1b[2K"}, ".+.."},
        {"a long line, then the screen cleared", {x80 + "tail", "\x1b[H\x1b[2J"}, "...."},
        {"autowrap off", {"\x1b[?7l" + x80 + "more"}, "...."},
        {"wrapped on the last row, then scrolled up two rows",
         {"\x1b[25;1H" + x80 + "tail\r\nnext\r\n"}, ""},
    };
    for (const Case& c : cases)
        for (bool plain : {true, false}) {
            HostScreen s(true, nullptr, nullptr);
            s.SetPlainText(plain);
            for (const std::string& w : c.writes) s.Write(w.data(), w.size());
            if (c.continued.empty()) {  // the scrolled case: rows 22 to 24
                EXPECT_TRUE(s.RowContinuesAbove(22)) << c.name << ", plain text " << plain;
                EXPECT_FALSE(s.RowContinuesAbove(23)) << c.name << ", plain text " << plain;
                EXPECT_FALSE(s.RowContinuesAbove(24)) << c.name << ", plain text " << plain;
                continue;
            }
            std::string continued;
            for (size_t r = 0; r < c.continued.size(); ++r) continued += s.RowContinuesAbove(int(r)) ? '+' : '.';
            EXPECT_EQ(continued, c.continued) << c.name << ", plain text " << plain;
        }
}

TEST(TermHostText, ACharacterCutBetweenWritesIsShownWhole) {
    for (bool plain : {true, false}) {
        HostScreen s(true, nullptr, nullptr);
        s.SetPlainText(plain);
        for (const char* w : {"ni", "\xc3", "\xb1", "o \xe2\x95", "\x90!"}) s.Write(w, std::strlen(w));
        uint8_t ch[6], attr;
        for (int c = 0; c < 6; ++c) ConvertCell(s.Cell(0, c), false, ch[c], attr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(ch), 6), "ni\xA4o \xCD") << "plain text " << plain;
    }
}

// Decomposed accents (macOS writes "o" and U+0301 for ó) show as the one
// letter, on either path, whole or cut between writes, in the row or at
// its edge; a mark that composes with nothing leaves the letter alone.
TEST(TermHostText, DecomposedAccentsShowComposed) {
    const std::string acute = "\xcc\x81";
    struct Case {
        std::vector<std::string> writes;
        int row, col;
        const char* shown;  // code page 437, from (row, col)
    } cases[] = {
        {{"cancio" + acute + "n"}, 0, 0, "canci\xA2n"},
        {{"A" + acute + "rbol"}, 0, 0, "\x9Erbol"},                  // Á, on its carrier
        {{"nin\xcc\x83o y pin\xcc\x83" "a"}, 0, 0, "ni\xA4o y pi\xA4" "a"},
        {{"cancio", acute + "n"}, 0, 0, "canci\xA2n"},                // the mark in the next write
        {{"cancio\xcc", "\x81n"}, 0, 0, "canci\xA2n"},              // the mark cut in two
        {{std::string(79, '.') + "e" + acute + "x"}, 0, 79, "\x82"},  // at the edge
        {{std::string(79, '.') + "e" + acute + "x"}, 1, 0, "x"},
        {{"q" + acute + "z"}, 0, 0, "qz"},
        // Once ASCII has been designated (ESC ( B), at the edge too; a
        // mark that composes with nothing is dropped there as anywhere.
        {{"\x1b(B" + std::string(79, '.') + "e" + acute + "x"}, 0, 79, "\x82"},
        {{"\x1b(B" + std::string(79, '.') + "e" + acute + "x"}, 1, 0, "x "},
        {{"\x1b(B" + std::string(79, '.') + "q" + acute + "x"}, 0, 79, "q"},
        {{"\x1b(B" + std::string(79, '.') + "q" + acute + "x"}, 1, 0, "x "},
        {{"\x1b(B" + std::string(79, '.'), "e" + acute + "\r"}, 1, 0, " "},
    };
    for (const Case& c : cases)
        for (bool plain : {true, false}) {
            HostScreen s(true, nullptr, nullptr);
            s.SetPlainText(plain);
            for (const std::string& w : c.writes) s.Write(w.data(), w.size());
            std::string shown;
            for (size_t k = 0; k < std::strlen(c.shown); ++k) {
                uint8_t ch, attr;
                ConvertCell(s.Cell(c.row, c.col + int(k)), false, ch, attr);
                shown += char(ch);
            }
            EXPECT_EQ(shown, c.shown) << Describe(c.writes[0]) << ", plain text " << plain;
        }
}

TEST(TermHostText, ACharacterOfTwoToFourBytesCutAnywhereIsShownWhole) {
    struct Char { const char* utf8; uint32_t cp; int width; } kChars[] = {
        {"\xc3\xb1", 0xF1, 1},              // ñ
        {"\xe2\x82\xac", 0x20AC, 1},       // €
        {"\xf0\x9f\x98\x80", 0x1F600, 2},  // an emoji, two columns
    };
    for (const Char& ch : kChars) {
        const std::string bytes = ch.utf8;
        for (size_t cut = 1; cut < bytes.size(); ++cut)
            for (bool plain : {true, false}) {
                HostScreen s(true, nullptr, nullptr);
                s.SetPlainText(plain);
                const std::string first = "a" + bytes.substr(0, cut), second = bytes.substr(cut) + "b";
                s.Write(first.data(), first.size());
                s.Write(second.data(), second.size());
                const std::string where = Describe(first) + " then " + Describe(second) + ", plain text " +
                                          (plain ? "on" : "off");
                EXPECT_EQ(s.Cell(0, 0).ch, uint32_t('a')) << where;
                EXPECT_EQ(s.Cell(0, 1).ch, ch.cp) << where;
                EXPECT_EQ(s.Cell(0, 1).width, ch.width) << where;
                EXPECT_EQ(s.Cell(0, 1 + ch.width).ch, uint32_t('b')) << where;
                EXPECT_EQ(s.CursorColumn(), 2 + ch.width) << where;
            }
    }
}

TEST(TermHostText, MalformedUtf8ShowsAsReplacementCharacters) {
    // Cells of row 0 as code points, '.' for U+FFFD.
    auto rowOf = [](const HostScreen& s) {
        std::string out;
        for (int c = 0; c < kHostColumns && s.Cell(0, c).ch != 0; ++c)
            out += s.Cell(0, c).ch == 0xFFFD ? '.' : char(s.Cell(0, c).ch);
        return out;
    };
    struct Case { std::vector<std::string> writes; const char* row; } cases[] = {
        {{"a\xff" "b"}, "a.b"},
        {{"a\x80\x80" "b"}, "a..b"},
        {{"a\xe2\x82(b"}, "a.(b"},
        {{"a\xc3", "(b"}, "a.(b"},
        {{"a\xc3\x1b[mb"}, "a.b"},
        {{"a\xf0\x9f\x98" "b"}, "a.b"},
    };
    for (const Case& c : cases)
        for (bool plain : {true, false}) {
            HostScreen s(true, nullptr, nullptr);
            s.SetPlainText(plain);
            for (const std::string& w : c.writes) s.Write(w.data(), w.size());
            EXPECT_EQ(rowOf(s), c.row) << Describe(c.writes[0]) << ", plain text " << plain;
        }
}

// In a locale that is not UTF-8, output that is valid UTF-8 shows as UTF-8,
// as terminals show it; other bytes are their Latin-1 letters, and the 8-bit
// controls still act.
TEST(TermHostText, ASingleByteLocaleShowsUtf8AndLatin1) {
    struct Case {
        const char* what;
        std::vector<std::string> writes;  // host output, write by write
        const char* row;                  // row 1 as code page 437 text (trailing blanks cut)
    } cases[] = {
        {"utf8", {"el ni\xc3\xb1o"}, "el ni\xA4o"},
        {"utf8_split", {"el ni\xc3", "\xb1o"}, "el ni\xA4o"},
        {"typed_echo", {"\xc3\xb1\xc3\xa1"}, "\xA4\xA0"},
        {"capital", {"\xc3\x81rbol"}, "\x9Erbol"},
        {"latin1", {"ni\xf1o caf\xe9 "}, "ni\xA4o caf\x82"},
        {"latin1_split", {"ni\xf1", "o"}, "ni\xA4o"},
        {"latin1_before_ascii", {"\xe9t\xe9 ok"}, "\x82t\x82 ok"},
        {"mixed", {"\xc3\xb1 \xf1"}, "\xA4 \xA4"},
        {"c1_csi", {"a\x9b" "2Cb"}, "a  b"},
    };
    for (const Case& c : cases)
        for (bool plain : {false, true}) {
            HostScreen s(false, nullptr, nullptr);
            s.SetPlainText(plain);
            for (const std::string& w : c.writes) s.Write(w.data(), w.size());
            s.FlushHeld();  // as the machine does once no output has come for a tick
            std::string row;
            for (int col = 0; col < kHostColumns; ++col) {
                uint8_t ch, attr;
                ConvertCell(s.Cell(0, col), false, ch, attr);
                row.push_back(char(ch));
            }
            while (!row.empty() && row.back() == ' ') row.pop_back();
            EXPECT_EQ(row, c.row) << c.what << ", plain text " << plain;
        }
    // The 8-bit CSI selects bold as ESC [ would.
    HostScreen s(false, nullptr, nullptr);
    const std::string out = std::string("caf\xe9 \x9b" "1m") + "x" + kLine;
    s.Write(out.data(), out.size());
    uint8_t ch, attr;
    ConvertCell(s.Cell(0, 5), false, ch, attr);
    EXPECT_EQ(ch, 'x');
    EXPECT_EQ(attr, 0x0F);
}

// Random output made of the pieces that matter, split at random.
TEST(TermHostText, RandomOutputLeavesTheScreenAsLibvtermDoes) {
    const std::vector<std::string> pieces = {
        kLine, kLine + kLine, "word ", "\xc3\xa9", "\xc3\xb1", "\xc2\xbf", "\xcb\x86", "\xcc\x81", "\xe2\x82\xac",
        "\xe6\xbc\xa2", "\xf0\x9f\x98\x80", "\xc3", "\x80", "\xff", "\r", "\n", "\r\n", "\t", "\b", "\x0b",
        "\x07", "\x0e", "\x0f", "\x1b[m", "\x1b[1;32m", "\x1b[44m", "\x1b[7m", "\x1b[K", "\x1b[2J", "\x1b[H",
        "\x1b[25;80H", "\x1b[1;79H", "\x1b[12;78H", "\x1b[80G", "\x1b[5A", "\x1b[3B", "\x1b[L", "\x1b[2M",
        "\x1b[4@", "\x1b[3P", "\x1b[2X", "\x1b[S", "\x1b[T", "\x1bM", "\x1b" "D", "\x1b" "E", "\x1b" "7",
        "\x1b" "8", "\x1b[s", "\x1b[u", "\x1b[4h", "\x1b[4l", "\x1b[20h", "\x1b[20l", "\x1b[?7l", "\x1b[?7h",
        "\x1b[?6h", "\x1b[?6l", "\x1b[?69h", "\x1b[?69l", "\x1b[10;50s", "\x1b[3;18r", "\x1b[r", "\x1b[;r",
        "\x1b[0;0r", "\x1b[1;25r", "\x1b(0", "\x1b(B", "\x1b(A", "\x1b)0", "\x1b*0", "\x1bn", "\x1bo",
        "\x1bN", "\x1bH", "\x1b[g", "\x1b[3g", "\x1b#6", "\x1b#3", "\x1b#5", "\x1b#8", "\x1b" "c",
        "\x1b[?1049h", "\x1b[?1049l", "\x1b[?25l", "\x1b[?25h", "\x1b]0;title\x07", "\x1b]2;a\nb\x1b\\",
        "\x1bP$qm\x1b\\", "\x1b[3\x18", "\x1b[38m", "\x1b[1;48m", "\x1b[38;5;200m", "\x1b[48;2;9;8;7m", "\x1b", "\x1b[", "\x1b[?", "\x1b[1;", "\x18", "\x1a",
        "\x1b[8m", "\x1b[28m", "\x1b[1;8;38;5;8m", "\x1b[?47h", "\x1b[?47l", "\x1b[?3h", "\x1b[?7;47h", "\x1b[2b",
    };
    std::mt19937 rng(20261222);
    for (int round = 0; round < 300; ++round) {
        std::string stream;
        const int count = 50 + int(rng() % 250);
        for (int i = 0; i < count; ++i) stream += pieces[rng() % pieces.size()];
        std::vector<std::string> writes;
        for (size_t at = 0; at < stream.size();) {
            const size_t k = std::min(stream.size() - at, size_t(1 + rng() % (rng() % 4 == 0 ? 8 : 600)));
            writes.push_back(stream.substr(at, k));
            at += k;
        }
        // A third of the rounds resize the screens now and then, from 1x1 to 60x200.
        if (round % 3 == 2)
            for (size_t i = 1; i < writes.size(); i += 2 + rng() % 6)
                writes.insert(writes.begin() + long(i), Resize(1 + int(rng() % 60), 1 + int(rng() % 200)));
        ExpectSameScreens(writes, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Random coloured output, as ls, grep, diff and compilers write it, split at
// random: the SGRs and erases that runs of plain text take along, and some
// they do not.
TEST(TermHostText, RandomColouredOutputLeavesTheScreenAsLibvtermDoes) {
    const std::vector<std::string> pieces = {
        kLine, "word ", "x", "ni\xc3\xb1o ", "\xe6\xbc\xa2", "\xcc\x81", "\r\n", "\r\n", "\n", "\r", "\t", "\b",
        "\x1b[m", "\x1b[0m", "\x1b[00m", "\x1b[;1m", "\x1b[1m", "\x1b[01;34m", "\x1b[01;32m", "\x1b[40;31;01m",
        "\x1b[35m", "\x1b[36m", "\x1b[4m", "\x1b[7m", "\x1b[22;24;27m", "\x1b[5;9;3m", "\x1b[23;25;29m",
        "\x1b[8m", "\x1b[28m", "\x1b[38;5;208m", "\x1b[38;5;3m", "\x1b[48;5;17m", "\x1b[38;2;255;215;0m",
        "\x1b[48;2;9;8;7m", "\x1b[39;49m", "\x1b[58;5;3m", "\x1b[38;5;300m", "\x1b[38;2;1;2m", "\x1b[4:3m",
        "\x1b[K", "\x1b[0K", "\x1b[1K", "\x1b[2K", "\x1b[m\x1b[K", "\x1b[35m\x1b[K", "\x1b[41m\x1b[K",
        "\x1b[25;1H", "\x1b[24;75H", "\x1b[1;79H", "\x1b[H", "\x1b[2J", "\x1b" "7", "\x1b" "8", "\x1b[?25l",
        "\x1b[", "\x1b[3", "\x1b",
    };
    std::mt19937 rng(20270103);
    for (int round = 0; round < 300; ++round) {
        std::string stream;
        const int count = 50 + int(rng() % 400);
        for (int i = 0; i < count; ++i) stream += pieces[rng() % pieces.size()];
        std::vector<std::string> writes;
        for (size_t at = 0; at < stream.size();) {
            const size_t k = std::min(stream.size() - at, size_t(1 + rng() % (rng() % 4 == 0 ? 8 : 2000)));
            writes.push_back(stream.substr(at, k));
            at += k;
        }
        if (round % 4 == 3)
            for (size_t i = 1; i < writes.size(); i += 2 + rng() % 6)
                writes.insert(writes.begin() + long(i), Resize(1 + int(rng() % 40), 1 + int(rng() % 120)));
        ExpectSameScreens(writes, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
