// Drawing on the user's terminal by difference: the drawer remembers what
// each cell of the terminal shows and, for a new frame, writes only the
// cells that changed, with as few cursor moves and SGR changes as it can,
// into one buffer that the caller writes at once. Characters are written as
// UTF-8; control characters never reach the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/term/host_screen.h"

enum class ColourDepth : uint8_t {
    None,        // no colours: bold, underline, reverse only (video mode 7)
    Sixteen,     // SGR 30-37, 90-97
    Palette256,  // SGR 38;5;n
    TrueColour,  // SGR 38;2;r;g;b
};

struct DrawCursor {
    int row = 0, col = 0;  // 0-based
    bool visible = true;
    int shape = 0;         // DECSCUSR parameter: 0 the terminal's own, 1-6
};

class ScreenDrawer {
public:
    explicit ScreenDrawer(ColourDepth depth = ColourDepth::Sixteen) : depth_(depth) {}
    void SetDepth(ColourDepth depth) { depth_ = depth; Invalidate(); }
    // The terminal's content is unknown: the next frame clears it and draws everything.
    void Invalidate() { valid_ = false; }
    // Builds the frame that brings the terminal to cells (rows x cols of them
    // visible) and the cursor; returns its length in out (0: nothing to do).
    // sync wraps it in synchronized output. rowChanged (when given) names
    // the rows that may differ from the last frame; the others are skipped.
    size_t Frame(const HostCell (&cells)[kHostRows][kHostColumns], int rows, int cols,
                 const DrawCursor& cursor, bool sync, char* out, size_t capacity,
                 const bool* rowChanged = nullptr);
    // The largest frame Frame can build.
    static constexpr size_t kMaxFrame = 200 * 1024;

private:
    void Pen(const HostCell& cell, char*& o);
    void Colour(const VTermColor& c, bool fg, char*& o);

    ColourDepth depth_;
    bool valid_ = false;
    HostCell shown_[kHostRows][kHostColumns];
    DrawCursor shownCursor_;
    bool penKnown_ = false;
    HostCell pen_;
};

// A character safe to put on the terminal: control characters, broken
// code points and the like become a blank.
char32_t PrintableChar(char32_t c);
