// The FreeDict pass: FreeDict's headwords and extra translations added to
// a direction, after the bilingual files' pairs.
#pragma once

#include <vector>

#include "model.h"
#include "sources.h"

namespace dictc {

// FreeDict's headwords and extra translations. A new headword is taken when
// each of its words is a word of its language; a translation when it is
// sound text and not squashed. source and target are the analysers of the
// direction's two languages.
void AddFreeDict(Direction& d, const vector<FreeDictEntry>& entries, const Morphology& source,
                 const Morphology& target);

}  // namespace dictc
