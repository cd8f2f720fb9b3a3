// The US keyboard layout as the BIOS reports it: the scan code of the key
// that types a character, and the make code behind a BIOS key code.
#pragma once

#include <cstdint>

// The BIOS key code for character c (scan code high, c low) and whether
// Shift is held to type it; scan code 0 for characters no key types.
uint16_t UsKeyCode(char c, bool* shifted = nullptr);
// The key's make code (as the keyboard interrupt sees it) for a BIOS key
// code: the shifted, Ctrl and Alt variants of the function and editing
// keys (Shift-F1 is 0x54, F11 0x85...) map back to the key itself.
uint8_t MakeCodeOf(uint16_t keyCode);
