// Code page 437, the character set of every text of the system, and its
// conversion to and from Unicode at the edges (drawing, keys, data files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Code page 437 has no capital Á, Í, Ó, Ú, which Spanish needs. They travel
// on four code points whose own characters (₧ ⌐ ⌠ ⌡) the program never uses
// and Spanish text never holds: the tables below convert them both ways, so
// from the host's screen to the keys typed back every text sees four
// ordinary letters.
constexpr uint8_t kCapitalAAcute = 0x9E;  // Á, in place of ₧
constexpr uint8_t kCapitalIAcute = 0xA9;  // Í, in place of ⌐
constexpr uint8_t kCapitalOAcute = 0xF4;  // Ó, in place of ⌠
constexpr uint8_t kCapitalUAcute = 0xF5;  // Ú, in place of ⌡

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
