// The lookup window: the dictionary as the user sees it.
#pragma once

#include <cstdint>

#include "shell/console/short_string.h"

extern const char* const PartOfSpeechNames[32];  // by code 1..31; [0] unused

bool CheckDictionaryFiles(uint8_t direction);
void LookUpWord(uint8_t direction, ShortString word);
ShortString HighlightItem(int index);
