// Reading a new hot key from the keyboard: the box that asks for it, the
// scan code the resident service watches for each key word, and the move
// of the pop-up onto the key pressed.
//
// A terminal delivers only the combinations it can encode, so the capture
// sees nothing of a key the terminal does not send (many send nothing for
// Ctrl+Alt or Shift with a function key; some keep Alt+letter for their own
// menus): what is captured is a key that reaches the program.
#pragma once

#include <cstdint>

#include "platform/short_string.h"
#include "state/config_block.h"

// The physical key's scan code for each extended key code (character byte
// 0 or 0xE0), indexed by the code's scan-code byte; 0 for a code that
// cannot serve as a hot key.
extern const uint8_t ExtendedKeyScanCodes[166];

enum class CaptureAction : uint8_t {
    Wait,    // ignore the key and read the next
    Cancel,  // Esc: the hot key stays
    Help,    // F1 alone: the configuration menu's help, then the next key
    Offer,   // try newKey with the resident service
};

struct CaptureStep {
    CaptureAction action;
    uint16_t newKey;  // for Offer: shift mask high, scan code low
};

// One key of the capture: the BIOS key word and the shift state read right
// after it arrived.
CaptureStep HandleCaptureKey(uint16_t key, uint8_t shift);

// Asks for a new key for the pop-up on key and, when the resident service
// moves the pop-up onto it, stores it in key; Esc leaves key as it was.
void CaptureHotKey(HotKeyField& key, const ShortString& label);
