// The help viewer (see help_viewer.h).
//
// Contents: the viewer's state; reading and validating the file; topics and
// their lines; the topic window (its record, HandleKey, drawing, the
// loop); the index (its record, HandleKey, drawing, the loop); the
// search by key.
//
// The whole file is read once into gHelpBytes and validated before the
// handle is given out: every offset, length and mark is checked there, so
// that the code below walks records without further bounds tests. The file
// on disk may change or go afterwards; the viewer never looks at it again.
#include "help/help_viewer.h"

#include <cstring>

#include "help/help_format.h"
#include "platform/bios_keys.h"
#include "platform/files.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "ui/frames.h"

using namespace help_format;

// ---- The viewer's state ------------------------------------------------------------------

namespace {

constexpr int kMaxTopics = kMaxTopicNumber;
constexpr int kMaxBack = 16;  // topics remembered for Backspace

struct WindowPlace {
    uint8_t left, top, bottom, margin;  // frame column, frame rows, columns between frame and text
};

struct HelpViewerState {
    bool open;                   // gHelpBytes holds a validated file
    uint32_t size;               // its size
    uint16_t topicCount;
    uint8_t colours[8];          // the slots of HelpColours
    WindowPlace topicWindow;     // from OpenHelpFile
    uint16_t byName[kMaxTopics]; // topic indexes in the order of their names
};

HelpViewerState gViewer = {};
uint8_t gHelpBytes[kMaxFileSize];
uint8_t gUnderWindow[4000];  // the screen the window covers, while it is shown

enum Slot { kFrame, kText, kTitle, kSelected, kIndexLine, kEmphasis, kReference, kKeyLine };

uint8_t Colour(Slot slot) { return gViewer.colours[slot]; }

bool Usable(HelpHandle handle) { return handle != kNoHelpFile && gViewer.open; }

// A window place that fits the screen: given bytes outside it give way to
// the defaults.
WindowPlace Fit(WindowPlace w, int textWidth) {
    const int right = w.left + 2 * w.margin + textWidth - 1;
    if (w.left < 1 || right > 80 || w.top < 1 || w.bottom > 25 || w.bottom < w.top + 3) {
        w.margin = 2;
        w.left = uint8_t((80 - (textWidth + 6)) / 2 + 1);
        w.top = 2;
        w.bottom = 22;
    }
    return w;
}
int RightOf(const WindowPlace& w, int textWidth) { return w.left + 2 * w.margin + textWidth - 1; }

// ---- Reading and validating the file -----------------------------------------------------------

const uint8_t* TableEntry(uint16_t index) { return gHelpBytes + kHeaderSize + uint32_t(index) * kTableEntrySize; }
uint16_t NumberAt(uint16_t index) { return Get16(TableEntry(index)); }
uint16_t LineCountAt(uint16_t index) { return Get16(TableEntry(index) + 2); }
uint32_t RecordAt(uint16_t index) { return Get32(TableEntry(index) + 4); }
uint32_t RecordEnd(uint16_t index) {
    return index + 1 < gViewer.topicCount ? RecordAt(uint16_t(index + 1)) : gViewer.size;
}

// The table index of topic number, -1 when there is none (the table is
// in ascending number).
int IndexOf(uint16_t number) {
    int lo = 0, hi = gViewer.topicCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const uint16_t n = NumberAt(uint16_t(mid));
        if (n == number) return mid;
        if (n < number) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

// A text of plain characters (a name or a key word) at p..p+length.
bool PlainText(const uint8_t* p, uint8_t length, int maxLength) {
    if (length < 1 || length > maxLength) return false;
    for (int i = 0; i < length; ++i)
        if (p[i] < 0x20) return false;
    return true;
}

// A stored line: marks well formed, references to topics that exist, at
// most kLineWidth characters shown.
bool ValidLine(const uint8_t* p, uint8_t length) {
    int width = 0;
    bool emphasis = false, inReference = false;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = p[i];
        if (b == kEmphasisMark) {
            if (inReference) return false;
            emphasis = !emphasis;
        } else if (b == kReferenceMark) {
            if (inReference || i + 2 >= length) return false;
            if (IndexOf(Get16(p + i + 1)) < 0) return false;
            inReference = true;
            i += 2;
        } else if (b == kReferenceEnd) {
            if (!inReference) return false;
            inReference = false;
        } else if (b < 0x20) {
            return false;
        } else {
            ++width;
        }
    }
    return !emphasis && !inReference && width <= kLineWidth;
}

bool ValidRecord(uint16_t index) {
    uint32_t at = RecordAt(index);
    const uint32_t end = RecordEnd(index);
    if (at >= end) return false;
    const uint8_t nameLength = gHelpBytes[at];
    if (at + 1 + nameLength > end || !PlainText(gHelpBytes + at + 1, nameLength, kMaxName)) return false;
    at += 1 + nameLength;
    if (at >= end) return false;
    const uint8_t keyCount = gHelpBytes[at++];
    for (int k = 0; k < keyCount; ++k) {
        if (at >= end) return false;
        const uint8_t length = gHelpBytes[at];
        if (at + 1 + length > end || !PlainText(gHelpBytes + at + 1, length, kMaxKeyWord)) return false;
        at += 1 + length;
    }
    for (int l = 0; l < LineCountAt(index); ++l) {
        if (at >= end) return false;
        const uint8_t length = gHelpBytes[at];
        if (at + 1 + length > end || !ValidLine(gHelpBytes + at + 1, length)) return false;
        at += 1 + length;
    }
    return at == end;
}

bool ValidFile(uint32_t size) {
    if (size < kHeaderSize) return false;
    for (int i = 0; i < 8; ++i)
        if (gHelpBytes[kMagicAt + i] != uint8_t(kMagic[i])) return false;
    if (Get16(gHelpBytes + kVersionAt) != kVersion || Get32(gHelpBytes + kFileSizeAt) != size) return false;
    if (Get32(gHelpBytes + kChecksumAt) != Checksum(gHelpBytes + kHeaderSize, size - kHeaderSize)) return false;
    const uint16_t count = Get16(gHelpBytes + kTopicCountAt);
    const uint32_t tableEnd = kHeaderSize + uint32_t(count) * kTableEntrySize;
    if (count > kMaxTopics || tableEnd > size) return false;
    gViewer.topicCount = count;
    gViewer.size = size;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t n = NumberAt(i);
        if (n < 1 || n > kMaxTopicNumber || (i > 0 && n <= NumberAt(uint16_t(i - 1)))) return false;
        const uint32_t at = RecordAt(i);
        if (at < (i == 0 ? tableEnd : RecordAt(uint16_t(i - 1)) + 1) || at >= size) return false;
        if (i == 0 && at != tableEnd) return false;
    }
    for (uint16_t i = 0; i < count; ++i)
        if (!ValidRecord(i)) return false;
    return true;
}

