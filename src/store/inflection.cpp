// Translations typed in the form of the word looked up (see inflection.h).
//
// The file's sections (store_format.h): one grammar byte per form record,
// in the form records' order, and the inflection records sorted by their
// keys, each a translation as it is typed with its forms by class. What a
// word's form asks of a translation is decided here, by the direction:
//   Spanish to English  a plural: the plural; the present: the third person
//                       singular (is, eats), the first (am) and the other
//                       persons (are) where English has them; preterite and
//                       imperfect: the past (was for the first and third
//                       person singular); past subjunctive: the past
//                       (were); future and conditional: will, would; the
//                       gerund and the participle: the -ing form and the
//                       participle. Subjunctive present and imperative:
//                       the base form, as English has it.
//   English to Spanish  a plural: the plural; the third and first person
//                       singular of the present (speaks: habla; am: soy),
//                       the -ing form (hablando) and the participle
//                       (hablado); a past (went, spoke, talked) is typed
//                       as the infinitive, its person unknown.
#include "store/inflection.h"

#include <cstring>

#include "store/direction.h"
#include "store/entry_layout.h"
#include "store/store_fold.h"
#include "store/store_format.h"
#include "store/store_internal.h"

namespace fmt = store_format;
using namespace store_internal;

namespace {

struct Sections {
    const uint8_t* data = nullptr;     // the file
    uint32_t size = 0;
    const uint8_t* grammar = nullptr;  // FormCount bytes
    uint32_t count = 0;                // inflection records
    const uint8_t* index = nullptr;    // their offsets
    uint32_t first = 0;                // where the records begin
};

Sections SectionsOf(const DirectionState& d) {
    Sections s;
    if (!d.valid) return s;
    s.data = d.file.data;
    s.size = d.file.size;
    s.grammar = d.file.data + fmt::Get32(d.file.data + fmt::kFormGrammarAt);
    s.count = fmt::Get32(d.file.data + fmt::kInflectionCountAt);
    s.index = d.file.data + fmt::Get32(d.file.data + fmt::kInflectionIndexAt);
    s.first = fmt::Get32(d.file.data + fmt::kInflectionIndexAt) + 4 * s.count;
    return s;
}

// A number of an inflection record (stored kTextBias more than its value).
unsigned NumberAt(const uint8_t* p) { return unsigned(*p) - fmt::kTextBias; }

// The record n's offset and key; an empty key for a record the index puts
// outside the records or that runs past the file's end, which no search
// finds. (The records' bounds are checked where they are read, as the
// form records' are.)
std::string_view KeyOf(const Sections& s, uint32_t n, uint32_t& at) {
    at = fmt::Get32(s.index + 4 * n);
    if (at < s.first || uint64_t(at) + 2 > s.size) return std::string_view();
    const unsigned length = NumberAt(s.data + at);
    if (length > unsigned(fmt::kMaxTypedText) || uint64_t(at) + 2 + length > s.size) return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(s.data + at + 1), length);
}

bool IsNoun(uint8_t pos) { return pos == kPosNoun || pos == kPosMasculineNoun || pos == kPosFeminineNoun; }

// The first item of the sense item index is in: the sense's lines begin at
// its head line, which names its part of speech (an entry of one sense:
// line 1). Examples' lines give none.
int FirstItemOfSense(const ParsedEntry& parsed, const ShortString* lines, int index) {
    int head = parsed.Items[index - 1].Line;
    while (head > 1 && lines[head].At(3) == ' ') --head;
    for (int i = 1; i <= index; ++i)
        if (parsed.Items[i - 1].Line >= head) return i;
    return index;
}

