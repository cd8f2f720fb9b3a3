// Translations typed in the form of the word looked up: casas gives
// houses, habló spoke, fui was; houses gives casas, speaks habla. The
// store's file says what each inflected form is of its word (its form
// grammar) and holds the inflected forms of the translations of its
// entries, made by the dictionary compiler from the packaged generators.
// An English past whose person is not known (went, spoke) is typed as the
// infinitive, and the word is said to be the past of its verb.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"
#include "store/store.h"

// What word is of the word headword in the current dictionary: its form
// grammar (store_format.h), 0 when word is headword itself or no form of
// it. Spelt exactly first, then letter case aside, then without regard to
// accents.
uint8_t FormGrammar(std::string_view word, std::string_view headword);

// The form of class (kInflect* of store_format.h) of a translation typed
// as text, from the current dictionary's inflections; false when it has
// none (the translation is typed as it is).
bool InflectedForm(std::string_view text, uint8_t inflectionClass, ShortString& form);

// The part of speech of the sense item index (1-based) of an entry laid
// out stands in: its sense's code (lineSenses), or for an entry of one
// sense the entry's own (entryCode, its low five bits); 0 for an item of
// the examples, or where none is known.
uint8_t ItemSense(uint8_t entryCode, const ParsedEntry& parsed, const ShortString* lines, const uint8_t* lineSenses,
                  int index);

// What an item of an entry types for the word looked up.
struct TypedItem {
    ShortString text;  // the item cleaned (CleanItemText) and, where the word asks it, inflected
    bool inflected;    // text is an inflected form, not the item's own text
    bool pastOfVerb;   // the word is an English past of the item's verb, whose person Spanish
                       // must be told (went, spoke): text is the infinitive, to choose a form of
    String<40> verb;   // then the English verb (go), else empty
};

// Item index (1-based) of record's entry laid out (lines, lineCount and
// lineSenses as LayOutEntry gives them) as it is typed for word, the word
// looked up: a noun's translation in the plural where word is a plural, a
// verb's in the tense and person of word where the other language has such
// a form (and the data holds it), otherwise as it is. A verb sense opened
// by a remark naming another verb ("(form of ser) be" in the entry of son)
// takes the form word is of that verb. A Spanish plural that names a
// group of either sex types its own English as its noun sense's first
// translation (niños: children). An empty text when there is no such item.
TypedItem TypeItem(const ShortString& word, const DictionaryRecord& record, const ParsedEntry& parsed,
                   const ShortString* lines, uint8_t lineCount, const uint8_t* lineSenses, int index);

