// Fuzz target: host output written to two host screens, one that puts
// plain text straight into its cells and one that gives everything to
// libvterm, split into the same reads; the two must agree, cell for cell,
// on the cursor and on the rows the terminal wrapped, after every read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/term/host_screen.h"
#include "reads.h"

namespace {

void Check(const HostScreen& plain, const HostScreen& emulated) {
    bool same = plain.CursorRow() == emulated.CursorRow() && plain.CursorColumn() == emulated.CursorColumn();
    for (int r = 0; same && r < kHostRows; ++r) same = plain.RowContinuesAbove(r) == emulated.RowContinuesAbove(r);
    for (int r = 0; same && r < kHostRows; ++r)
        for (int c = 0; same && c < kHostColumns; ++c) same = SameCell(plain.Cell(r, c), emulated.Cell(r, c));
    if (!same) {
        std::fprintf(stderr, "the plain-text path and libvterm disagree\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reads reads(data, size);
    HostScreen plain(true, nullptr, nullptr);
    HostScreen emulated(true, nullptr, nullptr);
    emulated.SetPlainText(false);
    const char* p;
    size_t n;
    while (reads.Next(p, n)) {
        plain.Write(p, n);
        emulated.Write(p, n);
        Check(plain, emulated);
    }
    return 0;
}
