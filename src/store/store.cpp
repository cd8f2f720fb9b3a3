// The dictionary store: the compiled files ENGSPAN.DIC and SPANENG.DIC
// (layout in store_format.h), each read whole into memory reserved at
// start-up and validated before use,
// and the auxiliary files ENGSPAN.AUX and SPANENG.AUX, read into fixed
// tables.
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
//
// Nothing here allocates: the files are read into their reserved copies and
// everything else lives in static tables.
#include "store/store.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"
#include "store/entry_text.h"
#include "store/store_fold.h"
#include "store/store_format.h"

namespace fmt = store_format;

DictionaryDescriptor gDictionaries[2] = {
    {"ENGSPAN", " English to Spanish ", "English word: ", -1, -1, -1, -1},
    {"SPANENG", " Spanish to English ", "Spanish word: ", -1, -1, -1, -1},
};
uint8_t CurrentDictionary = 0;

namespace {

struct AuxEntry {
    String<40> Headword;
    ShortString Text;
};

struct DirectionState {
    FileCopy file;            // a private copy of the store file; size 0 when not in use
    bool valid = false;       // file passed ValidateStoreFile
    uint32_t entryCount = 0;  // main entries
    uint32_t formCount = 0;
    uint32_t firstVerb = 0, lastVerb = 0;  // main entry numbers, 0 none
    AuxEntry aux[kMaxAuxEntries];
    int auxCount = 0;
    int32_t auxSize = -1;     // size of the auxiliary file when read; -1 none
    uint16_t auxOrder[kMaxAuxEntries] = {};   // aux indices in dictionary order
    uint16_t auxInsert[kMaxAuxEntries] = {};  // by order: main entries before it
};

// Constant-initialised: the 600 KB of auxiliary entries stay untouched
// pages until a program reads an auxiliary file.
constinit DirectionState gState[2];
ShortString gDirectory;  // ends in '/'; empty: the current directory

// Room for a store file's copy: the built files are 1 to 3 MB, and the
// largest one the format allows (31,000 entries of 300 bytes and their
// forms) stays below it.
constexpr uint32_t kFileCapacity = 24u << 20;

// Reading buffers of the auxiliary files.
char gReadBuffer[4096];
char gLineBuffer[512];

// ---------------------------------------------------------------------------
// The file's copy

struct EntryView {
    uint8_t code, extra, rank;
    std::string_view headword, text;
};

const uint8_t* EntryRecord(const DirectionState& d, uint32_t index) {
    const uint8_t* index0 = d.file.data + fmt::kHeaderSize;
    return d.file.data + fmt::Get32(index0 + 4 * index);
}

EntryView MainEntry(const DirectionState& d, uint32_t index) {
    const uint8_t* r = EntryRecord(d, index);
    EntryView v;
    v.code = r[0];
    v.extra = r[1];
    v.rank = r[2];
    v.headword = std::string_view(reinterpret_cast<const char*>(r + 4), r[3]);
    v.text = std::string_view(reinterpret_cast<const char*>(r + 5 + r[3]), r[4 + r[3]]);
    return v;
}

std::string_view MainHeadword(const DirectionState& d, uint32_t index) {
    const uint8_t* r = EntryRecord(d, index);
    return std::string_view(reinterpret_cast<const char*>(r + 4), r[3]);
}

// Form n (0-based): its text and the main entry number (1-based) it names.
// A record outside the file, or naming no entry, reads as an empty form
// naming entry 0, which no search accepts.
std::string_view FormText(const DirectionState& d, uint32_t n, uint16_t& entry) {
    const uint8_t* index0 = d.file.data + fmt::Get32(d.file.data + fmt::kFormIndexAt);
    const uint32_t at = fmt::Get32(index0 + 4 * n);
    entry = 0;
    if (uint64_t(at) + 3 > d.file.size) return std::string_view();
    const uint8_t* r = d.file.data + at;
    if (uint64_t(at) + 3 + r[2] > d.file.size) return std::string_view();
    const uint16_t e = fmt::Get16(r);
    if (e >= 1 && e <= d.entryCount) entry = e;
    return std::string_view(reinterpret_cast<const char*>(r + 3), r[2]);
}

// The first form record whose text, folded, is not before w.
uint32_t FormLowerBound(const DirectionState& d, std::string_view w) {
    uint32_t lo = 0, hi = d.formCount;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        uint16_t entry;
        if (CompareFolded(FormText(d, mid, entry), w) < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

uint32_t MainLowerBound(const DirectionState& d, std::string_view word, bool folded);

// Spanish pronouns written onto a verb (dámelo, hablándole, ponte), longest first.
constexpr std::string_view kEnclitics[] = {
    "melos", "melas", "telos", "telas", "selos", "selas", "noslos", "noslas", "oslos", "oslas",
    "melo", "mela", "telo", "tela", "selo", "sela", "noslo", "nosla", "oslo", "osla",
    "nos", "los", "las", "les", "me", "te", "se", "lo", "la", "le", "os",
};

bool MainIsVerb(const DirectionState& d, uint32_t entry) {
    return IsPartOfSpeech(EntryRecord(d, entry - 1)[0], kPosVerb);
}

// The main entry number (1-based) of the preferred headword of an
// inflected form spelt exactly as w, accents and (unless ignoringCase)
// letter case included; 0 none.
// ("est\xA0" is a form of estar although "esta" folded is one of este.)
uint32_t FindExactlySpeltForm(const DirectionState& d, std::string_view w, bool ignoringCase = false) {
    for (uint32_t i = FormLowerBound(d, w); i < d.formCount; ++i) {
        uint16_t entry = 0;
        const std::string_view f = FormText(d, i, entry);
        if (CompareFolded(f, w) != 0) break;
        if (entry && (ignoringCase ? EqualIgnoringCase(f, w) : f == w)) return entry;
    }
    return 0;
}

// The main entry number (1-based) of the preferred headword of an
// inflected form: one spelt exactly as w first, else the first whose
// spelling matches folded; 0 when the form is not known. One search for
// both.
uint32_t FindFormSpeltFirst(const DirectionState& d, std::string_view w) {
    const uint32_t lo = FormLowerBound(d, w);
    uint32_t first = 0;
    for (uint32_t i = lo; i < d.formCount; ++i) {
        uint16_t entry = 0;
        const std::string_view f = FormText(d, i, entry);
        if (CompareFolded(f, w) != 0) break;
        if (entry && f == w) return entry;
        if (i == lo) first = entry;
    }
    return first;
}

// An inflected form; in Spanish also a verb form with pronouns written
// onto it (the verb part compared without its accents, as always).
uint32_t FindForm(const DirectionState& d, uint8_t direction, std::string_view w) {
    if (const uint32_t entry = FindFormSpeltFirst(d, w)) return entry;
    if (direction != 1) return 0;
    for (std::string_view clitic : kEnclitics) {
        if (w.size() < clitic.size() + 2 || CompareFolded(w.substr(w.size() - clitic.size()), clitic) != 0)
            continue;
        const std::string_view verb = w.substr(0, w.size() - clitic.size());
        // Spelt as before a pronoun first (siénta: sentar's, not sentir's).
        uint32_t entry = FindFormSpeltFirst(d, verb);
        if (!entry) {
            // A verb headword itself (ponerse, verlo: the infinitive).
            const uint32_t i = MainLowerBound(d, verb, true);
            if (i < d.entryCount && CompareFolded(MainHeadword(d, i), verb) == 0) entry = i + 1;
        }
        if (entry && MainIsVerb(d, entry)) return entry;
    }
    return 0;
}

// First main entry whose headword is not before word (folded comparison
// when folded, else dictionary order).
uint32_t MainLowerBound(const DirectionState& d, std::string_view word, bool folded) {
    uint32_t lo = 0, hi = d.entryCount;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const std::string_view h = MainHeadword(d, mid);
        const int c = folded ? CompareFolded(h, word) : CompareDictionaryOrder(h, word);
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// ---------------------------------------------------------------------------
// Numbering of main and auxiliary entries together

// The number of main entry index (0-based).
int MainNumber(const DirectionState& d, uint32_t index) {
    // Auxiliary entries standing before it: those inserted at or before index.
    const uint16_t* end = d.auxInsert + d.auxCount;
    const int before = int(std::upper_bound(d.auxInsert, end, uint16_t(index)) - d.auxInsert);
    return int(index) + before + 1;
}

// The number of the auxiliary entry at position k of auxOrder.
int AuxNumber(const DirectionState& d, int k) { return d.auxInsert[k] + k + 1; }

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

void FillMain(const DirectionState& d, uint32_t index, DictionaryRecord& record) {
    const EntryView v = MainEntry(d, index);
    record.Headword = v.headword;
    record.Text = v.text;
    record.Code = v.code;
    record.ExtraCode = v.extra;
}

void FillAux(const DirectionState& d, int aux, DictionaryRecord& record) {
    record.Headword = d.aux[aux].Headword;
    record.Text = d.aux[aux].Text;
    record.Code = 0;
    record.ExtraCode = 0;
}

// ---------------------------------------------------------------------------
// Files

ShortString FilePath(const ShortString& directory, uint8_t direction, const char* extension) {
    ShortString path = directory;
    path.Append(gDictionaries[direction].FileBase);
    path.Append(extension);
    return path;
}

int32_t SizeOfFile(const ShortString& path) {
    const int h = FileOpen(path, FileMode::Read);
    if (h < 0) return -1;
    const int32_t size = FileSize(h);
    FileClose(h);
    return size;
}

void Unmap(DirectionState& d) {
    ForgetFileCopy(d.file);
    d.valid = false;
    d.entryCount = d.formCount = d.firstVerb = d.lastVerb = 0;
}

bool ReadAndValidate(const ShortString& path, uint8_t direction, DirectionState& d) {
    Unmap(d);
    if (!ReserveFileCopy(d.file, kFileCapacity) || !ReadFileCopy(path, d.file)) {
        Unmap(d);
        return false;
    }
    if (!ValidateStoreFile(d.file.data, d.file.size, direction)) {
        Unmap(d);
        return false;
    }
    d.valid = true;
    d.entryCount = fmt::Get32(d.file.data + fmt::kEntryCountAt);
    d.formCount = fmt::Get32(d.file.data + fmt::kFormCountAt);
    d.firstVerb = fmt::Get32(d.file.data + fmt::kFirstVerbAt);
    d.lastVerb = fmt::Get32(d.file.data + fmt::kLastVerbAt);
    return true;
}

// Whether a definition's bytes are text: no control characters except the
// part-of-speech code at the start of each sense of a text with '|'.
bool DefinitionIsText(const char* s, int n) {
    bool multi = false;
    for (int i = 0; i < n; ++i) multi |= s[i] == fmt::kSenseSeparator;
    for (int i = 0; i < n; ++i) {
        const auto c = uint8_t(s[i]);
        if (c == 0x7F) return false;
        if (c >= 32) continue;
        const bool senseStart = i == 0 || s[i - 1] == fmt::kSenseSeparator;
        if (!(multi && senseStart && c != 0)) return false;
        if (c == '\r' || c == '\n' || c == 0x1A) return false;
    }
    return true;
}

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
    for (int i = 0; i < slash; ++i)
        if (uint8_t(line[i]) < 32 || uint8_t(line[i]) == 0x7F) return;
    if (!DefinitionIsText(line + slash + 1, defLength)) return;
    const std::string_view word(line, size_t(slash));
    // Senses named by their abbreviations, as the lookup window writes an
    // altered entry, get their codes back.
    const ShortString definition = StoredEntryText(std::string_view(line + slash + 1, size_t(defLength)));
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

// Lines end at CR LF, LF alone or CR alone (empty lines are skipped); a
// UTF-8 byte-order mark before the first line is not part of it.
void ReadAuxFile(DirectionState& d, const ShortString& path) {
    d.auxCount = 0;
    d.auxSize = -1;
    const int h = FileOpen(path, FileMode::Read);
    if (h < 0) return;
    d.auxSize = FileSize(h);
    int lineLength = 0;
    bool overlong = false;
    for (bool first = true;; first = false) {
        const int32_t got = FileRead(h, gReadBuffer, sizeof gReadBuffer);
        if (got <= 0) break;
        const bool mark = first && got >= 3 && std::memcmp(gReadBuffer, "\xEF\xBB\xBF", 3) == 0;
        for (int32_t i = mark ? 3 : 0; i < got; ++i) {
            const char c = gReadBuffer[i];
            if (c == '\n' || c == '\r') {
                if (!overlong && lineLength > 0) AddAuxLine(d, gLineBuffer, lineLength);
                lineLength = 0;
                overlong = false;
            } else if (lineLength < int(sizeof gLineBuffer)) {
                gLineBuffer[lineLength++] = c;
            } else {
                overlong = true;
            }
        }
    }
    if (lineLength > 0 && !overlong) AddAuxLine(d, gLineBuffer, lineLength);  // no line end
    FileClose(h);
}

// Sorts the auxiliary entries into dictionary order and finds where each
// stands among the main entries.
void PlaceAuxEntries(DirectionState& d) {
    for (int k = 0; k < d.auxCount; ++k) d.auxOrder[k] = uint16_t(k);
    std::sort(d.auxOrder, d.auxOrder + d.auxCount, [&](uint16_t a, uint16_t b) {
        return CompareDictionaryOrder(d.aux[a].Headword.View(), d.aux[b].Headword.View()) < 0;
    });
    for (int k = 0; k < d.auxCount; ++k)
        d.auxInsert[k] = uint16_t(MainLowerBound(d, d.aux[d.auxOrder[k]].Headword.View(), true));
}

void UpdateDescriptor(uint8_t direction) {
    DirectionState& d = gState[direction];
    DictionaryDescriptor& desc = gDictionaries[direction];
    desc.EntryCount = int16_t(int(d.entryCount) + d.auxCount);
    desc.FirstVerbEntry = d.firstVerb ? int16_t(MainNumber(d, d.firstVerb - 1)) : int16_t(-1);
    desc.LastVerbEntry = d.lastVerb ? int16_t(MainNumber(d, d.lastVerb - 1)) : int16_t(-1);
    if (desc.CurrentEntry < 1) desc.CurrentEntry = 1;
    if (desc.CurrentEntry > desc.EntryCount) desc.CurrentEntry = desc.EntryCount;
}

// The word, folded, into a fixed buffer; its length.
int FoldInto(std::string_view word, uint8_t* out, int capacity) {
    int n = 0;
    for (char c : word) {
        if (n >= capacity) break;
        out[n++] = FoldChar(uint8_t(c));
    }
    return n;
}

// The restricted edit distance of a pattern (its folded characters' bit
// masks in peq, n of them, 1 to 64) and a text, computed a column at a
// time with bit vectors (Hyyro's algorithm with transpositions).
int BitDistance(const uint64_t* peq, int n, std::string_view text) {
    uint64_t pv = n == 64 ? ~0ull : (1ull << n) - 1, mv = 0, d0 = 0, prevEq = 0;
    const uint64_t last = 1ull << (n - 1);
    int score = n;
    for (char ch : text) {
        const uint64_t eq = peq[FoldChar(uint8_t(ch))];
        const uint64_t tr = (((~d0) & eq) << 1) & prevEq;
        d0 = (((eq & pv) + pv) ^ pv) | eq | mv | tr;
        uint64_t hp = mv | ~(d0 | pv);
        uint64_t hm = d0 & pv;
        if (hp & last) ++score;
        else if (hm & last) --score;
        hp = (hp << 1) | 1;
        hm <<= 1;
        pv = hm | ~(d0 | hp);
        mv = hp & d0;
        prevEq = eq;
    }
    return score;
}

// Letters that are easily written for one another: they sound alike in
// Spanish (b/v, c/s/z, g/j, c/k, i/y).
bool SoundAlike(uint8_t a, uint8_t b) {
    auto pair = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
    return pair('b', 'v') || pair('c', 's') || pair('s', 'z') || pair('c', 'z') || pair('g', 'j') ||
           pair('c', 'k') || pair('i', 'y');
}

// Restricted edit distance (a transposition of neighbours counts one) of
// a and b, or limit + 1 when it exceeds limit. With weighted set, every
// edit costs 2 except the usual slips, which cost 1: a transposition, a
// doubled letter inserted or deleted, a silent 'h' inserted or deleted, and
// one sound-alike letter for another.
int EditDistance(const uint8_t* a, int n, const uint8_t* b, int m, int limit, bool weighted) {
    constexpr int kMax = 48;
    if (n > kMax - 2 || m > kMax - 2) return limit + 1;
    const int big = limit + 1;
    const int step = weighted ? 2 : 1;
    auto doubled = [](const uint8_t* s, int len, int i) {  // s[i] repeats a neighbour
        return (i > 0 && s[i] == s[i - 1]) || (i + 1 < len && s[i] == s[i + 1]);
    };
    auto delCost = [&](int i) { return weighted && (doubled(a, n, i - 1) || a[i - 1] == 'h') ? 1 : step; };
    auto insCost = [&](int j) { return weighted && (doubled(b, m, j - 1) || b[j - 1] == 'h') ? 1 : step; };
    int rows[3][kMax];
    int* prev2 = rows[0];
    int* prev = rows[1];
    int* cur = rows[2];
    // Only cells within limit of the diagonal can stay within limit: each
    // step off it costs at least one.
    const int band = limit;
    prev[0] = 0;
    for (int j = 1; j <= m; ++j) prev[j] = j <= band ? std::min(big, prev[j - 1] + insCost(j)) : big;
    for (int i = 1; i <= n; ++i) {
        cur[0] = i <= band ? std::min(big, prev[0] + delCost(i)) : big;
        const int from = std::max(1, i - band), to = std::min(m, i + band);
        if (from > 1) cur[from - 1] = big;
        if (to < m) cur[to + 1] = big;
        int rowMin = cur[0];
        for (int j = from; j <= to; ++j) {
            int best = prev[j - 1] + (a[i - 1] == b[j - 1]                      ? 0
                                      : weighted && SoundAlike(a[i - 1], b[j - 1]) ? 1
                                                                                  : step);
            best = std::min(best, prev[j] + delCost(i));
            best = std::min(best, cur[j - 1] + insCost(j));
            if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] && a[i - 1] != a[i - 2])
                best = std::min(best, prev2[j - 2] + 1);
            if (best > big) best = big;
            cur[j] = best;
            if (best < rowMin) rowMin = best;
        }
        if (rowMin > limit) return big;
        if (to < m)
            for (int j = to + 1; j <= m; ++j) cur[j] = big;
        int* t = prev2;
        prev2 = prev;
        prev = cur;
        cur = t;
    }
    return prev[m] > limit ? big : prev[m];
}

}  // namespace

// ---------------------------------------------------------------------------
// Validation

bool ValidateStoreHeader(const uint8_t* data, uint32_t size, uint8_t direction) {
    if (!data || size < fmt::kHeaderSize) return false;
    for (int i = 0; i < 8; ++i)
        if (char(data[i]) != fmt::kMagic[i]) return false;
    if (fmt::Get16(data + fmt::kVersionAt) != fmt::kVersion) return false;
    if (data[fmt::kDirectionAt] != direction) return false;
    if (fmt::Get32(data + fmt::kFileSizeAt) != size) return false;
    const uint32_t entries = fmt::Get32(data + fmt::kEntryCountAt);
    const uint32_t forms = fmt::Get32(data + fmt::kFormCountAt);
    if (entries < 1 || entries > fmt::kMaxEntries || forms > size / 4) return false;
    const uint32_t entryIndex = fmt::Get32(data + fmt::kEntryIndexAt);
    const uint32_t formIndex = fmt::Get32(data + fmt::kFormIndexAt);
    const uint32_t records = fmt::Get32(data + fmt::kRecordsAt);
    if (entryIndex != fmt::kHeaderSize || formIndex != entryIndex + 4 * entries ||
        uint64_t(records) != uint64_t(formIndex) + 4ull * forms || records > size)
        return false;
    const uint32_t firstVerb = fmt::Get32(data + fmt::kFirstVerbAt);
    const uint32_t lastVerb = fmt::Get32(data + fmt::kLastVerbAt);
    return firstVerb <= lastVerb && lastVerb <= entries && (firstVerb == 0) == (lastVerb == 0);
}

bool ValidateStoreFile(const uint8_t* data, uint32_t size, uint8_t direction) {
    if (!ValidateStoreHeader(data, size, direction)) return false;
    const uint32_t entries = fmt::Get32(data + fmt::kEntryCountAt);
    const uint32_t entryIndex = fmt::Get32(data + fmt::kEntryIndexAt);
    const uint32_t records = fmt::Get32(data + fmt::kRecordsAt);
    if (fmt::FileChecksum(data, size) != fmt::Get32(data + fmt::kChecksumAt))
        return false;
    // Every entry record inside the file. (Their order is the compiler's,
    // which the checksum vouches for.)
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t at = fmt::Get32(data + entryIndex + 4 * i);
        if (at < records || uint64_t(at) + 5 > size) return false;
        const uint8_t hw = data[at + 3];
        if (hw < 1 || hw > fmt::kMaxHeadword || uint64_t(at) + 5 + hw > size) return false;
        const uint8_t text = data[at + 4 + hw];
        if (uint64_t(at) + 5 + hw + text > size) return false;
    }
    // The form records are checked where they are read (FormText).
    return true;
}

