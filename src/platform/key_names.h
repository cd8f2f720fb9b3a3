// Naming hot keys for people, and the scan code of the key that types a
// character (US layout).
#pragma once

#include <cstdint>

#include "platform/short_string.h"

// "Alt-M", "Ctrl-`", "Shift-F1": at most 17 characters.
ShortString HotKeyName(uint16_t key);
// The BIOS key code of the key that types c: scan code high, c low.
uint16_t CharKeyCode(char c);
