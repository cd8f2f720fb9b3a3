// The compiler's in-memory model, shared by its passes, and the small
// helpers they all use.
//
// The sources are read into Pairs (one word pair of a bilingual file each)
// and two Morphologies (the English and the Spanish analyser's data). Each
// direction is then gathered into a Direction: its headwords (Head), each
// with its senses by part of speech (Sense) and their translations
// (Translation), which the passes add, mend and drop. The ranking pass
// turns a Direction into OutEntry records (the store's entries, in code
// page 437), the forms pass adds OutForm records (inflected forms and the
// entry each finds), the inflection pass says what each form is of its
// word and adds OutInflection records (the inflected forms of the
// translations), and the writing pass writes them all. Texts are UTF-8
// until the ranking pass; OutEntry and OutForm hold code page 437.
//
// Every known fault of the data is counted in gFaults, before the compiler
// mends it and after, for the build's report file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/store.h"
#include "store/store_format.h"

namespace dictc {

using std::string;
using std::vector;
namespace fmt = store_format;

// ---------------------------------------------------------------------------
// Parts of speech

// The store's part-of-speech code of an Apertium tag; 0 none.
uint8_t PosCode(const string& tag);
// Prepositions, conjunctions, pronouns and determiners.
bool ClosedClass(uint8_t pos);
// WordNet's part-of-speech digit in a sense key for a code; 0 none.
int WordNetPos(uint8_t pos);
// The code byte heading a sense of a multi-sense entry: the part of speech,
// or for a Spanish noun of one gender (gender kMasculineFlag or
// kFeminineFlag) the layout's "m." or "f.".
char SenseCode(uint8_t pos, uint8_t gender);

// ---------------------------------------------------------------------------
// Text helpers

// Lower case, by ICU (UTF-8).
string Lower(const string& s);
// The code page 437 form of a text; false when it has characters the code
// page lacks.
bool ToCp437(const string& utf8, string& out);
// A code page 437 text folded as the store's dictionary order folds it.
string FoldKey(const string& cp437);
bool HasDigit(const string& s);
// A translation or headword that the entry conventions can carry.
bool SoundText(const string& cp437, size_t maxLength);
// A word that FreeDict squashed together ("StraitofGibraltar", "theFarEast").
bool Squashed(const string& s);
// Without leading and trailing blanks and control characters.
string Trim(const string& s);
// The fields of text between separators, each trimmed (as std::getline
// splits: nothing after a last separator is no field).
vector<string> SplitTrimmed(const string& text, char separator);
// ToCp437 and SoundText of the result at once.
bool SoundCp437(const string& utf8, size_t maxLength, string& cp437);
// A pronominal infinitive (lavarse) without its -se; true when it had one.
bool DropPronoun(string& infinitive);
// Whether an entry text lays out within the narrower window (replace
// mode's), every line inside its frame and no line lost.
bool FitsWindow(const string& headword, const string& text, bool multi);

// ---------------------------------------------------------------------------
// The data as read

// "lemma<t1><t2>..." split into the lemma ('#' of multiword lemmas removed)
// and its tags.
struct Analysis {
    string lemma;
    vector<string> tags;
    bool Has(const char* tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }
    string Pos() const { return tags.empty() ? string() : tags[0]; }
};

// One pair of a bilingual file: source and target analyses.
struct Pair {
    Analysis src, tgt;
};

struct Morphology {
    // Spanish: "lemma<n><f>" -> the feminine singular form ("chico" -> "chica").
    std::unordered_map<string, string> feminine;
    // Spanish: "lemma<ger>" and "lemma<pp>" -> the gerund and the participle.
    std::unordered_map<string, string> generated;
    // surface form -> analyses (lemma, part of speech), without clitics.
    vector<std::pair<string, Analysis>> forms;
    // lemma -> its parts of speech.
    std::unordered_map<string, std::set<uint8_t>> lemmaPos;
    // Spanish: a noun's singular form -> its gender as the analyser gives
    // it (kMasculineFlag, kFeminineFlag, both for either gender).
    std::unordered_map<string, uint8_t> nounGender;
    // Spanish: a noun's plural form -> its gender, for nouns given in the
    // plural (noticias, alrededores).
    std::unordered_map<string, uint8_t> pluralGender;
};

extern const Morphology* gSpanish;  // the Spanish analyser's data, once read
extern const Morphology* gEnglish;  // the English analyser's data, once read

// The counts of the data's known faults, before the compiler mends them
// and after, for the build's report file.
struct FaultCount {
    size_t before = 0, after = 0;
    const char* why = "";  // why what is left after stays
};
extern std::map<string, FaultCount> gFaults;  // by category, as the report lists them
// The count of a direction's headwords without a part of speech.
FaultCount& UntaggedHeadwords(bool spanish);

// ---------------------------------------------------------------------------
// One direction as it is gathered

struct Translation {
    string text;      // as shown (UTF-8)
    string remark;    // "(f)" after a Spanish noun, or empty
    bool primary;     // from the direction's own file
    bool inverse;     // from the other direction's file
    double count;     // WordNet usage of an English translation
    int order;        // first appearance
    bool confirmed = false;  // FreeDict gives it too
    bool preferred = false;  // the curated table's first translation
    string lead;             // a remark that opens the item ("(object)"), shown before the text
    bool note = false;       // a usage note: the item is its remark alone, never typed (se: what it does)
    bool infinitive = false; // an infinitive as a noun (swimming: nadar), shown bare: masculine by rule, no remark
};

struct Sense {
    uint8_t pos;      // part of speech (kPos*), 0 when the source gives none
    int order;        // first appearance
    double weight;    // its place among the headword's senses (the ranking pass's)
    vector<Translation> translations;  // in order once ranked
    bool preferred = false;  // holds the curated table's first translation
    int curatedLine = 0;     // the first of the curated table's lines that made it preferred (1-based)
};

struct Head {
    string word;                      // UTF-8
    std::map<uint8_t, Sense> senses;  // by part of speech
    uint8_t gender = 0;               // Spanish noun headword: kMasculineFlag, kFeminineFlag
    bool fromBilingual = false;       // a headword of the bilingual files or our own (ranks higher)
    // The function-word table's senses, in the order shown and before any
    // other; the sources' senses of the parts of speech they name are not
    // shown (see tables_pass.h).
    vector<Sense> tableSenses;
    // The headword's reading as a form of another word's verb is the
    // commoner in running text (son: are, not sound): that sense comes
    // first (the curated table's "verb-first").
    bool verbFormFirst = false;
};

struct Direction {
    bool toEnglish;                // 1: Spanish to English
    std::map<string, Head> heads;  // by headword (UTF-8)
    int order = 0;                 // the last order number given to a sense or translation

