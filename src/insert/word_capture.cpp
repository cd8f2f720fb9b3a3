// Capture of the word under, or just before, the host's cursor.
//
// Rows are 1-based as on the screen; all positions here are absolute.
// A capture reads the row as shown (for the word's own letters, accents
// included) and converted (for the word's edges, so that accented letters
// count as letters).
//
// Where the host wrapped its line at the right edge (a long command line in
// a shell), the row the cursor is on is read together with the row it
// carries on from and the row that carries it on, as one line: a word split
// at the edge (ca|sa) is one word, and a cursor at the start of a carried-on
// row stands just after the word that ended the row above. A row the host
// ended itself still ends the word. Positions are then counted along the
// joined line (an offset may exceed 80).
#include "insert/word_capture.h"

#include "platform/screen_kit.h"
#include "store/store.h"

CapturedWordState CapturedWord;

namespace {

constexpr int kWidestRow = 80;

// The width of the screen the capture reads, 1 to 80.
int RowWidth() {
    const int columns = gVideo.ScreenColumns;
    if (columns < 1 || columns > kWidestRow) return kWidestRow;
    return columns;
}

}  // namespace

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' || c == '-';
}

bool CaptureWord(bool exact) {
    const int width = RowWidth();
    const int row = CursorRow();
    CapturedWord.line.Clear();
    if (row < 1 || row > 25 || CursorColumn() < 1 || CursorColumn() > width) return false;

    // The host's line around the cursor: at most three rows of 80, which a
    // ShortString holds.
    const int first = RowContinuesAbove(row) ? row - 1 : row;
    const int last = row < 25 && RowContinuesAbove(row + 1) ? row + 1 : row;
    ShortString shown, part;
    for (int r = first; r <= last; ++r) {
        ReadScreenText(width, r, 1, part);
        shown.Append(part.View());
    }
    ShortString converted = StripAccents(shown, 0);
    converted.Truncate(shown.Length());
    // At() gives 0, no word character, outside the converted line.
    auto wordAt = [&converted](int column) { return IsWordChar(converted.At(column)); };

    const int start = (row - first) * width + CursorColumn();
    int c = start;
    if (!exact && c > 1 && !wordAt(c)) --c;  // the cursor stood just after the word
    if (!wordAt(c)) return false;
    int s = c;
    while (s > 0 && wordAt(s)) --s;
    int e = c;
    while (e <= converted.Length() && wordAt(e)) ++e;

    CapturedWord.text = shown.Copy(s + 1, e - s - 1);  // a longer run keeps its first 40
    CapturedWord.offset = uint8_t(start - s);
    ReadScreenText(width, row, 1, part);
    CapturedWord.line = part;
    // Its first column on the cursor's row; 0 when it begins on the row above.
    const int column = s + 1 - (row - first) * width;
    CapturedWord.column = uint8_t(column >= 1 ? column : 0);
    return true;
}
