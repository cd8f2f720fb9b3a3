// Accent entry: the letter before the host's cursor turned into its
// accented form (the Accent hot key, then the key of the mark).
#pragma once

#include <cstdint>

#include "platform/short_string.h"

constexpr int kAccentPromptCells = 22;  // row 1, columns 1 to 22

// The Accent pop-up's state while it runs; what it changes is given back
// from here when it ends.
struct AccentEntryState {
    uint8_t letter;                       // the character before the cursor; 0: there is none
    String<kAccentPromptCells> savedText;   // row 1, columns 1 to 22, as they were
    String<kAccentPromptCells> savedAttrs;  // and their attributes
    bool busyBefore;                      // PopupBusy when the pop-up began
    bool feedingBefore;                   // feeding was on when the pop-up began
    bool screenSavedBefore;               // ScreenSaved when the pop-up began
    uint8_t accented;                     // the character a matching pair makes
};
extern AccentEntryState gAccentEntry;
void ResetAccentEntry();

// What one key at the accent prompt does.
enum class AccentAction : uint8_t {
    Help,  // F1: the help topic on accent entry
    Type,  // a pair of the table: Backspace and the accented character
    Tone,  // anything else: the low tone, nothing typed
};
// The action for key, with state.letter before the cursor; for Type it sets
// state.accented to the character to type.
AccentAction HandleAccentKey(AccentEntryState& state, uint16_t key);

// The entry point of the Accent hot key.
void AccentPopup(void*);
