// The colour scheme, framed boxes, the saved host screen and the message box.
#include "ui/frames.h"

#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"

ColourScheme gColours = {0x4F, 0x4E, 0x1F};
uint8_t gHelpColours[8] = {};
uint8_t* SavedScreen = nullptr;
bool ScreenSaved = false;
bool KeepMessageBox = false;

// A terminal that shows fewer than 25 rows cannot show a pop-up whole: it
// counts as a screen that is not an 80-column text screen.
bool TextScreenReady() {
    return gVideo.TextModeActive && gVideo.ScreenColumns == 80 && gVideo.ScreenRows >= 25;
}

bool ScreenFitsWindows() {
    RefreshVideoState();
    if (TextScreenReady()) return true;
    Beep();
    return false;
}

void ChooseColourScheme() {
    if (gVideo.VideoMode == 2 || gVideo.VideoMode == 7)
        gColours = ColourScheme{0x0F, 0x07, 0x70};
    else
        gColours = ColourScheme{0x4F, 0x4E, 0x1F};
}

void SetHelpColours(uint8_t displayMode) {
    if (displayMode == 2 || displayMode == 7) {
        const uint8_t mono[8] = {0x0F, 0x07, 0x70, 0x70, 0x09, 0x0F, 0x0F, 0x0F};
        for (int i = 0; i < 8; ++i) gHelpColours[i] = mono[i];
    } else if (displayMode == 3) {
        const uint8_t colour[8] = {gColours.TextAttr, 0x30, gColours.TitleAttr, gColours.HighlightAttr,
                                   0x30, 0x31, 0x3F, 0x1B};
        for (int i = 0; i < 8; ++i) gHelpColours[i] = colour[i];
    } else {
        for (auto& c : gHelpColours) c = 0;
    }
}

void AllocateSavedScreen() {
    static uint8_t fallback[4000];  // should the heap be short, a pop-up still has its backdrop
    if (!SavedScreen) {
        SavedScreen = static_cast<uint8_t*>(HeapAllocate(4000));
        if (!SavedScreen) SavedScreen = fallback;
    }
}

namespace {
// Rows outside 1 to 25 have no place in SavedScreen: they are left out.
bool ClampRows(int& first, int& last) {
    if (first < 1) first = 1;
    if (last > 25) last = 25;
    return first <= last;
}
}  // namespace

void SaveRows(int first, int last) {
    AllocateSavedScreen();
    if (ClampRows(first, last)) SaveScreenRect(1, first, 80, last, SavedScreen + (first - 1) * 160);
}

void RestoreRows(int first, int last) {
    AllocateSavedScreen();
    if (ClampRows(first, last)) RestoreScreenRect(1, first, 80, last, SavedScreen + (first - 1) * 160);
}

void DrawBox(const ShortString& title, int top, int bottom, int left, int right) {
    if (!TextScreenReady()) return;
    if (!ScreenSaved) {
        SaveRows(1, 25);
        ScreenSaved = true;
    }
    DrawFrame(left, top, right, bottom, gColours.TextAttr, gColours.TitleAttr, title);
    const ShortString blanks = PadRight(ShortString(), right - left - 1);
    for (int r = top + 1; r < bottom; ++r) WriteAt(blanks, r, left + 1, gColours.TextAttr);
}

void OpenMessageBox(const ShortString& title, const ShortString& text) {
    if (!TextScreenReady()) return;
    DrawBox(title, MessageRow, MessageRow + 2, 4, 77);
    // The text line holds 71 characters between column 6 and the frame; a
    // longer text is cut there rather than run over the frame.
    ShortString line = text;
    line.Truncate(71);
    WriteAt(line, MessageRow + 1, 6, gColours.TextAttr);
}

void CloseMessageBox() {
    if (!TextScreenReady() || KeepMessageBox) return;
    RestoreRows(MessageRow, MessageRow + 2);
}

uint16_t MessageReadKey(const ShortString& title, const ShortString& text) {
    // Nothing can be shown: report Esc, so that a caller waiting for a disk gives up.
    if (!TextScreenReady()) return 0x011B;
    OpenMessageBox(title, text);
    const uint16_t key = WaitKey();
    CloseMessageBox();
    return key;
}

void TimedMessage(const ShortString& text, uint16_t milliseconds) {
    ShortString line = text;
    line.Truncate(80);
    OpenMessageBox("", line);
    PauseMs(milliseconds);
    CloseMessageBox();
}

void Beep() { PrintText(ShortString("\a")); }

void ResetFrames() {
    gColours = ColourScheme{0x4F, 0x4E, 0x1F};
    for (auto& c : gHelpColours) c = 0;
    SavedScreen = nullptr;
    ScreenSaved = false;
    KeepMessageBox = false;
}
