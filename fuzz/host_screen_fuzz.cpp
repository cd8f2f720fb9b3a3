// Fuzz target: untrusted host output through the whole host-screen path:
// the CSI filter, libvterm's state layer, our cells, their conversion to
// video memory, and a drawn frame, with the output cut into reads.
#include <cstddef>
#include <cstdint>

#include "platform/term/draw.h"
#include "platform/term/host_screen.h"
#include "reads.h"

namespace {

size_t gAnswered = 0;
void Answer(const char*, size_t n, void*) { gAnswered += n; }

HostCell gCells[kHostRows][kHostColumns];
char gFrame[ScreenDrawer::kMaxFrame];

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
        // Now and then: video memory and a frame, as the machine would.
        if (++count % 3 == 0 || reads.Done()) {
            for (int r = 0; r < kHostRows; ++r)
                for (int c = 0; c < kHostColumns; ++c) {
                    uint8_t ch, attr;
                    ConvertCell(screen.Cell(r, c), seed & 2, ch, attr);
                    gCells[r][c] = (seed >> 3) & 1 ? screen.Cell(r, c) : PcCell(ch, attr, seed & 2);
                }
            screen.ClearDamage();
            DrawCursor cursor;
            cursor.row = screen.CursorRow();
            cursor.col = screen.CursorColumn();
            cursor.visible = screen.CursorVisible();
            drawer.Frame(gCells, kHostRows, kHostColumns, cursor, seed & 4, gFrame, sizeof gFrame);
        }
    }
    return 0;
}
