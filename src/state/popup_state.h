// The pop-up state every entry point shares. Each field is one byte written
// in one store, because the tick handler reads them from the timer interrupt.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

enum : uint8_t {
    kModeIdle = 0,
    kModeMainMenu = 1,
    kModeSpanish = 2,
    kModeEnglish = 3,
    kModeVerb = 4,
    kModeGrammar = 5,
    kModeConfiguration = 7,
    kModeReplace = 8,
};

struct PopupState {
    uint8_t PopupMode;         // which feature is active (values above)
    bool PopupBusy;            // a frame is open, replace runs, or Accent runs
    String<40> PromptWord;              // the word the pop-up works on
    bool AccentEntryAllowed;   // the Accent pop-up may act
    bool ReplaceRunning;       // replace mode is running
};
extern PopupState gPopup;
void ResetPopupState();