// The verb a remark that opens an item names ("(form of ser) be", "(past
// of find) encontrar", "(-ing form of be) ser"): what follows its last
// " of ". False when the item opens with no such remark.
bool VerbOfRemark(const ShortString& item, String<40>& verb) {
    const std::string_view v = item.View();
    const size_t open = v.find_first_not_of(' ');
    if (open == std::string_view::npos || v[open] != '(') return false;
    const size_t close = v.find(')', open);
    if (close == std::string_view::npos) return false;
    const std::string_view remark = v.substr(open + 1, close - open - 1);
    const size_t of = remark.rfind(" of ");
    if (of == std::string_view::npos || remark.size() - of - 4 > 40 || of + 4 >= remark.size()) return false;
    verb = remark.substr(of + 4);
    return true;
}

// The inflection class a form of grammar asks of a translation in a sense
// of part of speech pos; 0 none. An English plural in an adjective's sense
// (whites, thousands) is the adjective made a noun, and its Spanish one
// takes the plural (blancos, miles); English adjectives have none.
uint8_t ClassFor(uint8_t grammar, uint8_t pos, bool toEnglish) {
    if (IsNoun(pos) || (pos == kPosAdjective && !toEnglish))
        return (grammar & fmt::kGrammarPlural) ? fmt::kInflectPlural : 0;
    if (pos != kPosVerb) return 0;
    const uint8_t tense = fmt::GrammarTense(grammar), person = fmt::GrammarPerson(grammar);
    const bool singular13 = person == 1 || person == 3;
    switch (tense) {
        case fmt::kTensePresent:
            if (person == 3) return fmt::kInflectPresent3;
            if (person == 1) return fmt::kInflectPresent1;
            return toEnglish ? fmt::kInflectPresentOther : 0;
        case fmt::kTensePreterite:
        case fmt::kTenseImperfect:
            if (!toEnglish) return 0;
            return singular13 ? fmt::kInflectPastSingular : fmt::kInflectPast;
        case fmt::kTensePastSubjunctive: return toEnglish ? fmt::kInflectPast : 0;
        case fmt::kTenseFuture: return toEnglish ? fmt::kInflectFuture : 0;
        case fmt::kTenseConditional: return toEnglish ? fmt::kInflectConditional : 0;
        case fmt::kTenseGerund: return fmt::kInflectGerund;
        case fmt::kTenseParticiple: return fmt::kInflectParticiple;
        default: return 0;
    }
}

// The class to try when the data has no form of inflectionClass: a verb
// whose first person or past singular is no form of its own (English: only
// be has am and was).
uint8_t FallbackClass(uint8_t inflectionClass) {
    if (inflectionClass == fmt::kInflectPresent1) return fmt::kInflectPresentOther;
    if (inflectionClass == fmt::kInflectPastSingular) return fmt::kInflectPast;
    return 0;
}


}  // namespace

uint8_t ItemSense(uint8_t entryCode, const ParsedEntry& parsed, const ShortString* lines, const uint8_t* lineSenses,
                  int index) {
    if (index < 1 || index > parsed.ItemCount) return 0;
    const int line = parsed.Items[index - 1].Line;
    for (int i = 1; i <= line; ++i)
        if (lines[i].Contains(char(0xC4))) return 0;  // the examples' rule: an example's translation
    if (lineSenses && line >= 1 && line <= kMaxEntryLines && lineSenses[line]) return lineSenses[line];
    if (entryCode == 0 || entryCode == 0xFF || parsed.SenseCount > 1) return 0;
    return uint8_t(entryCode & 0x1F);
}

uint8_t FormGrammar(std::string_view word, std::string_view headword) {
    if (CurrentDictionary > 1 || word.empty()) return 0;
    const DirectionState& d = gState[CurrentDictionary];
    const Sections s = SectionsOf(d);
    if (!s.grammar) return 0;
    const uint32_t first = FormLowerBound(d, word);
    for (int pass = 0; pass < 3; ++pass)
        for (uint32_t i = first; i < d.formCount; ++i) {
            uint16_t entry = 0;
            const std::string_view f = FormText(d, i, entry);
            if (CompareFolded(f, word) != 0) break;
            const bool spelt = pass == 0 ? f == word : pass == 1 ? EqualIgnoringCase(f, word) : true;
            if (entry && spelt && MainHeadword(d, entry - 1u) == headword) return s.grammar[i];
        }
    return 0;
}

