// The store's search: a word by its spelling (exactly, then letter case
// aside, then folded), by an inflected form of it (with Spanish pronouns
// written onto a verb), and the nearest headword by spelling for a word
// the dictionary lacks.
#include "store/store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/store_fold.h"
#include "store/store_format.h"
#include "store/store_internal.h"

namespace fmt = store_format;
using namespace store_internal;

namespace {

// The first record of form block k.
const uint8_t* BlockStart(const DirectionState& d, uint32_t k) {
    const uint8_t* index0 = d.file.data + fmt::Get32(d.file.data + fmt::kFormIndexAt);
    return d.file.data + fmt::Get32(index0 + 4 * k);
}

}  // namespace

// Form n (0-based): its text and the main entry number (1-based) it names,
// 0 when the record names no entry, which no search accepts. The form is
// put together from its block's first record on (the records were all
// read well formed when the file was validated); the text stays as it is
// until the next call.
std::string_view store_internal::FormText(const DirectionState& d, uint32_t n, uint16_t& entry) {
    static fmt::BlockForm form;
    form = fmt::BlockForm{};
    const uint8_t* r = BlockStart(d, n / fmt::kFormBlock);
    const uint8_t* end = d.file.data + d.file.size;
    for (uint32_t k = 0; k <= n % fmt::kFormBlock && r; ++k) r = fmt::ReadFormRecord(r, end, form);
    entry = r && form.entry <= d.entryCount ? form.entry : 0;
    return r ? std::string_view(form.text, form.length) : std::string_view();
}

// The first form record whose text, folded, is not before w: the block
// found by the forms that open the blocks, then the form within it.
uint32_t store_internal::FormLowerBound(const DirectionState& d, std::string_view w) {
    const uint8_t* end = d.file.data + d.file.size;
    const auto head = [&](uint32_t block, fmt::BlockForm& form) {
        form = fmt::BlockForm{};
        return fmt::ReadFormRecord(BlockStart(d, block), end, form);
    };
    fmt::BlockForm form;
    uint32_t lo = 0, hi = fmt::FormBlocks(d.formCount);
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const uint8_t* r = head(mid, form);
        if (r && CompareFolded(std::string_view(form.text, form.length), w) < 0) lo = mid + 1;
        else hi = mid;
    }
    // Block lo opens with the first head not before w: the form is the
    // head of block lo, or one of the forms after the head of block lo - 1.
    if (lo == 0) return 0;
    const uint32_t to = std::min(lo * fmt::kFormBlock, d.formCount);
    const uint8_t* r = head(lo - 1, form);
    for (uint32_t n = (lo - 1) * fmt::kFormBlock + 1; n < to && r; ++n) {
        r = fmt::ReadFormRecord(r, end, form);
        if (r && CompareFolded(std::string_view(form.text, form.length), w) >= 0) return n;
    }
    return to;
}