// ---------------------------------------------------------------------------
// The interface

void InitDictionaryStore() {
    CloseDictionaryStore();
    // The copies' memory is reserved here, at start-up, never in a pop-up.
    for (DirectionState& d : gState) ReserveFileCopy(d.file, kFileCapacity);
    gDictionaries[0] = {"ENGSPAN", " English to Spanish ", "English word: ", -1, -1, -1, -1};
    gDictionaries[1] = {"SPANENG", " Spanish to English ", "Spanish word: ", -1, -1, -1, -1};
    CurrentDictionary = 0;
}

void SetDictionaryDirectory(const ShortString& directory) {
    gDirectory = directory;
    CloseDictionaryStore();
}

void CloseDictionaryStore() {
    for (DirectionState& d : gState) {
        Unmap(d);
        d.auxCount = 0;
        d.auxSize = -1;
    }
}

namespace {

// Reads and validates a direction's file in the store's directory, unless
// the copy held is of that file as it is on disk now. A file that has gone
// or changed in any way (replaced, written to, truncated) is read and
// validated again; until then the copy read before is what is used, so
// nothing outside what was validated is ever read.
bool OpenDirection(uint8_t direction) {
    DirectionState& d = gState[direction];
    const ShortString path = FilePath(gDirectory, direction, ".DIC");
    FileStamp stamp;
    if (!FileStampOf(path, stamp)) {
        Unmap(d);
        return false;
    }
    if (!d.valid || !(stamp == d.file.stamp)) {
        if (!ReadAndValidate(path, direction, d)) return false;
        d.auxSize = -2;  // place the auxiliary entries again
    }
    return true;
}

}  // namespace

