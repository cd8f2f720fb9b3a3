// The host's screen: the host program's output, through the CSI filter and
// libvterm's state layer (its parser and terminal state; not its screen
// layer), into cells of our own.
//
// The cells are kept as rows reached through a row map, so that a scroll of
// whole rows, the commonest thing a terminal does, moves no cells: it turns
// the map and clears the rows that come in. Every change marks the columns
// it touched in its row (the damage), which the machine takes to bring
// video memory up to date. A second set of rows serves the alternate screen.
//
// Runs of plain text, the bulk of any stream, do not go through libvterm:
// they are put into the cells directly, exactly as libvterm would put them,
// while a tracker of its parser and of the modes that plain text depends on
// says that this is safe; libvterm is then brought to the same cursor. The
// rest (escape sequences, other controls, text libvterm must judge) goes to
// libvterm as valid UTF-8 only: a character cut between two writes is held
// back until it is whole, and malformed bytes become U+FFFD.
//
// A cell keeps what the host drew (its character and its pen), so that it
// can be drawn as the host drew it; ConvertCell gives the PC's view of it
// (a code page 437 character and a PC attribute).
#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>

#include "shell/console/term/csi_filter.h"
#include "shell/console/term/keys.h"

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

class HostScreen {
public:
    using Answer = void (*)(const char* bytes, size_t n, void* user);
    HostScreen(bool utf8, Answer answer, void* user);
    ~HostScreen();
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    // Host output, split anywhere.
    void Write(const char* bytes, size_t n);
    // Starts from a PC screen: video memory (80x25 cells, character then
    // attribute) and a 1-based cursor; no damage.
    void Load(const uint8_t* video, int cursorRow, int cursorColumn, bool mono);

    const HostCell& Cell(int row, int col) const { return buffer_->rows[buffer_->map[row]][col]; }
    int CursorRow() const { return cursorRow_; }        // 0-based
    int CursorColumn() const { return cursorCol_; }     // 0-based
    bool CursorVisible() const { return cursorVisible_; }
    // The shape the host asked for (VTERM_PROP_CURSORSHAPE_*), 0 while it has asked for none.
    int CursorShape() const { return cursorShape_; }
    bool CursorBlink() const { return cursorBlink_; }
    bool TakeCursorChange() { bool c = cursorChanged_; cursorChanged_ = false; return c; }
    bool TakeBell() { bool b = bell_; bell_ = false; return b; }

    // The damaged columns [lo, hi) of a row; false when the row is clean.
    bool Damage(int row, int& lo, int& hi) const {
        lo = damageLo_[row];
        hi = damageHi_[row];
        return lo < hi;
    }
    bool AnyDamage() const { return anyDamage_; }
    void ClearDamage();

    // The bytes a key press gives the host in its current modes (cursor
    // keys in application mode and the like); their number in out.
    size_t EncodeKey(const TermKeyPress& press, char* out, size_t capacity);
    // The bracketed-paste marker, when the host has asked for them (else 0).
    size_t PasteMarker(bool begin, char* out, size_t capacity);

    VTerm* Term() { return vt_; }
    // Plain text straight into the cells (the default), or everything
    // through libvterm (tests compare the two).
    void SetPlainText(bool on) { plainText_ = on; }

    // What libvterm's parser is doing and what plain text depends on, kept
    // from the bytes libvterm is given (UTF-8 mode: no 8-bit controls).
    struct Tracker {
        enum class Parse : uint8_t { Normal, Escape, CsiLeader, CsiArgs, CsiInter, String, EscapeInString };
        Parse state = Parse::Normal;
        // The sequence being read: its first intermediate and how many there
        // are, its leader, and its first two parameters (-1 missing).
        char inter = 0;
        int interCount = 0;
        char leader = 0;
        int leaderCount = 0;
        long args[2] = {-1, -1};
        int argCount = 0;
        // The modes.
        bool autowrap = true, insert = false, newline = false, leftRightMargins = false;
        bool fullRegion = true;   // the scrolling region is the whole screen
        bool defaultTabs = true;  // a tab stop every eight columns
        bool lineSizes = false;   // a line has been made double width or height
        bool singleShift = false; // a single shift has been used
        bool foreignSet[4] = {};  // G0-G3: a set that changes ASCII (DEC graphics, UK)
        uint8_t shiftedIn = 0;    // the set invoked into GL

        void Reset();
        void Byte(uint8_t c);
        // libvterm's parser is between sequences and every mode is one under
        // which plain text can be put directly.
        bool Plain() const {
            return state == Parse::Normal && autowrap && !insert && !newline && !leftRightMargins &&
                   fullRegion && defaultTabs && !lineSizes && !singleShift && !foreignSet[shiftedIn];
        }

    private:
        void Control(uint8_t c);
        void Escape(char final);
        void Csi(char final);
    };

private:
    struct Buffer {
        HostCell rows[kHostRows][kHostColumns];
        uint8_t map[kHostRows];  // screen row -> stored row
    };
    friend struct HostScreenCallbacks;
    HostCell& At(int row, int col) { return buffer_->rows[buffer_->map[row]][col]; }
    void MarkDamage(int row, int lo, int hi);
    void EraseRect(int r0, int r1, int c0, int c1);
    static void FilteredOut(const char* bytes, size_t n, void* user);
    // The text path (term_host_text.cpp).
    void TakeUp(const char* p, size_t n);
    enum class PlainCheck : uint8_t { Yes, NotAtThisColumn, No };
    PlainCheck PlainNow(VTermPos& cursor);
    size_t PlainRun(const char* p, size_t n, VTermPos cursor, size_t& stop);
    size_t Emulated(const char* p, size_t n, bool stopAtAnyText);
    void Emulate(const char* p, size_t n);
    void PutNarrow(int row, int col, uint32_t ch);
    void ScrollWhole();  // the whole screen up a line, as a line feed on the last row does
    static void Output(const char* bytes, size_t n, void* user);
    void Capture(const char* bytes, size_t n);
    void PushText(char32_t c);

    bool utf8_;
    Answer answer_;
    void* answerUser_;
    char* capture_ = nullptr;  // while a key is encoded: where libvterm's output goes
    size_t captureLen_ = 0, captureCap_ = 0;

    VTerm* vt_ = nullptr;
    VTermState* state_ = nullptr;
    CsiFilter filter_;
    Tracker tracker_;
    bool plainText_ = true;
    char held_[4] = {};      // the start of a UTF-8 character the next write completes
    size_t heldLen_ = 0;
    Buffer primary_{}, alternate_{};
    Buffer* buffer_ = &primary_;
    HostCell pen_{};  // the pen: ch 0, width 1, attrs and colours
    int cursorRow_ = 0, cursorCol_ = 0;
    bool cursorVisible_ = true;
    int cursorShape_ = 0;
    bool cursorBlink_ = true;
    bool cursorChanged_ = false;
    bool bell_ = false;
    bool resetting_ = false;
    bool anyDamage_ = false;
    bool wholeDamaged_ = false;  // every cell is in the damage (ScrollWhole)
    uint8_t damageLo_[kHostRows];
    uint8_t damageHi_[kHostRows];
};
