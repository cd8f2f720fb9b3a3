// Entry layout (placeholder until the layout lands).
#include "dict/entry_layout.h"

ShortString EntryLines[kMaxEntryLines + 1];
uint8_t LineCount = 0;
const char* const PartOfSpeechAbbrevs[33] = {};

void LayOutEntry(const ShortString&, ParsedEntry& parsed, int, ShortString*, uint8_t& lineCount) {
    lineCount = 0;
    parsed.ItemCount = 0;
}
