// The host's screen over libvterm's state layer. See host_screen.h.
#include "platform/term/host_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/compose.h"

// ---- libvterm's state callbacks ------------------------------------------------------------

struct HostScreenCallbacks {
    static HostScreen& S(void* user) { return *static_cast<HostScreen*>(user); }
    static bool Inside(const HostScreen& s, int row, int col) {
        return row >= 0 && row < s.Rows() && col >= 0 && col < s.Columns();
    }
    static void Clip(const HostScreen& s, VTermRect& r) {
        r.start_row = std::clamp(r.start_row, 0, s.Rows());
        r.end_row = std::clamp(r.end_row, 0, s.Rows());
        r.start_col = std::clamp(r.start_col, 0, s.Columns());
        r.end_col = std::clamp(r.end_col, 0, s.Columns());
    }

    // A cell keeps one character: a letter and the combining marks libvterm
    // gathered after it (decomposed text, "o" and U+0301) are composed into
    // one (ó); marks that compose with nothing are dropped.
    static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        HostScreen& s = S(user);
        if (!Inside(s, pos.row, pos.col)) return 1;
        // At the bottom the wrap's line feed scrolls first: the character
        // lands on the edge's own row.
        if (pos.col == 0 && s.edgeRow_ >= 0 && (pos.row == s.edgeRow_ + 1 || (pos.row == s.edgeRow_ && s.edgeScrolled_)))
            s.cells_.MarkContinuesAbove(pos.row);
        s.edgeRow_ = pos.col + std::max(info->width, 1) >= s.Columns() ? pos.row : -1;
        s.edgeCol_ = pos.col;
        s.edgeScrolled_ = false;
        const uint32_t ch = ComposedCell(info->chars, VTERM_MAX_CHARS_PER_CELL);
        if (info->width != 2 || pos.col + 1 >= s.Columns()) {
            s.cells_.PutNarrow(pos.row, pos.col, ch, s.pen_);
            return 1;
        }
        // A wide character: its right half is the next cell.
        s.cells_.PutWide(pos.row, pos.col, ch, s.pen_);
        return 1;
    }

    static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
        HostScreen& s = S(user);
        // Waiting at the edge to wrap, libvterm's cursor stays on the
        // character that filled the row (the last column, or the one before
        // it for a wide character); anywhere else the next character is not
        // a wrap.
        if (pos.row != s.edgeRow_ || pos.col != s.edgeCol_) s.edgeRow_ = -1;
        s.cursorRow_ = std::clamp(pos.row, 0, s.Rows() - 1);
        s.cursorCol_ = std::clamp(pos.col, 0, s.Columns() - 1);
        s.cursorChanged_ = true;
        return 1;
    }

    static int ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
        HostScreen& s = S(user);
        Clip(s, rect);
        if (s.edgeRow_ >= rect.start_row && s.edgeRow_ < rect.end_row) s.edgeScrolled_ = true;
        const int cols = s.Columns();
        if (rightward != 0 || rect.start_col != 0 || rect.end_col != cols) return 0;
        if (downward == 1 && rect.start_row == 0 && rect.end_row == s.Rows()) {
            s.cells_.ScrollWhole(s.pen_);  // a line feed on the last row: the commonest scroll
            return 1;
        }
        const int height = rect.end_row - rect.start_row;
        if (height <= 0) return 1;
        if (downward >= height || -downward >= height) {
            s.cells_.EraseRect(rect.start_row, rect.end_row, 0, cols, s.pen_);
            return 1;
        }
        s.cells_.ScrollRows(rect.start_row, rect.end_row, downward, s.pen_);
        return 1;
    }

    static int MoveRect(VTermRect dest, VTermRect src, void* user) {
        HostScreen& s = S(user);
        const int rows = std::min(dest.end_row - dest.start_row, src.end_row - src.start_row);
        const int cols = std::min(dest.end_col - dest.start_col, src.end_col - src.start_col);
        if (rows <= 0 || cols <= 0) return 1;
        if (dest.start_row < 0 || src.start_row < 0 || dest.start_col < 0 || src.start_col < 0 ||
            dest.start_row + rows > s.Rows() || src.start_row + rows > s.Rows() ||
            dest.start_col + cols > s.Columns() || src.start_col + cols > s.Columns())
            return 1;
        const bool down = dest.start_row > src.start_row;
        for (int k = 0; k < rows; ++k) {
            const int i = down ? rows - 1 - k : k;
            std::memmove(&s.cells_.At(dest.start_row + i, dest.start_col),
                         &s.cells_.At(src.start_row + i, src.start_col), sizeof(HostCell) * size_t(cols));
            s.cells_.MarkDamage(dest.start_row + i, dest.start_col, dest.start_col + cols);
        }
        return 1;
    }

    static int Erase(VTermRect rect, int, void* user) {
        HostScreen& s = S(user);
        Clip(s, rect);
        s.cells_.EraseRect(rect.start_row, rect.end_row, rect.start_col, rect.end_col, s.pen_);
        return 1;
    }

    static int InitPen(void* user) {
        HostScreen& s = S(user);
        s.pen_.attrs = 0;
        s.pen_.fg = DefaultColour(true);
        s.pen_.bg = DefaultColour(false);
        return 1;
    }

    static int SetPenAttr(VTermAttr attr, VTermValue* val, void* user) {
        PenChange change;
        change.Set(attr, *val);
        change.Apply(S(user).pen_);
        return 1;
    }

    static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
        HostScreen& s = S(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE:
                s.cursorVisible_ = val->boolean;
                s.cursorChanged_ = true;
                break;
            case VTERM_PROP_CURSORBLINK:
                if (!s.resetting_) s.cursorBlink_ = val->boolean;
                s.cursorChanged_ = true;
                break;
            case VTERM_PROP_CURSORSHAPE:
                if (!s.resetting_) s.cursorShape_ = val->number;
                s.cursorChanged_ = true;
                break;
            case VTERM_PROP_ALTSCREEN:
                s.cells_.UseAlternate(val->boolean);
                break;
            default: break;  // titles and the like never leave the emulator
        }
        return 1;
    }

    static int Bell(void* user) {
        S(user).bell_ = true;
        return 1;
    }
    // The cells have been resized already (HostScreen::Resize): libvterm's
    // cursor follows its row.
    static int Resize(int, int, VTermPos* delta, void* user) {
        delta->row = -S(user).resizeRows_;
        return 1;
    }
    static int SetLineInfo(int, const VTermLineInfo*, const VTermLineInfo*, void*) { return 1; }
};

