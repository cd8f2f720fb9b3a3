// The ScreenKit over the machine interface: video memory, the cursor, the
// keyboard BIOS, console output, sound and time.
//
// Every write is kept inside video memory: a text that would run past the
// last cell of the screen is cut there, so that a caller's mistake costs a
// few characters, never the memory beside the screen.
#include "platform/screen_kit.h"

#include "platform/bios_keys.h"
#include "platform/machine.h"
#include "platform/resident_service.h"

VideoState gVideo = {3, 80, true, 0, 25};
uint8_t gConsoleAttr = 0x07;
ConsoleOptions gConsoleOptions = {false, false, false, false};

namespace {

constexpr int kCells = kScreenRows * kScreenColumns;

// Byte offset of a cell, or -1 outside the screen.
int CellOffset(int row, int column) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return -1;
    return ((row - 1) * kScreenColumns + (column - 1)) * 2;
}

// Index of a cell counted from the screen's start (0-based), which lets a
// text run on into the next row as consecutive video memory does.
int CellIndex(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }

bool gHeldScan = false;  // ReadKeyChar gave 0 and owes the scan code
uint8_t gHeldScanCode = 0;

void ScrollUp() {
    uint8_t* v = gMachine->video;
    for (int i = 0; i < (kScreenRows - 1) * kScreenColumns * 2; ++i) v[i] = v[i + kScreenColumns * 2];
    for (int c = 0; c < kScreenColumns; ++c) {
        v[((kScreenRows - 1) * kScreenColumns + c) * 2] = ' ';
        v[((kScreenRows - 1) * kScreenColumns + c) * 2 + 1] = gConsoleAttr;
    }
}

}  // namespace

// ---- Video state ------------------------------------------------------------------

void RefreshVideoState() {
    gVideo.VideoMode = gMachine->videoMode;
    gVideo.ScreenColumns = gMachine->screenColumns;
    const uint8_t m = gVideo.VideoMode;
    gVideo.TextModeActive = m <= 3 || m == 7;
    gVideo.HerculesKind = gMachine->herculesKind;
    gVideo.ScreenRows = gMachine->screenRows;
}

void InitScreenKit() {
    if (!gMachine) return;
    RefreshVideoState();
    const int at = CellOffset(gMachine->cursorRow, gMachine->cursorColumn);
    const uint8_t attr = at >= 0 ? gMachine->video[at + 1] : 0;
    gConsoleAttr = attr ? attr : 0x07;
    gHeldScan = false;
    gConsoleOptions = ConsoleOptions{false, false, false, false};
}

// ---- Screen -----------------------------------------------------------------------

void WriteAt(const ShortString& text, int row, int column, uint8_t attr) {
    if (row < 1 || row > kScreenRows || column < 1) return;
    int index = CellIndex(row, column);
    for (int i = 0; i < text.len && index < kCells; ++i, ++index) {
        gMachine->video[index * 2] = uint8_t(text.s[i]);
        gMachine->video[index * 2 + 1] = attr;
    }
}

void ReadScreenText(int count, int row, int column, ShortString& text) {
    if (count < 0) count = 0;
    if (count > 255) count = 255;
    text.len = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        const int at = CellOffset(row, column + i);
        text.s[i] = at >= 0 ? char(gMachine->video[at]) : ' ';
    }
}

bool RowContinuesAbove(int row) {
    return row > 1 && row <= kScreenRows && gMachine->rowContinuesAbove[row - 1];
}

void ReadScreenAttrs(int count, int row, int column, ShortString& attrs) {
    if (count < 0) count = 0;
    if (count > 255) count = 255;
    attrs.len = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        const int at = CellOffset(row, column + i);
        attrs.s[i] = at >= 0 ? char(gMachine->video[at + 1]) : 0;
    }
}

void PaintAttrs(int count, int row, int column, uint8_t attr) {
    if (row < 1 || row > kScreenRows || column < 1) return;
    int index = CellIndex(row, column);
    for (int i = 0; i < count && index < kCells; ++i, ++index) gMachine->video[index * 2 + 1] = attr;
}

