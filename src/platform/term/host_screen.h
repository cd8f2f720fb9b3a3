// The host's screen: the host program's output, through the CSI filter and
// libvterm's state layer (its parser and terminal state; not its screen
// layer), into cells of our own.
//
// The chain: the CSI filter, then the screen (libvterm's state and its
// callbacks, here and in host_screen.cpp), then the text path
// (host_text.cpp, with the parser tracker), and under them the cells
// (host_cells.h), which know nothing of the others.
//
// Runs of plain text, the bulk of any stream, do not go through libvterm:
// they are put into the cells directly, exactly as libvterm would put them,
// while a tracker of its parser and of the modes that plain text depends on
// says that this is safe; libvterm is then brought to the same cursor. A
// run takes along the colour changes (SGR) and the erasing to the end of a
// row that coloured output holds between its characters. The
// rest (escape sequences, other controls, text libvterm must judge) goes to
// libvterm as valid UTF-8 only: a character cut between two writes is held
// back until it is whole, and malformed bytes become U+FFFD.
//
// Output is read as UTF-8 whatever the locale, as terminals do. Where the
// locale is not UTF-8 (LANG=C, a Latin-1 locale) the host may also write
// single bytes: a byte that is no part of valid UTF-8 stands for its
// Latin-1 character (0xF1 is ñ), and the 8-bit controls for their escape
// sequences (0x9B is ESC [).
#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>

#include "platform/term/csi_filter.h"
#include "platform/term/host_cells.h"
#include "platform/term/host_keys.h"
#include "platform/term/keys.h"
#include "platform/term/parser_tracker.h"
#include "platform/term/sgr_cache.h"

class HostScreen {
public:
    using Answer = void (*)(const char* bytes, size_t n, void* user);
    // utf8: the locale's charset is UTF-8 (keys for the host are encoded in
    // the locale's charset; output is read as the comment at the top says).
    // rows x cols: the screen's size (bounded by kMaxHostRows, kMaxHostColumns).
    HostScreen(bool utf8, Answer answer, void* user, int rows = kHostRows, int cols = kHostColumns);
    ~HostScreen();
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    // Host output, split anywhere.
    void Write(const char* bytes, size_t n);
    // In a locale that is not UTF-8: the bytes held back as the start of a
    // UTF-8 character that no output has completed for a while are taken as
    // Latin-1 (a prompt that ends in é). True when there were any.
    bool FlushHeld();
    // Bytes are held back that FlushHeld would show.
    bool HoldsBytes() const { return singleBytes_ && heldLen_ > 0; }
    // Starts from a PC screen: video memory (80x25 cells, character then
    // attribute) at the top left and a 1-based cursor; no damage.
    void Load(const uint8_t* video, int cursorRow, int cursorColumn, bool mono);
    // A new size, as a terminal's window is resized: the cells as
    // HostCells::Resize keeps them, the cursor moved with its row, the
    // scrolling region bounded as libvterm bounds it (or the whole screen,
    // when the new size leaves none of it). Everything is damaged.
    void Resize(int rows, int cols);
    int Rows() const { return cells_.Rows(); }
    int Columns() const { return cells_.Columns(); }

    const HostCell& Cell(int row, int col) const { return cells_.Cell(row, col); }
    // The host's text ran over the right edge of the row above into row
    // (0-based): the terminal wrapped it there (see HostCells).
    bool RowContinuesAbove(int row) const { return cells_.ContinuesAbove(row); }
    // A whole row, Columns() cells.
    const HostCell* Row(int row) const { return cells_.Row(row); }
    int CursorRow() const { return cursorRow_; }        // 0-based
    int CursorColumn() const { return cursorCol_; }     // 0-based
    bool CursorVisible() const { return cursorVisible_; }
    // The shape the host asked for (VTERM_PROP_CURSORSHAPE_*), 0 while it has asked for none.
    int CursorShape() const { return cursorShape_; }
    bool CursorBlink() const { return cursorBlink_; }
    bool TakeCursorChange() { bool c = cursorChanged_; cursorChanged_ = false; return c; }
    bool TakeBell() { bool b = bell_; bell_ = false; return b; }

    // The damaged columns [lo, hi) of a row; false when the row is clean.
    bool Damage(int row, int& lo, int& hi) const { return cells_.Damage(row, lo, hi); }
    bool AnyDamage() const { return cells_.AnyDamage(); }
    void ClearDamage() { cells_.ClearDamage(); }

    // The bytes a key press gives the host in its current modes (cursor
    // keys in application mode and the like); their number in out.
    size_t EncodeKey(const TermKeyPress& press, char* out, size_t capacity) {
        return keys_.Encode(press, out, capacity);
    }
    // The bracketed-paste marker, when the host has asked for them (else 0).
    size_t PasteMarker(bool begin, char* out, size_t capacity) { return keys_.PasteMarker(begin, out, capacity); }

    // Plain text straight into the cells (the default), or everything
    // through libvterm (tests compare the two).
    void SetPlainText(bool on) { plainText_ = on; }

private:
    friend struct HostScreenCallbacks;
    static void FilteredOut(const char* bytes, size_t n, void* user);
    // The text path (host_text.cpp).
    void TakeUp(const char* p, size_t n);
    // Into the CSI filter; in a locale that is not UTF-8, single bytes as
    // their Latin-1 characters or 7-bit controls first.
    void Feed(const char* p, size_t n);
    enum class PlainCheck : uint8_t { Yes, NotAtThisColumn, No };
    PlainCheck PlainNow(VTermPos& cursor);
    size_t PlainRun(const char* p, size_t n, VTermPos cursor, size_t& stop);
    size_t RunSequence(const uint8_t* p, size_t n, const PenChange*& change);
    size_t Emulated(const char* p, size_t n, bool stopAtAnyText);
    void Emulate(const char* p, size_t n);
    void EmulateText(const char* p, size_t n);
    static void Output(const char* bytes, size_t n, void* user);
    // The scrolling region, left empty by a resize, made the whole screen again.
    void ResetRegion();

    bool singleBytes_;       // the locale is not UTF-8: bytes outside UTF-8 are Latin-1
    Answer answer_;
    void* answerUser_;
    HostKeys keys_;

    VTerm* vt_ = nullptr;
    VTermState* state_ = nullptr;
    CsiFilter filter_;
    ParserTracker tracker_;
    SgrCache sgr_;           // what the SGRs that plain runs take along do to the pen
    bool plainText_ = true;
    char held_[4] = {};      // the start of a UTF-8 character the next write completes
    size_t heldLen_ = 0;
    HostCells cells_;
    HostCell pen_{};  // the pen: ch 0, width 1, attrs and colours
    // The row of the last character libvterm put when it filled the row to
    // its right edge, while the cursor has not been moved away from there
    // since (it waits there to wrap, on that character's column: edgeCol_);
    // -1 otherwise. The next character put at column 0 of the row below, or
    // of that row once it has scrolled (edgeScrolled_), is the terminal
    // wrapping the line.
    int edgeRow_ = -1;
    int edgeCol_ = 0;
    bool edgeScrolled_ = false;
    int cursorRow_ = 0, cursorCol_ = 0;
    bool cursorVisible_ = true;
    int cursorShape_ = 0;
    bool cursorBlink_ = true;
    bool cursorChanged_ = false;
    bool bell_ = false;
    bool resetting_ = false;
    int resizeRows_ = 0;  // rows the cursor moves up by in the resize under way
};
