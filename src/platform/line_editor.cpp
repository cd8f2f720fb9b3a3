// The one-line editor and the yes/no reader (see line_editor.h).
//
// The editor keeps its line in a fixed String<255> and never lets it grow
// past the caller's maximum length. The field is maxLength + 1 cells from
// the end of the prompt, cut at column 80; when the row cuts it, the text
// scrolls sideways inside it so that the cursor stays visible. The hardware
// cursor stands at the edit position while a key is awaited, so that a
// pop-up reading "the character before the cursor" (accent entry) sees the
// field as the user does.
#include "platform/line_editor.h"

#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "platform/us_keyboard.h"

namespace {

constexpr int kRowWidth = 80;

bool InsideScreen(int row, int column) {
    return row >= 1 && row <= 25 && column >= 1 && column <= kRowWidth;
}

// The cells of the row from column on, as far as column 80.
int CellsFrom(int column) { return column > kRowWidth ? 0 : kRowWidth - column + 1; }

struct Editor {
    ShortString line;     // the text being edited
    int pos = 0;          // 0-based: the cursor stands before line[pos]
    int scroll = 0;       // characters scrolled out at the field's left
    int limit = 0;        // the most characters the edit may hold
    int row = 0;
    int fieldColumn = 0;  // the field's first cell
    int fieldCells = 0;   // cells of the field inside the row
    bool overtype = false;
    uint8_t textAttr = 0;
    uint8_t controlAttr = 0;
    uint16_t lineShape = 0;  // the underline cursor's shape (insert mode)

    void Draw() {
        if (fieldCells <= 0) return;
        if (pos < scroll) scroll = pos;
        if (pos - scroll > fieldCells - 1) scroll = pos - (fieldCells - 1);
        ShortString cells = PadRight(line.Copy(scroll + 1, fieldCells), fieldCells);
        WriteAt(cells, row, fieldColumn, textAttr);
        if (controlAttr != textAttr)
            for (int i = 0; i < fieldCells && scroll + i < line.Length(); ++i)
                if (uint8_t(line[scroll + i]) < 32)
                    PaintAttrs(1, row, fieldColumn + i, controlAttr);
    }

    void PlaceCursor() const {
        if (fieldCells <= 0) {
            HideCursor();
            return;
        }
        const int cell = pos - scroll;
        // Overtype shows a block cursor, insert the ordinary underline.
        const uint16_t shape = overtype ? uint16_t(lineShape & 0x00FF) : lineShape;
        SetCursorState(uint16_t((row << 8) | (fieldColumn + cell)), shape);
    }

    void Type(char c) {
        if (overtype && pos < line.Length()) {
            line[pos] = c;
            ++pos;
            return;
        }
        if (line.Length() >= limit) return;
        char one[1] = {c};
        line.Insert(std::string_view(one, 1), pos + 1);
        ++pos;
    }

    void WordLeft() {
        while (pos > 0 && IsBlank(line[pos - 1])) --pos;
        while (pos > 0 && !IsBlank(line[pos - 1])) --pos;
    }
    void WordRight() {
        while (pos < line.Length() && !IsBlank(line[pos])) ++pos;
        while (pos < line.Length() && IsBlank(line[pos])) ++pos;
    }

    // Acts on an editing key; false for a key the editor does not know.
    bool Edit(uint16_t key) {
        const uint8_t ch = uint8_t(key);
        if (ch == 8 && !IsExtendedKey(key)) {  // Backspace (and Ctrl-H)
            if (pos > 0) {
                line.Delete(pos, 1);
                --pos;
            }
            return true;
        }
        if (!IsExtendedKey(key)) return false;
        switch (uint8_t(key >> 8)) {
        case kScanLeft: if (pos > 0) --pos; return true;
        case kScanRight: if (pos < line.Length()) ++pos; return true;
        case kScanHome: pos = 0; return true;
        case kScanEnd: pos = line.Length(); return true;
        case kScanDelete: if (pos < line.Length()) line.Delete(pos + 1, 1); return true;
        case kScanInsert: overtype = !overtype; return true;
        case kScanCtrlLeft: WordLeft(); return true;
        case kScanCtrlRight: WordRight(); return true;
        default: return false;
        }
    }
};

}  // namespace

