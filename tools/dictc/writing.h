// The writing pass: a direction's entries, forms and inflections written as a store
// file (layout in src/store/store_format.h), as a listing for review, and
// the fault counts as the build's report file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

namespace dictc {

// Writes the store file of direction (0 English to Spanish, 1 Spanish to
// English) to path, through a new file renamed over the old one.
bool WriteStore(const string& path, uint8_t direction, const vector<OutEntry>& entries,
                const vector<OutForm>& forms, const vector<OutInflection>& inflections);
// Every entry as a reader sees it, for review: one line each, the headword,
// a tab, its code's part of speech, a tab and the entry's text (its sense
// codes as "<n>"), in UTF-8; then the inflected forms, "form -> headword"
// with their grammar in brackets ("casas -> casa (plural)"); then the
// inflections of the translations, "key => class: form; ...".
bool WriteListing(const string& path, const vector<OutEntry>& entries, const vector<OutForm>& forms,
                  const vector<OutInflection>& inflections);
// The fault counts, printed and written to path: one line each, the
// category, the count in the data as read and the count left.
bool WriteFaultReport(const string& path);

}  // namespace dictc
