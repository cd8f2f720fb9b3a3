// What the verb screen keeps from one use to the next.
#pragma once

#include <cstdint>

struct VerbScreenMemory {
    uint16_t Tense = 1;          // the selected tense, 1..14
    uint16_t PreviousTense = 1;  // the tense row last highlighted
    bool RaVariant = true;       // past subjunctives in -ra (F5: in -se)
};
extern VerbScreenMemory gVerbScreen;
void ResetVerbScreen();
