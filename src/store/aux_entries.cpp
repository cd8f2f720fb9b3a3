// The auxiliary entries: the files ENGSPAN.AUX and SPANENG.AUX beside the
// store's files, read into fixed tables, and their numbering among the
// main entries.
//
// Numbering. Entries are numbered 1 to EntryCount in dictionary order
// (folded headword, then its bytes); an auxiliary entry stands before the
// main entries whose folded headword is equal or greater, so that it comes
// before the main entry of the same word. A table of where each auxiliary
// entry stands turns numbers into main or auxiliary entries.
//
// Auxiliary lines: "word/definition\" CR LF as the program writes them;
// lines edited by hand may end in LF or CR alone, lack the final '\', or be
// UTF-8. The word ends at the first '/' (headwords of the main files never
// hold one), the definition at the '\' that ends the line, or at the line's
// end. A line is skipped when it has no '/', an empty or overlong word or
// definition, or bytes that are not text
// (control characters other than the part-of-speech codes that start the
// senses of a text with '|'). Senses named by their abbreviations (the
// lookup window's editable form, entry_text.h) get their codes back. For a
// word with several lines the last one wins. At most kMaxAuxEntries words
// are kept per direction.
#include "store/store.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"
#include "store/entry_text.h"
#include "store/store_fold.h"
#include "store/store_format.h"
#include "store/store_internal.h"

namespace fmt = store_format;
using namespace store_internal;

namespace {

// The reading buffer of the auxiliary files.
char gReadBuffer[4096];

// A line that is valid UTF-8 and holds characters beyond ASCII, as an
// editor of today writes it, converted into code page 437 in place (a
// character the code page lacks becomes '?'); its new length. Any other
// line is code page 437 as the program writes it, and stays as it is.
int LineFromUtf8(char* line, int n) {
    bool beyondAscii = false;
    for (int i = 0; i < n;) {
        char32_t c;
        const int k = DecodeUtf8(line + i, size_t(n - i), c);
        if (k <= 0) return n;
        beyondAscii |= k > 1;
        i += k;
    }
    if (!beyondAscii) return n;
    int out = 0;
    for (int i = 0; i < n;) {
        char32_t c;
        i += DecodeUtf8(line + i, size_t(n - i), c);
        uint8_t byte;
        line[out++] = UnicodeToCp437(c, byte) ? char(byte) : '?';
    }
    return out;
}

void AddAuxLine(DirectionState& d, char* line, int n) {
    n = LineFromUtf8(line, n);
    // A line edited by hand may lack the final '\'; its definition then
    // ends at the line's last character that is not a blank.
    if (n > 0 && line[n - 1] == '\\') --n;
    else
        while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
    int slash = -1;
    for (int i = 0; i < n; ++i)
        if (line[i] == '/') {
            slash = i;
            break;
        }
    if (slash < 1 || slash > 40) return;
    const int defLength = n - (slash + 1);
    if (defLength < 1 || defLength > 255) return;
    const std::string_view word(line, size_t(slash));
    const std::string_view typed(line + slash + 1, size_t(defLength));
    if (!WordIsClean(word) || !EntryTextIsClean(typed)) return;
    // Senses named by their abbreviations, as the lookup window writes an
    // altered entry, get their codes back.
    const ShortString definition = StoredEntryText(typed);
    for (int k = 0; k < d.auxCount; ++k)
        if (d.aux[k].Headword.View() == word) {
            d.aux[k].Text = definition;  // the last line for a word wins
            return;
        }
    if (d.auxCount >= kMaxAuxEntries) return;
    d.aux[d.auxCount].Headword = word;
    d.aux[d.auxCount].Text = definition;
    ++d.auxCount;
}

}  // namespace

namespace store_internal {

// Lines end at CR LF, LF alone or CR alone (empty lines are skipped); a
// UTF-8 byte-order mark before the first line is not part of it. The
// pieces may be cut anywhere: the entries are the same however they are.
void AuxLineReader::Feed(DirectionState& d, const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r') {
            EndLine(d);
        } else if (length < int(sizeof line)) {
            line[length++] = c;
        } else {
            overlong = true;
        }
    }
}

void AuxLineReader::EndLine(DirectionState& d) {
    int from = 0;
    if (!markChecked) {
        markChecked = true;
        if (length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) from = 3;
    }
    if (!overlong && length > from) AddAuxLine(d, line + from, length - from);
    length = 0;
    overlong = false;
}

void AuxLineReader::Finish(DirectionState& d) {
    if (length > 0) EndLine(d);  // the last line, without its line end
}

void ReadAuxFile(DirectionState& d, const PathText& path) {
    d.auxCount = 0;
    d.auxSize = -1;
    const int h = FileOpen(path, FileMode::Read);
    if (h < 0) return;
    d.auxSize = FileSize(h);
    static AuxLineReader reader;
    reader = AuxLineReader{};
    for (;;) {
        const int32_t got = FileRead(h, gReadBuffer, sizeof gReadBuffer);
        if (got <= 0) break;
        reader.Feed(d, gReadBuffer, size_t(got));
    }
    reader.Finish(d);
    FileClose(h);
}

void PlaceAuxEntries(DirectionState& d) {
    for (int k = 0; k < d.auxCount; ++k) d.auxOrder[k] = uint16_t(k);
    std::sort(d.auxOrder, d.auxOrder + d.auxCount, [&](uint16_t a, uint16_t b) {
        return CompareDictionaryOrder(d.aux[a].Headword.View(), d.aux[b].Headword.View()) < 0;
    });
    for (int k = 0; k < d.auxCount; ++k)
        d.auxInsert[k] = uint16_t(MainLowerBound(d, d.aux[d.auxOrder[k]].Headword.View(), true));
}

// ---- Numbering of main and auxiliary entries together ---------------------------------

int MainNumber(const DirectionState& d, uint32_t index) {
    // Auxiliary entries standing before it: those inserted at or before index.
    const uint16_t* begin = d.auxInsert;
    const int before = int(std::upper_bound(begin, begin + d.auxCount, uint16_t(index)) - begin);
    return int(index) + before + 1;
}

// What entry number n is: an auxiliary entry (aux >= 0, an index into aux)
// or main entry mainIndex.
bool ResolveNumber(const DirectionState& d, int n, int& aux, uint32_t& mainIndex) {
    const int total = int(d.entryCount) + d.auxCount;
    if (n < 1 || n > total) return false;
    // Auxiliary numbers increase with k; find how many lie below n.
    int lo = 0, hi = d.auxCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (AuxNumber(d, mid) < n) lo = mid + 1;
        else hi = mid;
    }
    if (lo < d.auxCount && AuxNumber(d, lo) == n) {
        aux = d.auxOrder[lo];
        return true;
    }
    aux = -1;
    mainIndex = uint32_t(n - 1 - lo);
    return mainIndex < d.entryCount;
}

}  // namespace store_internal

int StoreAuxEntryCount(uint8_t direction) { return direction > 1 ? 0 : gState[direction].auxCount; }

bool AuxiliaryWordShown(uint8_t direction, const ShortString& word) {
    if (direction > 1) return false;
    const DirectionState& d = gState[direction];
    if (d.auxCount < kMaxAuxEntries) return true;
    for (int k = 0; k < d.auxCount; ++k)
        if (d.aux[k].Headword.View() == word.View()) return true;
    return false;
}
