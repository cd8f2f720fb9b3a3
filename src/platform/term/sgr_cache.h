// What an SGR sequence (CSI ... m) does to the pen, learnt from libvterm
// once for each sequence and kept, so that coloured text can go into the
// cells without libvterm: the text path (host_text.cpp) applies the change
// itself and gives libvterm the sequences later, together.
//
// An SGR's change is a set of attributes each set to a value, whatever the
// pen was before, for the sequences the cache holds: digits and ';' only,
// every extended colour whole (38, 48 or 58, then 5 and an index below 256,
// or 2 and three components below 256). libvterm takes any other form (a
// colour cut short, ':' parts) from what its pen held before, and so does
// the cache not hold them. The change is learnt by giving the sequence to
// a libvterm of the cache's own, which reports each attribute it sets, and
// to a parser tracker for the concealment libvterm does not keep.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>

#include "platform/term/host_cells.h"

// Attributes set on a pen: the kCell* bits in mask take their values from
// value, and the colours marked set replace the pen's.
struct PenChange {
    uint8_t mask = 0;   // the kCell* bits set
    uint8_t value = 0;  // their values
    bool fgSet = false, bgSet = false;
    VTermColor fg{}, bg{};
    bool resets = false;  // the SGR begins by resetting the pen: what came before it no longer counts

    // One attribute as libvterm's state layer reports it.
    void Set(VTermAttr attr, const VTermValue& val);
    void Flag(uint8_t bit, bool on) {
        mask = uint8_t(mask | bit);
        value = uint8_t(on ? value | bit : value & ~bit);
    }
    void Apply(HostCell& pen) const {
        pen.attrs = uint8_t((pen.attrs & ~mask) | (value & mask));
        if (fgSet) pen.fg = fg;
        if (bgSet) pen.bg = bg;
    }
};

class SgrCache {
public:
    SgrCache();
    ~SgrCache();
    SgrCache(const SgrCache&) = delete;
    SgrCache& operator=(const SgrCache&) = delete;

    // The change of the SGR seq (the whole sequence, ESC to 'm', as the CSI
    // filter lets it through), or nullptr when it is not one the cache holds.
    // hash: the sequence's Hash (the text path works it out as it reads it).
    const PenChange* Find(const char* seq, size_t len, uint32_t hash);
    const PenChange* Find(const char* seq, size_t len) { return Find(seq, len, Hash(seq, len)); }
    static constexpr uint32_t kHashStart = 2166136261u;  // FNV-1a
    static uint32_t HashByte(uint32_t h, uint8_t b) { return (h ^ b) * 16777619u; }
    static uint32_t Hash(const char* seq, size_t len) {
        uint32_t h = kHashStart;
        for (size_t k = 0; k < len; ++k) h = HashByte(h, uint8_t(seq[k]));
        return h;
    }
    // The SGR starts with a reset (its first parameter 0 or missing): the
    // pen before it no longer matters.
    static bool Resets(const char* seq, size_t len);

    static constexpr size_t kMaxSequence = 48;  // longer SGRs are not held

private:
    struct Entry {
        uint8_t len = 0;  // 0: empty
        char seq[kMaxSequence];
        PenChange change;
    };
    // Open addressing: a sequence is in one of kProbes entries from where
    // its hash points; a new one takes an empty one there, else each in turn.
    static constexpr size_t kEntries = 256;  // a power of two
    static constexpr size_t kProbes = 4;
    static int Record(VTermAttr attr, VTermValue* val, void* user);
    bool Learn(const char* seq, size_t len, PenChange& change);

    Entry entries_[kEntries];
    uint8_t replace_ = 0;  // which of the probed entries a new sequence takes when none is empty
    VTerm* vt_ = nullptr;
    PenChange* recording_ = nullptr;  // where the attributes libvterm reports go
};
