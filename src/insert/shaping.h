// Shaping of an inserted text: annotations removed, the captured word
// erased, accents and capitalisation applied, the keys queued.
#pragma once

#include "platform/short_string.h"

void ShapeInsertion(ShortString& text);
// Only the first step: the dictionary's annotations and stray blanks
// removed, accents and capitals left as the dictionary has them.
void CleanInsertion(ShortString& text);