// Cells of the rectangle that lie outside the screen are skipped (their
// place in the buffer is left as it is), so the buffer keeps the layout
// the caller sized it for and nothing beside video memory is read or
// written. A rectangle whose corners are crossed copies nothing.
bool SaveScreenRect(int x1, int y1, int x2, int y2, uint8_t* buffer) {
    if (x1 > x2 || y1 > y2) return false;
    const int width = (x2 - x1 + 1) * 2;
    for (int r = y1; r <= y2; ++r)
        for (int c = x1; c <= x2; ++c) {
            const int at = CellOffset(r, c);
            if (at < 0) continue;
            uint8_t* cell = buffer + (r - y1) * width + (c - x1) * 2;
            cell[0] = gMachine->video[at];
            cell[1] = gMachine->video[at + 1];
        }
    return true;
}

void RestoreScreenRect(int x1, int y1, int x2, int y2, const uint8_t* buffer) {
    if (x1 > x2 || y1 > y2) return;
    const int width = (x2 - x1 + 1) * 2;
    for (int r = y1; r <= y2; ++r)
        for (int c = x1; c <= x2; ++c) {
            const int at = CellOffset(r, c);
            if (at < 0) continue;
            const uint8_t* cell = buffer + (r - y1) * width + (c - x1) * 2;
            gMachine->video[at] = cell[0];
            gMachine->video[at + 1] = cell[1];
        }
}

void DrawFrame(int x1, int y1, int x2, int y2, uint8_t frameAttr, uint8_t headerAttr,
               const ShortString& header) {
    const int w = x2 - x1 + 1;
    if (w < 2 || y2 <= y1) return;
    ShortString line;
    line.Append(char(0xD5));
    for (int i = 0; i < w - 2; ++i) line.Append(char(0xCD));
    line.Append(char(0xB8));
    WriteAt(line, y1, x1, frameAttr);
    line.len = 0;
    line.Append(char(0xD4));
    for (int i = 0; i < w - 2; ++i) line.Append(char(0xCD));
    line.Append(char(0xBE));
    WriteAt(line, y2, x1, frameAttr);
    const ShortString side(std::string_view("\xB3", 1));
    for (int r = y1 + 1; r < y2; ++r) {
        WriteAt(side, r, x1, frameAttr);
        WriteAt(side, r, x2, frameAttr);
    }
    if (!header.Empty()) {
        ShortString title = header;
        title.Truncate(w - 2);
        WriteAt(title, y1, x1 + (w - title.len) / 2, headerAttr);
    }
}

void ClearScreen() {
    for (int i = 0; i < kCells; ++i) {
        gMachine->video[i * 2] = ' ';
        gMachine->video[i * 2 + 1] = gConsoleAttr;
    }
    gMachine->cursorRow = 1;
    gMachine->cursorColumn = 1;
}

// ---- Console output -------------------------------------------------------------------

void PrintText(const ShortString& text) {
    for (int i = 0; i < text.len; ++i) {
        const auto c = uint8_t(text.s[i]);
        uint8_t& row = gMachine->cursorRow;
        uint8_t& col = gMachine->cursorColumn;
        if (c == '\r') {
            col = 1;
        } else if (c == '\n') {
            if (row >= kScreenRows) ScrollUp();
            else ++row;
        } else if (c == 7) {
            gMachine->Bell();
        } else {
            const int at = CellOffset(row, col);
            if (at >= 0) {
                gMachine->video[at] = c;
                gMachine->video[at + 1] = gConsoleAttr;
            }
            if (++col > kScreenColumns) {  // wrap as a terminal does
                col = 1;
                if (row >= kScreenRows) ScrollUp();
                else ++row;
            }
        }
    }
}

void PrintLine(const ShortString& text) {
    PrintText(text);
    PrintText("\r\n");
}

