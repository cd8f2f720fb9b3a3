// The derived pass: headwords made from verbs' forms, which neither
// source gives as headwords of their own.
#pragma once

#include <string>

#include "curated_pass.h"
#include "model.h"

namespace dictc {

// English -ing and past-participle words that WordNet holds as nouns or
// adjectives ("running", "broken") become headwords of English to Spanish,
// with the Spanish gerunds and participles of their verb's translations
// (an -ing word's as the curated table will leave them).
void AddDerivedForms(Direction& d, const Morphology& eng, const Morphology& spa, const vector<CuratedLine>& curated);
// Whether an English -ing word is to show a noun or an adjective before
// the Spanish gerund: WordNet holds it as one, and running text does not
// use it as a verb form nearly always (going, doing keep the gerund).
bool IngNounOrAdjectiveFirst(const string& word);
// Spanish past participles used as adjectives (preocupado) become
// headwords of Spanish to English, translated by English participles
// (worried).
void AddSpanishParticiples(Direction& d, const Morphology& eng, const Morphology& spa);

}  // namespace dictc
