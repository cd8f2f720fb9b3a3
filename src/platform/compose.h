// Canonical composition (Unicode's NFC) of a letter and the combining marks
// after it, for the Latin letters: "o" and U+0301 are "ó". Text that comes
// decomposed (as macOS and some editors write it) is composed where it
// becomes the system's text: the host's screen cells and the words of the
// command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// U+0300 to U+036F, the combining diacritical marks.
inline bool IsCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }
// The one character that base and mark compose into (U+00C0 to U+024F,
// the Latin letters with their accents); 0 when they compose into none.
char32_t ComposedPair(char32_t base, char32_t mark);
// The characters of a cell: a base character and the marks that follow
// it, up to a 0 or count of them; the base composed with each mark in turn
// while they compose. Marks that do not compose (and those after them) are
// left out: a cell shows one character.
char32_t ComposedCell(const uint32_t* chars, int count);
// UTF-8 with every letter and the marks after it composed while they
// compose; everything else (bytes that are not UTF-8 among them) as it is.
std::string ComposedUtf8(std::string_view utf8);
