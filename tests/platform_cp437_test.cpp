// Code page 437 and UTF-8 at the edges of the system.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

TEST(Cp437, DecodeUtf8) {
    struct { std::string bytes; int length; char32_t c; } kCases[] = {
        {"a", 1, U'a'},
        {"\xC3\xB1", 2, U'ñ'},
        {"\xE2\x95\x90", 3, U'═'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xC3", 0, 0},                  // cut short: more bytes to come
        {"\xE2\x95", 0, 0},
        {"\xE2" "A", -1, 0},             // not continued: broken at once, not incomplete
        {"\xF0\x9F" "A", -1, 0},
        {"\xC3" "A", -1, 0},
        {"\x80", -1, 0},                 // a continuation byte alone
        {"\xFF", -1, 0},
        {"\xC0\x80", -1, 0},             // overlong
        {"\xED\xA0\x80", -1, 0},         // a surrogate
        {"\xF4\x90\x80\x80", -1, 0},     // past Unicode
        {"", 0, 0},
    };
    for (const auto& c : kCases) {
        char32_t got = 0;
        const int n = DecodeUtf8(c.bytes.data(), c.bytes.size(), got);
        EXPECT_EQ(n, c.length) << testing::PrintToString(c.bytes);
        if (n > 0) {
            EXPECT_EQ(uint32_t(got), uint32_t(c.c)) << testing::PrintToString(c.bytes);
        }
    }
}

TEST(Cp437, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(Cp437, TextsBetweenTheCodePageAndUtf8) {
    struct { const char* utf8; const char* cp437; bool back; } kCases[] = {
        {"año", "a\xA4o", true},
        {"Adiós", "Adi\xA2s", true},
        {"¿Qué?", "\xA8Qu\x82?", true},
        {"╒═╕│", "\xD5\xCD\xB8\xB3", true},
        // The capitals the code page lacks, on the code points that carry them.
        {"Árbol", "\x9Erbol", true},
        {"ÍNDICE", "\xA9NDICE", true},
        {"Ópera", "\xF4pera", true},
        {"ÚLTIMO", "\xF5LTIMO", true},
        {"ÁÍÓÚ áíóú", "\x9E\xA9\xF4\xF5 \xA0\xA1\xA2\xA3", true},
        {"日本", "??", false},            // not in the code page
        {"a\xC3", "a?", false},          // a cut sequence: one substitute per byte
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
        if (c.back) {
            EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
        }
    }
}

TEST(Cp437, ControlRangeShowsItsGlyphs) {
    EXPECT_EQ(uint32_t(Cp437Glyph(0x04)), 0x2666u);
    EXPECT_EQ(uint32_t(Cp437Glyph(0x18)), 0x2191u);
    EXPECT_EQ(uint32_t(Cp437Glyph(0x7F)), 0x2302u);
    EXPECT_EQ(uint32_t(Cp437ToUnicode(0x04)), 0x04u) << "as text the byte is itself";
    uint8_t b = 0;
    ASSERT_TRUE(UnicodeToCp437(U'♦', b));
    EXPECT_EQ(b, 0x04);
    EXPECT_FALSE(UnicodeToCp437(U'€', b));
}

}  // namespace
