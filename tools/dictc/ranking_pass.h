// The ranking pass: a gathered direction made the store's entries. Senses
// and translations are put in order, the senses' parts of speech inferred
// where the sources left none, left-out translations dropped, and each
// entry's text written and cut until it fits the narrower window; each
// entry gets its code (part of speech, verb flag, gender) and its rank.
#pragma once

#include <vector>

#include "model.h"

namespace dictc {

// d's entries in dictionary order.
vector<OutEntry> Finish(Direction& d);
// The store's limit on entries: when there are more, the most common are
// kept (dictionary order unchanged).
void KeepMostCommon(vector<OutEntry>& entries);

}  // namespace dictc
