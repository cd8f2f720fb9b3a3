// The host's cells: what the host drew in each cell of its screen (the
// user's terminal's size, or 80x25), the PC's view of a cell, and the store
// of cells the host screen writes.
//
// The cells are kept as rows reached through a row map, so that a scroll of
// whole rows, the commonest thing a terminal does, moves no cells: it turns
// the map and clears the rows that come in. Every change marks the columns
// it touched in its row (the damage), which the machine takes to bring
// video memory up to date. A second set of rows serves the alternate screen.
// The store is allocated when it is made and when its size changes, never
// otherwise.
//
// A cell keeps what the host drew (its character and its pen), so that it
// can be drawn as the host drew it; ConvertCell gives the PC's view of it
// (a code page 437 character and a PC attribute).
#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The host's screen as the PC's: its size when it is fixed, and the size a
// host screen starts at.
constexpr int kHostRows = 25;
constexpr int kHostColumns = 80;
// The largest host screen: a terminal beyond it shows the host at this size.
constexpr int kMaxHostRows = 1000;
constexpr int kMaxHostColumns = 1000;

// Attribute bits of a cell.
enum : uint8_t {
    kCellBold = 0x01,
    kCellUnderline = 0x02,
    kCellItalic = 0x04,
    kCellBlink = 0x08,
    kCellReverse = 0x10,
    kCellStrike = 0x20,
    kCellConceal = 0x40,  // hidden (SGR 8): shown as a blank
};

struct HostCell {
    uint32_t ch = 0;     // the character (its first code point); 0 for an erased cell
    uint8_t width = 1;   // 1, or 2 for a wide character; 0 for the right half of one
    uint8_t attrs = 0;   // kCell* bits
    uint8_t pad[2] = {};
    VTermColor fg{}, bg{};
};

bool SameCell(const HostCell& a, const HostCell& b);
// n cells set to value (a row's worth at each scroll and erase: copied
// whole, sixteen bytes at a time, where std::fill builds each from its fields).
inline void FillCells(HostCell* to, int n, const HostCell& value) {
    unsigned char bytes[sizeof(HostCell)];
    std::memcpy(bytes, &value, sizeof bytes);
    for (int i = 0; i < n; ++i) std::memcpy(static_cast<void*>(to + i), bytes, sizeof bytes);
}

// The PC's view of a host cell: a code page 437 character and an attribute
// (colour: foreground, background, blink; mono: the monochrome adapter's).
void ConvertCell(const HostCell& cell, bool mono, uint8_t& ch, uint8_t& attr);
// A host cell that shows a PC cell (for the screen the host starts on, and
// for drawing what the system wrote).
HostCell PcCell(uint8_t ch, uint8_t attr, bool mono);
// The nearest of the 16 PC colours to an RGB colour, and to an xterm colour index.
uint8_t NearestPcColour(uint8_t r, uint8_t g, uint8_t b);
uint8_t PcColourOfIndex(int index);
// The xterm colour index (0-15, ANSI order) of a PC colour, and back.
uint8_t AnsiOfPc(uint8_t pc);
// The host's default foreground or background colour.
VTermColor DefaultColour(bool fg);

class HostCells {
public:
    // Every cell blank in the default colours, no damage.
    explicit HostCells(int rows = kHostRows, int cols = kHostColumns);

    int Rows() const { return rows_; }
    int Columns() const { return cols_; }
    const HostCell& Cell(int row, int col) const { return buffer_->cells[Index(row, col)]; }
    HostCell& At(int row, int col) { return buffer_->cells[Index(row, col)]; }
    // A whole row of the screen shown now, for runs along it.
    HostCell* Row(int row) { return &buffer_->cells[Index(row, 0)]; }
    const HostCell* Row(int row) const { return &buffer_->cells[Index(row, 0)]; }
    // Starts from a PC screen (video memory: 80x25 cells, character then
    // attribute), put at the top left.
    void Load(const uint8_t* video, bool mono);

