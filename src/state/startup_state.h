// What start-up records for the rest of the system: the switches, the
// program directory, the feeder's handle and the pop-ups' stack areas.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

struct StartupState {
    bool ResidentMode;              // false after an S switch: one foreground run
    bool SwitchM;                   // the display counts as monochrome for HelpColours
    bool SwitchF;                   // recorded; nothing acts on it
    bool SwitchW;                   // insertion erases with Delete instead of Backspace
    PathText ProgramDirectory;      // the directory of LEXIVANT.EXE, ending in '/'; a path's whole length
    uint8_t StuffPopHandle;         // the feeder's handle from RegisterRequestedPopup
    bool SwitchB;                   // translations are typed in their base form (house for casas)
};
extern StartupState gStartup;

// The stack areas of the pop-ups.
struct PopupStack;
extern PopupStack gOwnStack, gStackA, gStackB, gStackC;

// Resident mode, no switch, no directory, no handle; every stack free.
void ResetStartupState();
