// Names of hot keys as people read them, and the key that types a character.
#include "platform/key_names.h"

#include "platform/text_ops.h"
#include "platform/us_keyboard.h"

namespace {

// Names of the scan codes 0x01 to 0x58 (US layout); empty: no name of its
// own. F11 and F12 are known by the codes the hot-key test compares for
// them, 0x85 and 0x86 (us_keyboard.h), not by their make codes 0x57, 0x58.
const char* const kKeyNames[0x59] = {
    "",       "Esc",    "1",      "2",      "3",      "4",      "5",      "6",
    "7",      "8",      "9",      "0",      "-",      "=",      "Bksp",   "Tab",
    "Q",      "W",      "E",      "R",      "T",      "Y",      "U",      "I",
    "O",      "P",      "[",      "]",      "Enter",  "Ctrl",   "A",      "S",
    "D",      "F",      "G",      "H",      "J",      "K",      "L",      ";",
    "'",      "`",      "LShift", "\\",     "Z",      "X",      "C",      "V",
    "B",      "N",      "M",      ",",      ".",      "/",      "RShift", "Pad*",
    "Alt",    "Space",  "Caps",   "F1",     "F2",     "F3",     "F4",     "F5",
    "F6",     "F7",     "F8",     "F9",     "F10",    "NumLock", "Scroll", "Home",
    "Up",     "PgUp",   "Pad-",   "Left",   "Pad5",   "Right",  "Pad+",   "End",
    "Down",   "PgDn",   "Ins",    "Del",    "SysRq",  "",       "\\",     "",
    "",
};

}  // namespace

ShortString HotKeyName(uint16_t key) {
    const uint8_t shift = uint8_t(key >> 8);
    // Codes past 0x58 other than F11's and F12's are the BIOS's own numbers
    // for shifted keys and name the key they come from.
    uint8_t scan = uint8_t(key & 0xFF);
    if (scan > 0x58 && scan != 0x85 && scan != 0x86) scan = MakeCodeOf(uint16_t(scan << 8));
    ShortString base;
    if (scan == 0x85) base = "F11";
    else if (scan == 0x86) base = "F12";
    else if (scan < 0x59 && kKeyNames[scan][0]) base = kKeyNames[scan];
    else base = ShortString("Key ") + NumberText(scan);
    // Ever shorter words for the shift keys until the name fits; the
    // shortest ("C-A-S-NumLock") always does, so no shift is left out.
    struct Words { const char* ctrl; const char* alt; const char* shift; };
    constexpr Words kWords[] = {
        {"Ctrl-", "Alt-", "Shift-"}, {"Ctrl-", "Alt-", "Shft-"}, {"Ctrl-", "Alt-", "S-"}, {"C-", "A-", "S-"},
    };
    ShortString name;
    for (const Words& w : kWords) {
        name.Clear();
        if (shift & 0x04) name.Append(w.ctrl);
        if (shift & 0x08) name.Append(w.alt);
        if (shift & 0x03) name.Append(w.shift);
        name.Append(base);
        if (name.len <= 17) break;
    }
    name.Truncate(17);
    return name;
}

uint16_t CharKeyCode(char c) {
    const uint16_t code = UsKeyCode(c);
    if (code >> 8) return code;
    // A character no key of its own types (an accented letter): the code of
    // its plain letter, so that a hot key can still be set from it.
    return uint16_t(UsKeyCode(char(UpCaseKeyLetter(c) | 0x20)) & 0xFF00) | uint8_t(c);
}