void EditLine(const ShortString& prompt, int row, int column, int maxLength,
              uint8_t promptAttr, uint8_t textAttr, uint8_t controlAttr, bool& escaped,
              ShortString& text) {
    const ShortString original = text;
    if (!InsideScreen(row, column)) {
        // Nowhere to edit: the old text stands, as after Esc.
        text = TrimBlanks(original);
        escaped = true;
        return;
    }

    ShortString shownPrompt = prompt;
    shownPrompt.Truncate(CellsFrom(column));

    Editor ed;
    ed.row = row;
    ed.fieldColumn = column + shownPrompt.Length();
    ed.fieldCells = CellsFrom(ed.fieldColumn);
    if (maxLength < 0) maxLength = 0;
    if (maxLength > ShortString::kCapacity) maxLength = ShortString::kCapacity;
    if (ed.fieldCells > maxLength + 1) ed.fieldCells = maxLength + 1;
    ed.limit = maxLength;
    ed.textAttr = textAttr;
    ed.controlAttr = controlAttr;
    // An old text longer than the limit is kept whole (nothing is lost
    // unless the user deletes it); only typing is held to the limit.
    ed.line = text;
    ed.pos = ed.line.Length();

    uint16_t savedPosition = 0, savedShape = 0;
    GetCursorState(savedPosition, savedShape);
    ShowLineCursor();
    uint16_t position = 0;
    GetCursorState(position, ed.lineShape);

    if (shownPrompt.Length() > 0) WriteAt(shownPrompt, row, column, promptAttr);
    bool firstKey = true;
    for (;;) {
        ed.Draw();
        ed.PlaceCursor();
        const uint16_t key = WaitKey();
        const uint8_t ch = uint8_t(key);
        const bool wasFirst = firstKey;
        firstKey = false;
        if (ch == 27 && !IsExtendedKey(key)) {
            text = TrimBlanks(original);
            escaped = true;
            break;
        }
        if (ch == 13 && !IsExtendedKey(key)) {
            text = TrimBlanks(ed.line);
            escaped = false;
            break;
        }
        if (ed.Edit(key)) continue;
        if (IsExtendedKey(key) || ch < 32 || ch == 0x7F) continue;  // not a character
        if (wasFirst) {
            ed.line.Clear();
            ed.pos = 0;
        }
        ed.Type(gConsoleOptions.UpCaseInput ? UpCaseChar(char(ch)) : char(ch));
    }
    SetCursorState(savedPosition, savedShape);
}

bool ReadYesNo(const ShortString& question, int row, int column, uint8_t attr,
               char defaultLetter, bool& escaped) {
    const char d = UpCaseChar(defaultLetter);
    const bool hasDefault = d == 'Y' || d == 'N';
    ShortString line = question;
    if (hasDefault) {
        line.Append(" [");
        line.Append(d);
        line.Append("] ");
    }
    line.Append(' ');  // the cell where the cursor would stand

    uint16_t savedPosition = 0, savedShape = 0;
    GetCursorState(savedPosition, savedShape);
    if (InsideScreen(row, column)) {
        line.Truncate(CellsFrom(column));
        WriteAt(line, row, column, attr);
        if (gConsoleOptions.HideCursorOnYesNo) {
            HideCursor();
        } else {
            ShowLineCursor();
            MoveCursor(column + line.Length() - 1, row);
        }
    }

    bool answer = false;
    escaped = false;
    for (;;) {
        const uint16_t key = WaitKey();
        const uint8_t ch = uint8_t(key);
        if (IsExtendedKey(key)) continue;
        if (ch == 27) {
            escaped = true;
            answer = false;
            break;
        }
        if (ch == 'Y' || ch == 'y') {
            answer = true;
            break;
        }
        if (ch == 'N' || ch == 'n') {
            answer = false;
            break;
        }
        if (ch == 13 && hasDefault) {
            answer = d == 'Y';
            break;
        }
    }
    SetCursorState(savedPosition, savedShape);
    return answer;
}