// ---- Topics and their lines -------------------------------------------------------------------

ShortString NameAt(uint16_t index) {
    const uint32_t at = RecordAt(index);
    return ShortString(std::string_view(reinterpret_cast<const char*>(gHelpBytes + at + 1), gHelpBytes[at]));
}

// The first byte after the name and the key words: the length of line 0.
uint32_t LinesAt(uint16_t index) {
    uint32_t at = RecordAt(index);
    at += 1 + gHelpBytes[at];
    const uint8_t keyCount = gHelpBytes[at++];
    for (int k = 0; k < keyCount; ++k) at += 1 + gHelpBytes[at];
    return at;
}

// Key word k of a topic.
ShortString KeyWordAt(uint16_t index, int k) {
    uint32_t at = RecordAt(index);
    at += 1 + gHelpBytes[at];
    ++at;  // the count
    for (int i = 0; i < k; ++i) at += 1 + gHelpBytes[at];
    return ShortString(std::string_view(reinterpret_cast<const char*>(gHelpBytes + at + 1), gHelpBytes[at]));
}
uint8_t KeyWordCount(uint16_t index) {
    const uint32_t at = RecordAt(index);
    return gHelpBytes[at + 1 + gHelpBytes[at]];
}

// Line l of a topic: its bytes and length.
const uint8_t* LineAt(uint16_t index, uint16_t line, uint8_t& length) {
    uint32_t at = LinesAt(index);
    for (uint16_t l = 0; l < line; ++l) at += 1 + gHelpBytes[at];
    length = gHelpBytes[at];
    return gHelpBytes + at + 1;
}

