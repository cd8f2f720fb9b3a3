// The host's screen over libvterm's state layer. See term_host_screen.h.
#include "shell/console/term/host_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "shell/console/cp437.h"
#include "shell/console/us_keyboard.h"

namespace {

// ---- Colours ------------------------------------------------------------------------

// xterm's first eight colours are red-green-blue in ANSI order; the PC's are
// blue-green-red.
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint8_t kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text palette.
constexpr uint8_t kPcRgb[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

struct IndexTable {
    uint8_t pc[256];
    IndexTable() {
        for (int i = 0; i < 16; ++i) pc[i] = i < 8 ? kAnsiToPc[i] : uint8_t(kAnsiToPc[i - 8] + 8);
        static constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
        for (int i = 16; i < 232; ++i) {
            const int v = i - 16;
            pc[i] = NearestPcColour(kLevels[v / 36], kLevels[v / 6 % 6], kLevels[v % 6]);
        }
        for (int i = 232; i < 256; ++i) {
            const auto g = uint8_t(8 + 10 * (i - 232));
            pc[i] = NearestPcColour(g, g, g);
        }
    }
};
const IndexTable kIndexTable;

uint8_t PcOf(const VTermColor& c, uint8_t dflt, bool isFg) {
    if (isFg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return dflt;
    if (VTERM_COLOR_IS_INDEXED(&c)) return kIndexTable.pc[c.indexed.idx];
    return NearestPcColour(c.rgb.red, c.rgb.green, c.rgb.blue);
}

// A character of the host's screen as the PC shows it: control characters
// blank, characters the code page lacks as '?'.
uint8_t Cp437Of(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return uint8_t(c);
    if (c < 0x20 || c == 0x7F) return ' ';
    uint8_t b = '?';
    return UnicodeToCp437(c, b) ? b : uint8_t('?');
}

bool SameColour(const VTermColor& a, const VTermColor& b) {
    if (a.type != b.type) return false;
    if (VTERM_COLOR_IS_DEFAULT_FG(&a) || VTERM_COLOR_IS_DEFAULT_BG(&a)) return true;
    if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
    return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

VTermColor Indexed(uint8_t idx) {
    VTermColor c;
    vterm_color_indexed(&c, idx);
    return c;
}

VTermColor DefaultColour(bool fg) {
    VTermColor c;
    vterm_color_rgb(&c, fg ? 170 : 0, fg ? 170 : 0, fg ? 170 : 0);
    c.type = uint8_t(VTERM_COLOR_RGB | (fg ? VTERM_COLOR_DEFAULT_FG : VTERM_COLOR_DEFAULT_BG));
    return c;
}

}  // namespace

uint8_t NearestPcColour(uint8_t r, uint8_t g, uint8_t b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = long(r) - kPcRgb[i][0], dg = long(g) - kPcRgb[i][1], db = long(b) - kPcRgb[i][2];
        const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}

uint8_t PcColourOfIndex(int index) { return kIndexTable.pc[index & 0xFF]; }
uint8_t AnsiOfPc(uint8_t pc) { return uint8_t(kPcToAnsi[pc & 7] + (pc & 8)); }

bool SameCell(const HostCell& a, const HostCell& b) {
    return a.ch == b.ch && a.width == b.width && a.attrs == b.attrs && SameColour(a.fg, b.fg) &&
           SameColour(a.bg, b.bg);
}

void ConvertCell(const HostCell& cell, bool mono, uint8_t& ch, uint8_t& attr) {
    ch = cell.width == 0 || cell.ch == 0 ? ' ' : Cp437Of(cell.ch);
    const uint8_t a = cell.attrs;
    if (mono) {
        attr = (a & kCellReverse) ? 0x70 : (a & kCellUnderline) ? 0x01 : 0x07;
        if (a & kCellBold) attr |= 0x08;
        if (a & kCellBlink) attr |= 0x80;
        return;
    }
    uint8_t fg = PcOf(cell.fg, 7, true), bg = PcOf(cell.bg, 0, false);
    if (a & kCellReverse) std::swap(fg, bg);
    if ((a & kCellBold) && fg < 8) fg |= 8;
    attr = uint8_t((bg & 7) << 4 | fg | ((a & kCellBlink) ? 0x80 : 0));
}

HostCell PcCell(uint8_t ch, uint8_t attr, bool mono) {
    HostCell c;
    c.ch = Cp437Glyph(ch);
    c.width = 1;
    if (mono) {
        c.fg = DefaultColour(true);
        c.bg = DefaultColour(false);
        if ((attr & 0x77) == 0x70) c.attrs |= kCellReverse;
        else if ((attr & 0x07) == 0x01) c.attrs |= kCellUnderline;
        if (attr & 0x08) c.attrs |= kCellBold;
        if (attr & 0x80) c.attrs |= kCellBlink;
        return c;
    }
    const uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    c.fg = fg == 7 ? DefaultColour(true) : Indexed(AnsiOfPc(fg));
    c.bg = bg == 0 ? DefaultColour(false) : Indexed(AnsiOfPc(bg));
    if (attr & 0x80) c.attrs |= kCellBlink;
    return c;
}

// ---- libvterm's state callbacks ------------------------------------------------------------

struct HostScreenCallbacks {
    static HostScreen& S(void* user) { return *static_cast<HostScreen*>(user); }
    static bool Inside(int row, int col) { return row >= 0 && row < kHostRows && col >= 0 && col < kHostColumns; }
    static void Clip(VTermRect& r) {
        r.start_row = std::clamp(r.start_row, 0, kHostRows);
        r.end_row = std::clamp(r.end_row, 0, kHostRows);
        r.start_col = std::clamp(r.start_col, 0, kHostColumns);
        r.end_col = std::clamp(r.end_col, 0, kHostColumns);
    }

    static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        HostScreen& s = S(user);
        if (!Inside(pos.row, pos.col)) return 1;
        if (info->width != 2 || pos.col + 1 >= kHostColumns) {
            s.PutNarrow(pos.row, pos.col, info->chars[0]);
            return 1;
        }
        // A wide character: its right half is the next cell. Half of a wide
        // character overwritten: the other half goes too.
        HostCell& c = s.At(pos.row, pos.col);
        if (c.width == 0 && pos.col > 0) {
            HostCell& left = s.At(pos.row, pos.col - 1);
            left.ch = 0;
            left.width = 1;
            s.MarkDamage(pos.row, pos.col - 1, pos.col);
        }
        c = s.pen_;
        c.ch = info->chars[0];
        c.width = 2;
        HostCell& right = s.At(pos.row, pos.col + 1);
        if (right.width == 2 && pos.col + 2 < kHostColumns) {
            HostCell& beyond = s.At(pos.row, pos.col + 2);
            beyond.ch = 0;
            beyond.width = 1;
        }
        right = s.pen_;
        right.ch = 0;
        right.width = 0;
        s.MarkDamage(pos.row, pos.col, pos.col + 3);
        return 1;
    }

    static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
        HostScreen& s = S(user);
        s.cursorRow_ = std::clamp(pos.row, 0, kHostRows - 1);
        s.cursorCol_ = std::clamp(pos.col, 0, kHostColumns - 1);
        s.cursorChanged_ = true;
        return 1;
    }

    static int ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
        HostScreen& s = S(user);
        Clip(rect);
        if (rightward != 0 || rect.start_col != 0 || rect.end_col != kHostColumns) return 0;
        if (downward == 1 && rect.start_row == 0 && rect.end_row == kHostRows) {
            s.ScrollWhole();  // a line feed on the last row: the commonest scroll
            return 1;
        }
        const int height = rect.end_row - rect.start_row;
        if (height <= 0) return 1;
        if (downward >= height || -downward >= height) {
            s.EraseRect(rect.start_row, rect.end_row, 0, kHostColumns);
            return 1;
        }
        // Turn the row map: the rows that scroll out come back in, cleared.
        uint8_t* map = s.buffer_->map;
        uint8_t old[kHostRows];
        std::memcpy(old, map, sizeof old);
        for (int r = rect.start_row; r < rect.end_row; ++r) {
            int from = r + downward;
            if (from < rect.start_row) from += height;
            else if (from >= rect.end_row) from -= height;
            map[r] = old[from];
        }
        if (downward > 0) s.EraseRect(rect.end_row - downward, rect.end_row, 0, kHostColumns);
        else s.EraseRect(rect.start_row, rect.start_row - downward, 0, kHostColumns);
        for (int r = rect.start_row; r < rect.end_row; ++r) {
            s.damageLo_[r] = 0;
            s.damageHi_[r] = kHostColumns;
        }
        s.anyDamage_ = true;
        return 1;
    }

