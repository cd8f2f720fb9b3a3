// Fuzz target: host output written to two host screens, one that puts
// plain text straight into its cells and one that gives everything to
// libvterm, split into the same reads; the two must agree, cell for cell
// and on the cursor, after every read. The first byte chooses the splits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "shell/console/term_host_screen.h"

namespace {

void Check(const HostScreen& plain, const HostScreen& emulated) {
    bool same = plain.CursorRow() == emulated.CursorRow() && plain.CursorColumn() == emulated.CursorColumn();
    for (int r = 0; same && r < kHostRows; ++r)
        for (int c = 0; same && c < kHostColumns; ++c) same = SameCell(plain.Cell(r, c), emulated.Cell(r, c));
    if (!same) {
        std::fprintf(stderr, "the plain-text path and libvterm disagree\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint32_t seed = data[0] * 2654435761u + 1;
    const char* p = reinterpret_cast<const char*>(data + 1);
    size_t n = size - 1;
    HostScreen plain(true, nullptr, nullptr);
    HostScreen emulated(true, nullptr, nullptr);
    emulated.SetPlainText(false);
    while (n > 0) {
        seed = seed * 1103515245u + 12345u;
        size_t k = 1 + (seed >> 16) % ((seed & 3) == 0 ? 7 : 400);
        if (k > n) k = n;
        plain.Write(p, k);
        emulated.Write(p, k);
        Check(plain, emulated);
        p += k;
        n -= k;
    }
    return 0;
}
