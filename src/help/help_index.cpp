// The help viewer's index (see help_viewer.h): the topics, all of them or
// those a key names, in the order of their names, moved through or chosen
// by typed letters, its drawing and its loop.
#include "help/help_format.h"
#include "help/help_viewer.h"
#include "help/help_viewer_parts.h"
#include "platform/bios_keys.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "ui/frames.h"

using namespace help_format;
using namespace help_viewer_parts;

namespace {

struct IndexView {
    const uint16_t* order;   // the table indexes shown, in the order of their names
    int count;               // how many
    int selected;            // position in that order
    int first;               // the position shown on the first row
    int rows;
    String<kMaxName> typed;  // the letters typed so far
};

// The table indexes of an index of some topics only, in name order.
uint16_t gAmong[kMaxTopics];

enum class IndexAction : uint8_t { None, Redraw, Pick, Leave, Help };

void ShowSelected(IndexView& v) {
    if (v.selected < 0) v.selected = 0;
    if (v.selected >= v.count) v.selected = v.count - 1;
    if (v.selected < v.first) v.first = v.selected;
    if (v.selected >= v.first + v.rows) v.first = v.selected - v.rows + 1;
}

// The first position in name order whose name begins with the typed
// letters (letter case aside); -1 when none does.
int FindTyped(const IndexView& v, const ShortString& typed) {
    const ShortString wanted = UpCaseText(typed);
    for (int i = 0; i < v.count; ++i)
        if (UpCaseText(NameAt(v.order[i])).Find(wanted.View()) == 1) return i;
    return -1;
}

IndexAction HandleKey(IndexView& v, uint16_t key) {
    uint8_t ch = CharOf(key);
    if (ch == 0xE0) ch = 0;
    if (ch == uint8_t(kCharEsc)) return IndexAction::Leave;
    if (ch == uint8_t(kCharEnter)) return IndexAction::Pick;
    if (key == kKeyF1) return IndexOf(kUsingHelpTopic) >= 0 ? IndexAction::Help : IndexAction::None;
    if (ch == uint8_t(kCharBackspace)) {
        if (v.typed.Empty()) return IndexAction::None;
        v.typed.Truncate(v.typed.Length() - 1);
        if (!v.typed.Empty()) v.selected = FindTyped(v, v.typed);
        ShowSelected(v);
        return IndexAction::Redraw;
    }
    if (ch >= 0x20) {
        String<kMaxName> longer = v.typed;
        if (longer.Length() == kMaxName) return IndexAction::None;
        longer.Append(char(ch));
        const int found = FindTyped(v, longer);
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
        case kScanEnd: v.selected = v.count - 1; break;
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
        if (position >= v.count) {
            WriteAt(blanks, row, w.left + 1, Colour(kIndexLine));
            continue;
        }
        const uint16_t index = v.order[position];
        ShortString number = NumberText(NumberAt(index));
        ShortString line = PadRight(NameAt(index), kMaxName + 5 - number.Length());
        line.Append(number);
        const uint8_t attr = Colour(position == v.selected ? kSelected : kIndexLine);
        WriteAt(PadRight(ShortString(), w.margin - 1), row, w.left + 1, attr);
        WriteAt(PadRight(line, kIndexWidth + w.margin - 1), row, w.left + w.margin, attr);
    }
    ShortString keys(IndexOf(kUsingHelpTopic) >= 0 ? " \x18\x19 or type a name  Enter  F1: help  Esc: exit "
                                                   : " \x18\x19 or type a name  Enter: show  Esc: exit ");
    if (!v.typed.Empty()) keys = " " + v.typed + " ";
    DrawKeyLine(keys, w.left, right, w.bottom);
}

// The index window over v's topics; the topic chosen, 0 when none.
uint16_t RunIndex(HelpHandle handle, IndexView& v, WindowPlace place) {
    const WindowPlace w = Fit(place, kIndexWidth);
    v.rows = w.bottom - w.top - 1;
    const int right = RightOf(w, kIndexWidth);
    Backdrop backdrop = SaveBackdrop(w.left, w.top, right, w.bottom);
    IndexAction action = IndexAction::Redraw;
    while (action != IndexAction::Leave && action != IndexAction::Pick) {
        if (action == IndexAction::Help) {
            // The topic window keeps what it covers in the one buffer the
            // index keeps its own in: the index steps aside meanwhile.
            RestoreBackdrop(backdrop);
            ShowTopic(handle, kUsingHelpTopic);
            backdrop = SaveBackdrop(w.left, w.top, right, w.bottom);
            action = IndexAction::Redraw;
        }
        if (action == IndexAction::Redraw) DrawIndexView(v, w);
        action = HandleKey(v, WaitKey());
    }
    RestoreBackdrop(backdrop);
    return action == IndexAction::Pick ? NumberAt(v.order[v.selected]) : 0;
}

}  // namespace

uint16_t PickTopic(HelpHandle handle, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin) {
    if (!Usable(handle) || gViewer.topicCount == 0 || !TextScreenReady()) return 0;
    IndexView v{};
    v.order = gViewer.byName;
    v.count = gViewer.topicCount;
    return RunIndex(handle, v, WindowPlace{left, top, bottom, margin});
}

uint16_t PickTopicAmong(HelpHandle handle, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin,
                        const uint16_t* topics, uint16_t count) {
    if (!Usable(handle) || !TextScreenReady()) return 0;
    IndexView v{};
    v.order = gAmong;
    for (int i = 0; i < gViewer.topicCount; ++i) {
        const uint16_t number = NumberAt(gViewer.byName[i]);
        bool wanted = false;
        for (uint16_t k = 0; k < count && !wanted; ++k) wanted = topics[k] == number;
        if (wanted) gAmong[v.count++] = gViewer.byName[i];
    }
    if (v.count == 0) return 0;
    return RunIndex(handle, v, WindowPlace{left, top, bottom, margin});
}
