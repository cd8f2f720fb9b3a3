// BIOS key codes: what the keyboard BIOS hands a program for a key press.
//
// A key code is 16 bits, the scan code in the high byte and the character in
// the low byte (0 for keys without a character; 0xE0 for the grey keys of an
// enhanced keyboard, which IsExtendedKey in screen_kit treats as 0). Scan
// codes are those of the US layout (us_keyboard owns the layout itself).
// Every window that reads keys compares against these names, never against
// literal numbers.
#pragma once

#include <cstdint>

// ---- Scan codes (the high byte) -------------------------------------------
enum : uint8_t {
    kScanEsc = 0x01,
    kScanBackspace = 0x0E,
    kScanTab = 0x0F,
    kScanEnter = 0x1C,
    kScanSpace = 0x39,
    kScanF1 = 0x3B,
    kScanF2 = 0x3C,
    kScanF3 = 0x3D,
    kScanF4 = 0x3E,
    kScanF5 = 0x3F,
    kScanF6 = 0x40,
    kScanF7 = 0x41,
    kScanF8 = 0x42,
    kScanF9 = 0x43,
    kScanF10 = 0x44,
    kScanHome = 0x47,
    kScanUp = 0x48,
    kScanPgUp = 0x49,
    kScanLeft = 0x4B,
    kScanRight = 0x4D,
    kScanEnd = 0x4F,
    kScanDown = 0x50,
    kScanPgDn = 0x51,
    kScanInsert = 0x52,
    kScanDelete = 0x53,
    kScanCtrlLeft = 0x73,
    kScanCtrlRight = 0x74,
    kScanF11 = 0x85,
    kScanF12 = 0x86,
};

// Scan codes the BIOS reports for keys with Shift, Ctrl or Alt held, where
// they differ from the key's own. F1 to F10 run on in order from the F1 of
// each group; Alt with the digit row runs from Alt-1 to Alt-=.
enum : uint8_t {
    kScanShiftF1 = 0x54,
    kScanCtrlF1 = 0x5E,
    kScanAltF1 = 0x68,
    kScanCtrlEnd = 0x75,
    kScanCtrlPgDn = 0x76,
    kScanCtrlHome = 0x77,
    kScanAlt1 = 0x78,   // to Alt-9 0x80
    kScanAlt0 = 0x81,
    kScanAltMinus = 0x82,
    kScanAltEquals = 0x83,
    kScanCtrlPgUp = 0x84,
    kScanShiftF11 = 0x87,
    kScanShiftF12 = 0x88,
    kScanCtrlF11 = 0x89,
    kScanCtrlF12 = 0x8A,
    kScanAltF11 = 0x8B,
    kScanAltF12 = 0x8C,
    kScanCtrlUp = 0x8D,
    kScanCtrlDown = 0x91,
    kScanCtrlInsert = 0x92,
    kScanCtrlDelete = 0x93,
    kScanCtrlTab = 0x94,
    kScanAltHome = 0x97,
    kScanAltUp = 0x98,
    kScanAltPgUp = 0x99,
    kScanAltLeft = 0x9B,
    kScanAltRight = 0x9D,
    kScanAltEnd = 0x9F,
    kScanAltDown = 0xA0,
    kScanAltPgDn = 0xA1,
    kScanAltInsert = 0xA2,
    kScanAltDelete = 0xA3,
    kScanAltTab = 0xA5,
};

// ---- Whole key codes --------------------------------------------------------
constexpr uint16_t KeyCode(uint8_t scan, uint8_t character = 0) {
    return uint16_t(scan << 8 | character);
}
constexpr uint8_t ScanOf(uint16_t key) { return uint8_t(key >> 8); }
constexpr uint8_t CharOf(uint16_t key) { return uint8_t(key & 0xFF); }

constexpr uint16_t kKeyEsc = 0x011B;
constexpr uint16_t kKeyEnter = 0x1C0D;
constexpr uint16_t kKeyBackspace = 0x0E08;
constexpr uint16_t kKeyTab = 0x0F09;
constexpr uint16_t kKeyShiftTab = 0x0F00;
constexpr uint16_t kKeyF1 = 0x3B00;
constexpr uint16_t kKeyF2 = 0x3C00;
constexpr uint16_t kKeyF3 = 0x3D00;
constexpr uint16_t kKeyF4 = 0x3E00;
constexpr uint16_t kKeyF5 = 0x3F00;
constexpr uint16_t kKeyHome = 0x4700;
constexpr uint16_t kKeyUp = 0x4800;
constexpr uint16_t kKeyPgUp = 0x4900;
constexpr uint16_t kKeyLeft = 0x4B00;
constexpr uint16_t kKeyRight = 0x4D00;
constexpr uint16_t kKeyEnd = 0x4F00;
constexpr uint16_t kKeyDown = 0x5000;
constexpr uint16_t kKeyPgDn = 0x5100;
constexpr uint16_t kKeyInsert = 0x5200;
constexpr uint16_t kKeyDelete = 0x5300;
constexpr uint16_t kKeyAltF1 = 0x6800;
constexpr uint16_t kKeyCtrlLeft = 0x7300;
constexpr uint16_t kKeyCtrlRight = 0x7400;

// Characters that arrive in the low byte.
constexpr char kCharEsc = 0x1B;
constexpr char kCharEnter = 0x0D;
constexpr char kCharBackspace = 0x08;
constexpr char kCharCtrlEnter = 0x0A;      // Ctrl-Enter: line feed
constexpr char kCharCtrlBackspace = 0x7F;  // Ctrl-Backspace: delete
