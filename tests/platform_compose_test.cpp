// Canonical composition of decomposed Latin letters: pairs, cells of
// several marks, and whole UTF-8 texts with what must stay as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/compose.h"
#include "support/byte_text.h"

namespace {

TEST(Compose, ALetterAndItsMarkAreOneCharacter) {
    struct Case {
        char32_t base, mark, composed;
    } cases[] = {
        {'a', 0x0301, 0x00E1}, {'A', 0x0301, 0x00C1}, {'e', 0x0301, 0x00E9}, {'E', 0x0301, 0x00C9},
        {'i', 0x0301, 0x00ED}, {'I', 0x0301, 0x00CD}, {'o', 0x0301, 0x00F3}, {'O', 0x0301, 0x00D3},
        {'u', 0x0301, 0x00FA}, {'U', 0x0301, 0x00DA}, {'n', 0x0303, 0x00F1}, {'N', 0x0303, 0x00D1},
        {'u', 0x0308, 0x00FC}, {'U', 0x0308, 0x00DC}, {'c', 0x0327, 0x00E7}, {'a', 0x0300, 0x00E0},
        {'s', 0x030C, 0x0161}, {0x00FC, 0x0301, 0x01D8},  // ü and an acute: ǘ
        // Nothing to compose into.
        {'q', 0x0301, 0}, {'a', 'b', 0}, {'a', 0x0332, 0}, {0x00E1, 0x0301, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposedPair(c.base, c.mark), c.composed) << std::hex << unsigned(c.base) << " " << unsigned(c.mark);
}

TEST(Compose, ACellTakesItsMarksWhileTheyCompose) {
    struct Case {
        uint32_t chars[4];
        char32_t shown;
    } cases[] = {
        {{'o', 0, 0, 0}, 'o'},
        {{'o', 0x0301, 0, 0}, 0x00F3},
        {{'u', 0x0308, 0x0301, 0}, 0x01D8},  // two marks, one after the other
        {{'q', 0x0301, 0, 0}, 'q'},          // composes into nothing: the letter
        {{'o', 0x0332, 0x0301, 0}, 'o'},     // stops at the first that does not compose
    };
    for (const Case& c : cases) EXPECT_EQ(ComposedCell(c.chars, 4), c.shown) << std::hex << c.chars[0];
}

TEST(Compose, TextIsComposedAndEverythingElseKept) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"cancio\xcc\x81n", "canci\xc3\xb3n"},                  // canción
        {"a\xcc\x81rbol", "\xc3\xa1rbol"},                      // árbol
        {"A\xcc\x81rbol", "\xc3\x81rbol"},                      // Árbol
        {"nin\xcc\x83o", "ni\xc3\xb1o"},                        // niño
        {"canci\xc3\xb3n", "canci\xc3\xb3n"},                   // already composed
        {"\xcc\x81" "abc", "\xcc\x81" "abc"},                   // a mark with nothing before it
        {"q\xcc\x81", "q\xcc\x81"},                             // composes into nothing
        {"e\xcc\x81\xcc\x81", "\xc3\xa9\xcc\x81"},              // the second acute stays
        {"o\xcc", "o\xcc"},                                     // a mark cut short
        {"caf\xe9 a\xff", "caf\xe9 a\xff"},                     // not UTF-8: as it is
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ComposedUtf8(c.in), c.out) << Describe(c.in);
}

}  // namespace
