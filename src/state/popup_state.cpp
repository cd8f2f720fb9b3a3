// The shared pop-up state: idle, no feature busy, no word, accent entry
// allowed, replace mode not running.
#include "state/popup_state.h"

// The tick handler reads these from the timer interrupt: each must be one
// byte, so that every write is a single store.
static_assert(sizeof(PopupState::PopupMode) == 1 && sizeof(PopupState::PopupBusy) == 1 &&
                  sizeof(PopupState::AccentEntryAllowed) == 1 &&
                  sizeof(PopupState::ReplaceRunning) == 1,
              "pop-up flags are single bytes");

PopupState gPopup = {kModeIdle, false, {}, true, false};

void ResetPopupState() { gPopup = PopupState{kModeIdle, false, {}, true, false}; }