    static int MoveRect(VTermRect dest, VTermRect src, void* user) {
        HostScreen& s = S(user);
        const int rows = std::min(dest.end_row - dest.start_row, src.end_row - src.start_row);
        const int cols = std::min(dest.end_col - dest.start_col, src.end_col - src.start_col);
        if (rows <= 0 || cols <= 0) return 1;
        if (dest.start_row < 0 || src.start_row < 0 || dest.start_col < 0 || src.start_col < 0 ||
            dest.start_row + rows > kHostRows || src.start_row + rows > kHostRows ||
            dest.start_col + cols > kHostColumns || src.start_col + cols > kHostColumns)
            return 1;
        const bool down = dest.start_row > src.start_row;
        for (int k = 0; k < rows; ++k) {
            const int i = down ? rows - 1 - k : k;
            std::memmove(&s.At(dest.start_row + i, dest.start_col), &s.At(src.start_row + i, src.start_col),
                         sizeof(HostCell) * size_t(cols));
            s.MarkDamage(dest.start_row + i, dest.start_col, dest.start_col + cols);
        }
        return 1;
    }

    static int Erase(VTermRect rect, int, void* user) {
        HostScreen& s = S(user);
        Clip(rect);
        s.EraseRect(rect.start_row, rect.end_row, rect.start_col, rect.end_col);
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
        HostScreen& s = S(user);
        auto flag = [&](uint8_t bit, bool on) {
            s.pen_.attrs = uint8_t(on ? s.pen_.attrs | bit : s.pen_.attrs & ~bit);
        };
        switch (attr) {
            case VTERM_ATTR_BOLD: flag(kCellBold, val->boolean); break;
            case VTERM_ATTR_UNDERLINE: flag(kCellUnderline, val->number != 0); break;
            case VTERM_ATTR_ITALIC: flag(kCellItalic, val->boolean); break;
            case VTERM_ATTR_BLINK: flag(kCellBlink, val->boolean); break;
            case VTERM_ATTR_REVERSE: flag(kCellReverse, val->boolean); break;
            case VTERM_ATTR_STRIKE: flag(kCellStrike, val->boolean); break;
            case VTERM_ATTR_FOREGROUND: s.pen_.fg = val->color; break;
            case VTERM_ATTR_BACKGROUND: s.pen_.bg = val->color; break;
            default: break;
        }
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
                s.buffer_ = val->boolean ? &s.alternate_ : &s.primary_;
                for (int r = 0; r < kHostRows; ++r) s.MarkDamage(r, 0, kHostColumns);
                break;
            default: break;  // titles and the like never leave the emulator
        }
        return 1;
    }

    static int Bell(void* user) {
        S(user).bell_ = true;
        return 1;
    }
    static int Resize(int, int, VTermPos*, void*) { return 1; }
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

