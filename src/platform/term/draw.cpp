// Drawing by difference. See draw.h.
#include "platform/term/draw.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace {

void Put(char*& o, const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(o, s, n);
    o += n;
}

void PutNum(char*& o, int v) {
    char tmp[12];
    int n = 0;
    if (v < 0) v = 0;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) *o++ = tmp[--n];
}

void MoveTo(char*& o, int row, int col) {
    Put(o, "\x1b[");
    PutNum(o, row + 1);
    *o++ = ';';
    PutNum(o, col + 1);
    *o++ = 'H';
}

int Cube(uint8_t v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; }

}  // namespace

char32_t PrintableChar(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return ' ';
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return '?';
    // Direction overrides and isolates would turn the rest of the line around.
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F)
        return ' ';
    return c;
}

void ScreenDrawer::Colour(const VTermColor& c, bool fg, char*& o) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return;
    int idx;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        idx = c.indexed.idx;
        if (idx >= 16 && depth_ < ColourDepth::Palette256) idx = AnsiOfPc(PcColourOfIndex(idx));
    } else if (depth_ == ColourDepth::TrueColour) {
        Put(o, fg ? ";38;2;" : ";48;2;");
        PutNum(o, c.rgb.red);
        *o++ = ';';
        PutNum(o, c.rgb.green);
        *o++ = ';';
        PutNum(o, c.rgb.blue);
        return;
    } else if (depth_ == ColourDepth::Palette256) {
        idx = 16 + 36 * Cube(c.rgb.red) + 6 * Cube(c.rgb.green) + Cube(c.rgb.blue);
    } else {
        idx = AnsiOfPc(NearestPcColour(c.rgb.red, c.rgb.green, c.rgb.blue));
    }
    *o++ = ';';
    if (idx < 8) PutNum(o, (fg ? 30 : 40) + idx);
    else if (idx < 16) PutNum(o, (fg ? 90 : 100) + idx - 8);
    else {
        Put(o, fg ? "38;5;" : "48;5;");
        PutNum(o, idx);
    }
}

void ScreenDrawer::Pen(const HostCell& cell, char*& o) {
    const bool colours = depth_ != ColourDepth::None;
    if (penKnown_) {
        HostCell a = pen_, b = cell;
        a.ch = b.ch = 0;
        a.width = b.width = 1;
        if (!colours) {
            a.fg = b.fg;
            a.bg = b.bg;
        }
        if (SameCell(a, b)) return;
    }
    Put(o, "\x1b[0");
    const uint8_t a = cell.attrs;
    if (a & kCellBold) Put(o, ";1");
    if (a & kCellItalic) Put(o, ";3");
    if (a & kCellUnderline) Put(o, ";4");
    if (a & kCellBlink) Put(o, ";5");
    if (a & kCellReverse) Put(o, ";7");
    if (a & kCellConceal) Put(o, ";8");
    if (a & kCellStrike) Put(o, ";9");
    if (colours) {
        Colour(cell.fg, true, o);
        Colour(cell.bg, false, o);
    }
    *o++ = 'm';
    pen_ = cell;
    penKnown_ = true;
}

namespace {
// Room one cell may take in a frame: a cursor move, a full SGR, a character.
constexpr size_t kCellRoom = 128;
}  // namespace

size_t ScreenDrawer::Frame(const HostCell* const* cells, int rows, int cols, const DrawCursor& cursorIn,
                           bool sync, FrameOut& out, const bool* rowChanged) {
    rows = std::clamp(rows, 0, kMaxHostRows);
    cols = std::clamp(cols, 0, kMaxHostColumns);
    if (out.capacity < kMinBuffer) return 0;
    if (rows != rows_ || cols != cols_) {
        rows_ = rows;
        cols_ = cols;
        shown_.assign(size_t(rows) * size_t(cols), HostCell{});
        valid_ = false;
    }
    char* o = out.buf;
    auto room = [&](size_t need) {
        if (size_t(o - out.buf) + need <= out.capacity) return;
        if (out.flush) out.flush(out.buf, size_t(o - out.buf), out.user);
        o = out.buf;
    };
    bool begun = false;
    bool hidden = false;  // the cursor was hidden for the frame
    auto begin = [&] {
        if (begun) return;
        begun = true;
        if (sync) Put(o, "\x1b[?2026h");
        else if (valid_ && shownCursor_.visible) {
            Put(o, "\x1b[?25l");
            hidden = true;
        }
    };
    if (!valid_) {
        begin();
        Put(o, "\x1b[0m\x1b[H\x1b[2J");
        penKnown_ = false;
    }
    int curRow = -1, curCol = -1;
    for (int r = 0; r < rows; ++r) {
        if (valid_ && rowChanged && !rowChanged[r]) continue;
        const HostCell* line = cells[r];
        HostCell* shown = &shown_[size_t(r) * size_t(cols)];
        for (int c = 0; c < cols; ++c) {
            const HostCell& want = line[c];
            const bool wide = want.width == 2 && c + 1 < cols && line[c + 1].width == 0;
            bool changed = !valid_ || !SameCell(want, shown[c]);
            // A wide character stands or falls with its right half.
            if ((wide || shown[c].width == 2) && c + 1 < cols)
                changed = changed || !SameCell(line[c + 1], shown[c + 1]);
            if (!changed) continue;
            room(kCellRoom);
            begin();
            if (curRow != r || curCol != c) MoveTo(o, r, c);
            HostCell draw = want;
            if (!wide && want.width != 1) draw.ch = ' ';  // half of a wide character alone
            Pen(draw, o);
            char32_t ch = draw.ch == 0 ? U' ' : PrintableChar(draw.ch);
            if (wide && ch == U' ' && draw.ch != 0) ch = U'?';
            o += EncodeUtf8(ch, o);
            shown[c] = want;
            curRow = r;
            if (wide) {
                shown[c + 1] = line[c + 1];
                ++c;
            }
            curCol = c + 1;
            if (curCol >= cols) curRow = -1;  // the terminal may wrap: place the next cell anew
        }
    }
    room(kCellRoom);
    DrawCursor cursor = cursorIn;
    cursor.row = std::clamp(cursor.row, 0, rows > 0 ? rows - 1 : 0);
    cursor.col = std::clamp(cursor.col, 0, cols > 0 ? cols - 1 : 0);
    const bool cursorChanged = !valid_ || cursor.visible != shownCursor_.visible ||
                               (cursor.visible && (cursor.row != shownCursor_.row || cursor.col != shownCursor_.col ||
                                                   cursor.shape != shownCursor_.shape));
    if (begun || cursorChanged) {
        begin();
        if (cursor.visible) {
            MoveTo(o, cursor.row, cursor.col);
            if (!valid_ || cursor.shape != shownCursor_.shape) {
                Put(o, "\x1b[");
                PutNum(o, cursor.shape);
                Put(o, " q");
            }
            if (!valid_ || hidden || !shownCursor_.visible) Put(o, "\x1b[?25h");
        } else if (!valid_ || shownCursor_.visible) {
            Put(o, "\x1b[?25l");
        }
        if (sync) Put(o, "\x1b[?2026l");
    }
    valid_ = true;
    shownCursor_ = cursor;
    return size_t(o - out.buf);
}
