// The verb conjugator. Its data are the verb entries of the
// Spanish-to-English dictionary, which carry their conjugation models.
#include "verbs/verb_conjugator.h"

#include "dict/store/store.h"

void InitVerbConjugator() {}

bool VerbDataPresent(const ShortString& directory) { return DictionaryFilePresent(directory, 1); }

void VerbScreen(const ShortString&) {}