HostScreen::HostScreen(bool utf8, Answer answer, void* user)
    : utf8_(utf8), answer_(answer), answerUser_(user), filter_(!utf8) {
    vt_ = vterm_new(kHostRows, kHostColumns);
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    state_ = vterm_obtain_state(vt_);
    vterm_state_set_callbacks(state_, &kStateCallbacks, this);
    vterm_output_set_callback(vt_, Output, this);
    HostCell blank;
    blank.fg = DefaultColour(true);
    blank.bg = DefaultColour(false);
    for (Buffer* b : {&primary_, &alternate_}) {
        for (auto& row : b->rows)
            for (auto& cell : row) cell = blank;
        for (int r = 0; r < kHostRows; ++r) b->map[r] = uint8_t(r);
    }
    pen_ = blank;
    resetting_ = true;
    vterm_state_reset(state_, 1);
    resetting_ = false;
    // libvterm 0.1.4 loops for ever on a repeat (CSI b) before any character
    // has been printed: one blank printed and the cursor back home.
    vterm_input_write(vt_, " \r", 2);
    ClearDamage();
}

HostScreen::~HostScreen() { vterm_free(vt_); }

// The whole screen up one line, for every line of a stream: the row map
// turned with one memmove, the damage marked once until it is cleared.
void HostScreen::ScrollWhole() {
    uint8_t* map = buffer_->map;
    const uint8_t top = map[0];
    std::memmove(map, map + 1, kHostRows - 1);
    map[kHostRows - 1] = top;
    HostCell blank;
    blank.fg = pen_.fg;
    blank.bg = pen_.bg;
    std::fill_n(buffer_->rows[top], kHostColumns, blank);
    if (!wholeDamaged_) {
        for (int r = 0; r < kHostRows; ++r) {
            damageLo_[r] = 0;
            damageHi_[r] = kHostColumns;
        }
        anyDamage_ = wholeDamaged_ = true;
    }
}

