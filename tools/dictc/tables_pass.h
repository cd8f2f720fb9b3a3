// Our own tables: the personal pronouns (which the bilingual files keep
// under a placeholder lemma), articles and possessives, the compound
// numbers 21 to 99, and the women's English words for men's. Function
// words and other closed lists that no source gives soundly belong here.
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace dictc {

// Adds the pronoun, article and possessive tables of d's source language
// to d, before every source (their translations rank first).
void AddPronouns(Direction& d);

// Adds the compound numbers 21 to 99 to both bilingual files' pairs.
void AddCompoundNumbers(vector<Pair>& engSpa, vector<Pair>& spaEng);
// Counts the compound numbers that a direction's entries lack.
void CountCompoundNumbers(const vector<OutEntry>& entries, bool spanish);

// A woman's English word for a man's (widower: widow); the word itself
// when there is none.
string FemaleEnglish(const string& male);

}  // namespace dictc
