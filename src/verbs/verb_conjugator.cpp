// The verb conjugator. Its data are the verb entries of the
// Spanish-to-English dictionary, which carry their conjugation models in
// ExtraCode; the forms themselves come from the rules of conjugation.cpp.
#include "verbs/verb_conjugator.h"

void InitVerbConjugator() {}

bool VerbDataPresent(const ShortString& directory) { return DictionaryFilePresent(directory, 1); }

void ConjugateVerb(const DictionaryRecord& record, uint8_t, uint8_t extraCode, uint16_t tense,
                   uint8_t variant, verbs::VerbForm (&forms)[verbs::kPersonCount]) {
    verbs::ConjugateInfinitive(record.Headword.View(), extraCode, tense, variant != 0, forms);
}
