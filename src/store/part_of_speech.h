// The parts of speech in words, one table for every place that names them:
// the entry layout's sense labels, the lookup window's heading, and the
// lower-case words of the command line and the vocabulary log.
#pragma once

#include <cstdint>

// A sense's code as the layout heads its lines ("Noun", "Adj.", "m.");
// "" for a code without a label.
const char* PartOfSpeechAbbreviation(uint8_t senseCode);
// An entry's Code (its low five bits) as the lookup window names it, at
// most ten characters ("Noun", "Prep.", "Interjecti"); "" for 0xFF.
const char* PartOfSpeechName(uint8_t code);
// An entry's Code (its low five bits) in lower-case words ("noun",
// "preposition"); "" for 0, 0xFF and the codes only a sense carries.
const char* PartOfSpeechWord(uint8_t code);
