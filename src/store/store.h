// The dictionary store: the data of the two directions (0 English to
// Spanish, 1 Spanish to English), read from the store's files in the
// program directory and from the auxiliary files beside them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"

struct DictionaryDescriptor {
    String<12> FileBase;      // "ENGSPAN" / "SPANENG"
    String<20> Title;         // " English to Spanish " / " Spanish to English "
    String<20> WordPrompt;    // "English word: " / "Spanish word: "
    int16_t FirstVerbEntry;   // first and last Verb entries; -1 when unknown
    int16_t LastVerbEntry;
    int16_t EntryCount;       // entries numbered 1 to EntryCount
    int16_t CurrentEntry;     // the entry last read or found
};
extern DictionaryDescriptor gDictionaries[2];
extern uint8_t CurrentDictionary;  // selects the descriptor in use

struct DictionaryRecord {
    String<40> Headword;
    ShortString Text;    // the entry as stored
    uint8_t Code;        // 0 auxiliary; low five bits part of speech 1..31; 0xFF none
    uint8_t ExtraCode;   // for the verb conjugator (conjugation model)
};

struct SelectableItem {
    uint8_t Line;
    uint8_t Column;
    uint8_t Length;
};

constexpr int kMaxSenses = 4;
constexpr int kMaxItems = 20;

struct ParsedEntry {
    uint8_t SenseCount;                  // 0 to 4
    ShortString Senses[kMaxSenses];      // with two or more, each starts with its code
    ShortString Examples;                // lines separated by '%', '~' the headword
    SelectableItem Items[kMaxItems];
    uint8_t ItemCount;
};

// Part-of-speech codes.
enum : uint8_t {
    kPosNoun = 1, kPosPronoun = 2, kPosVerb = 3, kPosAdjective = 4, kPosAdverb = 5,
    kPosPreposition = 6, kPosConjunction = 7, kPosInterjection = 8, kPosArticle = 9,
    kPosContraction = 10, kPosPhrase = 11, kPosAbbreviation = 12,
    // Only as the code of a sense: a masculine or feminine noun ("m.", "f.").
    kPosMasculineNoun = 13, kPosFeminineNoun = 14,
};

// A Spanish noun headword's gender, in the two high bits of its entry's
// Code when its first sense is the noun (both: either gender, as
// estudiante); the part of speech keeps the low five bits and kVerbFlag.
constexpr uint8_t kMasculineFlag = 0x40, kFeminineFlag = 0x80;
// "(m)", "(f)", "(m/f)" for a Code with gender bits, else "".
inline const char* GenderRemarkOf(uint8_t code) {
    if (code == 0 || code == 0xFF) return "";
    const uint8_t g = code & (kMasculineFlag | kFeminineFlag);
    return g == (kMasculineFlag | kFeminineFlag) ? "(m/f)" : g == kMasculineFlag ? "(m)" : g ? "(f)" : "";
}
// The same in words: "masculine", "feminine", "masculine or feminine", "".
inline const char* GenderNameOf(uint8_t code) {
    if (code == 0 || code == 0xFF) return "";
    const uint8_t g = code & (kMasculineFlag | kFeminineFlag);
    return g == (kMasculineFlag | kFeminineFlag) ? "masculine or feminine"
           : g == kMasculineFlag                ? "masculine"
           : g                                  ? "feminine"
                                                : "";
}

void InitDictionaryStore();
bool SelectDictionary(uint8_t direction);
bool ReadEntry(int number, DictionaryRecord& record);
// The entry of word: a headword spelt exactly so, then an inflected form
// spelt exactly so (the record is then its headword's entry, whose
// Headword differs from word), then the same without regard to accents
// and case; an English possessive (John's) is its word. Never a spelling
// guess. An untranslated entry (see IsUntranslatedEntry) is found only where
// no other entry reads the word. Not found: the descriptor's CurrentEntry is
// where the word would stand.
bool FindWord(const ShortString& word, DictionaryRecord& record);
bool FindAlternative(String<40>& word, DictionaryRecord& record);
// Whether word is a headword, or an inflected form, spelt exactly so in the
// current dictionary, its capital and accents included (English, Madrid,
// Americans; not Jack, which is only jack). Moves nothing.
bool KnownAsSpelt(const ShortString& word);
// The first step of FindAlternative alone: the preferred headword of a known
// inflected form of word (a plural, a feminine, a verb form), never a
// spelling guess; on success word becomes that headword. For callers that
// cannot ask the user whether a guess is meant (replace mode).
bool FindInflectedForm(String<40>& word, DictionaryRecord& record);
// The Spanish verb entries (their numbers, at most max) whose headword word
// is or that have word among their inflected forms, the likelier first:
// spelt exactly, else letter case aside, else without regard to accents.
// Unlike FindWord, a headword that is no verb does not stop the search
// (como is comer's form). The untranslated verbs come after all the others.
// Moves no CurrentEntry.
int FindVerbEntries(const ShortString& word, int16_t* entries, int max);
// Whether an entry is a word the dictionary knows but does not translate
// (a Spanish verb of the second verb list, there to be conjugated): its
// text is a remark, never a translation.
bool IsUntranslatedEntry(const DictionaryRecord& record);
// How common entry number is (0 to 255, the more common the higher; 0 for
// an auxiliary entry or none).
uint8_t EntryRank(int number);
void ParseEntry(const ShortString& text, ParsedEntry& parsed);
// Whether an entry's text holds no control character but the sense codes
// that ParseEntry takes as such (the first byte of each of two or more
// senses, a code of a part of speech). Nothing else of a text may be a
// control character: a translation is typed into the host, and a control
// character typed there would be a command.
bool EntryTextIsClean(std::string_view text);
// Whether a headword or form holds only printable characters.
bool WordIsClean(std::string_view word);
bool IsPartOfSpeech(uint8_t code, uint8_t partOfSpeech);
ShortString StripAccents(const ShortString& text, int mode);

// The directory the store reads its files from (a copy of ProgramDirectory).
void SetDictionaryDirectory(const PathText& directory);
// Whether direction's file is in directory with a sound header for its
// size (the Spanish-to-English file holds the verb entries and their
// conjugation models). The rest of the file is validated on first use.
bool DictionaryFilePresent(const PathText& directory, uint8_t direction);
// Whether the first bytes of a file of size bytes are a store header of
// direction, with counts and offsets that fit the size.
bool ValidateStoreHeader(const uint8_t* data, uint32_t size, uint8_t direction);
// Whether a block holds a sound store file of direction (header, counts,
// checksum, every record inside the block, the entries in order).
bool ValidateStoreFile(const uint8_t* data, uint32_t size, uint8_t direction);
// Auxiliary entries read for direction (at most kMaxAuxEntries words).
constexpr int kMaxAuxEntries = 1000;
int StoreAuxEntryCount(uint8_t direction);
// Whether a line added for word in direction will be shown: the word is
// among the auxiliary entries read, or there is room for one more.
bool AuxiliaryWordShown(uint8_t direction, const ShortString& word);
// Forgets the files of both directions (they are opened again on the next
// SelectDictionary), and the auxiliary entries read so far.
void CloseDictionaryStore();