void BrightText() { gConsoleAttr |= 0x08; }
void NormalText() { gConsoleAttr &= uint8_t(~0x88); }

// ---- Cursor -----------------------------------------------------------------------

void HideCursor() { gMachine->cursorVisible = false; }

void ShowLineCursor() {
    gMachine->cursorVisible = true;
    if (gVideo.VideoMode == 7) {  // the monochrome adapter's cells are 14 lines high
        gMachine->cursorStart = 11;
        gMachine->cursorEnd = 12;
    } else {
        gMachine->cursorStart = 6;
        gMachine->cursorEnd = 7;
    }
}

void GetCursorState(uint16_t& position, uint16_t& shape) {
    position = uint16_t(gMachine->cursorRow << 8 | gMachine->cursorColumn);
    // Bit 5 of the start line hides the cursor, as on the adapter.
    const uint8_t start = uint8_t(gMachine->cursorStart | (gMachine->cursorVisible ? 0 : 0x20));
    shape = uint16_t(start << 8 | gMachine->cursorEnd);
}

void SetCursorState(uint16_t position, uint16_t shape) {
    MoveCursor(position & 0xFF, position >> 8);
    const uint8_t start = uint8_t(shape >> 8);
    gMachine->cursorVisible = (start & 0x20) == 0;
    gMachine->cursorStart = start & 0x1F;
    gMachine->cursorEnd = uint8_t(shape & 0x1F);
}

uint8_t CursorColumn() { return gMachine->cursorColumn; }
uint8_t CursorRow() { return gMachine->cursorRow; }

void MoveCursor(int column, int row) {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    gMachine->cursorColumn = uint8_t(column);
    gMachine->cursorRow = uint8_t(row);
}

// ---- Keyboard -----------------------------------------------------------------------

int KeysInRing() { return (gMachine->ringTail - gMachine->ringHead + kKeyRingSlots) % kKeyRingSlots; }

uint16_t WaitKey() {
    for (;;) {
        DeliverUserKeys();  // the next key typed, if it may come now
        if (gMachine->ringHead != gMachine->ringTail) {
            const uint16_t code = gMachine->ring[gMachine->ringHead].code;
            gMachine->ringHead = uint8_t((gMachine->ringHead + 1) % kKeyRingSlots);
            return code;
        }
        if (StartPendingPopup(true)) continue;  // a hot key among the held keys
        gMachine->Present();
        MachineEvent event;
        if (!gMachine->NextEvent(&event, true)) return kKeyEsc;  // the machine ends: back out
        DispatchEvent(event);
        StartPendingPopup(true);  // DOS's idle call
    }
}

char ReadKeyChar() {
    if (gHeldScan) {
        gHeldScan = false;
        return char(gHeldScanCode);
    }
    const uint16_t code = WaitKey();
    const auto c = uint8_t(code);
    if (c == 0 || c == 0xE0) {
        gHeldScan = true;
        gHeldScanCode = uint8_t(code >> 8);
        return 0;
    }
    return char(c);
}

bool KeyWaiting() {
    return gMachine->ringHead != gMachine->ringTail || gHeldScan || gMachine->HostInputPending();
}

void PushHostKey(uint16_t code) {
    const uint8_t next = uint8_t((gMachine->ringTail + 1) % kKeyRingSlots);
    if (next == gMachine->ringHead) return;  // full: the key is lost
    KeySlot& slot = gMachine->ring[gMachine->ringTail];
    slot.code = code;
    slot.rawLen = 0;
    gMachine->ringTail = next;
}

uint8_t ShiftState() { return gMachine->shiftFlags & 0x0F; }

// ---- Sound and time -------------------------------------------------------------------

void ToneOn(uint16_t hz) {
    if (hz <= 18) return;  // below the timer's range
    gMachine->ToneOn(hz);
}

void ToneOff() { gMachine->ToneOff(); }

void PauseMs(uint16_t ms) { gMachine->PauseMs(ms); }

void PresentScreen() { gMachine->Present(); }