// Cross-reference r (0-based, in reading order) of a topic: its line and
// target; false when the topic has fewer.
bool ReferenceAt(uint16_t index, int r, uint16_t& line, uint16_t& target) {
    uint32_t at = LinesAt(index);
    int seen = 0;
    for (uint16_t l = 0; l < LineCountAt(index); ++l) {
        const uint8_t length = gHelpBytes[at];
        const uint8_t* p = gHelpBytes + at + 1;
        for (int i = 0; i < length; ++i) {
            if (p[i] != kReferenceMark) continue;
            if (seen++ == r) {
                line = l;
                target = Get16(p + i + 1);
                return true;
            }
            i += 2;
        }
        at += 1 + length;
    }
    return false;
}

int ReferenceCount(uint16_t index) {
    int count = 0;
    uint16_t line, target;
    while (ReferenceAt(index, count, line, target)) ++count;
    return count;
}

// ---- The topic window ----------------------------------------------------------------------

// One topic as the window shows it, with the way back.
struct TopicView {
    uint16_t index;        // the topic's table index
    uint16_t first;        // the line shown on the first text row
    int selected;          // the selected cross-reference, -1 none
    int references;        // how many the topic has
    int rows;              // text rows of the window
    struct Place {
        uint16_t index, first;
        int selected;
    } back[kMaxBack];      // the topics followed from, the latest last
    int depth;
};

enum class ViewAction : uint8_t { None, Redraw, Leave };

int LastFirst(const TopicView& v) {
    const int last = LineCountAt(v.index) - v.rows;
    return last > 0 ? last : 0;
}

bool ReferenceVisible(const TopicView& v, int r) {
    uint16_t line, target;
    return ReferenceAt(v.index, r, line, target) && line >= v.first && line < v.first + v.rows;
}

// The first cross-reference on the rows shown, -1 when none is.
int FirstVisibleReference(const TopicView& v) {
    for (int r = 0; r < v.references; ++r)
        if (ReferenceVisible(v, r)) return r;
    return -1;
}

void OpenTopicIn(TopicView& v, uint16_t index, uint16_t first, int selected) {
    v.index = index;
    v.references = ReferenceCount(index);
    v.first = first;
    if (v.first > LastFirst(v)) v.first = uint16_t(LastFirst(v));
    v.selected = selected >= 0 && selected < v.references ? selected : FirstVisibleReference(v);
}

void ScrollTo(TopicView& v, int first) {
    if (first > LastFirst(v)) first = LastFirst(v);
    if (first < 0) first = 0;
    v.first = uint16_t(first);
    if (v.selected < 0 || !ReferenceVisible(v, v.selected)) v.selected = FirstVisibleReference(v);
}

// Selects cross-reference r and scrolls it into view.
void SelectReference(TopicView& v, int r) {
    uint16_t line, target;
    if (!ReferenceAt(v.index, r, line, target)) return;
    v.selected = r;
    if (line < v.first) v.first = line;
    else if (line >= v.first + v.rows) v.first = uint16_t(line - v.rows + 1);
}

ViewAction FollowReference(TopicView& v) {
    uint16_t line, target;
    if (v.selected < 0 || !ReferenceAt(v.index, v.selected, line, target)) return ViewAction::None;
    const int to = IndexOf(target);
    if (to < 0) return ViewAction::None;
    if (v.depth == kMaxBack) {  // the oldest place is forgotten
        for (int i = 1; i < kMaxBack; ++i) v.back[i - 1] = v.back[i];
        --v.depth;
    }
    v.back[v.depth++] = TopicView::Place{v.index, v.first, v.selected};
    OpenTopicIn(v, uint16_t(to), 0, -1);
    return ViewAction::Redraw;
}