void HostScreen::FilteredOut(const char* bytes, size_t n, void* user) {
    static_cast<HostScreen*>(user)->TakeUp(bytes, n);
}

void HostScreen::Load(const uint8_t* video, int cursorRow, int cursorColumn, bool mono) {
    for (int r = 0; r < kHostRows; ++r)
        for (int c = 0; c < kHostColumns; ++c) {
            const uint8_t* v = video + (r * kHostColumns + c) * 2;
            At(r, c) = PcCell(v[0], v[1], mono);
        }
    char seq[32];
    const int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", std::clamp(cursorRow, 1, kHostRows),
                                std::clamp(cursorColumn, 1, kHostColumns));
    vterm_input_write(vt_, seq, size_t(n));
    ClearDamage();
}

void HostScreen::MarkDamage(int row, int lo, int hi) {
    if (row < 0 || row >= kHostRows) return;
    lo = std::clamp(lo, 0, kHostColumns);
    hi = std::clamp(hi, 0, kHostColumns);
    if (lo >= hi) return;
    if (lo < damageLo_[row]) damageLo_[row] = uint8_t(lo);
    if (hi > damageHi_[row]) damageHi_[row] = uint8_t(hi);
    anyDamage_ = true;
}

void HostScreen::ClearDamage() {
    for (int r = 0; r < kHostRows; ++r) {
        damageLo_[r] = kHostColumns;
        damageHi_[r] = 0;
    }
    anyDamage_ = wholeDamaged_ = false;
}

void HostScreen::EraseRect(int r0, int r1, int c0, int c1) {
    HostCell blank;
    blank.fg = pen_.fg;
    blank.bg = pen_.bg;
    r0 = std::max(r0, 0);
    r1 = std::min(r1, kHostRows);
    c0 = std::max(c0, 0);
    c1 = std::min(c1, kHostColumns);
    if (r0 >= r1 || c0 >= c1) return;
    for (int r = r0; r < r1; ++r) {
        HostCell* row = buffer_->rows[buffer_->map[r]];
        std::fill(row + c0, row + c1, blank);
        if (c0 < damageLo_[r]) damageLo_[r] = uint8_t(c0);
        if (c1 > damageHi_[r]) damageHi_[r] = uint8_t(c1);
    }
    anyDamage_ = true;
}

// ---- Keys for the host ------------------------------------------------------------------------

