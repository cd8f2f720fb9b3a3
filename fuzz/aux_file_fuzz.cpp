// Fuzz target: an auxiliary dictionary file's bytes through the store's
// reader, in one piece and cut into pieces as the first byte seeds them:
// the entries must be the same, and each a word of 1 to 40 printable
// characters with a definition of 1 to 255 characters that holds no
// control character but its sense codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "reads.h"
#include "store/store.h"
#include "store/store_internal.h"

using namespace store_internal;

namespace {

// Large: static, as the store's own; each with its auxiliary table, as the
// store gives each direction its own.
AuxTable gWholeTable, gSplitTable;
DirectionState gWhole{.aux = gWholeTable.entries, .auxOrder = gWholeTable.order, .auxInsert = gWholeTable.insert};
DirectionState gSplit{.aux = gSplitTable.entries, .auxOrder = gSplitTable.order, .auxInsert = gSplitTable.insert};

void Check(const DirectionState& d) {
    if (d.auxCount < 0 || d.auxCount > kMaxAuxEntries) std::abort();
    for (int k = 0; k < d.auxCount; ++k) {
        const AuxEntry& e = d.aux[k];
        if (e.Headword.Empty() || e.Text.Empty() || !WordIsClean(e.Headword.View()) || !EntryTextIsClean(e.Text.View()))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    gWhole.auxCount = 0;
    gSplit.auxCount = 0;
    static AuxLineReader whole, split;
    whole = AuxLineReader{};
    split = AuxLineReader{};
    whole.Feed(gWhole, reinterpret_cast<const char*>(data) + 1, size - 1);
    whole.Finish(gWhole);
    Reads reads(data, size);
    const char* p;
    size_t n;
    while (reads.Next(p, n)) split.Feed(gSplit, p, n);
    split.Finish(gSplit);
    Check(gWhole);
    if (gWhole.auxCount != gSplit.auxCount) std::abort();
    for (int k = 0; k < gWhole.auxCount; ++k)
        if (!(gWhole.aux[k].Headword == gSplit.aux[k].Headword) || !(gWhole.aux[k].Text == gSplit.aux[k].Text))
            std::abort();
    return 0;
}
