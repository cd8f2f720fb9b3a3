// The start-up state and the pop-ups' stack areas (see startup_state.h).
#include "state/startup_state.h"

#include "platform/resident_service.h"

StartupState gStartup = {true, false, false, false, {}, 0};

PopupStack gOwnStack = {"own", false};
PopupStack gStackA = {"A", false};
PopupStack gStackB = {"B", false};
PopupStack gStackC = {"C", false};

void ResetStartupState() {
    gStartup = StartupState{true, false, false, false, {}, 0};
    gOwnStack.InUse = gStackA.InUse = gStackB.InUse = gStackC.InUse = false;
}