ViewAction GoBack(TopicView& v) {
    if (v.depth == 0) return ViewAction::None;
    const TopicView::Place p = v.back[--v.depth];
    OpenTopicIn(v, p.index, p.first, p.selected);
    return ViewAction::Redraw;
}

// One key of the topic window.
ViewAction HandleKey(TopicView& v, uint16_t key) {
    uint8_t ch = CharOf(key);
    if (ch == 0xE0) ch = 0;  // an enhanced keyboard's grey keys
    const uint8_t scan = ScanOf(key);
    if (ch == uint8_t(kCharEsc)) return ViewAction::Leave;
    if (ch == uint8_t(kCharEnter)) return FollowReference(v);
    if (ch == uint8_t(kCharBackspace) || key == kKeyAltF1) return GoBack(v);
    if (scan == kScanTab) {
        if (v.references == 0) return ViewAction::None;
        if (ch == '\t') SelectReference(v, v.selected + 1 < v.references ? v.selected + 1 : 0);
        else SelectReference(v, v.selected <= 0 ? v.references - 1 : v.selected - 1);
        return ViewAction::Redraw;
    }
    if (ch != 0) return ViewAction::None;
    switch (scan) {
        case kScanUp: ScrollTo(v, v.first - 1); break;
        case kScanDown: ScrollTo(v, v.first + 1); break;
        case kScanPgUp: ScrollTo(v, v.first - v.rows); break;
        case kScanPgDn: ScrollTo(v, v.first + v.rows); break;
        case kScanHome: ScrollTo(v, 0); break;
        case kScanEnd: ScrollTo(v, LastFirst(v)); break;
        default: return ViewAction::None;
    }
    return ViewAction::Redraw;
}

// Writes a run of characters and starts the next one.
void Flush(ShortString& run, int row, int& column, uint8_t attr) {
    if (run.Empty()) return;
    WriteAt(run, row, column, attr);
    column += run.Length();
    run.Clear();
}

// One stored line on a row from column; reference r is counted on from
// *reference so that the selected one can be told.
void DrawLine(const uint8_t* p, uint8_t length, int row, int column, int selected, int& reference) {
    ShortString run;
    uint8_t attr = Colour(kText);
    bool emphasis = false;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = p[i];
        if (b == kEmphasisMark) {
            Flush(run, row, column, attr);
            emphasis = !emphasis;
            attr = Colour(emphasis ? kEmphasis : kText);
        } else if (b == kReferenceMark) {
            Flush(run, row, column, attr);
            attr = Colour(reference == selected ? kSelected : kReference);
            ++reference;
            i += 2;
        } else if (b == kReferenceEnd) {
            Flush(run, row, column, attr);
            attr = Colour(emphasis ? kEmphasis : kText);
        } else {
            run.Append(char(b));
        }
    }
    Flush(run, row, column, attr);
}

// The key line written into the bottom frame line, centred.
void DrawKeyLine(const ShortString& keys, int left, int right, int row) {
    ShortString shown = keys;
    shown.Truncate(right - left - 1);
    WriteAt(shown, row, left + (right - left + 1 - shown.Length()) / 2, Colour(kKeyLine));
}

void DrawTopicView(const TopicView& v, const WindowPlace& w) {
    const int right = RightOf(w, kLineWidth);
    DrawFrame(w.left, w.top, right, w.bottom, Colour(kFrame), Colour(kTitle), " " + NameAt(v.index) + " ");
    const ShortString blanks = PadRight(ShortString(), right - w.left - 1);
    // References before the first row shown count towards the selected one.
    int reference = 0;
    for (uint16_t l = 0; l < v.first; ++l) {
        uint8_t length;
        const uint8_t* p = LineAt(v.index, l, length);
        for (int i = 0; i < length; ++i)
            if (p[i] == kReferenceMark) ++reference, i += 2;
    }
    for (int r = 0; r < v.rows; ++r) {
        const int row = w.top + 1 + r;
        WriteAt(blanks, row, w.left + 1, Colour(kText));
        const int line = v.first + r;
        if (line >= LineCountAt(v.index)) continue;
        uint8_t length;
        const uint8_t* p = LineAt(v.index, uint16_t(line), length);
        DrawLine(p, length, row, w.left + w.margin, v.selected, reference);
    }
    ShortString keys(" \x18\x19 PgUp PgDn Home End  Tab Enter: see also  ");
    if (v.depth > 0) keys.Append("Bksp: back  ");
    keys.Append("Esc: exit ");
    DrawKeyLine(keys, w.left, right, w.bottom);
    // Where the text goes on: marks on the frame beside the text.
    if (v.first > 0) WriteAt("\x1E", w.top + 1, right, Colour(kFrame));
    if (v.first < LastFirst(v)) WriteAt("\x1F", w.bottom - 1, right, Colour(kFrame));
}

