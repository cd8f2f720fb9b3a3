// The auxiliary dictionary files ENGSPAN.AUX and SPANENG.AUX: one line per
// addition or alteration, "word/definition\" CR LF, only ever appended.
#pragma once

#include "platform/short_string.h"

void AppendAuxiliaryEntry(const ShortString& word, const ShortString& definition);