namespace {
const VTermStateCallbacks kStateCallbacks = {
    HostScreenCallbacks::PutGlyph,  HostScreenCallbacks::MoveCursor, HostScreenCallbacks::ScrollRect,
    HostScreenCallbacks::MoveRect,  HostScreenCallbacks::Erase,      HostScreenCallbacks::InitPen,
    HostScreenCallbacks::SetPenAttr, HostScreenCallbacks::SetTermProp, HostScreenCallbacks::Bell,
    HostScreenCallbacks::Resize,    HostScreenCallbacks::SetLineInfo,
};
}  // namespace

// ---- The screen ------------------------------------------------------------------------------

HostScreen::HostScreen(bool utf8, Answer answer, void* user, int rows, int cols)
    : singleBytes_(!utf8), answer_(answer), answerUser_(user), keys_(utf8), filter_(false), cells_(rows, cols) {
    tracker_.Resized(cells_.Rows());
    vt_ = vterm_new(cells_.Rows(), cells_.Columns());
    keys_.Bind(vt_);
    vterm_set_utf8(vt_, 1);
    state_ = vterm_obtain_state(vt_);
    vterm_state_set_callbacks(state_, &kStateCallbacks, this);
    vterm_output_set_callback(vt_, Output, this);
    pen_.fg = DefaultColour(true);
    pen_.bg = DefaultColour(false);
    resetting_ = true;
    vterm_state_reset(state_, 1);
    resetting_ = false;
    // (libvterm 0.1.4 loops for ever on a repeat, CSI b, after a character
    // of no width or before any: the CSI filter gives it none.)
    ClearDamage();
}

HostScreen::~HostScreen() { vterm_free(vt_); }

void HostScreen::FilteredOut(const char* bytes, size_t n, void* user) {
    static_cast<HostScreen*>(user)->TakeUp(bytes, n);
}

void HostScreen::Load(const uint8_t* video, int cursorRow, int cursorColumn, bool mono) {
    cells_.Load(video, mono);
    edgeRow_ = -1;
    edgeScrolled_ = false;
    char seq[32];
    const int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", std::clamp(cursorRow, 1, Rows()),
                                std::clamp(cursorColumn, 1, Columns()));
    vterm_input_write(vt_, seq, size_t(n));
    ClearDamage();
}

void HostScreen::Resize(int rows, int cols) {
    rows = std::clamp(rows, 1, kMaxHostRows);
    cols = std::clamp(cols, 1, kMaxHostColumns);
    if (rows == Rows() && cols == Columns()) return;
    resizeRows_ = cells_.Resize(rows, cols, cursorRow_);
    tracker_.Resized(rows);
    vterm_set_size(vt_, rows, cols);
    resizeRows_ = 0;
    // libvterm bounds the scrolling region's bottom by the new height but
    // not its top: a screen made as short as the region's top, or shorter,
    // leaves the region empty or upside down, and libvterm 0.1.4 scrolls
    // such a region by a negative number of rows (a line feed on the last
    // row writes outside its memory). The region is then reset to the whole
    // screen, as terminals reset it on a resize.
    const long regionBottom = tracker_.regionBottom < 0 ? rows : tracker_.regionBottom;
    if (regionBottom <= tracker_.regionTop) ResetRegion();
    // The cursor as libvterm has it now (it moves only when its row or column changed).
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    cursorRow_ = std::clamp(pos.row, 0, rows - 1);
    cursorCol_ = std::clamp(pos.col, 0, cols - 1);
    cursorChanged_ = true;
}

void HostScreen::ResetRegion() {
    // Setting the region homes the cursor: it goes back to where it was (a
    // row, then a column: both absolute in origin mode too, the region now
    // starting at the top). Only a pending wrap is lost. libvterm is between
    // sequences here, or inside a string (a title), which the sequence ends:
    // the string is opened again so that its rest is still read as one.
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    const bool inString = tracker_.state == ParserTracker::Parse::String;
    char seq[48];
    const int n = std::snprintf(seq, sizeof seq, "\x1b[r\x1b[%d;1H\x1b[%dG%s", pos.row + 1, pos.col + 1,
                                inString ? "\x1b]" : "");
    for (int i = 0; i < n; ++i) tracker_.Byte(uint8_t(seq[i]));
    vterm_input_write(vt_, seq, size_t(n));
}

void HostScreen::Output(const char* bytes, size_t n, void* user) {
    auto* s = static_cast<HostScreen*>(user);
    if (s->keys_.Take(bytes, n)) return;                         // a key being encoded
    if (s->answer_) s->answer_(bytes, n, s->answerUser_);  // answers to the host's queries
}
