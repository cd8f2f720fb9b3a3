// The ScreenKit: direct access to the text screen, the cursor, the keyboard
// BIOS, the speaker and time, and a console for plain line output. Rows and
// columns are 1-based; every position is absolute; nothing here moves the
// cursor unless it says so.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

// ---- Video state -----------------------------------------------------------
struct VideoState {
    uint8_t VideoMode;      // 2 black and white, 3 colour, 7 monochrome adapter
    uint8_t ScreenColumns;  // text columns of the mode
    bool TextModeActive;    // modes 0 to 3 and 7
    uint8_t HerculesKind;   // 0 none; 1, 2 monochrome cards; 3 with colour
    uint8_t ScreenRows;     // text rows the user sees: 25, fewer on a small terminal
};
extern VideoState gVideo;
// Re-reads the video state from the machine (the host may have changed it).
void RefreshVideoState();

// ---- Screen ----------------------------------------------------------------
void WriteAt(const ShortString& text, int row, int column, uint8_t attr);
void ReadScreenText(int count, int row, int column, ShortString& text);
void ReadScreenAttrs(int count, int row, int column, ShortString& attrs);
// True when row carries on the host's text of the row above: the host
// wrapped that row at its right edge, so that a word may run over it.
bool RowContinuesAbove(int row);
void PaintAttrs(int count, int row, int column, uint8_t attr);
// Copies columns x1..x2 of rows y1..y2 into buffer, (x2 - x1 + 1) * 2 bytes a row.
bool SaveScreenRect(int x1, int y1, int x2, int y2, uint8_t* buffer);
void RestoreScreenRect(int x1, int y1, int x2, int y2, const uint8_t* buffer);
void DrawFrame(int x1, int y1, int x2, int y2, uint8_t frameAttr, uint8_t headerAttr,
               const ShortString& header);
void ClearScreen();

// ---- Console output ---------------------------------------------------------
void PrintText(const ShortString& text);
void PrintLine(const ShortString& text);
void BrightText();
void NormalText();
extern uint8_t gConsoleAttr;  // the attribute PrintText, PrintLine and ClearScreen use

// ---- Cursor -----------------------------------------------------------------
void HideCursor();
void ShowLineCursor();
// position: column in the low byte, row in the high byte (1-based);
// shape: start scan line in the high byte, end in the low byte.
void GetCursorState(uint16_t& position, uint16_t& shape);
void SetCursorState(uint16_t position, uint16_t shape);
uint8_t CursorColumn();
uint8_t CursorRow();
void MoveCursor(int column, int row);

// ---- Keyboard ---------------------------------------------------------------
// Waits for a key in the BIOS buffer, dispatching events (and so starting
// pending pop-ups at DOS's idle call) meanwhile; removes and returns it.
uint16_t WaitKey();
// As WaitKey, but the character; a key without one gives 0, then its scan code.
char ReadKeyChar();
bool KeyWaiting();
// Appends a key code to the BIOS ring; dropped without notice when it is full.
void PushHostKey(uint16_t code);
uint8_t ShiftState();
// The number of keys in the BIOS ring.
int KeysInRing();

// ---- Sound and time ---------------------------------------------------------
void ToneOn(uint16_t hz);
void ToneOff();
void PauseMs(uint16_t ms);

// ---- Console options the system sets ------------------------------------------
struct ConsoleOptions {
    bool DirectVideo;        // clearing and scrolling write video memory directly
    bool HideCursorOnYesNo;  // the yes/no reader keeps the cursor hidden
    bool PickByLetters;      // pick lists select an entry by typed letters
    bool UpCaseInput;        // the line editor turns typed letters into capitals
};
extern ConsoleOptions gConsoleOptions;

// Sets the ScreenKit to its state after initialisation (reads the video
// state; the console attribute is the one under the cursor). Nothing while
// no machine is installed.
void InitScreenKit();
// Shows video memory to the user now (the terminal draws; the simulated PC keeps it).
void PresentScreen();