bool SelectDictionary(uint8_t direction) {
    if (direction > 1) return false;
    CurrentDictionary = direction;
    DirectionState& d = gState[direction];
    if (!OpenDirection(direction)) return false;
    const ShortString auxPath = FilePath(gDirectory, direction, ".AUX");
    if (SizeOfFile(auxPath) != d.auxSize || d.auxSize == -2) {
        ReadAuxFile(d, auxPath);
        PlaceAuxEntries(d);
    }
    UpdateDescriptor(direction);
    return true;
}

bool ReadEntry(int number, DictionaryRecord& record) {
    if (CurrentDictionary > 1) return false;
    const DirectionState& d = gState[CurrentDictionary];
    if (!d.valid) return false;
    int aux;
    uint32_t index;
    if (!ResolveNumber(d, number, aux, index)) return false;
    if (aux >= 0) FillAux(d, aux, record);
    else FillMain(d, index, record);
    gDictionaries[CurrentDictionary].CurrentEntry = int16_t(number);
    return true;
}

bool FindWord(const ShortString& word, DictionaryRecord& record) {
    if (CurrentDictionary > 1 || word.Empty()) return false;
    const DirectionState& d = gState[CurrentDictionary];
    DictionaryDescriptor& desc = gDictionaries[CurrentDictionary];
    if (!d.valid) return false;
    const std::string_view w = word.View();
    // The run of main entries equal to the word when folded.
    const uint32_t first = MainLowerBound(d, w, true);
    uint32_t last = first;
    while (last < d.entryCount && CompareFolded(MainHeadword(d, last), w) == 0) ++last;
    auto foundMain = [&](uint32_t index) {
        FillMain(d, index, record);
        desc.CurrentEntry = int16_t(MainNumber(d, index));
        return true;
    };
    // Exact; then letter case aside, accents counting (Él finds él, not
    // el); then folded. Each pass: auxiliary, then main; after each of the
    // first two, an inflected form spelt so (an inflected form is its word,
    // the record its headword's entry: Está finds estar, not esta); then
    // any inflected form.
    auto matches = [w](int pass, std::string_view h) {
        if (pass == 0) return h == w;
        if (pass == 1) return EqualIgnoringCase(h, w);
        return CompareFolded(h, w) == 0;
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 0; k < d.auxCount; ++k) {
            const int a = d.auxOrder[k];
            if (matches(pass, d.aux[a].Headword.View())) {
                FillAux(d, a, record);
                desc.CurrentEntry = int16_t(AuxNumber(d, k));
                return true;
            }
        }
        for (uint32_t i = first; i < last; ++i)
            if (matches(pass, MainHeadword(d, i))) return foundMain(i);
        if (pass < 2)
            if (const uint32_t entry = FindExactlySpeltForm(d, w, pass == 1)) return foundMain(entry - 1u);
    }
    if (const uint32_t entry = FindForm(d, CurrentDictionary, w)) return foundMain(entry - 1u);
    // Not found: where the word would stand.
    int auxBefore = 0;
    for (int k = 0; k < d.auxCount; ++k)
        if (CompareDictionaryOrder(d.aux[d.auxOrder[k]].Headword.View(), w) < 0) ++auxBefore;
    int n = int(MainLowerBound(d, w, false)) + auxBefore + 1;
    if (n > desc.EntryCount) n = desc.EntryCount;
    desc.CurrentEntry = int16_t(n);
    return false;
}

