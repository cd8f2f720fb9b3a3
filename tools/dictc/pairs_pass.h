// The pairs pass: the bilingual files' word pairs made a direction's
// headwords and translations, in both directions' files (a direction's own
// file primary, the other's inverse).
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model.h"

namespace dictc {

// Spanish word and part of speech ("casa|1") -> its English translations,
// from both bilingual files.
extern std::unordered_map<string, std::set<string>> gEnglishOf;
// Fills gEnglishOf.
void IndexEnglishTranslations(const vector<Pair>& engSpa, const vector<Pair>& spaEng, const Morphology& spa);

// Adds every pair of pairs to d: primary when they are d's own file's,
// else read the other way. Gender comes from the analyser (spa), names are
// kept only where they translate, English is cased as English writes it,
// and a noun of either gender gives its feminine a headword of its own.
void AddPairs(Direction& d, const vector<Pair>& pairs, bool primary, const Morphology& spa);

// The gender remark of a Spanish noun as the analyser gives it ("(f)"),
// empty when it does not know the noun.
string AnalyserGender(const string& singular, const Morphology& spa);

}  // namespace dictc
