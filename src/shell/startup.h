// Start-up: the command line, the second-copy test, the banners, the
// program directory, the verb-data loop, the registrations and going
// resident. Its state is read by the rest of the system.
#pragma once

#include "shell/console/short_string.h"

// Room for the program directory: any directory whose name leaves room for
// the program's file names (LEXIVANT.HLP, ENGSPAN.AUX...) in a ShortString.
// Fifty characters, the old limit, cut ordinary Linux paths short and so
// named a directory other than the program's.
constexpr int kProgramDirectoryCapacity = 240;

struct StartupState {
    bool ResidentMode;              // false after an S switch: one foreground run
    bool SwitchM;                   // the display counts as monochrome for HelpColours
    bool SwitchF;                   // recorded; nothing acts on it
    bool SwitchW;                   // insertion erases with Delete instead of Backspace
    String<kProgramDirectoryCapacity> ProgramDirectory;  // the directory of LEXIVANT.EXE, ending in '/'
    uint8_t StuffPopHandle;         // the feeder's handle from RegisterRequestedPopup
};
extern StartupState gStartup;
void ResetStartupState();

// The module identity: the configuration block's marker text.
ShortString ModuleId();

// The whole main sequence with the given command line (argv[0] is the
// program); returns the process's exit code.
int RunStartup(int argc, char** argv);

// After a disk prompt: whether the data files can be used again.
bool ReopenOverlayFile(const ShortString& directory);

// The stack areas of the pop-ups.
struct PopupStack;
extern PopupStack gOwnStack, gStackA, gStackB, gStackC;
