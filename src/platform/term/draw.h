// Drawing on the user's terminal by difference: the drawer remembers what
// each cell of the terminal shows and, for a new frame, writes only the
// cells that changed, with as few cursor moves and SGR changes as it can,
// into one buffer that the caller writes at once (a frame larger than the
// buffer goes out in pieces as it fills). Characters are written as UTF-8;
// control characters never reach the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/term/host_screen.h"

enum class ColourDepth : uint8_t {
    None,        // no colours: bold, underline, reverse only (video mode 7)
    Sixteen,     // SGR 30-37, 90-97
    Palette256,  // SGR 38;5;n
    TrueColour,  // SGR 38;2;r;g;b
};

// Where a frame is built: a buffer, and where it goes each time it fills.
struct FrameOut {
    char* buf = nullptr;
    size_t capacity = 0;  // at least ScreenDrawer::kMinBuffer
    void (*flush)(const char* bytes, size_t n, void* user) = nullptr;
    void* user = nullptr;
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
    // Builds the frame that brings the terminal to the cells (rows x cols of
    // them: one pointer a row, each to cols cells) and the cursor; returns
    // the length of its last piece in out.buf (0: nothing to do). The pieces
    // before it went to out.flush. sync wraps it in synchronized output.
    // rowChanged (when given) names the rows that may differ from the last
    // frame; the others are skipped. A new size invalidates the terminal.
    size_t Frame(const HostCell* const* cells, int rows, int cols, const DrawCursor& cursor, bool sync,
                 FrameOut& out, const bool* rowChanged = nullptr);
    // The smallest buffer Frame works with, and a size that holds the
    // frame of an 80x25 screen whole.
    static constexpr size_t kMinBuffer = 4096;
    static constexpr size_t kMaxFrame = 200 * 1024;

private:
    void Pen(const HostCell& cell, char*& o);
    void Colour(const VTermColor& c, bool fg, char*& o);

    ColourDepth depth_;
    bool valid_ = false;
    int rows_ = 0, cols_ = 0;
    std::vector<HostCell> shown_;  // rows_ x cols_
    DrawCursor shownCursor_;
    bool penKnown_ = false;
    HostCell pen_;
};

// A character safe to put on the terminal: control characters, broken
// code points and the like become a blank.
char32_t PrintableChar(char32_t c);
