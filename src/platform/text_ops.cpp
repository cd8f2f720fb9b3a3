// Text operations on ShortStrings (see text_ops.h).
#include "platform/text_ops.h"

#include <string.h>

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace {

// Code page 437 upper case for the bytes 0x80 to 0xA7; 0 means unchanged.
// á í ó ú have their capitals on the code points that carry them.
constexpr uint8_t kHighUpper[0xA8 - 0x80] = {
    /* 80 Ç */ 0,    /* 81 ü */ 0x9A, /* 82 é */ 0x90, /* 83 â */ 'A',
    /* 84 ä */ 0x8E, /* 85 à */ 'A',  /* 86 å */ 0x8F, /* 87 ç */ 0x80,
    /* 88 ê */ 'E',  /* 89 ë */ 'E',  /* 8A è */ 'E',  /* 8B ï */ 'I',
    /* 8C î */ 'I',  /* 8D ì */ 'I',  /* 8E Ä */ 0,    /* 8F Å */ 0,
    /* 90 É */ 0,    /* 91 æ */ 0x92, /* 92 Æ */ 0,    /* 93 ô */ 'O',
    /* 94 ö */ 0x99, /* 95 ò */ 'O',  /* 96 û */ 'U',  /* 97 ù */ 'U',
    /* 98 ÿ */ 'Y',  /* 99 Ö */ 0,    /* 9A Ü */ 0,    /* 9B ¢ */ 0,
    /* 9C £ */ 0,    /* 9D ¥ */ 0,    /* 9E Á */ 0,    /* 9F ƒ */ 0,
    /* A0 á */ kCapitalAAcute, /* A1 í */ kCapitalIAcute,
    /* A2 ó */ kCapitalOAcute, /* A3 ú */ kCapitalUAcute,
    /* A4 ñ */ 0xA5, /* A5 Ñ */ 0,    /* A6 ª */ 'A',  /* A7 º */ 'O',
};

}  // namespace

char UpCaseChar(char c) {
    const uint8_t b = uint8_t(c);
    if (b >= 'a' && b <= 'z') return char(b - 'a' + 'A');
    if (b >= 0x80 && b < 0xA8 && kHighUpper[b - 0x80]) return char(kHighUpper[b - 0x80]);
    return c;
}

bool IsCapitalLetter(char c) {
    const uint8_t b = uint8_t(c);
    if (b >= 'A' && b <= 'Z') return true;
    switch (b) {
        case 0x80: case 0x8E: case 0x8F: case 0x90: case 0x92: case 0x99: case 0x9A: case 0xA5:
        case kCapitalAAcute: case kCapitalIAcute: case kCapitalOAcute: case kCapitalUAcute:
            return true;
        default:
            return false;
    }
}

char UpCaseKeyLetter(char c) {
    const char upper = UpCaseChar(c);
    switch (uint8_t(upper)) {
        case kCapitalAAcute: return 'A';
        case kCapitalIAcute: return 'I';
        case kCapitalOAcute: return 'O';
        case kCapitalUAcute: return 'U';
        default: return upper;
    }
}

ShortString UpCaseText(const ShortString& s) {
    ShortString out = s;
    for (int i = 0; i < out.len; ++i) out.s[i] = UpCaseChar(out.s[i]);
    return out;
}

ShortString PadRightWith(const ShortString& s, char filler, int width) {
    ShortString out = s;
    if (width > 255) width = 255;
    while (out.len < width) out.Append(filler);
    return out;
}

ShortString PadRight(const ShortString& s, int width) { return PadRightWith(s, ' ', width); }

ShortString CentreText(const ShortString& s, int width) {
    if (width > 255) width = 255;  // no text is wider; the copy below stays inside it
    if (s.len >= width) return s;
    ShortString out = PadRight(ShortString(), width);
    const int start = (width - s.len) / 2;  // 0-based: position (width - len) div 2 + 1
    std::memcpy(out.s + start, s.s, s.len);
    return out;
}

ShortString TrimTrailing(const ShortString& s) {
    ShortString out = s;
    while (out.len > 0 && IsBlank(out.s[out.len - 1])) --out.len;
    return out;
}

ShortString TrimBlanks(const ShortString& s) {
    int first = 0;
    while (first < s.len && IsBlank(s.s[first])) ++first;
    ShortString out(s.View().substr(size_t(first)));
    return TrimTrailing(out);
}

ShortString NumberText(int32_t n) {
    char digits[12];
    int count = 0;
    // Work on the magnitude as unsigned so that the most negative number survives.
    uint32_t m = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    do {
        digits[count++] = char('0' + m % 10);
        m /= 10;
    } while (m);
    ShortString out;
    if (n < 0) out.Append('-');
    while (count) out.Append(digits[--count]);
    return out;
}

uint16_t FindBytes(const void* block, uint32_t length, const ShortString& pattern) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (pattern.len == 0 || pattern.len > length) return 0xFFFF;
    // Only offsets up to 0xFFFE can be answered: the search stops there.
    const size_t span = std::min<size_t>(length, size_t(0xFFFE) + pattern.len);
    const void* hit = memmem(bytes, span, pattern.s, pattern.len);
    return hit ? uint16_t(static_cast<const uint8_t*>(hit) - bytes) : uint16_t(0xFFFF);
}
