// Folding of code page 437 letters, for the store's dictionary order and
// its searches without regard to accents and case: the compiler sorts the
// headwords with FoldChar and the store searches with it. LowerChar is
// case alone, for the search that lets case differ but not accents.
#pragma once

#include <cstdint>
#include <string_view>

struct FoldTables {
    uint8_t plain[256];   // PlainChar of each byte
    uint8_t folded[256];  // FoldChar of each byte
    uint8_t lower[256];   // LowerChar of each byte
};
extern const FoldTables kFoldTables;

// The plain letter of an accented one (same case); others unchanged.
inline uint8_t PlainChar(uint8_t c) { return kFoldTables.plain[c]; }
// PlainChar in lower case: the key of a character in dictionary order.
inline uint8_t FoldChar(uint8_t c) { return kFoldTables.folded[c]; }
// The small letter of a capital, its accent kept (É -> é, Ó -> ó); others unchanged.
inline uint8_t LowerChar(uint8_t c) { return kFoldTables.lower[c]; }

// True when two texts differ at most in letter case (accents count).
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (kFoldTables.lower[uint8_t(a[i])] != kFoldTables.lower[uint8_t(b[i])]) return false;
    return true;
}

// Compares two texts by their folded characters (<0, 0, >0).
inline int CompareFolded(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int d = int(kFoldTables.folded[uint8_t(a[i])]) - int(kFoldTables.folded[uint8_t(b[i])]);
        if (d) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Dictionary order: folded, then by the bytes themselves.
inline int CompareDictionaryOrder(std::string_view a, std::string_view b) {
    const int d = CompareFolded(a, b);
    if (d) return d;
    const int e = a.compare(b);
    return e < 0 ? -1 : e > 0 ? 1 : 0;
}
