// The help viewer's topic window (see help_viewer.h): one topic as the
// window shows it, its keys, its drawing and its loop, and the backdrop and
// key line it shares with the index.
#include "help/help_format.h"
#include "help/help_viewer.h"
#include "help/help_viewer_parts.h"
#include "platform/bios_keys.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "ui/frames.h"

using namespace help_format;

namespace help_viewer_parts {

namespace {

uint8_t gUnderWindow[4000];  // the screen the window covers, while it is shown

}  // namespace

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

void DrawKeyLine(const ShortString& keys, int left, int right, int row) {
    ShortString shown = keys;
    shown.Truncate(right - left - 1);
    WriteAt(shown, row, left + (right - left + 1 - shown.Length()) / 2, Colour(kKeyLine));
}

}  // namespace help_viewer_parts

using namespace help_viewer_parts;

namespace {

constexpr int kMaxBack = 16;  // topics remembered for Backspace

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

// Opens topic number as a followed reference: the place left is kept for
// the way back.
ViewAction FollowTo(TopicView& v, uint16_t target) {
    const int to = IndexOf(target);
    if (to < 0 || to == v.index) return ViewAction::None;
    if (v.depth == kMaxBack) {  // the oldest place is forgotten
        for (int i = 1; i < kMaxBack; ++i) v.back[i - 1] = v.back[i];
        --v.depth;
    }
    v.back[v.depth++] = TopicView::Place{v.index, v.first, v.selected};
    OpenTopicIn(v, uint16_t(to), 0, -1);
    return ViewAction::Redraw;
}

ViewAction FollowReference(TopicView& v) {
    uint16_t line, target;
    if (v.selected < 0 || !ReferenceAt(v.index, v.selected, line, target)) return ViewAction::None;
    return FollowTo(v, target);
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
    if (key == kKeyF1) return FollowTo(v, kUsingHelpTopic);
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
    // The way back once there is one; F1 until then (the line has room for one of them).
    ShortString keys(" \x18\x19 PgUp PgDn Home End  Tab Enter: see also  ");
    if (v.depth > 0) keys.Append("Bksp: back  ");
    else if (NumberAt(v.index) != kUsingHelpTopic && IndexOf(kUsingHelpTopic) >= 0) keys.Append("F1: help  ");
    keys.Append("Esc: exit ");
    DrawKeyLine(keys, w.left, right, w.bottom);
    // Where the text goes on: marks on the frame beside the text.
    if (v.first > 0) WriteAt("\x1E", w.top + 1, right, Colour(kFrame));
    if (v.first < LastFirst(v)) WriteAt("\x1F", w.bottom - 1, right, Colour(kFrame));
}

}  // namespace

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
