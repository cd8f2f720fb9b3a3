// The colour scheme, framed boxes, the full-screen copy every pop-up keeps
// as its backdrop, and the message box on rows 8 to 10 with its two plain
// messages.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

struct ColourScheme {
    uint8_t TitleAttr;      // box titles, headings, one-line banners
    uint8_t TextAttr;       // frames, interiors, texts, unselected items
    uint8_t HighlightAttr;  // the selected item; the main menu's title
};
extern ColourScheme gColours;
extern uint8_t gHelpColours[8];  // handed to the help viewer; set once at start-up

extern uint8_t* SavedScreen;     // 4000 bytes: the host screen as the pop-up began
extern bool ScreenSaved;         // SavedScreen holds the current pop-up's host screen
extern bool KeepMessageBox;      // CloseMessageBox leaves the box standing

constexpr int MessageRow = 8;    // the message box's top row

bool TextScreenReady();
// A window needs the whole 80x25 text screen, as the host sees it now (the
// user's terminal may have been resized): on a smaller one the hot key only
// beeps (and the terminal says what size is needed) and this is false.
bool ScreenFitsWindows();
void ChooseColourScheme();
// Sets gHelpColours from a display mode (2 or 7, 3, other).
void SetHelpColours(uint8_t displayMode);
// Allocates SavedScreen from the program's heap, once.
void AllocateSavedScreen();

void DrawBox(const ShortString& title, int top, int bottom, int left, int right);
void OpenMessageBox(const ShortString& title, const ShortString& text);
void CloseMessageBox();
uint16_t MessageReadKey(const ShortString& title, const ShortString& text);
void TimedMessage(const ShortString& text, uint16_t milliseconds);
void Beep();
// Copies rows first..last (all 80 columns) between the screen and SavedScreen.
void SaveRows(int first, int last);
void RestoreRows(int first, int last);

void ResetFrames();  // for tests: the state after start-up
