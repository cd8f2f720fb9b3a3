// The host's cells, their colours and their damage. See host_cells.h.
#include "platform/term/host_cells.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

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

}  // namespace

VTermColor DefaultColour(bool fg) {
    VTermColor c;
    vterm_color_rgb(&c, fg ? 170 : 0, fg ? 170 : 0, fg ? 170 : 0);
    c.type = uint8_t(VTERM_COLOR_RGB | (fg ? VTERM_COLOR_DEFAULT_FG : VTERM_COLOR_DEFAULT_BG));
    return c;
}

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
    ch = cell.width == 0 || cell.ch == 0 || (cell.attrs & kCellConceal) ? ' ' : Cp437Of(cell.ch);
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

// ---- The cells ---------------------------------------------------------------------------

namespace {

// An erased cell: the pen's background (as terminals erase), nothing else of it.
HostCell BlankOf(const HostCell& pen) {
    HostCell blank;
    blank.fg = DefaultColour(true);
    blank.bg = pen.bg;
    return blank;
}

}  // namespace

namespace {

HostCell DefaultBlank() {
    HostCell blank;
    blank.fg = DefaultColour(true);
    blank.bg = DefaultColour(false);
    return blank;
}

}  // namespace

HostCells::HostCells(int rows, int cols) {
    rows_ = rows < 1 ? 1 : rows > kMaxHostRows ? kMaxHostRows : rows;
    cols_ = cols < 1 ? 1 : cols > kMaxHostColumns ? kMaxHostColumns : cols;
    for (Buffer* b : {&primary_, &alternate_}) {
        b->cells.assign(size_t(rows_) * size_t(cols_), DefaultBlank());
        b->map.resize(size_t(rows_));
        for (int r = 0; r < rows_; ++r) b->map[size_t(r)] = uint16_t(r);
        b->continued.assign(size_t(rows_), 0);
    }
    damageLo_.resize(size_t(rows_));
    damageHi_.resize(size_t(rows_));
    scratchMap_.resize(size_t(rows_));
    ClearDamage();
}

void HostCells::Load(const uint8_t* video, bool mono) {
    std::fill(buffer_->continued.begin(), buffer_->continued.end(), uint8_t(0));
    for (int r = 0; r < kHostRows && r < rows_; ++r)
        for (int c = 0; c < kHostColumns && c < cols_; ++c) {
            const uint8_t* v = video + (r * kHostColumns + c) * 2;
            At(r, c) = PcCell(v[0], v[1], mono);
        }
}

void HostCells::UseAlternate(bool on) {
    buffer_ = on ? &alternate_ : &primary_;
    DamageAll();
}

void HostCells::Rebuild(Buffer& b, int first, int rows, int cols) {
    std::vector<HostCell> cells(size_t(rows) * size_t(cols), DefaultBlank());
    // A row keeps its mark only where its width is kept: at another width
    // the host wraps its lines anew.
    std::vector<uint8_t> continued(size_t(rows), 0);
    for (int r = 0; r < rows && first + r < rows_; ++r) {
        if (first + r < 0) continue;
        if (cols == cols_ && r > 0) continued[size_t(r)] = b.continued[b.map[size_t(first + r)]];
        const HostCell* from = &b.cells[size_t(b.map[size_t(first + r)]) * size_t(cols_)];
        HostCell* to = &cells[size_t(r) * size_t(cols)];
        const int n = std::min(cols, cols_);
        std::copy(from, from + n, to);
        // A wide character whose right half is cut off goes whole.
        if (n > 0 && to[n - 1].width == 2 && cols < cols_) {
            to[n - 1].ch = 0;
            to[n - 1].width = 1;
        }
    }
    b.cells.swap(cells);
    b.continued.swap(continued);
    b.map.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) b.map[size_t(r)] = uint16_t(r);
}

int HostCells::Resize(int rows, int cols, int cursorRow) {
    rows = std::clamp(rows, 1, kMaxHostRows);
    cols = std::clamp(cols, 1, kMaxHostColumns);
    if (rows == rows_ && cols == cols_) return 0;
    cursorRow = std::clamp(cursorRow, 0, rows_ - 1);
    int top = 0;
    if (rows < rows_) {
        const int needed = rows_ - rows;
        const int below = rows_ - 1 - cursorRow;  // rows under the cursor go first
        top = needed - std::min(needed, below);
    }
    Buffer& other = buffer_ == &primary_ ? alternate_ : primary_;
    Rebuild(*buffer_, top, rows, cols);
    Rebuild(other, 0, rows, cols);
    rows_ = rows;
    cols_ = cols;
    damageLo_.assign(size_t(rows_), 0);
    damageHi_.assign(size_t(rows_), 0);
    scratchMap_.assign(size_t(rows_), 0);
    DamageAll();
    return top;
}