bool FindInflectedForm(String<40>& word, DictionaryRecord& record) {
    if (CurrentDictionary > 1 || word.Empty()) return false;
    const DirectionState& d = gState[CurrentDictionary];
    if (!d.valid) return false;
    const uint32_t entry = FindForm(d, CurrentDictionary, word.View());
    if (!entry) return false;
    FillMain(d, entry - 1u, record);
    gDictionaries[CurrentDictionary].CurrentEntry = int16_t(MainNumber(d, entry - 1u));
    word = record.Headword;
    return true;
}

bool FindAlternative(String<40>& word, DictionaryRecord& record) {
    if (CurrentDictionary > 1 || word.Empty()) return false;
    const DirectionState& d = gState[CurrentDictionary];
    DictionaryDescriptor& desc = gDictionaries[CurrentDictionary];
    if (!d.valid) return false;
    if (FindInflectedForm(word, record)) return true;
    const std::string_view w = word.View();
    // The nearest headword by spelling, accents and case ignored: fewest
    // edits (at most 2); then the smaller weighted distance (the usual
    // slips count half an edit: see EditDistance); then the more common
    // headword (its rank); then the first in dictionary order.
    uint8_t key[48], other[48];
    const int n = FoldInto(w, key, 40);
    constexpr int kLimit = 2;
    int bestEdits = kLimit + 1, bestWeighted = 0, bestRank = -1;
    int64_t bestMain = -1;
    int bestAux = -1;
    uint64_t peq[256] = {};
    for (int i = 0; i < n; ++i) peq[key[i]] |= 1ull << i;
    auto consider = [&](std::string_view h, int rank, int64_t mainIndex, int auxIndex) {
        const int m = int(h.size());
        if (m - n > kLimit || n - m > kLimit) return;
        const int edits = BitDistance(peq, n, h);
#ifdef LEX_CHECK_BIT_DISTANCE
        FoldInto(h, other, 48);
        if (std::min(edits, kLimit + 1) != EditDistance(key, n, other, m, kLimit, false)) __builtin_trap();
#endif
        if (edits == 0 || edits > bestEdits) return;
        FoldInto(h, other, 48);
        const int weighted = EditDistance(key, n, other, m, 2 * kLimit, true);
        if (edits == bestEdits &&
            (weighted > bestWeighted || (weighted == bestWeighted && rank <= bestRank)))
            return;
        bestEdits = edits;
        bestWeighted = weighted;
        bestRank = rank;
        bestMain = mainIndex;
        bestAux = auxIndex;
    };
    for (int k = 0; k < d.auxCount; ++k)
        consider(d.aux[d.auxOrder[k]].Headword.View(), 128, -1, k);
    for (uint32_t i = 0; i < d.entryCount; ++i) {
        const uint8_t* r = EntryRecord(d, i);
        const int m = r[3];
        if (m - n > kLimit || n - m > kLimit) continue;
        consider(std::string_view(reinterpret_cast<const char*>(r + 4), size_t(m)), r[2], i, -1);
    }
    if (bestEdits > kLimit) return false;
    if (bestAux >= 0) {
        FillAux(d, d.auxOrder[bestAux], record);
        desc.CurrentEntry = int16_t(AuxNumber(d, bestAux));
    } else {
        FillMain(d, uint32_t(bestMain), record);
        desc.CurrentEntry = int16_t(MainNumber(d, uint32_t(bestMain)));
    }
    word = record.Headword;
    return true;
}

