// The spelling pass: American spelling throughout. Apertium's English is
// British; a British headword joins its American one, and Spanish-to-English
// translations are spelt the American way.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace dictc {

// British spellings and their American ones, from the packaged English
// generators of apertium (the directory); false when they cannot be run.
bool AmericanSpellings(const Morphology& eng, const string& apertium, std::map<string, string>& american);
// Each word of an English text in its American spelling.
string American(const string& text, const std::map<string, string>& american);
// American spelling throughout d; britishForms receives each British
// headword that was moved (British, American), to be kept as a form.
void UseAmericanSpelling(Direction& d, const std::map<string, string>& american,
                         vector<std::pair<string, string>>& britishForms);

extern const std::map<string, string>* gAmerican;  // British spelling -> American, once known

}  // namespace dictc