bool InflectedForm(std::string_view text, uint8_t inflectionClass, ShortString& form) {
    if (CurrentDictionary > 1 || text.empty() || inflectionClass == 0) return false;
    const DirectionState& d = gState[CurrentDictionary];
    const Sections s = SectionsOf(d);
    if (!s.index) return false;
    uint32_t lo = 0, hi = s.count, at = 0;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (KeyOf(s, mid, at).compare(text) < 0) lo = mid + 1;
        else hi = mid;
    }
    if (lo == s.count) return false;
    const std::string_view key = KeyOf(s, lo, at);
    if (key != text) return false;
    uint64_t p = uint64_t(at) + 1 + key.size();
    const unsigned count = NumberAt(s.data + p++);
    for (unsigned k = 0; k < count && k < unsigned(fmt::kInflectionClassCount); ++k) {
        if (p + 3 > s.size) return false;
        const unsigned cls = NumberAt(s.data + p), kept = NumberAt(s.data + p + 1), suffix = NumberAt(s.data + p + 2);
        if (kept > key.size() || kept + suffix > unsigned(fmt::kMaxTypedText) || p + 3 + suffix > s.size) return false;
        if (cls == inflectionClass) {
            if (kept + suffix == 0) return false;
            form = ShortString(key.substr(0, kept));
            form.Append(std::string_view(reinterpret_cast<const char*>(s.data + p + 3), suffix));
            return true;
        }
        p += 3 + suffix;
    }
    return false;
}

TypedItem TypeItem(const ShortString& word, const DictionaryRecord& record, const ParsedEntry& parsed,
                   const ShortString* lines, uint8_t lineCount, const uint8_t* lineSenses, int index) {
    TypedItem typed{};
    const ShortString item = ItemText(parsed, index, lines, lineCount);
    typed.text = item;
    CleanItemText(typed.text);
    if (typed.text.Empty() || record.Code == 0) return typed;
    const uint8_t pos = ItemSense(record.Code, parsed, lines, lineSenses, index);
    const bool toEnglish = CurrentDictionary == kSpanishToEnglish;
    const std::string_view headword = record.Headword.View();
    // The grammar of the word as a form of the entry's word, or, in a verb
    // sense opened by a remark naming another verb, of that verb: the word
    // itself (casas of casar) or else the headword (son of ser).
    uint8_t grammar = CompareDictionaryOrder(word.View(), headword) == 0 ? 0 : FormGrammar(word.View(), headword);
    String<40> verb(headword);
    if (pos == kPosVerb) {
        String<40> named;
        if (VerbOfRemark(ItemText(parsed, FirstItemOfSense(parsed, lines, index), lines, lineCount), named)) {
            verb = named;
            grammar = FormGrammar(word.View(), named.View());
            if (grammar == 0) grammar = FormGrammar(headword, named.View());
        } else if (grammar & fmt::kGrammarPlural && !(grammar & fmt::kGrammarVerbMask)) {
            grammar = 0;
        }
    }
    if (grammar == 0) return typed;
    if (!toEnglish && pos == kPosVerb && fmt::GrammarTense(grammar) == fmt::kTensePast) {
        typed.pastOfVerb = true;
        typed.verb = verb;
        return typed;
    }
    // A plural that names a group of either sex (niños: children), in place
    // of its noun sense's first translation.
    ShortString form;
    if (toEnglish && IsNoun(pos) && (grammar & fmt::kGrammarPlural) && FirstItemOfSense(parsed, lines, index) == index &&
        InflectedForm(headword, fmt::kInflectPluralReading, form)) {
        typed.text = form;
        typed.inflected = true;
        return typed;
    }
    for (uint8_t cls = ClassFor(grammar, pos, toEnglish); cls != 0; cls = FallbackClass(cls))
        if (InflectedForm(typed.text.View(), cls, form)) {
            typed.text = form;
            typed.inflected = true;
            break;
        }
    return typed;
}