// Saves what a window covers, and the cursor; puts both back.
struct Backdrop {
    int left, top, right, bottom;
    uint16_t cursorPosition, cursorShape;
};
Backdrop SaveBackdrop(int left, int top, int right, int bottom) {
    Backdrop b{left, top, right, bottom, 0, 0};
    GetCursorState(b.cursorPosition, b.cursorShape);
    SaveScreenRect(left, top, right, bottom, gUnderWindow);
    HideCursor();
    return b;
}
void RestoreBackdrop(const Backdrop& b) {
    RestoreScreenRect(b.left, b.top, b.right, b.bottom, gUnderWindow);
    SetCursorState(b.cursorPosition, b.cursorShape);
}

// ---- The index -----------------------------------------------------------------------------------

struct IndexView {
    int selected;        // position in the name order
    int first;           // the position shown on the first row
    int rows;
    String<kMaxName> typed;  // the letters typed so far
};

enum class IndexAction : uint8_t { None, Redraw, Pick, Leave };

void ShowSelected(IndexView& v) {
    if (v.selected < 0) v.selected = 0;
    if (v.selected >= gViewer.topicCount) v.selected = gViewer.topicCount - 1;
    if (v.selected < v.first) v.first = v.selected;
    if (v.selected >= v.first + v.rows) v.first = v.selected - v.rows + 1;
}

// The first position in name order whose name begins with the typed
// letters (letter case aside); -1 when none does.
int FindTyped(const ShortString& typed) {
    const ShortString wanted = UpCaseText(typed);
    for (int i = 0; i < gViewer.topicCount; ++i)
        if (UpCaseText(NameAt(gViewer.byName[i])).Find(wanted.View()) == 1) return i;
    return -1;
}

IndexAction HandleKey(IndexView& v, uint16_t key) {
    uint8_t ch = CharOf(key);
    if (ch == 0xE0) ch = 0;
    if (ch == uint8_t(kCharEsc)) return IndexAction::Leave;
    if (ch == uint8_t(kCharEnter)) return IndexAction::Pick;
    if (ch == uint8_t(kCharBackspace)) {
        if (v.typed.Empty()) return IndexAction::None;
        v.typed.Truncate(v.typed.Length() - 1);
        if (!v.typed.Empty()) v.selected = FindTyped(v.typed);
        ShowSelected(v);
        return IndexAction::Redraw;
    }
    if (ch >= 0x20) {
        String<kMaxName> longer = v.typed;
        if (longer.Length() == kMaxName) return IndexAction::None;
        longer.Append(char(ch));
        const int found = FindTyped(longer);
        if (found < 0) {
            Beep();
            return IndexAction::None;
        }
        v.typed = longer;
        v.selected = found;
        ShowSelected(v);
        return IndexAction::Redraw;
    }
    if (ch != 0) return IndexAction::None;
    switch (ScanOf(key)) {
        case kScanUp: --v.selected; break;
        case kScanDown: ++v.selected; break;
        case kScanPgUp: v.selected -= v.rows; break;
        case kScanPgDn: v.selected += v.rows; break;
        case kScanHome: v.selected = 0; break;
        case kScanEnd: v.selected = gViewer.topicCount - 1; break;
        default: return IndexAction::None;
    }
    v.typed.Clear();
    ShowSelected(v);
    return IndexAction::Redraw;
}

constexpr int kIndexWidth = kMaxName + 5;  // the name, two blanks, three digits