namespace {

// Spanish pronouns written onto a verb (dámelo, hablándole, ponte), longest first.
constexpr std::string_view kEnclitics[] = {
    "melos", "melas", "telos", "telas", "selos", "selas", "noslos", "noslas", "oslos", "oslas",
    "melo", "mela", "telo", "tela", "selo", "sela", "noslo", "nosla", "oslo", "osla",
    "nos", "los", "las", "les", "me", "te", "se", "lo", "la", "le", "os",
};

bool MainIsVerb(const DirectionState& d, uint32_t entry) {
    return IsPartOfSpeech(EntryRecord(d, entry - 1)[0], kPosVerb);
}

// Whether main entry number entry (1-based) is a word the dictionary does
// not translate (fmt::kUntranslatedText: a verb of the second list).
bool MainUntranslated(const DirectionState& d, uint32_t entry) {
    return MainEntry(d, entry - 1).text == std::string_view(fmt::kUntranslatedText);
}

// Which entries a search reads: first every entry but the untranslated
// ones, which are read only when nothing else reads the word (dime is
// decir's with a pronoun before it is dimir's present). skipped: an
// untranslated entry was passed over, so a second search may find it.
struct Readable {
    bool untranslatedToo = false;
    bool skipped = false;
    bool Takes(const DirectionState& d, uint32_t entry) {
        if (untranslatedToo || !MainUntranslated(d, entry)) return true;
        skipped = true;
        return false;
    }
};

// The main entry number (1-based) of the preferred headword of an
// inflected form spelt exactly as w, accents and (unless ignoringCase)
// letter case included; 0 none.
// ("est\xA0" is a form of estar although "esta" folded is one of este.)
uint32_t FindExactlySpeltForm(const DirectionState& d, std::string_view w, Readable& readable,
                              bool ignoringCase = false) {
    for (uint32_t i = FormLowerBound(d, w); i < d.formCount; ++i) {
        uint16_t entry = 0;
        const std::string_view f = FormText(d, i, entry);
        if (CompareFolded(f, w) != 0) break;
        if (entry && (ignoringCase ? EqualIgnoringCase(f, w) : f == w) && readable.Takes(d, entry)) return entry;
    }
    return 0;
}

// The main entry number (1-based) of the preferred headword of an
// inflected form: one spelt exactly as w first (spelt is then set), else
// the first whose spelling matches folded; 0 when the form is not known.
// One search for both.
uint32_t FindFormSpeltFirst(const DirectionState& d, std::string_view w, Readable& readable, bool* spelt = nullptr) {
    const uint32_t lo = FormLowerBound(d, w);
    uint32_t first = 0;
    if (spelt) *spelt = false;
    for (uint32_t i = lo; i < d.formCount; ++i) {
        uint16_t entry = 0;
        const std::string_view f = FormText(d, i, entry);
        if (CompareFolded(f, w) != 0) break;
        if (!entry || !readable.Takes(d, entry)) continue;
        if (f == w) {
            if (spelt) *spelt = true;
            return entry;
        }
        if (!first) first = entry;
    }
    return first;
}

// The main entry (1-based) of a noun, adjective or adverb headword spelt as
// base, letter case aside and (unless spelt) accents too; 0 none.
uint32_t DiminutiveBase(const DirectionState& d, std::string_view base, bool spelt) {
    for (uint32_t i = MainLowerBound(d, base, true); i < d.entryCount && CompareFolded(MainHeadword(d, i), base) == 0; ++i) {
        if (spelt && !EqualIgnoringCase(MainHeadword(d, i), base)) continue;
        const uint8_t code = EntryRecord(d, i)[0];
        if (IsPartOfSpeech(code, kPosNoun) || IsPartOfSpeech(code, kPosAdjective) || IsPartOfSpeech(code, kPosAdverb))
            return i + 1;
    }
    return 0;
}

// A Spanish diminutive (casita, perritos, poquito, amiguito, agüita,
// camioncito, cochecito, panecito, lucecita, arbolito, cerquita) leads to
// its noun, adjective or adverb, where that base is a headword: the suffix taken off and the
// base's ending put back as the diminutive was formed (a final -o or -a
// dropped, its c, g, z written qu, gu, c; -cito after -e, -n, -r; -ecito
// after one syllable; -ito after another consonant). Only a base spelt so
// (letter case aside) where spelt is set; else compared folded, so arbol-
// finds árbol.
uint32_t FindDiminutiveBase(const DirectionState& d, std::string_view w, bool spelt) {
    constexpr std::string_view kSuffixes[] = {"itos", "itas", "illos", "illas", "ito", "ita", "illo", "illa"};
    for (std::string_view suffix : kSuffixes) {
        if (w.size() < suffix.size() + 2 || w.size() > 40 || CompareFolded(w.substr(w.size() - suffix.size()), suffix) != 0)
            continue;
        const std::string_view stem = w.substr(0, w.size() - suffix.size());
        char buffer[48];
        // stem less cut letters, then the letters put back.
        auto base = [&](size_t cut, std::string_view back) {
            const size_t kept = stem.size() - cut;
            stem.copy(buffer, kept);
            back.copy(buffer + kept, back.size());
            return DiminutiveBase(d, std::string_view(buffer, kept + back.size()), spelt);
        };
        auto endsWith = [&](std::string_view end) {
            return stem.size() > end.size() && CompareFolded(stem.substr(stem.size() - end.size()), end) == 0;
        };
        // The suffix's vowel is the base's (casita: casa, perrito: perro,
        // mapita: mapa, cerquita: cerca).
        const std::string_view vowel = suffix.substr(suffix.size() - (suffix.back() == 's' ? 2 : 1), 1);
        {
            uint32_t entry = 0;
            if (endsWith("qu")) entry = base(2, vowel == "o" ? "co" : "ca");         // poquito: poco
            else if (endsWith("gu")) entry = base(1, vowel);                        // amiguito: amigo
            else if (endsWith("\x81")) entry = base(1, vowel == "o" ? "uo" : "ua");  // agüita: agua
            else if (endsWith("c")) entry = base(1, vowel == "o" ? "zo" : "za");     // tacita: taza
            if (!entry) entry = base(0, vowel);                                     // casita: casa
            if (entry) return entry;
        }
        if (endsWith("ec"))                                                         // panecito: pan
            if (const uint32_t entry = base(2, "")) return entry;
        if (endsWith("ec"))                                                         // lucecita: luz
            if (const uint32_t entry = base(3, "z")) return entry;
        if (endsWith("c"))                                                          // cochecito: coche
            if (const uint32_t entry = base(1, "")) return entry;
        if (endsWith("c"))                                                          // lapicito: lápiz
            if (const uint32_t entry = base(1, "z")) return entry;
        if (const uint32_t entry = base(0, "")) return entry;                       // arbolito: árbol
    }
    return 0;
}

// Whether w is the headword of main entry number entry (1-based) with a
// plural's -s or -es, accents and case aside (creditos: crédito).
bool PluralOfHeadword(const DirectionState& d, std::string_view w, uint32_t entry) {
    const std::string_view h = MainHeadword(d, entry - 1);
    return (w.size() > h.size() && w.back() == 's' && CompareFolded(w.substr(0, w.size() - 1), h) == 0) ||
           (w.size() > h.size() + 1 && CompareFolded(w.substr(w.size() - 2), "es") == 0 &&
            CompareFolded(w.substr(0, w.size() - 2), h) == 0);
}

// An inflected form; in Spanish also a verb form with pronouns written
// onto it (the verb part compared without its accents, as always), and a
// diminutive. A form spelt exactly first; then, in Spanish, a diminutive
// whose base is spelt as written (tacita: taza, not tácita, tácito's
// feminine written without its accent); then a form matched without
// accents, the pronouns, and a diminutive of a base matched so. A plural
// matched without accents stays before the diminutive, as its headword
// alone is found before it (creditos: crédito, as credito; not credo's
// diminutive).
uint32_t FindForm(const DirectionState& d, uint8_t direction, std::string_view w, Readable& readable) {
    bool spelt;
    const uint32_t form = FindFormSpeltFirst(d, w, readable, &spelt);
    if (spelt) return form;
    if (direction == 1 && !(form && PluralOfHeadword(d, w, form)))
        if (const uint32_t entry = FindDiminutiveBase(d, w, true)) return entry;
    if (form) return form;
    if (direction != 1) return 0;
    for (std::string_view clitic : kEnclitics) {
        if (w.size() < clitic.size() + 2 || CompareFolded(w.substr(w.size() - clitic.size()), clitic) != 0)
            continue;
        const std::string_view verb = w.substr(0, w.size() - clitic.size());
        // Spelt as before a pronoun first (siénta: sentar's, not sentir's).
        uint32_t entry = FindFormSpeltFirst(d, verb, readable);
        // A first person plural drops its -s before nos, a vosotros command
        // its -d before os (sentémonos: sentemos; sentaos: sentad).
        if (!entry && verb.size() < 47 && (clitic.substr(0, 3) == "nos" || clitic.substr(0, 2) == "os")) {
            char restored[48];
            verb.copy(restored, verb.size());
            restored[verb.size()] = clitic[0] == 'n' ? 's' : 'd';
            entry = FindFormSpeltFirst(d, std::string_view(restored, verb.size() + 1), readable);
        }
        if (!entry) {
            // A verb headword itself (ponerse, verlo: the infinitive).
            const uint32_t i = MainLowerBound(d, verb, true);
            if (i < d.entryCount && CompareFolded(MainHeadword(d, i), verb) == 0 && readable.Takes(d, i + 1))
                entry = i + 1;
        }
        if (entry && MainIsVerb(d, entry)) return entry;
    }
    return FindDiminutiveBase(d, w, false);
}

// FindForm over the entries that translate, then, if one was passed over,
// over the untranslated ones too.
uint32_t FindAnyForm(const DirectionState& d, uint8_t direction, std::string_view w) {
    Readable readable;
    if (const uint32_t entry = FindForm(d, direction, w, readable)) return entry;
    if (!readable.skipped) return 0;
    readable.untranslatedToo = true;
    return FindForm(d, direction, w, readable);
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

// First main entry whose headword is not before word (folded comparison
// when folded, else dictionary order).
uint32_t store_internal::MainLowerBound(const DirectionState& d, std::string_view word, bool folded) {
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

namespace {

// The place in auxOrder of the auxiliary entry whose headword is spelt
// exactly h; -1 when the user added none.
int AuxOfHeadword(const DirectionState& d, std::string_view h) {
    for (int k = 0; k < d.auxCount; ++k)
        if (d.aux[d.auxOrder[k]].Headword.View() == h) return k;
    return -1;
}

// FindWord's search over the entries readable takes: the main entry index
// (0-based) or the auxiliary index found, or neither (false).
bool SearchWord(const DirectionState& d, std::string_view w, Readable& readable, int64_t& mainIndex, int& auxIndex) {
    mainIndex = -1;
    auxIndex = -1;
    // The run of main entries equal to the word when folded.
    const uint32_t first = MainLowerBound(d, w, true);
    uint32_t last = first;
    while (last < d.entryCount && CompareFolded(MainHeadword(d, last), w) == 0) ++last;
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
        for (int k = 0; k < d.auxCount; ++k)
            if (matches(pass, d.aux[d.auxOrder[k]].Headword.View())) {
                auxIndex = k;
                return true;
            }
        for (uint32_t i = first; i < last; ++i)
            if (matches(pass, MainHeadword(d, i)) && readable.Takes(d, i + 1)) {
                mainIndex = i;
                return true;
            }
        if (pass < 2)
            if (const uint32_t entry = FindExactlySpeltForm(d, w, readable, pass == 1)) {
                mainIndex = entry - 1;
                auxIndex = AuxOfHeadword(d, MainHeadword(d, mainIndex));
                return true;
            }
    }
    if (const uint32_t entry = FindForm(d, CurrentDictionary, w, readable)) {
        mainIndex = entry - 1;
        auxIndex = AuxOfHeadword(d, MainHeadword(d, mainIndex));
        return true;
    }
    return false;
}

}  // namespace

bool FindWord(const ShortString& word, DictionaryRecord& record) {
    if (CurrentDictionary > 1 || word.Empty()) return false;
    const DirectionState& d = gState[CurrentDictionary];
    DictionaryDescriptor& desc = gDictionaries[CurrentDictionary];
    if (!d.valid) return false;
    const std::string_view w = word.View();
    // The entries that translate first; an untranslated one only where
    // none of them reads the word.
    Readable readable;
    int64_t mainIndex;
    int auxIndex;
    bool found = SearchWord(d, w, readable, mainIndex, auxIndex);
    if (!found && readable.skipped) {
        readable.untranslatedToo = true;
        found = SearchWord(d, w, readable, mainIndex, auxIndex);
    }
    // An inflected form is its headword's: the auxiliary entry the user
    // added for that headword, when there is one, before the main entry
    // (perros finds the definition added for perro).
    if (found && auxIndex >= 0) {
        FillAux(d, d.auxOrder[auxIndex], record);
        desc.CurrentEntry = int16_t(AuxNumber(d, auxIndex));
        return true;
    }
    if (found) {
        FillMain(d, uint32_t(mainIndex), record);
        desc.CurrentEntry = int16_t(MainNumber(d, uint32_t(mainIndex)));
        return true;
    }
    // An English possessive is its word (John's, the dogs'); the
    // contractions (it's, he's) are forms of their own, found above.
    if (CurrentDictionary == 0 && w.size() > 2 && w.back() == 's' && w[w.size() - 2] == '\'')
        if (FindWord(ShortString(w.substr(0, w.size() - 2)), record)) return true;
    if (CurrentDictionary == 0 && w.size() > 2 && w.back() == '\'' && w[w.size() - 2] == 's')
        if (FindWord(ShortString(w.substr(0, w.size() - 1)), record)) return true;
    // Not found: where the word would stand.
    int auxBefore = 0;
    for (int k = 0; k < d.auxCount; ++k)
        if (CompareDictionaryOrder(d.aux[d.auxOrder[k]].Headword.View(), w) < 0) ++auxBefore;
    int n = int(MainLowerBound(d, w, false)) + auxBefore + 1;
    if (n > desc.EntryCount) n = desc.EntryCount;
    desc.CurrentEntry = int16_t(n);
    return false;
}

int FindVerbEntries(const ShortString& word, int16_t* entries, int max) {
    if (CurrentDictionary != 1 || word.Empty() || max < 1) return 0;
    const DirectionState& d = gState[CurrentDictionary];
    if (!d.valid) return 0;
    const std::string_view w = word.View();
    int count = 0;
    auto add = [&](uint32_t index) {
        const int16_t n = int16_t(MainNumber(d, index));
        for (int k = 0; k < count; ++k)
            if (entries[k] == n) return;
        if (count < max) entries[count++] = n;
    };
    const uint32_t first = MainLowerBound(d, w, true);
    const uint32_t formsFrom = FormLowerBound(d, w);
    // Spelt exactly, then letter case aside, then folded: the first pass
    // that finds a verb decides. The verb itself before its forms' verbs.
    // The verbs the dictionary translates, then, after them, the
    // untranslated ones (dime: decir's, then dimir's), chosen alike.
    for (const bool untranslated : {false, true}) {
        const int before = count;
        for (int pass = 0; pass < 3 && count == before; ++pass) {
            auto matches = [&](std::string_view h, uint32_t entry) {
                if (!MainIsVerb(d, entry) || MainUntranslated(d, entry) != untranslated) return false;
                return pass == 0 ? h == w : pass == 1 ? EqualIgnoringCase(h, w) : CompareFolded(h, w) == 0;
            };
            for (uint32_t i = first; i < d.entryCount && CompareFolded(MainHeadword(d, i), w) == 0; ++i)
                if (matches(MainHeadword(d, i), i + 1)) add(i);
            for (uint32_t i = formsFrom; i < d.formCount; ++i) {
                uint16_t entry = 0;
                const std::string_view f = FormText(d, i, entry);
                if (CompareFolded(f, w) != 0) break;
                if (entry && matches(f, entry)) add(entry - 1u);
            }
        }
    }
    return count;
}

bool IsUntranslatedEntry(const DictionaryRecord& record) {
    return record.Code != 0 && record.Text.View() == std::string_view(fmt::kUntranslatedText);
}

uint8_t EntryRank(int number) {
    if (CurrentDictionary > 1) return 0;
    const DirectionState& d = gState[CurrentDictionary];
    int aux;
    uint32_t index;
    if (!d.valid || !ResolveNumber(d, number, aux, index) || aux >= 0) return 0;
    return MainEntry(d, index).rank;
}

bool KnownAsSpelt(const ShortString& word) {
    if (CurrentDictionary > 1 || word.Empty()) return false;
    const DirectionState& d = gState[CurrentDictionary];
    if (!d.valid) return false;
    const std::string_view w = word.View();
    for (int k = 0; k < d.auxCount; ++k)
        if (d.aux[d.auxOrder[k]].Headword.View() == w) return true;
    for (uint32_t i = MainLowerBound(d, w, true); i < d.entryCount && CompareFolded(MainHeadword(d, i), w) == 0; ++i)
        if (MainHeadword(d, i) == w) return true;
    Readable any;
    any.untranslatedToo = true;
    return FindExactlySpeltForm(d, w, any) != 0;
}

bool FindInflectedForm(String<40>& word, DictionaryRecord& record) {
    if (CurrentDictionary > 1 || word.Empty()) return false;
    const DirectionState& d = gState[CurrentDictionary];
    if (!d.valid) return false;
    const uint32_t entry = FindAnyForm(d, CurrentDictionary, word.View());
    if (!entry) return false;
    // As FindWord: the headword's auxiliary entry first.
    if (const int k = AuxOfHeadword(d, MainHeadword(d, entry - 1u)); k >= 0) {
        FillAux(d, d.auxOrder[k], record);
        gDictionaries[CurrentDictionary].CurrentEntry = int16_t(AuxNumber(d, k));
    } else {
        FillMain(d, entry - 1u, record);
        gDictionaries[CurrentDictionary].CurrentEntry = int16_t(MainNumber(d, entry - 1u));
    }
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
    // A headword the dictionary does not translate is guessed only where
    // no other one is near.
    for (const bool untranslated : {false, true}) {
        if (untranslated && bestEdits <= kLimit) break;
        for (uint32_t i = 0; i < d.entryCount; ++i) {
            const uint8_t* r = EntryRecord(d, i);
            const int m = r[3];
            if (m - n > kLimit || n - m > kLimit || MainUntranslated(d, i + 1) != untranslated) continue;
            consider(std::string_view(reinterpret_cast<const char*>(r + 4), size_t(m)), r[2], i, -1);
        }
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
