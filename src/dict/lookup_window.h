// The lookup window: the dictionary as the user sees it. A framed window
// from row MessageRow down with the word, its part of speech, the entry's
// lines and one highlighted translation; the user browses, finds another
// word, adds a definition to the auxiliary file, or has the translation
// typed into the host.
#pragma once

#include <cstdint>

#include "platform/short_string.h"
#include "store/store.h"

// The width the window lays an entry out for, and the most of a selected
// item's text that it shows and Enter types.
constexpr int kLookupLayoutWidth = 74;
constexpr int kMaxSelectedText = 60;

// The entry last shown, as parsed and laid out (replace mode lays its
// entries out into the same record).
extern ParsedEntry gParsedEntry;

// The verb screen offered after Enter typed an English past as its
// Spanish infinitive (went: ir), whose person only the user knows: the
// verb key on that word, in the next pop-up, opens the verb on its
// preterite, where Enter types the form chosen in place of it.
constexpr uint16_t kPreteriteTense = 2;
struct VerbOffer {
    bool pending;      // the last window typed such an infinitive
    String<40> verb;   // the infinitive typed (ir)
    uint16_t tense;    // the tense to open it on
};
extern VerbOffer gVerbOffer;

// False only when the user gave up at the disk prompt.
bool CheckDictionaryFiles(uint8_t direction);
// The whole lookup of word (at most 40 characters are used) in direction.
void LookUpWord(uint8_t direction, ShortString word);
// The window proper; word becomes the headword of the entry last shown.
void RunLookupWindow(String<40>& word);
// Redraws the entry lines, highlights item index and returns its text.
ShortString HighlightItem(int index);
