// The verb screen.
#include "verbs/verb_conjugator.h"

void VerbScreen(String<40>&) {}
