// The accent table (see accent_table.h). One text of triples, as it is
// searched: the first triple with the letter and the key wins.
#include "accent/accent_table.h"

// The bound is left to the text, so that the declaration checks its length.
const char kAccentTable[] =
    "a'\xA0" "a`\x85" "a\"\x84" "a^\x83" "ae\x91" "ao\x86"   // a: á à ä â æ å
    "e'\x82" "e`\x8A" "e\"\x89" "e^\x88"                       // e: é è ë ê
    "i'\xA1" "i`\x8D" "i\"\x8B" "i^\x8C"                       // i: í ì ï î
    "o'\xA2" "o`\x95" "o\"\x94" "o^\x93"                       // o: ó ò ö ô
    "u'\xA3" "u`\x97" "u\"\x81" "u^\x96"                       // u: ú ù ü û
    "U\"\x9A" "A\"\x8E" "AE\x92" "Ao\x8F"                      // Ü Ä Æ Å
    "??\xA8" "!!\xAD"                                          // ¿ ¡
    "E'\x90" "O\"\x99"                                         // É Ö
    "A'\x9E" "I'\xA9" "O'\xF4" "U'\xF5"                      // Á Í Ó Ú (cp437.h)
    "c,\x87" "C,\x80"                                          // ç Ç
    "n~\xA4" "N~\xA5"                                          // ñ Ñ
    "ss\xE1";                                                  // ß

uint8_t AccentedCharacter(uint8_t letter, uint8_t key) {
    for (int i = 0; i < kAccentTriples; ++i) {
        const char* triple = kAccentTable + i * 3;
        if (uint8_t(triple[0]) == letter && uint8_t(triple[1]) == key) return uint8_t(triple[2]);
    }
    return 0;
}
