// The derived pass: headwords made from verbs' forms, which neither
// source gives as headwords of their own.
#pragma once

#include "model.h"

namespace dictc {

// English -ing and past-participle words that WordNet holds as nouns or
// adjectives ("running", "broken") become headwords of English to Spanish,
// with the Spanish gerunds and participles of their verb's translations.
void AddDerivedForms(Direction& d, const Morphology& eng, const Morphology& spa);
// Spanish past participles used as adjectives (preocupado) become
// headwords of Spanish to English, translated by English participles
// (worried).
void AddSpanishParticiples(Direction& d, const Morphology& eng, const Morphology& spa);

}  // namespace dictc
