// The US keyboard layout as the BIOS reports it: the scan code of the key
// that types a character, and the make code behind a BIOS key code.
#pragma once

#include <cstdint>

// The BIOS key code for character c (scan code high, c low) and whether
// Shift is held to type it; scan code 0 for characters no key types.
uint16_t UsKeyCode(char c, bool* shifted = nullptr);
// The character Shift gives with c ('1' -> '!', 'a' -> 'A'); c itself when
// Shift changes nothing or no key types c.
char32_t UsShifted(char32_t c);
// The character a key types without Shift, from its scan code; 0 for keys
// without one (and for the space bar, the named keys and scan codes past
// the typewriter keys).
char UsPlainChar(uint8_t scan);
// The Ctrl rule: the control character Ctrl gives with the key that types
// c, shifted or not: the letters 1 to 26, [ \ ] 6 - (and { | } ^ _) 27 to
// 31, 2 @ and the space bar 0; -1 for keys Ctrl gives nothing with.
int UsControlOf(char32_t c);
// The other way: the key that types control character b (0 to 31) with
// Ctrl held: the letters for 1 to 26, \ ] 6 - for 28 to 31, the space bar
// for 0 (27 gives '[', though the Esc key types it too).
char UsControlKey(uint8_t b);
// The scan code the hot-key test compares for a BIOS key code: for a key
// with a character its scan code; for an extended key (character 0 or
// 0xE0) the key behind the code, by the rule the hot-key capture uses:
// Shift-F1 (0x54) gives F1 (0x3B), Alt-1 (0x78) gives 0x02, every F11 code
// 0x85 and every F12 code 0x86, Ctrl-Break (0x0000) Scroll Lock (0x46).
uint8_t MakeCodeOf(uint16_t keyCode);
// A key without a character: low byte 0, or 0xE0 for the grey editing keys
// of an enhanced keyboard. 0xE0 is also a character of the code page
// (alpha), so it counts as the grey-key mark only with an editing scan code.
bool IsExtendedKey(uint16_t keyCode);
