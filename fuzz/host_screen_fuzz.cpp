// Fuzz target: untrusted host output through the whole host-screen path:
// the CSI filter, libvterm's state layer, our cells, their conversion to
// video memory, and a drawn frame. The first byte chooses where the output
// is split into reads; the rest is the output.
#include <cstddef>
#include <cstdint>

#include "shell/console/term_draw.h"
#include "shell/console/term_host_screen.h"

namespace {

size_t gAnswered = 0;
void Answer(const char*, size_t n, void*) { gAnswered += n; }

HostCell gCells[kHostRows][kHostColumns];
char gFrame[ScreenDrawer::kMaxFrame];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint32_t seed = data[0] * 2654435761u + 1;
    const char* p = reinterpret_cast<const char*>(data + 1);
    size_t n = size - 1;
    HostScreen screen(true, Answer, nullptr);
    ScreenDrawer drawer(seed & 1 ? ColourDepth::TrueColour : ColourDepth::Sixteen);
    int reads = 0;
    while (n > 0) {
        seed = seed * 1103515245u + 12345u;
        size_t k = 1 + (seed >> 16) % 700;
        if (k > n) k = n;
        screen.Write(p, k);
        p += k;
        n -= k;
        // Now and then: video memory and a frame, as the machine would.
        if (++reads % 3 == 0 || n == 0) {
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