    // ---- Rows the host wrapped -----------------------------------------------
    // A row carries on the row above when the host's text ran over that
    // row's right edge into it. The mark moves with its row when rows
    // scroll; erasing a row's last cells ends it on the row below, as
    // erasing a row that comes in does on that row.
    bool ContinuesAbove(int row) const { return buffer_->continued[buffer_->map[size_t(row)]] != 0; }
    void MarkContinuesAbove(int row) { buffer_->continued[buffer_->map[size_t(row)]] = 1; }
    // The alternate screen or the primary one; every row is damaged.
    void UseAlternate(bool on);
    // A new size. The screen shown keeps the cursor's row (cursorRow,
    // 0-based): rows taken away go first from below the cursor, then from the
    // top; rows added come in blank at the bottom. The other screen keeps its
    // top rows. Columns are cut or added on the right. Returns how many rows
    // left at the top (the cursor's row moves up by as many). Everything is
    // damaged.
    int Resize(int rows, int cols, int cursorRow);

    // ---- Changes, each marking its damage ----------------------------------
    // A narrow character with the pen; the other half of a wide character it
    // overwrites is cleared.
    void PutNarrow(int row, int col, uint32_t ch, const HostCell& pen);
    // A wide character with the pen, at col and col + 1 (col + 1 on the screen).
    void PutWide(int row, int col, uint32_t ch, const HostCell& pen);
    // Rows [r0, r1), columns [c0, c1) blank in the pen's colours.
    void EraseRect(int r0, int r1, int c0, int c1, const HostCell& pen);
    // Rows [top, bottom) moved by downward rows (up when negative), the rows
    // that come in blank in the pen's colours; |downward| < bottom - top.
    void ScrollRows(int top, int bottom, int downward, const HostCell& pen);
    // The whole screen up one line, as a line feed on the last row does.
    // clear false: the row that comes in keeps what it held, and the caller
    // clears or writes every cell of it before anything reads it.
    void ScrollWhole(const HostCell& pen, bool clear = true);
    // Every cell an E in the default rendition (DECALN).
    void Align();

    // ---- Damage --------------------------------------------------------------
    void MarkDamage(int row, int lo, int hi) {
        if (row < 0 || row >= rows_) return;
        lo = lo < 0 ? 0 : lo > cols_ ? cols_ : lo;
        hi = hi < 0 ? 0 : hi > cols_ ? cols_ : hi;
        if (lo >= hi) return;
        if (lo < damageLo_[size_t(row)]) damageLo_[size_t(row)] = uint16_t(lo);
        if (hi > damageHi_[size_t(row)]) damageHi_[size_t(row)] = uint16_t(hi);
        anyDamage_ = true;
    }
    // The damaged columns [lo, hi) of a row; false when the row is clean.
    bool Damage(int row, int& lo, int& hi) const {
        lo = damageLo_[size_t(row)];
        hi = damageHi_[size_t(row)];
        return lo < hi;
    }
    bool AnyDamage() const { return anyDamage_; }
    void ClearDamage();

private:
    struct Buffer {
        std::vector<HostCell> cells;  // stored row r at r * cols_
        std::vector<uint16_t> map;    // screen row -> stored row
        std::vector<uint8_t> continued;  // by stored row: it carries on the row above (ContinuesAbove)
    };
    size_t Index(int row, int col) const { return size_t(buffer_->map[size_t(row)]) * size_t(cols_) + size_t(col); }
    void DamageAll();
    // One screen at the new size: its rows from first on (in screen order), cut or padded.
    void Rebuild(Buffer& b, int first, int rows, int cols);

    int rows_ = 0, cols_ = 0;
    Buffer primary_, alternate_;
    Buffer* buffer_ = &primary_;
    bool anyDamage_ = false;
    bool wholeDamaged_ = false;  // every cell is in the damage (ScrollWhole)
    std::vector<uint16_t> damageLo_, damageHi_;
    std::vector<uint16_t> scratchMap_;  // the map as it was, while ScrollRows turns it
};
