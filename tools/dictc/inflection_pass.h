// The inflection pass: the inflected forms of every translation the
// entries offer, in the other language (house: houses; speak: speaks,
// spoke, spoken, speaking; casa: casas; hablar: habla, hablando, hablado),
// so that a translation can be typed in the form of the word looked up
// (what that form is of its word: form_grammar_pass.h). English forms
// come from Apertium's American English generator, Spanish nouns' from its
// Spanish generator, Spanish verbs' from the conjugation models the verb
// screen conjugates by; the spelling rules only where those are silent.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace dictc {

// A Spanish noun whose plural names a group of either sex, and the English
// typed for the plural (niño: children): the table plural_readings.txt.
struct PluralReading {
    string headword;  // UTF-8
    string english;   // UTF-8, the plural as typed
};
// Reads the table at path (headword, a tab, the English, a tab and the
// reason; '#' opens a comment line); false, with a message, when it cannot
// be read or a line is not of that shape.
bool ReadPluralReadings(const string& path, vector<PluralReading>& readings);

// The inflected forms of the translations of entries, English ones when
// toEnglish (the entries are Spanish), else Spanish ones. target is the
// analyser of the translations' language; spanishEntries the Spanish
// entries with their verbs' conjugation models; apertium the directory of
// the generators. False when a generator cannot be run.
bool Inflections(const vector<OutEntry>& entries, bool toEnglish, const Morphology& target,
                 const vector<OutEntry>& spanishEntries, const vector<PluralReading>& readings,
                 const string& apertium, vector<OutInflection>& out);

}  // namespace dictc