void HostScreen::Output(const char* bytes, size_t n, void* user) {
    auto* s = static_cast<HostScreen*>(user);
    if (s->capture_) s->Capture(bytes, n);
    else if (s->answer_) s->answer_(bytes, n, s->answerUser_);  // answers to the host's queries
}

void HostScreen::Capture(const char* bytes, size_t n) {
    const size_t k = std::min(n, captureCap_ - captureLen_);
    std::memcpy(capture_ + captureLen_, bytes, k);
    captureLen_ += k;
}

void HostScreen::PushText(char32_t c) {
    char buf[8];
    if (utf8_) {
        Capture(buf, size_t(EncodeUtf8(c, buf)));
        return;
    }
    std::mbstate_t st{};
    const size_t n = std::wcrtomb(buf, wchar_t(c), &st);
    if (n == size_t(-1)) Capture("?", 1);
    else Capture(buf, n);
}

size_t HostScreen::EncodeKey(const TermKeyPress& press, char* out, size_t capacity) {
    capture_ = out;
    captureLen_ = 0;
    captureCap_ = capacity;
    const bool shift = press.mods & kModShift, alt = press.mods & kModAlt, ctrl = press.mods & kModCtrl;
    const auto mods = VTermModifier((shift ? VTERM_MOD_SHIFT : 0) | (alt ? VTERM_MOD_ALT : 0) |
                                    (ctrl ? VTERM_MOD_CTRL : 0));
    if (press.name != TermKeyName::None) {
        VTermKey key = VTERM_KEY_NONE;
        switch (press.name) {
            case TermKeyName::Esc: key = VTERM_KEY_ESCAPE; break;
            case TermKeyName::Enter: key = VTERM_KEY_ENTER; break;
            case TermKeyName::Tab: key = VTERM_KEY_TAB; break;
            case TermKeyName::Backspace: key = VTERM_KEY_BACKSPACE; break;
            case TermKeyName::Up: key = VTERM_KEY_UP; break;
            case TermKeyName::Down: key = VTERM_KEY_DOWN; break;
            case TermKeyName::Left: key = VTERM_KEY_LEFT; break;
            case TermKeyName::Right: key = VTERM_KEY_RIGHT; break;
            case TermKeyName::Home: key = VTERM_KEY_HOME; break;
            case TermKeyName::End: key = VTERM_KEY_END; break;
            case TermKeyName::PgUp: key = VTERM_KEY_PAGEUP; break;
            case TermKeyName::PgDn: key = VTERM_KEY_PAGEDOWN; break;
            case TermKeyName::Insert: key = VTERM_KEY_INS; break;
            case TermKeyName::Delete: key = VTERM_KEY_DEL; break;
            default:
                key = VTermKey(VTERM_KEY_FUNCTION(1 + int(press.name) - int(TermKeyName::F1)));
                break;
        }
        vterm_keyboard_key(vt_, key, mods);
    } else {
        char32_t c = press.ch;
        int control = -1;
        if (ctrl) {
            // The keyboard's Ctrl rule, and xterm's / and ? beside it; { | }
            // go to the host as themselves.
            if (c == '/') control = 0x1F;
            else if (c == '?') control = 0x7F;
            else if (c < '{') control = UsControlOf(c);
        }
        if (alt) Capture("\x1b", 1);
        if (control >= 0) {
            const char b = char(control);
            Capture(&b, 1);
        } else {
            if (shift) c = UsShifted(c);
            if (c < 0x20 || c == 0x7F) {
                const char b = char(c);
                Capture(&b, 1);
            } else {
                PushText(c);
            }
        }
    }
    capture_ = nullptr;
    return captureLen_;
}

size_t HostScreen::PasteMarker(bool begin, char* out, size_t capacity) {
    capture_ = out;
    captureLen_ = 0;
    captureCap_ = capacity;
    if (begin) vterm_keyboard_start_paste(vt_);
    else vterm_keyboard_end_paste(vt_);
    capture_ = nullptr;
    return captureLen_;
}
