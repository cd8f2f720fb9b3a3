// Replace mode (its steps arrive with the replace feature; until then the
// hot keys only keep to the shared state).
#include "replace/replace_mode.h"

#include "state/popup_state.h"

void ReplaceStop() { gPopup.ReplaceRunning = false; }

void ReplacePopup(void*) {
    if (gPopup.ReplaceRunning) {
        ReplaceStop();
        gPopup.PopupBusy = false;
        gPopup.PopupMode = kModeIdle;
        gPopup.AccentEntryAllowed = true;
    }
}

void StopReplace(void*) {
    if (!gPopup.ReplaceRunning) return;
    ReplaceStop();
    gPopup.PopupBusy = false;
    gPopup.PopupMode = kModeIdle;
    gPopup.AccentEntryAllowed = true;
}
