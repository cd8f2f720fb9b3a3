// The form grammar pass: what each inflected form is of its word (its
// grammar: casas a plural of casa, habló the preterite's third person
// singular of hablar, went a past of go), by which the store chooses the
// form a translation is typed in (the inflection pass's forms).
#pragma once

#include "model.h"

namespace dictc {

// Sets the grammar of every form of entries (their headwords Spanish when
// spanish), from the analyser m of their language, the conjugation models
// of the Spanish verbs, WordNet's irregular verb forms and the spelling
// rules.
void AddFormGrammar(const vector<OutEntry>& entries, vector<OutForm>& forms, const Morphology& m, bool spanish);

}  // namespace dictc
