// The verb screen: a Spanish verb in fourteen tenses and six persons, and
// what it keeps from one use to the next.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

// Runs the screen for verb (the headword of the entry shown once it has
// run); returns when the user leaves it, a form queued after Enter.
void VerbScreen(String<40>& verb);

// What the screen keeps from one use to the next.
struct VerbScreenMemory {
    uint16_t Tense = 1;          // the selected tense, 1..16 (15 the imperative, 16 the non-finite forms)
    uint16_t PreviousTense = 1;  // the tense row last highlighted
    bool RaVariant = true;       // past subjunctives in -ra (F5: in -se)
    bool Negative = false;       // the imperative's negative forms (F5 in the imperative)
};
extern VerbScreenMemory gVerbScreen;
void ResetVerbScreen();
