// The form-senses pass: a headword that is also a form of another word's
// verb (English found, left, saw; Spanish vino, como, era, fuera) gets one
// more sense, last, with that verb's first translations.
#pragma once

#include <vector>

#include "model.h"

namespace dictc {

// Adds the sense to each such entry of entries, from the forms that the
// forms pass made of them and the analyser m of their language.
void AddFormSenses(vector<OutEntry>& entries, const vector<OutForm>& forms, const Morphology& m,
                   bool spanish);

}  // namespace dictc
