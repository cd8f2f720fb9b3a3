// The accent table: every triple in its order, and the pairs it must not
// know (a pair is its letter and key only, never its result).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "accent/accent_table.h"
#include "platform/cp437.h"

namespace {

struct Triple {
    char letter;
    char key;
    uint8_t result;
    const char* name;
};

// The table as the user's reference card lists it, in its order.
const Triple kTriples[kAccentTriples] = {
    {'a', '\'', 0xA0, "a acute"},      {'a', '`', 0x85, "a grave"},
    {'a', '"', 0x84, "a diaeresis"},   {'a', '^', 0x83, "a circumflex"},
    {'a', 'e', 0x91, "ae"},            {'a', 'o', 0x86, "a ring"},
    {'e', '\'', 0x82, "e acute"},      {'e', '`', 0x8A, "e grave"},
    {'e', '"', 0x89, "e diaeresis"},   {'e', '^', 0x88, "e circumflex"},
    {'i', '\'', 0xA1, "i acute"},      {'i', '`', 0x8D, "i grave"},
    {'i', '"', 0x8B, "i diaeresis"},   {'i', '^', 0x8C, "i circumflex"},
    {'o', '\'', 0xA2, "o acute"},      {'o', '`', 0x95, "o grave"},
    {'o', '"', 0x94, "o diaeresis"},   {'o', '^', 0x93, "o circumflex"},
    {'u', '\'', 0xA3, "u acute"},      {'u', '`', 0x97, "u grave"},
    {'u', '"', 0x81, "u diaeresis"},   {'u', '^', 0x96, "u circumflex"},
    {'U', '"', 0x9A, "U diaeresis"},   {'A', '"', 0x8E, "A diaeresis"},
    {'A', 'E', 0x92, "AE"},            {'A', 'o', 0x8F, "A ring"},
    {'?', '?', 0xA8, "inverted ?"},    {'!', '!', 0xAD, "inverted !"},
    {'E', '\'', 0x90, "E acute"},      {'O', '"', 0x99, "O diaeresis"},
    {'A', '\'', kCapitalAAcute, "A acute"}, {'I', '\'', kCapitalIAcute, "I acute"},
    {'O', '\'', kCapitalOAcute, "O acute"}, {'U', '\'', kCapitalUAcute, "U acute"},
    {'c', ',', 0x87, "c cedilla"},     {'C', ',', 0x80, "C cedilla"},
    {'n', '~', 0xA4, "n tilde"},       {'N', '~', 0xA5, "N tilde"},
    {'s', 's', 0xE1, "sharp s"},
};

TEST(AccentTable, IsOneTextOfTheTriplesInOrder) {
    std::string expected;
    for (const Triple& t : kTriples) {
        expected += t.letter;
        expected += t.key;
        expected += char(t.result);
    }
    EXPECT_EQ(std::string(kAccentTable), expected);
}

TEST(AccentTable, EveryPairGivesItsCharacter) {
    for (const Triple& t : kTriples)
        EXPECT_EQ(AccentedCharacter(uint8_t(t.letter), uint8_t(t.key)), t.result) << t.name;
}

TEST(AccentTable, PairsNotInTheTableGiveNothing) {
    struct Case {
        uint8_t letter, key;
        const char* name;
    } cases[] = {
        {'E', '"', "E diaeresis: only U, A and O have capital diaeresis entries"},
        {0x83, 'a', "a circumflex then a: the result is never compared"},
        {0xA0, '\'', "an accented letter accented again"},
        {'\'', 'a', "letter and key the other way round"},
        {'a', 'a', "a key that is no mark"},
        {'Y', '\'', "capital Y acute is not in the table"},
        {'n', '^', "n with a mark it does not take"},
        {'e', 0, "a key without a character"},
        {0, '\'', "no character before the cursor"},
        {0, 0, "nothing at all"},
        {'a', 0xA0, "the result typed as a key"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccentedCharacter(c.letter, c.key), 0) << c.name;
}

}  // namespace