void DrawIndexView(const IndexView& v, const WindowPlace& w) {
    const int right = RightOf(w, kIndexWidth);
    DrawFrame(w.left, w.top, right, w.bottom, Colour(kFrame), Colour(kTitle), " Topics ");
    const ShortString blanks = PadRight(ShortString(), right - w.left - 1);
    for (int r = 0; r < v.rows; ++r) {
        const int row = w.top + 1 + r;
        const int position = v.first + r;
        if (position >= gViewer.topicCount) {
            WriteAt(blanks, row, w.left + 1, Colour(kIndexLine));
            continue;
        }
        const uint16_t index = gViewer.byName[position];
        ShortString number = NumberText(NumberAt(index));
        ShortString line = PadRight(NameAt(index), kMaxName + 5 - number.Length());
        line.Append(number);
        const uint8_t attr = Colour(position == v.selected ? kSelected : kIndexLine);
        WriteAt(PadRight(ShortString(), w.margin - 1), row, w.left + 1, attr);
        WriteAt(PadRight(line, kIndexWidth + w.margin - 1), row, w.left + w.margin, attr);
    }
    ShortString keys(" \x18\x19 or type a name  Enter: show  Esc: exit ");
    if (!v.typed.Empty()) keys = " " + v.typed + " ";
    DrawKeyLine(keys, w.left, right, w.bottom);
}

// The name order: an insertion sort of the table indexes by their names in
// upper case, numbers breaking ties.
void SortByName() {
    for (int i = 0; i < gViewer.topicCount; ++i) {
        const uint16_t index = uint16_t(i);
        const ShortString name = UpCaseText(NameAt(index));
        int j = i;
        while (j > 0 && UpCaseText(NameAt(gViewer.byName[j - 1])).View() > name.View()) {
            gViewer.byName[j] = gViewer.byName[j - 1];
            --j;
        }
        gViewer.byName[j] = index;
    }
}

}  // namespace

// ---- The interface ----------------------------------------------------------------------------------

void InitHelpViewer() { ResetHelpViewer(); }

void ResetHelpViewer() { gViewer = HelpViewerState{}; }

namespace {

// gHelpBytes holds size bytes read from a file: validated, they become the
// open file.
uint16_t AcceptHelpBytes(uint32_t size, const uint8_t colours[8], WindowPlace window, HelpHandle& handle) {
    if (!ValidFile(size)) return kHelpFileDamaged;
    bool anyColour = false;
    for (int i = 0; i < 8; ++i) anyColour = anyColour || colours[i] != 0;
    if (anyColour) {
        for (int i = 0; i < 8; ++i) gViewer.colours[i] = colours[i];
    } else {
        const uint8_t fromScheme[8] = {gColours.TextAttr,      gColours.TextAttr, gColours.TitleAttr,
                                       gColours.HighlightAttr, gColours.TextAttr, gColours.TitleAttr,
                                       gColours.TitleAttr,     gColours.TextAttr};
        for (int i = 0; i < 8; ++i) gViewer.colours[i] = fromScheme[i];
    }
    gViewer.topicWindow = Fit(window, kLineWidth);
    SortByName();
    gViewer.open = true;
    handle = 1;
    return 0;
}

}  // namespace

uint16_t OpenHelpFile(const ShortString& path, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin,
                      const uint8_t colours[8], HelpHandle& handle) {
    handle = kNoHelpFile;
    gViewer.open = false;
    const int file = FileOpen(path, FileMode::Read);
    if (file < 0) {
        const uint16_t status = FileIoStatus() & 0xFF;
        return status ? status : 2;
    }
    const int32_t size = FileSize(file);
    uint16_t code = 0;
    if (size < 0) code = kHelpFileReadFault;
    else if (uint32_t(size) > kMaxFileSize) code = kHelpFileTooLarge;
    else if (FileRead(file, gHelpBytes, uint32_t(size)) != size) code = kHelpFileReadFault;
    FileClose(file);
    if (code != 0) return code;
    return AcceptHelpBytes(uint32_t(size), colours, WindowPlace{left, top, bottom, margin}, handle);
}

