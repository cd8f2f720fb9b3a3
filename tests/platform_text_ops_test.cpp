// Text operations and the upper-case table of code page 437.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_ops.h"

namespace {

TEST(UpCaseChar, CodePageTable) {
    struct { uint8_t small, capital; } kCases[] = {
        {'a', 'A'}, {'z', 'Z'}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
        {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
        // á í ó ú: their capitals, on the code points that carry them.
        {0xA0, 0x9E}, {0xA1, 0xA9}, {0xA2, 0xF4}, {0xA3, 0xF5},
        {0x83, 'A'}, {0x85, 'A'}, {0xA6, 'A'},
        {0x88, 'E'}, {0x89, 'E'}, {0x8A, 'E'},
        {0x8B, 'I'}, {0x8C, 'I'}, {0x8D, 'I'},
        {0x93, 'O'}, {0x95, 'O'}, {0xA7, 'O'},
        {0x96, 'U'}, {0x97, 'U'}, {0x98, 'Y'},
        // Unchanged: capitals, digits, punctuation, the rest of the code page.
        {'A', 'A'}, {'5', '5'}, {'-', '-'}, {0x90, 0x90}, {0xA5, 0xA5}, {0x9B, 0x9B}, {0xE1, 0xE1},
        {0x9E, 0x9E}, {0xA9, 0xA9}, {0xF4, 0xF4}, {0xF5, 0xF5},
        {0x00, 0x00}, {0xFF, 0xFF},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(uint8_t(UpCaseChar(char(c.small))), c.capital) << "byte 0x" << std::hex << int(c.small);
}

TEST(UpCaseChar, EveryOtherByteUnchanged) {
    int changed = 0;
    for (int b = 0; b < 256; ++b)
        if (uint8_t(UpCaseChar(char(b))) != b) ++changed;
    EXPECT_EQ(changed, 26 + 27);  // the ASCII small letters and the table's 27 entries
}

TEST(TextOps, PaddingCentringTrimming) {
    EXPECT_EQ(CentreText("abc", 8), "  abc   ");
    EXPECT_EQ(CentreText("abcdefghij", 8), "abcdefghij");
    EXPECT_EQ(CentreText("abc", 4), "abc ") << "the odd blank goes to the right";
    EXPECT_EQ(CentreText("", 3), "   ");
    EXPECT_EQ(CentreText("abc", -1), "abc");
    // Wider than any text: as wide as a text can be, the text in its middle.
    const ShortString wide = CentreText("abc", 2000);
    EXPECT_EQ(wide.Length(), 255);
    EXPECT_EQ(wide.Find("abc"), 127);
    EXPECT_EQ(PadRight("ab", 5), "ab   ");
    EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
    EXPECT_EQ(PadRightWith("ab", '.', 4), "ab..");
    EXPECT_EQ(TrimBlanks(ShortString(std::string_view("\t  a b \x01 ", 9))), "a b");
    EXPECT_EQ(TrimTrailing("  a  "), "  a");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(PadRight("", 300).Length(), 255);
}

TEST(TextOps, NumberText) {
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(NumberText(1234), "1234");
    EXPECT_EQ(NumberText(-7), "-7");
    EXPECT_EQ(NumberText(INT32_MIN), "-2147483648");
}

TEST(TextOps, FindBytes) {
    const char block[] = "xxSPANyySPAN";
    EXPECT_EQ(FindBytes(block, 12, "SPAN"), 2);
    EXPECT_EQ(FindBytes(block, 12, "NOPE"), 0xFFFF);
    EXPECT_EQ(FindBytes(block, 3, "SPAN"), 0xFFFF);
    EXPECT_EQ(FindBytes(block, 12, ""), 0xFFFF);
    // Offsets are 16 bits: one at 0xFFFE is the last that can be answered,
    // and a block that ends inside the pattern holds none of it.
    std::string big(0x10010, 'x');
    big.replace(0xFFFE, 4, "SPAN");
    EXPECT_EQ(FindBytes(big.data(), uint32_t(big.size()), "SPAN"), 0xFFFE);
    EXPECT_EQ(FindBytes(big.data(), 0xFFFE + 3, "SPAN"), 0xFFFF);
    big.replace(0xFFFE, 4, "xSPA");
    big.replace(0xFFFF, 4, "SPAN");
    EXPECT_EQ(FindBytes(big.data(), uint32_t(big.size()), "SPAN"), 0xFFFF);
}

TEST(ShortString, OperationsStayInsideTheirCapacity) {
    String<5> s("abcdefgh");
    EXPECT_EQ(s, "abcde");
    s.Append("xyz");
    EXPECT_EQ(s, "abcde");
    s.Delete(2, 2);
    EXPECT_EQ(s, "ade");
    s.Insert("XYZ", 2);
    EXPECT_EQ(s, "aXYZd");
    EXPECT_EQ(s.Find('Z'), 4);
    EXPECT_EQ(s.Find('q'), 0);
    EXPECT_EQ(s.Copy(2, 10), "XYZd");
    EXPECT_EQ(s.At(0), '\0');
    EXPECT_EQ(s.At(6), '\0');
    s.Delete(4, 100);
    EXPECT_EQ(s, "aXY");
    s.Delete(0, 1);
    s.Delete(9, 1);
    EXPECT_EQ(s, "aXY");
}

}  // namespace
