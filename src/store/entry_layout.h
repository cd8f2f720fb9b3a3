// Layout of a parsed entry into numbered display lines, and the
// translations in them that the user can pick.
#pragma once

#include <cstdint>

#include "store/store.h"

constexpr int kMaxEntryLines = 14;
constexpr uint8_t kSenseMarker = 0x04;

extern ShortString EntryLines[kMaxEntryLines + 1];  // lines 1 to LineCount (0 unused)
extern uint8_t LineCount;

// With lineSenses (kMaxEntryLines + 1 codes), lineSenses[i] is the code of
// the sense line i belongs to: 0 for an entry of one sense and for the
// examples' lines.
void LayOutEntry(const ShortString& headword, ParsedEntry& parsed, int width,
                 ShortString* lines, uint8_t& lineCount, uint8_t* lineSenses = nullptr);
// The text of item index (1-based) of an entry laid out into lines; empty
// when the entry has no such item or its line is not among the lines.
ShortString ItemText(const ParsedEntry& parsed, int index, const ShortString* lines, uint8_t lineCount);
// The translation an entry gives where nobody chooses one (replace mode):
// its first item when that item belongs to the first sense; empty when the
// first sense has none (a usage note where the other language has no word:
// se, the auxiliary will) or the entry has no item at all.
ShortString FirstSenseItemText(const ParsedEntry& parsed, const ShortString* lines, uint8_t lineCount);
// An item's text as an insertion types it (idempotent): control
// characters as blanks; the remarks in parentheses, double blanks, a blank
// and a dash with what follows, and the colons removed; the blanks at the
// ends trimmed; at most 80 characters. The key of its inflected forms in
// the store's files.
void CleanItemText(ShortString& text);
