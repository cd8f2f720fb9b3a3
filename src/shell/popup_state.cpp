// The shared pop-up state.
#include "shell/popup_state.h"

PopupState gPopup = {0, false, {}, true, false};

void ResetPopupState() { gPopup = PopupState{0, false, {}, true, false}; }
