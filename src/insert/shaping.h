// Shaping of an inserted text: annotations removed, the captured word
// erased, accents and capitalisation applied, the keys queued.
#pragma once

#include "platform/short_string.h"

void ShapeInsertion(ShortString& text);
// Only the first step: the dictionary's annotations and stray blanks
// removed, accents and capitals left as the dictionary has them.
void CleanInsertion(ShortString& text);
// The keys ShapeInsertion would queue for text with the captured word as it
// stands: the Right arrows and erase keys of a captured word, then the
// cleaned text's own. An insertion of more than the key queue holds is
// typed only in part, so callers that must not cut one test this first.
int InsertionKeyCount(const ShortString& text);
