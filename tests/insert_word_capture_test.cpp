// Capture of the word under, or just before, the host's cursor, on the
// simulated PC's screen.
#include <gtest/gtest.h>

#include <string>

#include "insert/word_capture.h"
#include "platform/screen_kit.h"
#include "support/sim_fixture.h"

namespace {

class WordCaptureTest : public SimFixture {
protected:
    // Fills a whole screen row (80 cells) with text padded by blanks.
    void FillRow(int row, const std::string& text) {
        std::string cells = text;
        cells.resize(80, ' ');
        WriteAt(ShortString(cells), row, 1, 0x07);
    }
};

std::string Spaces(int n) { return std::string(size_t(n), ' '); }

TEST_F(WordCaptureTest, FindsTheWordAtTheCursor) {
    struct Case {
        std::string line;
        int column;
        bool exact;
        bool found;
        std::string text;
        int offset;
    } kCases[] = {
        {"la casa blanca", 4, false, true, "casa", 1},
        {"la casa blanca", 6, false, true, "casa", 3},
        {"la casa blanca", 7, true, true, "casa", 4},
        {"la casa blanca", 8, false, true, "casa", 5},     // the blank after it
        {"la casa blanca", 8, true, false, "", 0},
        {"la casa  blanca", 9, false, false, "", 0},      // two blanks after it
        {" casa", 1, false, false, "", 0},                // column 1 on a blank
        {"casa blanca", 1, true, true, "casa", 1},        // a word in column 1
        {"el l'agua", 5, false, true, "l'agua", 2},
        {"su bien-estar", 12, false, true, "bien-estar", 9},
        {"la casa, blanca", 8, false, true, "casa", 5},   // the comma is not taken
        {"la casa, blanca", 9, false, false, "", 0},
        {"CASA", 3, true, true, "CASA", 3},
        {"a1b", 2, false, true, "a", 2},                  // digits end a word
        {"ca?a", 1, true, true, "ca", 1},                 // a substitute character
        {"ca\xFE" "a", 4, true, true, "a", 1},            // a graphic character
        {Spaces(76) + "casa", 80, true, true, "casa", 4}, // runs to column 80
        {Spaces(76) + "casa", 78, true, true, "casa", 2},
        {Spaces(79) + "x", 80, false, true, "x", 1},
        {Spaces(79) + "x", 79, false, false, "", 0},      // the blank before it
        {"xy" + Spaces(78), 3, false, true, "xy", 3},
        {std::string(80, '-'), 80, true, true, std::string(40, '-'), 80},
        {std::string(80, '-'), 1, true, true, std::string(40, '-'), 1},
        {std::string(45, 'a'), 45, false, true, std::string(40, 'a'), 45},
        {std::string(45, 'a') + " ", 46, false, true, std::string(40, 'a'), 46},
    };
    for (const auto& c : kCases) {
        CapturedWord = CapturedWordState{};
        CapturedWord.text = "previous";
        CapturedWord.offset = 7;
        pc.SetHostLine(c.line, c.column);
        const bool found = CaptureWord(c.exact);
        const std::string where = "line '" + c.line + "' column " + std::to_string(c.column) +
                                  (c.exact ? " exact" : " not exact");
        EXPECT_EQ(found, c.found) << where;
        if (c.found) {
            EXPECT_EQ(std::string(CapturedWord.text.View()), c.text) << where;
            EXPECT_EQ(CapturedWord.offset, c.offset) << where;
        } else {
            EXPECT_EQ(std::string(CapturedWord.text.View()), "previous") << where;
            EXPECT_EQ(CapturedWord.offset, 7) << where;
        }
        EXPECT_FALSE(CapturedWord.captured) << where << ": the flag is the caller's";
    }
}

TEST_F(WordCaptureTest, AWordEndsAtTheEdgesOfItsRow) {
    // Words on the rows above and below touch the row's ends; none of
    // their letters may join the captured word.
    FillRow(15, Spaces(76) + "abcd");
    FillRow(17, "efgh");
    pc.SetHostLine("casa" + Spaces(72) + "mesa", 1);
    ASSERT_TRUE(CaptureWord(true));
    EXPECT_EQ(std::string(CapturedWord.text.View()), "casa");
    pc.SetHostLine("casa" + Spaces(72) + "mesa", 80);
    ASSERT_TRUE(CaptureWord(true));
    EXPECT_EQ(std::string(CapturedWord.text.View()), "mesa");
    EXPECT_EQ(CapturedWord.offset, 4);
}

// Where the host wrapped its line at the right edge, a word follows it onto
// the next row, and a cursor at the start of a carried-on row stands just
// after the word that ended the row above; where it did not, the row's
// edge still ends the word.
TEST_F(WordCaptureTest, AWordFollowsALineTheHostWrapped) {
    const std::string row15 = Spaces(74) + "la ca" + "s";  // "la ca" then s in column 80
    struct Case {
        const char* what;
        bool wrapped;    // row 16 carries on row 15
        int row, column; // the cursor
        bool exact;
        bool found;
        std::string text;
        int offset;
    } kCases[] = {
        {"on the first half", true, 15, 78, true, true, "casa", 1},
        {"on the last letter of the row", true, 15, 80, true, true, "casa", 3},
        {"on the second half", true, 16, 1, true, true, "casa", 4},
        {"just after the word", true, 16, 2, false, true, "casa", 5},
        {"not wrapped, first half", false, 15, 80, true, true, "cas", 3},
        {"not wrapped, second half", false, 16, 1, true, true, "a", 1},
    };
    for (const auto& c : kCases) {
        FillRow(15, row15);
        FillRow(16, "a casa");
        pc.machine.rowContinuesAbove[16 - 1] = c.wrapped;
        pc.machine.cursorRow = uint8_t(c.row);
        pc.machine.cursorColumn = uint8_t(c.column);
        const bool found = CaptureWord(c.exact);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(std::string(CapturedWord.text.View()), c.text) << c.what;
        EXPECT_EQ(CapturedWord.offset, c.offset) << c.what;
    }
    // A word ending exactly at column 80 with the cursor wrapped to the
    // start of the next row (a shell's line editor puts it there).
    FillRow(15, Spaces(76) + "casa");
    FillRow(16, "");
    pc.machine.rowContinuesAbove[16 - 1] = true;
    pc.machine.cursorRow = 16;
    pc.machine.cursorColumn = 1;
    ASSERT_TRUE(CaptureWord(false));
    EXPECT_EQ(std::string(CapturedWord.text.View()), "casa");
    EXPECT_EQ(CapturedWord.offset, 5);
    EXPECT_FALSE(CaptureWord(true)) << "exact: no word under the cursor";
    pc.machine.rowContinuesAbove[16 - 1] = false;
    EXPECT_FALSE(CaptureWord(false)) << "not wrapped: column 1 has no column before it";
}

TEST_F(WordCaptureTest, AccentedLettersCountThroughTheConvertedRow) {
    struct Case {
        std::string line;
        int column;
        std::string text;
        int offset;
    } kCases[] = {
        {"ella est\xA0 aqu\xA1", 8, "est\xA0", 3},     // está, on the 't'
        {"ella est\xA0 aqu\xA1", 9, "est\xA0", 4},     // on the 'á'
        {"ella est\xA0 aqu\xA1", 10, "est\xA0", 5},    // just after it
        {"el ni\xA4o", 6, "ni\xA4o", 3},               // niño
        {"\xA0rbol", 1, "\xA0rbol", 1},                // árbol from column 1
        // The capitals Á Í Ó Ú are letters too.
        {"\x9ERBOL", 1, "\x9ERBOL", 1},                // ÁRBOL on the Á
        {"\x9ERBOL", 6, "\x9ERBOL", 6},                // just after it
        {"la \xF4pera", 9, "\xF4pera", 6},             // Ópera, just after it
        {"el \xA9ndice", 4, "\xA9ndice", 1},           // Índice
        {"es \xF5til.", 8, "\xF5til", 5},              // Útil, before the stop
    };
    for (const auto& c : kCases) {
        pc.SetHostLine(c.line, c.column);
        const std::string where = "line '" + c.line + "' column " + std::to_string(c.column);
        ASSERT_TRUE(CaptureWord(false)) << where;
        EXPECT_EQ(std::string(CapturedWord.text.View()), c.text) << where;
        EXPECT_EQ(CapturedWord.offset, c.offset) << where;
    }
}

TEST_F(WordCaptureTest, EveryColumnOfMixedRowsGivesAWordOfItsRow) {
    // Rows mixing letters, hyphens, blanks, digits and bytes above 127; at
    // every column the captured word must be a run of the row itself.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    const std::string alphabet = "aZ-' ,1\xA0\xFE\x01-------aaaa";
    // Of those, the characters of words: letters (\xA0 is \u00e1), the
    // hyphen and the apostrophe; not the blank, the comma, the digit, the
    // graphic \xFE or the control character.
    auto inWord = [](char c) { return std::string("aZ-'\xA0").find(c) != std::string::npos; };
    for (int n = 0; n < 40; ++n) {
        std::string line;
        for (int c = 0; c < 80; ++c) line += alphabet[next() % alphabet.size()];
        for (int column = 1; column <= 80; ++column) {
            for (bool exact : {false, true}) {
                pc.SetHostLine(line, column);
                CapturedWord = CapturedWordState{};
                const std::string where = "row " + std::to_string(n) + " column " +
                                          std::to_string(column) + (exact ? " exact" : "");
                if (!CaptureWord(exact)) {
                    EXPECT_FALSE(inWord(line[size_t(column - 1)])) << where;
                    continue;
                }
                const std::string text(CapturedWord.text.View());
                const int first = column - CapturedWord.offset + 1;  // the word's first column
                ASSERT_GE(first, 1) << where;
                ASSERT_LE(text.size(), 40u) << where;
                ASSERT_FALSE(text.empty()) << where;
                EXPECT_EQ(line.substr(size_t(first - 1), text.size()), text) << where;
                for (char c : text) EXPECT_TRUE(inWord(c)) << where;
                if (first > 1) {
                    EXPECT_FALSE(inWord(line[size_t(first - 2)])) << where;
                }
            }
        }
    }
}

TEST_F(WordCaptureTest, WordCharacters) {
    const std::string yes = "AZaz'-Mm";
    const std::string no = " ,.;:!?0919_\"\xA0\xA4\xA5\x82\x90\xE0\xFE";
    for (char c : yes) EXPECT_TRUE(IsWordChar(c)) << "character " << int(uint8_t(c));
    for (char c : no) EXPECT_FALSE(IsWordChar(c)) << "character " << int(uint8_t(c));
    EXPECT_FALSE(IsWordChar('\0'));
}

}  // namespace