void HostCells::PutNarrow(int row, int col, uint32_t ch, const HostCell& pen) {
    HostCell& c = At(row, col);
    int lo = col, hi = col + 1;
    if (c.width == 2 && col + 1 < cols_) {  // the left half of a wide character: the right goes too
        HostCell& right = At(row, col + 1);
        right.ch = 0;
        right.width = 1;
        hi = col + 2;
    } else if (c.width == 0 && col > 0) {  // the right half: the left goes too
        HostCell& left = At(row, col - 1);
        left.ch = 0;
        left.width = 1;
        lo = col - 1;
    }
    c = pen;
    c.ch = ch;
    c.width = 1;
    MarkDamage(row, lo, hi);
}

void HostCells::PutWide(int row, int col, uint32_t ch, const HostCell& pen) {
    // Half of a wide character overwritten: the other half goes too.
    HostCell& c = At(row, col);
    if (c.width == 0 && col > 0) {
        HostCell& left = At(row, col - 1);
        left.ch = 0;
        left.width = 1;
        MarkDamage(row, col - 1, col);
    }
    c = pen;
    c.ch = ch;
    c.width = 2;
    HostCell& right = At(row, col + 1);
    if (right.width == 2 && col + 2 < cols_) {
        HostCell& beyond = At(row, col + 2);
        beyond.ch = 0;
        beyond.width = 1;
    }
    right = pen;
    right.ch = 0;
    right.width = 0;
    MarkDamage(row, col, col + 3);
}

void HostCells::EraseRect(int r0, int r1, int c0, int c1, const HostCell& pen) {
    const HostCell blank = BlankOf(pen);
    r0 = std::max(r0, 0);
    r1 = std::min(r1, rows_);
    c0 = std::max(c0, 0);
    c1 = std::min(c1, cols_);
    if (r0 >= r1 || c0 >= c1) return;
    for (int r = r0; r < r1; ++r) {
        HostCell* row = Row(r);
        FillCells(row + c0, c1 - c0, blank);
        MarkDamage(r, c0, c1);
        // Erased up to its edge, the row no longer runs on into the next.
        if (c1 == cols_ && r + 1 < rows_) buffer_->continued[buffer_->map[size_t(r + 1)]] = 0;
    }
}

void HostCells::ScrollRows(int top, int bottom, int downward, const HostCell& pen) {
    // Turn the row map: the rows that scroll out come back in, cleared.
    const int height = bottom - top;
    std::vector<uint16_t>& map = buffer_->map;
    std::copy(map.begin(), map.end(), scratchMap_.begin());
    for (int r = top; r < bottom; ++r) {
        int from = r + downward;
        if (from < top) from += height;
        else if (from >= bottom) from -= height;
        map[size_t(r)] = scratchMap_[size_t(from)];
    }
    const int inFrom = downward > 0 ? bottom - downward : top, inTo = downward > 0 ? bottom : top - downward;
    EraseRect(inFrom, inTo, 0, cols_, pen);
    for (int r = inFrom; r < inTo; ++r) buffer_->continued[map[size_t(r)]] = 0;  // rows that come in carry on nothing
    for (int r = top; r < bottom; ++r) MarkDamage(r, 0, cols_);
}

// For every line of a stream: the row map turned with one memmove, the
// damage marked once until it is cleared.
void HostCells::ScrollWhole(const HostCell& pen, bool clear) {
    uint16_t* map = buffer_->map.data();
    const uint16_t top = map[0];
    std::memmove(map, map + 1, sizeof(uint16_t) * size_t(rows_ - 1));
    map[rows_ - 1] = top;
    if (clear) FillCells(&buffer_->cells[size_t(top) * size_t(cols_)], cols_, BlankOf(pen));
    buffer_->continued[top] = 0;
    if (!wholeDamaged_) DamageAll();
}

void HostCells::Align() {
    HostCell e = DefaultBlank();
    e.ch = 'E';
    for (int r = 0; r < rows_; ++r) FillCells(Row(r), cols_, e);
    DamageAll();
}

void HostCells::DamageAll() {
    std::fill(damageLo_.begin(), damageLo_.end(), uint16_t(0));
    std::fill(damageHi_.begin(), damageHi_.end(), uint16_t(cols_));
    anyDamage_ = wholeDamaged_ = true;
}

void HostCells::ClearDamage() {
    std::fill(damageLo_.begin(), damageLo_.end(), uint16_t(cols_));
    std::fill(damageHi_.begin(), damageHi_.end(), uint16_t(0));
    anyDamage_ = wholeDamaged_ = false;
}
