// Shaping of an inserted text: annotations removed, the captured word
// erased, accents and capitalisation applied, the keys queued.
#pragma once

#include "platform/short_string.h"

// The text shaped and queued: the keys that erase the captured word (when
// one was captured), then the keys of ShapeText of it for the captured
// word, with the accents removed when AccentsOff is set; text becomes the
// text typed.
void ShapeInsertion(ShortString& text);
// The text an insertion types for word, without queueing anything: cleaned
// (CleanInsertion), its accents removed when accentsOff, and capitalised
// after word (a word that starts with a capital, accented or not, as Árbol
// or Ñandú: the text's first letter too; two capitals: the whole text).
ShortString ShapeText(ShortString text, const String<40>& word, bool accentsOff);
// Only the first step: the dictionary's annotations and stray blanks
// removed, accents and capitals left as the dictionary has them.
void CleanInsertion(ShortString& text);
// The keys ShapeInsertion would queue for text with the captured word as it
// stands: the Right arrows and erase keys of a captured word, then the
// cleaned text's own. An insertion of more than the key queue holds is
// typed only in part, so callers that must not cut one test this first.
int InsertionKeyCount(const ShortString& text);
