// Folding of code page 437 letters (see store_fold.h).
#include "store/store_fold.h"

#include "platform/cp437.h"

namespace {

// Plain letters for the bytes 0x80 to 0xA5; 0 means unchanged.
constexpr uint8_t kPlain[0xA6 - 0x80] = {
    /* 80 Ç */ 'C', /* 81 ü */ 'u', /* 82 é */ 'e', /* 83 â */ 'a',
    /* 84 ä */ 'a', /* 85 à */ 'a', /* 86 å */ 'a', /* 87 ç */ 'c',
    /* 88 ê */ 'e', /* 89 ë */ 'e', /* 8A è */ 'e', /* 8B ï */ 'i',
    /* 8C î */ 'i', /* 8D ì */ 'i', /* 8E Ä */ 'A', /* 8F Å */ 'A',
    /* 90 É */ 'E', /* 91 æ */ 0,   /* 92 Æ */ 0,   /* 93 ô */ 'o',
    /* 94 ö */ 'o', /* 95 ò */ 'o', /* 96 û */ 'u', /* 97 ù */ 'u',
    /* 98 ÿ */ 'y', /* 99 Ö */ 'O', /* 9A Ü */ 'U', /* 9B ¢ */ 0,
    /* 9C £ */ 0,   /* 9D ¥ */ 0,   /* 9E Á */ 'A', /* 9F ƒ */ 0,
    /* A0 á */ 'a', /* A1 í */ 'i', /* A2 ó */ 'o', /* A3 ú */ 'u',
    /* A4 ñ */ 'n', /* A5 Ñ */ 'N',
};

constexpr FoldTables MakeFoldTables() {
    FoldTables t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t p = uint8_t(c);
        if (c >= 0x80 && c < 0xA6 && kPlain[c - 0x80]) p = kPlain[c - 0x80];
        if (c == kCapitalIAcute) p = 'I';
        if (c == kCapitalOAcute) p = 'O';
        if (c == kCapitalUAcute) p = 'U';
        t.plain[c] = p;
        uint8_t f = p;
        if (f >= 'A' && f <= 'Z') f = uint8_t(f - 'A' + 'a');
        if (f == 0x92) f = 0x91;  // Æ -> æ
        t.folded[c] = f;
        t.lower[c] = uint8_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // The accented capitals and their small letters.
    constexpr uint8_t kPairs[][2] = {
        {0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82}, {0x92, 0x91},
        {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4}, {kCapitalAAcute, 0xA0},
        {kCapitalIAcute, 0xA1}, {kCapitalOAcute, 0xA2}, {kCapitalUAcute, 0xA3},
    };
    for (const auto& pair : kPairs) t.lower[pair[0]] = pair[1];
    return t;
}

}  // namespace

const FoldTables kFoldTables = MakeFoldTables();