void ParseEntry(const ShortString& text, ParsedEntry& parsed) {
    parsed.SenseCount = 0;
    parsed.Examples.Clear();
    parsed.ItemCount = 0;
    for (auto& s : parsed.Senses) s.Clear();
    const int mark = text.Find(fmt::kExamplesMark);
    const int sensesEnd = mark ? mark - 1 : text.Length();
    if (mark) parsed.Examples = text.View().substr(size_t(mark));
    if (sensesEnd == 0) return;
    const std::string_view senses = text.View().substr(0, size_t(sensesEnd));
    // Several senses only when every piece starts with its code; otherwise
    // the whole text is one sense.
    int pieces = 1;
    bool coded = true;
    for (size_t i = 0; i < senses.size(); ++i)
        if (senses[i] == fmt::kSenseSeparator) ++pieces;
    if (pieces > 1) {
        size_t start = 0;
        for (int p = 0; p < pieces; ++p) {
            const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
            if (end == start || uint8_t(senses[start]) < 1 || uint8_t(senses[start]) > 31) coded = false;
            start = end + 1;
        }
    }
    if (pieces == 1 || !coded) {
        parsed.SenseCount = 1;
        parsed.Senses[0] = senses;
        return;
    }
    size_t start = 0;
    for (int p = 0; p < pieces && p < kMaxSenses; ++p) {
        const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
        parsed.Senses[p] = senses.substr(start, end - start);
        ++parsed.SenseCount;
        start = end + 1;
    }
}

