// Capture of the word under, or just before, the host's cursor.
//
// Rows are 1-based as on the screen; all positions here are absolute.
// A capture reads the row twice: once converted (for the word's edges, so
// that accented letters count as letters), once as shown (for the word's
// own letters, accents included).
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
    const int start = CursorColumn();
    CapturedWord.line.Clear();
    if (row < 1 || row > 25 || start < 1 || start > width) return false;

    ShortString shown;
    ReadScreenText(width, row, 1, shown);
    ShortString converted = StripAccents(shown, 0);
    converted.Truncate(kWidestRow);
    // At() gives 0, no word character, outside the converted row.
    auto wordAt = [&converted](int column) { return IsWordChar(converted.At(column)); };

    int c = start;
    if (!exact && c > 1 && !wordAt(c)) --c;  // the cursor stood just after the word
    if (!wordAt(c)) return false;
    int s = c;
    while (s > 0 && wordAt(s)) --s;
    int e = c;
    while (e <= converted.Length() && wordAt(e)) ++e;

    ReadScreenText(width, row, 1, shown);
    CapturedWord.text = shown.Copy(s + 1, e - s - 1);  // a longer run keeps its first 40
    CapturedWord.offset = uint8_t(start - s);
    CapturedWord.line = shown;
    CapturedWord.column = uint8_t(s + 1);
    return true;
}
