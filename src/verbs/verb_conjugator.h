// The verb conjugator and the verb screen.
#pragma once

#include "shell/console/short_string.h"

void InitVerbConjugator();
// True when the conjugation data can be read from directory.
bool VerbDataPresent(const ShortString& directory);
void VerbScreen(const ShortString& word);
