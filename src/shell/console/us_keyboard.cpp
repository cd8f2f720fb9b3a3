// The US keyboard layout (see us_keyboard.h).
#include "shell/console/us_keyboard.h"

namespace {

// Characters of the keys with scan codes 0x02 to 0x35, unshifted and shifted.
constexpr char kPlain[] = "\0\0" "1234567890-=" "\0\0" "qwertyuiop[]" "\0\0" "asdfghjkl;'`" "\0\\" "zxcvbnm,./";
constexpr char kShifted[] = "\0\0" "!@#$%^&*()_+" "\0\0" "QWERTYUIOP{}" "\0\0" "ASDFGHJKL:\"~" "\0|" "ZXCVBNM<>?";

}  // namespace

uint16_t UsKeyCode(char c, bool* shifted) {
    const auto b = uint8_t(c);
    if (shifted) *shifted = false;
    if (b == ' ') return 0x3920;
    if (b == '\r') return 0x1C0D;
    if (b == '\t') return 0x0F09;
    if (b == 8) return 0x0E08;
    if (b == 27) return 0x011B;
    if (b >= 1 && b <= 26) {  // Ctrl+letter
        const uint16_t letter = UsKeyCode(char('a' + b - 1));
        return uint16_t((letter & 0xFF00) | b);
    }
    for (int scan = 2; scan < int(sizeof(kPlain)) - 1; ++scan) {
        if (kPlain[scan] && kPlain[scan] == c) return uint16_t(scan << 8 | b);
        if (kShifted[scan] && kShifted[scan] == c) {
            if (shifted) *shifted = true;
            return uint16_t(scan << 8 | b);
        }
    }
    return b;  // no key of its own (accented letters and the like)
}

uint8_t MakeCodeOf(uint16_t keyCode) {
    const uint8_t scan = uint8_t(keyCode >> 8);
    if (scan >= 0x54 && scan <= 0x5D) return uint8_t(scan - 0x54 + 0x3B);  // Shift-F1..F10
    if (scan >= 0x5E && scan <= 0x67) return uint8_t(scan - 0x5E + 0x3B);  // Ctrl-F1..F10
    if (scan >= 0x68 && scan <= 0x71) return uint8_t(scan - 0x68 + 0x3B);  // Alt-F1..F10
    if (scan >= 0x78 && scan <= 0x83) return uint8_t(scan - 0x78 + 0x02);  // Alt-1..Alt-=
    switch (scan) {
        case 0x73: return 0x4B;  // Ctrl-Left
        case 0x74: return 0x4D;  // Ctrl-Right
        case 0x75: return 0x4F;  // Ctrl-End
        case 0x76: return 0x51;  // Ctrl-PgDn
        case 0x77: return 0x47;  // Ctrl-Home
        case 0x84: return 0x49;  // Ctrl-PgUp
        case 0x85: case 0x87: case 0x89: case 0x8B: return 0x57;  // F11 and its variants
        case 0x86: case 0x88: case 0x8A: case 0x8C: return 0x58;  // F12 and its variants
        case 0x8D: return 0x48;  // Ctrl-Up
        case 0x91: return 0x50;  // Ctrl-Down
        case 0x92: return 0x52;  // Ctrl-Ins
        case 0x93: return 0x53;  // Ctrl-Del
        case 0x94: return 0x0F;  // Ctrl-Tab
        case 0x97: return 0x47;  // Alt-Home
        case 0x98: return 0x48;  // Alt-Up
        case 0x99: return 0x49;  // Alt-PgUp
        case 0x9B: return 0x4B;  // Alt-Left
        case 0x9D: return 0x4D;  // Alt-Right
        case 0x9F: return 0x4F;  // Alt-End
        case 0xA0: return 0x50;  // Alt-Down
        case 0xA1: return 0x51;  // Alt-PgDn
        case 0xA2: return 0x52;  // Alt-Ins
        case 0xA3: return 0x53;  // Alt-Del
        case 0xA5: return 0x0F;  // Alt-Tab
        default: return scan;
    }
}