    Head& HeadFor(const string& word) {
        Head& h = heads[word];
        if (h.word.empty()) h.word = word;
        return h;
    }
    // The sense of part of speech pos of h; a new one is numbered in order
    // of first appearance.
    Sense& SenseOf(Head& h, uint8_t pos) {
        Sense& s = h.senses[pos];
        if (s.translations.empty() && s.order == 0) {
            s.pos = pos;
            s.order = ++order;
        }
        return s;
    }
    // Adds translation text of word in part of speech pos, from the
    // direction's own file (primary) or the other's; a translation there
    // already (letter case aside) only gains the mark.
    void Add(const string& word, uint8_t pos, const string& text, const string& remark,
             bool primary, double count) {
        Sense& s = SenseOf(HeadFor(word), pos);
        for (Translation& t : s.translations)
            if (Lower(t.text) == Lower(text)) {
                t.primary |= primary;
                t.inverse |= !primary;
                return;
            }
        s.translations.push_back({text, remark, primary, !primary, count, ++order});
    }
};

// ---------------------------------------------------------------------------
// What is written

struct OutEntry {
    string headword;  // code page 437
    string text;      // the entry text (store_format.h), code page 437
    uint8_t code;     // part of speech, verb flag and gender; 0xFF none
    uint8_t extra;    // a Spanish verb's conjugation model
    uint8_t rank;     // usage, 0-255: a form of two entries finds the higher first
    bool verbFormFirst = false;  // Head::verbFormFirst: the form-senses pass puts the verb's sense first
};

struct OutForm {
    string form;      // code page 437
    uint16_t entry;   // 1-based
    uint8_t rank;
    bool rare;        // only an accented imperative (ser's "s\x82", beside saber's)
    bool subjunctive = false;  // only a subjunctive, beside a word that is no verb (mejorar's mejores)
    uint8_t grammar = 0;       // what the form is of its entry's word (store_format.h: kGrammar*)
};

// The inflected forms of one translation as it is typed (store_format.h's
// inflection record), code page 437.
struct OutInflection {
    string key;                                  // the translation (CleanItemText)
    std::map<uint8_t, string> forms;             // by class (kInflect*), each differing from key
};

}  // namespace dictc
