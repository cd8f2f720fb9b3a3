// Fuzz target: untrusted host output through the whole host-screen path:
// the CSI filter, libvterm's state layer, our cells, their conversion to
// video memory, and a drawn frame, with the output cut into reads and the
// screen resized now and then, as a user's terminal is.
#include <cstddef>
#include <cstdint>

#include "platform/term/draw.h"
#include "platform/term/host_screen.h"
#include "reads.h"

namespace {

size_t gAnswered = 0;
void Answer(const char*, size_t n, void*) { gAnswered += n; }

HostCell gCells[60][160];
const HostCell* gRows[60];
char gFrame[ScreenDrawer::kMaxFrame];
void Drop(const char*, size_t, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reads reads(data, size);
    const uint32_t seed = reads.Seed();
    HostScreen screen(true, Answer, nullptr);
    ScreenDrawer drawer(seed & 1 ? ColourDepth::TrueColour : ColourDepth::Sixteen);
    int count = 0;
    const char* p;
    size_t n;
    while (reads.Next(p, n)) {
        screen.Write(p, n);
        // Now and then a new size, from 1x1 to 160x60, taken from the output.
        if ((seed >> 4) & 1 && n >= 2 && count % 5 == 4)
            screen.Resize(1 + uint8_t(p[0]) % 60, 1 + uint8_t(p[n - 1]) % 160);
        // Now and then: video memory and a frame, as the machine would.
        if (++count % 3 == 0 || reads.Done()) {
            const int rows = screen.Rows(), cols = screen.Columns();
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    uint8_t ch, attr;
                    ConvertCell(screen.Cell(r, c), seed & 2, ch, attr);
                    gCells[r][c] = (seed >> 3) & 1 ? screen.Cell(r, c) : PcCell(ch, attr, seed & 2);
                }
                gRows[r] = gCells[r];
            }
            screen.ClearDamage();
            DrawCursor cursor;
            cursor.row = screen.CursorRow();
            cursor.col = screen.CursorColumn();
            cursor.visible = screen.CursorVisible();
            FrameOut out;
            out.buf = gFrame;
            out.capacity = (seed >> 5) & 1 ? ScreenDrawer::kMinBuffer : sizeof gFrame;
            out.flush = Drop;
            drawer.Frame(gRows, rows, cols, cursor, seed & 4, out);
        }
    }
    return 0;
}
