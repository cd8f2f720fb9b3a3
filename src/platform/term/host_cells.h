// The host's cells: what the host drew in each cell of its 80x25 screen,
// the PC's view of a cell, and the store of cells the host screen writes.
//
// The cells are kept as rows reached through a row map, so that a scroll of
// whole rows, the commonest thing a terminal does, moves no cells: it turns
// the map and clears the rows that come in. Every change marks the columns
// it touched in its row (the damage), which the machine takes to bring
// video memory up to date. A second set of rows serves the alternate screen.
//
// A cell keeps what the host drew (its character and its pen), so that it
// can be drawn as the host drew it; ConvertCell gives the PC's view of it
// (a code page 437 character and a PC attribute).
#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>

constexpr int kHostRows = 25;
constexpr int kHostColumns = 80;

// Attribute bits of a cell.
enum : uint8_t {
    kCellBold = 0x01,
    kCellUnderline = 0x02,
    kCellItalic = 0x04,
    kCellBlink = 0x08,
    kCellReverse = 0x10,
    kCellStrike = 0x20,
};

struct HostCell {
    uint32_t ch = 0;     // the character (its first code point); 0 for an erased cell
    uint8_t width = 1;   // 1, or 2 for a wide character; 0 for the right half of one
    uint8_t attrs = 0;   // kCell* bits
    uint8_t pad[2] = {};
    VTermColor fg{}, bg{};
};

bool SameCell(const HostCell& a, const HostCell& b);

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
    HostCells();  // every cell blank in the default colours, no damage

    const HostCell& Cell(int row, int col) const { return buffer_->rows[buffer_->map[row]][col]; }
    HostCell& At(int row, int col) { return buffer_->rows[buffer_->map[row]][col]; }
    // A whole row of the screen shown now, for runs along it.
    HostCell* Row(int row) { return buffer_->rows[buffer_->map[row]]; }
    // Starts from a PC screen (video memory: 80x25 cells, character then attribute).
    void Load(const uint8_t* video, bool mono);

    // ---- Rows the host wrapped -----------------------------------------------
    // A row carries on the row above when the host's text ran over that
    // row's right edge into it. The mark moves with its row when rows
    // scroll; erasing a row's last cells ends it on the row below, as
    // erasing a row that comes in does on that row.
    bool ContinuesAbove(int row) const { return buffer_->continued[buffer_->map[row]]; }
    void MarkContinuesAbove(int row) { buffer_->continued[buffer_->map[row]] = true; }
    // The alternate screen or the primary one; every row is damaged.
    void UseAlternate(bool on);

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
    void ScrollWhole(const HostCell& pen);

    // ---- Damage --------------------------------------------------------------
    void MarkDamage(int row, int lo, int hi) {
        if (row < 0 || row >= kHostRows) return;
        lo = lo < 0 ? 0 : lo > kHostColumns ? kHostColumns : lo;
        hi = hi < 0 ? 0 : hi > kHostColumns ? kHostColumns : hi;
        if (lo >= hi) return;
        if (lo < damageLo_[row]) damageLo_[row] = uint8_t(lo);
        if (hi > damageHi_[row]) damageHi_[row] = uint8_t(hi);
        anyDamage_ = true;
    }
    // The damaged columns [lo, hi) of a row; false when the row is clean.
    bool Damage(int row, int& lo, int& hi) const {
        lo = damageLo_[row];
        hi = damageHi_[row];
        return lo < hi;
    }
    bool AnyDamage() const { return anyDamage_; }
    void ClearDamage();

private:
    struct Buffer {
        HostCell rows[kHostRows][kHostColumns];
        uint8_t map[kHostRows];  // screen row -> stored row
        bool continued[kHostRows];  // by stored row: it carries on the row above (ContinuesAbove)
    };
    void DamageAll();

    Buffer primary_{}, alternate_{};
    Buffer* buffer_ = &primary_;
    bool anyDamage_ = false;
    bool wholeDamaged_ = false;  // every cell is in the damage (ScrollWhole)
    uint8_t damageLo_[kHostRows];
    uint8_t damageHi_[kHostRows];
};
