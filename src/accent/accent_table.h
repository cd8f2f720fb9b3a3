// The accent table: which character a letter and a mark key make.
#pragma once

#include <cstdint>

// 39 triples, 117 characters of code page 437: the letter before the
// cursor, the key typed, the resulting character. Searched in this order.
// Á Í Ó Ú are the code points that carry them (cp437.h).
constexpr int kAccentTriples = 39;
extern const char kAccentTable[kAccentTriples * 3 + 1];

// The result of the first triple whose letter and key are these two
// characters (only the first two characters of a triple are compared);
// 0 when no triple has them.
uint8_t AccentedCharacter(uint8_t letter, uint8_t key);
