// Which verb a Spanish word is a form of: the search of the verb key and
// of --conjugate. Over the Spanish-to-English dictionary's verb entries
// and the rules of conjugation; a word may be a form of several verbs
// (fui: ser and ir), with pronouns written onto it (sentémonos, dígamelo)
// or before it (me levanto), or a compound form (he hablado).
#pragma once

#include <cstdint>

#include "platform/short_string.h"

// One verb a word is a form of.
struct VerbReading {
    int16_t entry;   // the verb's entry in the Spanish-to-English dictionary
    uint16_t tense;  // 1..16, the first tense whose forms hold the word; 0 for the
                     // verb itself (hablar), or a form the dictionary knows but the
                     // rules give in no tense
    bool raVariant;  // that tense's variant: the -ra form, or the affirmative imperative
};

constexpr int kMaxVerbReadings = 4;

// The verbs word (code page 437, any case) is the infinitive or a form of,
// at most kMaxVerbReadings, the likelier first: those whose forms hold the
// word spelt exactly so (accents counting), then without regard to
// accents, then those the dictionary's forms name although the rules give
// no such form. A pronoun before the form (me levanto) or written onto it
// (levántate) chooses the pronominal verb where the dictionary has it
// (levantarse). 0 when the word is no form of any verb. Uses the
// Spanish-to-English dictionary, which must be selected.
int FindVerbReadings(const ShortString& word, VerbReading readings[kMaxVerbReadings]);
