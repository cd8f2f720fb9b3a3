// The dictionary store (placeholder until the store lands).
#include "dict/store.h"

// Answers each search and read with failure, leaving the caller's word and record untouched, as
// though the dictionaries held no entries.
DictionaryDescriptor gDictionaries[2] = {
    {"ENGSPAN", " English to Spanish ", "English word: ", -1, -1, -1, -1},
    {"SPANENG", " Spanish to English ", "Spanish word: ", -1, -1, -1, -1},
};
uint8_t CurrentDictionary = 0;

void InitDictionaryStore() {}
// The direction is kept even though the result is false.
bool SelectDictionary(uint8_t direction) { CurrentDictionary = direction; return false; }
bool ReadEntry(int, DictionaryRecord&) { return false; }
bool FindWord(const ShortString&, DictionaryRecord&) { return false; }
bool FindAlternative(String<40>&, DictionaryRecord&) { return false; }
void ParseEntry(const ShortString&, ParsedEntry& parsed) { parsed.SenseCount = 0; }
bool IsPartOfSpeech(uint8_t code, uint8_t partOfSpeech) {
    // Only the low five bits are compared, so 0x23 matches 3; without the 0xFF test that code
    // would match 31.
    return code != 0 && code != 0xFF && (code & 0x1F) == partOfSpeech;
}
ShortString StripAccents(const ShortString& text, int) { return text; }
void SetDictionaryDirectory(const ShortString&) {}
// True without looking at the disk, so this check passes although SelectDictionary then returns
// false.
bool DictionaryFilePresent(const ShortString&, uint8_t) { return true; }
void CloseDictionaryStore() {}