bool IsPartOfSpeech(uint8_t code, uint8_t partOfSpeech) {
    if (code == 0 || code == 0xFF) return false;
    if ((code & 0x1F) == partOfSpeech) return true;
    return partOfSpeech == kPosVerb && (code & fmt::kVerbFlag) != 0;
}

ShortString StripAccents(const ShortString& text, int) {
    ShortString out = text;
    for (int i = 0; i < out.len; ++i) out.s[i] = char(PlainChar(uint8_t(out.s[i])));
    return out;
}

bool DictionaryFilePresent(const ShortString& directory, uint8_t direction) {
    if (direction > 1) return false;
    // The header and the size only: reading the whole file is left to its
    // first use, which validates it all (this runs before the host starts).
    const int h = FileOpen(FilePath(directory, direction, ".DIC"), FileMode::Read);
    if (h < 0) return false;
    uint8_t header[fmt::kHeaderSize];
    const int32_t size = FileSize(h);
    const bool ok = size >= 0 && FileRead(h, header, sizeof header) == int32_t(sizeof header) &&
                    ValidateStoreHeader(header, uint32_t(size), direction);
    FileClose(h);
    return ok;
}

int StoreAuxEntryCount(uint8_t direction) { return direction > 1 ? 0 : gState[direction].auxCount; }

bool AuxiliaryWordShown(uint8_t direction, const ShortString& word) {
    if (direction > 1) return false;
    const DirectionState& d = gState[direction];
    if (d.auxCount < kMaxAuxEntries) return true;
    for (int k = 0; k < d.auxCount; ++k)
        if (d.aux[k].Headword.View() == word.View()) return true;
    return false;
}
