// The US keyboard layout: the key behind a character, Shift and Ctrl.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios_keys.h"
#include "platform/us_keyboard.h"

namespace {

std::string Shown(char32_t c) { return c < 0x20 ? "^" + std::to_string(uint32_t(c)) : std::string(1, char(c)); }

TEST(UsKeyboard, CharacterKeysAndShift) {
    struct { char c; uint16_t code; bool shifted; char32_t withShift; char plain; } kCases[] = {
        {'a', 0x1E61, false, U'A', 'a'},
        {'A', 0x1E41, true, U'A', 'a'},
        {'1', 0x0231, false, U'!', '1'},
        {'!', 0x0221, true, U'!', '1'},
        {'`', 0x2960, false, U'~', '`'},
        {'\\', 0x2B5C, false, U'|', '\\'},
        {'/', 0x352F, false, U'?', '/'},
        {' ', 0x3920, false, U' ', 0},       // the space bar is no typewriter key here
        {'\r', kKeyEnter, false, U'\r', 0},
        {char(0x1F), 0x0C1F, false, 0x1F, '-'},  // Ctrl with the minus key
        {char(0xA4), 0x00A4, false, 0xA4, 0},   // no key of its own
    };
    for (const auto& k : kCases) {
        bool shifted = !k.shifted;
        EXPECT_EQ(UsKeyCode(k.c, &shifted), k.code) << Shown(uint8_t(k.c));
        EXPECT_EQ(shifted, k.shifted) << Shown(uint8_t(k.c));
        EXPECT_EQ(uint32_t(UsShifted(uint8_t(k.c))), uint32_t(k.withShift)) << Shown(uint8_t(k.c));
        if (k.plain) {
            EXPECT_EQ(UsPlainChar(ScanOf(k.code)), k.plain) << Shown(uint8_t(k.c));
        }
    }
}

TEST(UsKeyboard, CtrlRuleBothWays) {
    struct { char32_t key; int control; } kCases[] = {
        {U'a', 1}, {U'Z', 26}, {U'[', 0x1B}, {U'{', 0x1B}, {U'\\', 0x1C}, {U'|', 0x1C},
        {U']', 0x1D}, {U'}', 0x1D}, {U'6', 0x1E}, {U'^', 0x1E}, {U'-', 0x1F}, {U'_', 0x1F},
        {U'2', 0}, {U'@', 0}, {U' ', 0}, {U'/', -1}, {U'1', -1}, {U'ñ', -1},
    };
    for (const auto& k : kCases) EXPECT_EQ(UsControlOf(k.key), k.control) << Shown(k.key);
    // Every control character a key types comes back from that key.
    for (int b = 0; b < 0x20; ++b) {
        const char key = UsControlKey(uint8_t(b));
        ASSERT_NE(key, 0) << b;
        EXPECT_EQ(UsControlOf(char32_t(uint8_t(key))), b) << b << " from " << key;
    }
}

}  // namespace
