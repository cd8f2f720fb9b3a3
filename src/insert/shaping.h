// Shaping of an inserted text: annotations removed, the captured word
// erased, accents and capitalisation applied, the keys queued.
#pragma once

#include "shell/console/short_string.h"

void ShapeInsertion(ShortString& text);
