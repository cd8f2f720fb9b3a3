// Code page 437, the character set of every text of the system, and its
// conversion to and from Unicode at the edges (drawing, keys, data files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character a code page 437 byte stands for in text (bytes 0
// to 127 are ASCII).
char32_t Cp437ToUnicode(uint8_t byte);
// How a byte looks on the PC screen: as Cp437ToUnicode, but the control
// range shows its glyphs (0x04 a diamond, 0x18 an up arrow...).
char32_t Cp437Glyph(uint8_t byte);
// The byte for a Unicode character; false when the code page lacks it.
bool UnicodeToCp437(char32_t c, uint8_t& byte);

// One UTF-8 sequence from s: its length, 0 when s ends inside it, -1 when
// the bytes are not UTF-8.
int DecodeUtf8(const char* s, size_t n, char32_t& c);
int EncodeUtf8(char32_t c, char* out);  // 1 to 4 bytes

// Whole texts; characters the code page lacks become substitute.
std::string Utf8ToCp437(std::string_view utf8, char substitute = '?');
std::string Cp437ToUtf8(std::string_view cp437);
