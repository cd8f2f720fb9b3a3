// Code page 437 and Unicode: the table of the code page, and conversion of
// texts between it and UTF-8. Four code points carry the capitals Á Í Ó Ú
// that the code page lacks (see cp437.h).
#include "platform/cp437.h"

#include <algorithm>

namespace {

// The Unicode character of each byte as text; the control range 0 to 31 and
// 127 are themselves here (see Cp437Glyph for how they look on the screen).
constexpr char32_t kCp437[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x00C1, 0x0192,  // 9E: Á
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00CD, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A9: Í
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x00D3, 0x00DA, 0x00F7, 0x2248,  // F4, F5: Ó Ú
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// How the bytes 0 to 31 and 127 look on a PC screen.
constexpr char32_t kControlGlyphs[33] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x2302,
};

// Unicode to the byte, for every character above ASCII the code page has:
// the upper half and the glyphs of the control range, sorted for a binary
// search (host output is converted a character at a time).
struct UnicodeIndex {
    struct Entry { char32_t c; uint8_t b; };
    Entry entries[160] = {};
    int count = 0;
    constexpr UnicodeIndex() {
        for (int b = 0x80; b < 0x100; ++b) entries[count++] = {kCp437[b], uint8_t(b)};
        for (int i = 1; i < 33; ++i) entries[count++] = {kControlGlyphs[i], uint8_t(i == 32 ? 0x7F : i)};
        std::sort(entries, entries + count, [](const Entry& x, const Entry& y) { return x.c < y.c; });
    }
    bool Find(char32_t c, uint8_t& byte) const {
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (entries[mid].c < c) lo = mid + 1;
            else hi = mid;
        }
        if (lo == count || entries[lo].c != c) return false;
        byte = entries[lo].b;
        return true;
    }
};
constexpr UnicodeIndex kUnicodeIndex;

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kCp437[byte]; }

char32_t Cp437Glyph(uint8_t byte) {
    if (byte < 32) return kControlGlyphs[byte];
    if (byte == 0x7F) return kControlGlyphs[32];
    return kCp437[byte];
}

bool UnicodeToCp437(char32_t c, uint8_t& byte) {
    if (c < 0x80) {
        byte = uint8_t(c);
        return true;
    }
    return kUnicodeIndex.Find(c, byte);
}

int DecodeUtf8(const char* s, size_t n, char32_t& c) {
    if (n == 0) return 0;
    const auto b0 = uint8_t(s[0]);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    int len;
    char32_t v;
    if ((b0 & 0xE0) == 0xC0) { len = 2; v = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; v = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; v = b0 & 0x07; }
    else return -1;
    // The bytes that are there must continue the sequence; only a sequence
    // cut short by the end of s is incomplete (wait for more bytes).
    for (int i = 1; i < len; ++i) {
        if (size_t(i) >= n) return 0;
        const auto b = uint8_t(s[i]);
        if ((b & 0xC0) != 0x80) return -1;
        v = v << 6 | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return -1;
    c = v;
    return len;
}

int EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) { out[0] = char(c); return 1; }
    if (c < 0x800) { out[0] = char(0xC0 | c >> 6); out[1] = char(0x80 | (c & 0x3F)); return 2; }
    if (c < 0x10000) {
        out[0] = char(0xE0 | c >> 12); out[1] = char(0x80 | (c >> 6 & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | c >> 18); out[1] = char(0x80 | (c >> 12 & 0x3F));
    out[2] = char(0x80 | (c >> 6 & 0x3F)); out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

std::string Utf8ToCp437(std::string_view utf8, char substitute) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const int n = DecodeUtf8(utf8.data() + i, utf8.size() - i, c);
        if (n <= 0) {  // a broken or cut sequence: one substitute per byte
            out.push_back(substitute);
            ++i;
            continue;
        }
        uint8_t b;
        out.push_back(UnicodeToCp437(c, b) ? char(b) : substitute);
        i += size_t(n);
    }
    return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    char buf[4];
    for (char ch : cp437) {
        const int n = EncodeUtf8(Cp437ToUnicode(uint8_t(ch)), buf);
        out.append(buf, size_t(n));
    }
    return out;
}
