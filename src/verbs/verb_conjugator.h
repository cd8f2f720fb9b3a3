// The verb conjugator: the forms of a verb entry of the Spanish-to-English
// dictionary.
#pragma once

#include <cstdint>

#include "platform/short_string.h"
#include "store/store.h"
#include "verbs/conjugation.h"

void InitVerbConjugator();
// True when the conjugation data can be read from directory.
bool VerbDataPresent(const PathText& directory);
// Fills the six forms (yo .. ellos) of tense (1..16: the fourteen, the
// imperative, the non-finite forms) of the verb entry record; variant 1
// gives the -ra past subjunctives and the affirmative imperative, 0 the
// -se ones and the negative imperative.
// extraCode is the entry's conjugation model; one that names no model
// gives the regular forms of the verb's ending.
void ConjugateVerb(const DictionaryRecord& record, uint8_t code, uint8_t extraCode, uint16_t tense,
                   uint8_t variant, verbs::VerbForm (&forms)[verbs::kPersonCount]);

// Tense names (stored 22 wide, shown cut to 20) and person labels, code page 437.
extern const char* const TenseNames[verbs::kAllTenseCount + 1];   // [1..16]
extern const char* const PersonLabels[verbs::kPersonCount];
// The label of person (0-based) in tense, 8 wide: the persons of the
// fourteen tenses, those of the imperative (usted, ustedes), and the
// non-finite forms' names.
const char* PersonLabel(uint16_t tense, int person);

// Reads the nearest verb entry at or before the current entry of the
// Spanish-to-English dictionary (the one after a failed find, or the entry
// at hand); false when none can be read.
bool ReadNearestVerbEntry(DictionaryRecord& record);
