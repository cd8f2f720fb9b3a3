// Replace mode: the text on the host's screen overtyped word by word with
// its translation, while the host keeps the screen. The tick handler paces
// the steps and its feeder StuffPop runs them; row 25, columns 59 to 80 are
// borrowed for the status text while it runs.
#pragma once

#include <cstdint>

constexpr int kStatusRow = 25;      // the borrowed cells: row 25,
constexpr int kStatusColumn = 59;   // columns 59
constexpr int kStatusCells = 22;    // to 80
constexpr int kReplaceLayoutWidth = 73;

// Replace mode's own state; the flags it shares (ReplaceRunning,
// PopupMode, PopupBusy) are the pop-up state's.
struct ReplaceState {
    uint8_t savedCount;                  // status cells saved; 0 when none are
    uint8_t savedChars[kStatusCells];    // their characters, column 59 first
    uint8_t savedAttrs[kStatusCells];    // and their attributes
    uint8_t rememberedColumn;            // the host cursor as a step left it expecting
    uint8_t rememberedRow;               //   it to move; column 0: nothing remembered
    uint8_t unreadRequests;              // step requests in a row put off: keys still unread
};
extern ReplaceState gReplace;
void ResetReplaceMode();

// The Replace hot key's pop-up: it stops replace mode when it runs, else
// offers to start it when no feature is active; over a frame it does nothing.
void ReplacePopup(void*);
// The main menu's Replace item: the same offer from inside the menu's frame
// (PopupMode 1, PopupBusy set).
void ReplaceFromMainMenu();
// The replace-stop hot key's pop-up (Alt-X as shipped): an entry point, run
// by the resident service; it ends replace mode with ReplaceStop and then
// gives the frame's state back (accent entry allowed again).
void StopReplace(void*);
// The routine that ends replace mode (status cells back, queue emptied),
// not an entry point: called by both pop-ups above, the main-menu pop-up
// and ReplaceStep.
void ReplaceStop();
// One step at the host's cursor; StuffPop runs it when no key waits to be fed.
void ReplaceStep();
