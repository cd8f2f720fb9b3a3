// The US keyboard layout (see us_keyboard.h).
#include "platform/us_keyboard.h"

#include "platform/bios_keys.h"

namespace {

// Characters of the keys with scan codes 0x02 to 0x35, unshifted and shifted.
constexpr char kPlain[] = "\0\0" "1234567890-=" "\0\0" "qwertyuiop[]" "\0\0" "asdfghjkl;'`" "\0\\" "zxcvbnm,./";
constexpr char kShifted[] = "\0\0" "!@#$%^&*()_+" "\0\0" "QWERTYUIOP{}" "\0\0" "ASDFGHJKL:\"~" "\0|" "ZXCVBNM<>?";

// The scan code of the key behind each extended code (character 0 or 0xE0),
// codes 0x00 to 0xA5; 0 where no key of its own stands behind the code. The
// hot-key capture of the configuration menu derives a hot key's scan code
// from a pressed key by the same rule, so a key bound there fires here:
// the shifted, Ctrl and Alt F1 to F10 give F1 to F10; Alt-1 to Alt-= the
// digit row; Ctrl and Alt with a cursor key that key; every F11 and F12
// code 0x85 and 0x86; Ctrl-Break (code 0) the Scroll Lock key.
constexpr uint8_t kExtendedKeys[0xA6] = {
    0x46, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x00, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x00, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x00, 0x37, 0x00, 0x00, 0x00, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x00, 0x00, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x3B, 0x3C,
    0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42,
    0x43, 0x44, 0x37, 0x4B, 0x4D, 0x4F, 0x51, 0x47, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
    0x0A, 0x0B, 0x0C, 0x0D, 0x49, 0x85, 0x86, 0x85, 0x86, 0x85, 0x86, 0x85, 0x86, 0x48, 0x4A, 0x4C,
    0x4E, 0x50, 0x52, 0x53, 0x0F, 0x00, 0x00, 0x47, 0x48, 0x49, 0x00, 0x4B, 0x4C, 0x4D, 0x00, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x00, 0x0F,
};

}  // namespace

uint16_t UsKeyCode(char c, bool* shifted) {
    const auto b = uint8_t(c);
    if (shifted) *shifted = false;
    if (b == ' ') return KeyCode(kScanSpace, ' ');
    if (b == '\r') return kKeyEnter;
    if (b == '\t') return kKeyTab;
    if (b == 8) return kKeyBackspace;
    if (b == 27) return kKeyEsc;
    if (b >= 1 && b <= 0x1F) {  // Ctrl with the key of the control character
        const uint16_t key = UsKeyCode(UsControlKey(b));
        return KeyCode(ScanOf(key), b);
    }
    for (int scan = 2; scan < int(sizeof(kPlain)) - 1; ++scan) {
        if (kPlain[scan] && kPlain[scan] == c) return KeyCode(uint8_t(scan), b);
        if (kShifted[scan] && kShifted[scan] == c) {
            if (shifted) *shifted = true;
            return KeyCode(uint8_t(scan), b);
        }
    }
    return b;  // no key of its own (accented letters and the like)
}

char32_t UsShifted(char32_t c) {
    if (c == 0 || c >= 0x80) return c;
    for (int scan = 2; scan < int(sizeof(kPlain)) - 1; ++scan)
        if (kPlain[scan] && char32_t(uint8_t(kPlain[scan])) == c) return char32_t(uint8_t(kShifted[scan]));
    return c;
}

char UsPlainChar(uint8_t scan) { return scan < sizeof(kPlain) - 1 ? kPlain[scan] : 0; }

int UsControlOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return int(c - 'a' + 1);
    if (c >= 'A' && c <= 'Z') return int(c - 'A' + 1);
    switch (c) {
        case '[': case '{': return 0x1B;
        case '\\': case '|': return 0x1C;
        case ']': case '}': return 0x1D;
        case '6': case '^': return 0x1E;
        case '-': case '_': return 0x1F;
        case '2': case '@': case ' ': return 0;
        default: return -1;
    }
}

char UsControlKey(uint8_t b) {
    switch (b) {
        case 0x00: return ' ';
        case 0x1B: return '[';
        case 0x1C: return '\\';
        case 0x1D: return ']';
        case 0x1E: return '6';
        case 0x1F: return '-';
        default: return b <= 26 ? char('a' + b - 1) : 0;
    }
}

bool IsExtendedKey(uint16_t keyCode) {
    const uint8_t ch = uint8_t(keyCode);
    if (ch == 0) return true;
    if (ch != 0xE0) return false;
    switch (uint8_t(keyCode >> 8)) {
        case 0x47: case 0x48: case 0x49: case 0x4B: case 0x4D: case 0x4F: case 0x50:
        case 0x51: case 0x52: case 0x53: case 0x73: case 0x74: case 0x75: case 0x76:
        case 0x77: case 0x84: case 0x8D: case 0x91: case 0x92: case 0x93:
            return true;
        default:
            return false;
    }
}

uint8_t MakeCodeOf(uint16_t keyCode) {
    const uint8_t scan = uint8_t(keyCode >> 8);
    const uint8_t c = uint8_t(keyCode);
    if (c != 0 && c != 0xE0) return scan;  // a key with a character: its own scan code
    const uint8_t own = scan < sizeof kExtendedKeys ? kExtendedKeys[scan] : 0;
    return own ? own : scan;
}
