// Folding of code page 437 letters, for the store's dictionary order and
// its searches without regard to accents and case: the compiler sorts the
// headwords with FoldChar and the store searches with it.
#pragma once

#include <cstdint>
#include <string_view>

// The plain letter of an accented one (same case); others unchanged.
uint8_t PlainChar(uint8_t c);
// PlainChar in lower case: the key of a character in dictionary order.
uint8_t FoldChar(uint8_t c);
// Compares two texts by their folded characters (<0, 0, >0).
int CompareFolded(std::string_view a, std::string_view b);
// Dictionary order: folded, then by the bytes themselves.
int CompareDictionaryOrder(std::string_view a, std::string_view b);