uint16_t OpenHelpImage(const uint8_t* bytes, uint32_t size, const uint8_t colours[8], HelpHandle& handle) {
    handle = kNoHelpFile;
    gViewer.open = false;
    if (size > kMaxFileSize) return kHelpFileTooLarge;
    if (size) std::memcpy(gHelpBytes, bytes, size);
    return AcceptHelpBytes(size, colours, WindowPlace{7, 2, 22, 2}, handle);
}

void CloseHelpFile(HelpHandle& handle) {
    gViewer.open = false;
    handle = kNoHelpFile;
}

bool ShowTopic(HelpHandle handle, uint16_t topic) {
    if (!Usable(handle) || !TextScreenReady()) return false;
    const int index = IndexOf(topic);
    if (index < 0) return false;
    const WindowPlace& w = gViewer.topicWindow;
    TopicView v{};
    v.rows = w.bottom - w.top - 1;
    OpenTopicIn(v, uint16_t(index), 0, -1);
    const Backdrop backdrop = SaveBackdrop(w.left, w.top, RightOf(w, kLineWidth), w.bottom);
    ViewAction action = ViewAction::Redraw;
    while (action != ViewAction::Leave) {
        if (action == ViewAction::Redraw) DrawTopicView(v, w);
        action = HandleKey(v, WaitKey());
    }
    RestoreBackdrop(backdrop);
    return true;
}

uint16_t FindTopic(HelpHandle handle, const ShortString& key, TopicMatch match) {
    if (!Usable(handle) || match == nullptr) return 0;
    for (uint16_t i = 0; i < gViewer.topicCount; ++i)
        if (match(NameAt(i), key)) return NumberAt(i);
    for (uint16_t i = 0; i < gViewer.topicCount; ++i)
        for (int k = 0; k < KeyWordCount(i); ++k)
            if (match(KeyWordAt(i, k), key)) return NumberAt(i);
    return 0;
}

uint16_t PickTopic(HelpHandle handle, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin) {
    if (!Usable(handle) || gViewer.topicCount == 0 || !TextScreenReady()) return 0;
    const WindowPlace w = Fit(WindowPlace{left, top, bottom, margin}, kIndexWidth);
    IndexView v{};
    v.rows = w.bottom - w.top - 1;
    const Backdrop backdrop = SaveBackdrop(w.left, w.top, RightOf(w, kIndexWidth), w.bottom);
    IndexAction action = IndexAction::Redraw;
    while (action != IndexAction::Leave && action != IndexAction::Pick) {
        if (action == IndexAction::Redraw) DrawIndexView(v, w);
        action = HandleKey(v, WaitKey());
    }
    RestoreBackdrop(backdrop);
    return action == IndexAction::Pick ? NumberAt(gViewer.byName[v.selected]) : 0;
}

void BeginContextHelp() {}
void EndContextHelp() {}

uint16_t HelpTopicCount(HelpHandle handle) { return Usable(handle) ? gViewer.topicCount : 0; }

uint16_t HelpTopicNumberAt(HelpHandle handle, uint16_t index) {
    return Usable(handle) && index < gViewer.topicCount ? NumberAt(index) : 0;
}

ShortString HelpTopicName(HelpHandle handle, uint16_t number) {
    const int index = Usable(handle) ? IndexOf(number) : -1;
    return index < 0 ? ShortString() : NameAt(uint16_t(index));
}

uint16_t HelpTopicLineCount(HelpHandle handle, uint16_t number) {
    const int index = Usable(handle) ? IndexOf(number) : -1;
    return index < 0 ? 0 : LineCountAt(uint16_t(index));
}

ShortString HelpTopicText(HelpHandle handle, uint16_t number, uint16_t line) {
    ShortString out;
    const int index = Usable(handle) ? IndexOf(number) : -1;
    if (index < 0 || line >= LineCountAt(uint16_t(index))) return out;
    uint8_t length;
    const uint8_t* p = LineAt(uint16_t(index), line, length);
    for (int i = 0; i < length; ++i) {
        if (p[i] == kReferenceMark) i += 2;
        else if (p[i] >= 0x20) out.Append(char(p[i]));
    }
    return out;
}
