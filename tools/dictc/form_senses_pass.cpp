// The form-senses pass (see form_senses_pass.h).
//
// Reads: the OutEntry records and their OutForm records, the analyser's
// verb forms and their tags, WordNet's irregular verb forms.
// Writes: the texts of the entries given the sense (codes unchanged), and
// the fault count of headwords left without it.
#include "form_senses_pass.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/cp437.h"
#include "sources.h"
#include "spelling_pass.h"

namespace dictc {

namespace {

// The translations of one sense's text, at most max of them: its items
// without a remark that opens them ("(I like it as in me gusta) gustar":
// gustar); a remark alone gives none.
vector<string> SenseTranslations(const string& sense, size_t max) {
    vector<string> items;
    size_t start = 0;
    while (start < sense.size() && items.size() < max) {
        const size_t end = std::min(sense.find(", ", start), sense.size());
        string item = sense.substr(start, end - start);
        if (!item.empty() && item[0] == '(') {
            const size_t close = item.find(')');
            item = close == string::npos || close + 2 > item.size() ? string() : item.substr(close + 2);
        }
        if (!item.empty()) items.push_back(item);
        start = end + 2;
    }
    return items;
}

// The items of the verb sense of an entry's text, at most max of them: of
// its first verb sense that is no usage note alone (do: its note on the
// auxiliary, then hacer).
vector<string> VerbItems(const OutEntry& e, size_t max) {
    const string senses = e.text.substr(0, e.text.find(fmt::kExamplesMark));
    if (senses.find(fmt::kSenseSeparator) == string::npos)
        return e.code != 0xFF && (e.code & 0x1F) == kPosVerb ? SenseTranslations(senses, max) : vector<string>{};
    std::stringstream in(senses);
    string piece;
    while (std::getline(in, piece, fmt::kSenseSeparator))
        if (piece.size() > 1 && uint8_t(piece[0]) == kPosVerb) {
            const vector<string> items = SenseTranslations(piece.substr(1), max);
            if (!items.empty()) return items;
        }
    return {};
}

}  // namespace

// A headword that is also a form of another word's verb (English found,
// left, saw; Spanish vino, como, era, fuera) gets one more sense, last: that
// verb's first translations, the first opened by a remark naming the verb
// ("(past of find) encontrar", "(form of venir) come"), so that both words
// show at once. The sense
// is a Verb sense of the entry's text only: the entry does not become a
// verb of the conjugator (its code keeps its verb flag as it was).
void AddFormSenses(vector<OutEntry>& entries, const vector<OutForm>& forms, const Morphology& m,
                   bool spanish) {
    FaultCount& fault = gFaults[spanish ? "Spanish headwords without the sense of the verb they are a form of"
                                        : "English headwords without the sense of the verb they are a form of"];
    std::unordered_map<string, size_t> byHeadword;
    for (size_t i = 0; i < entries.size(); ++i) byHeadword.emplace(entries[i].headword, i);
    // What each form is of its verb, by (form, lemma), from the analyser.
    std::map<std::pair<string, string>, std::set<string>> tagsOf;
    for (const auto& [surface, a] : m.forms) {
        if (a.Pos().rfind("vb", 0) != 0 || a.lemma == surface) continue;
        const string cp = Utf8ToCp437(surface);
        if (!byHeadword.count(cp)) continue;
        // A British lemma's forms are its American headword's (ploughed: plow).
        const string lemma = !spanish && gAmerican ? American(a.lemma, *gAmerican) : a.lemma;
        std::set<string>& tags = tagsOf[{cp, Utf8ToCp437(lemma)}];
        for (const string& t : a.tags) tags.insert(t);
    }
    // English irregular forms the analyser lacks: a past, or an -ing form.
    for (const auto& [formUtf8, lemma] : spanish ? vector<std::pair<string, string>>{} : gIrregularVerbForms) {
        const string cp = Utf8ToCp437(formUtf8);
        if (!byHeadword.count(cp) || formUtf8 == lemma) continue;
        const bool ing = formUtf8.size() > 3 && formUtf8.compare(formUtf8.size() - 3, 3, "ing") == 0;
        tagsOf[{cp, Utf8ToCp437(lemma)}].insert(ing ? "ger" : "past");
    }
    std::unordered_set<string> done;  // headwords given their sense
    for (const OutForm& form : forms) {
        // The records of a form come in order of preference: the first
        // that names another word's verb is the one.
        if (form.rare || done.count(form.form)) continue;
        const auto self = byHeadword.find(form.form);
        if (self == byHeadword.end()) continue;
        OutEntry& e = entries[self->second];
        const OutEntry& verb = entries[form.entry - 1];
        if (size_t(form.entry - 1) == self->second || !IsPartOfSpeech(verb.code, kPosVerb)) continue;
        const auto tags = tagsOf.find({form.form, verb.headword});
        if (tags == tagsOf.end()) continue;  // a plural or feminine, no verb form
        done.insert(form.form);
        ++fault.before;
        const vector<string> items = VerbItems(verb, 3);
        const string senses = e.text.substr(0, e.text.find(fmt::kExamplesMark));
        const string examples = e.text.size() > senses.size() ? e.text.substr(senses.size()) : string();
        const bool multi = senses.find(fmt::kSenseSeparator) != string::npos;
        size_t senseCount = 1;
        for (char c : senses) senseCount += c == fmt::kSenseSeparator;
        if (items.empty() || senseCount >= size_t(kMaxSenses) || (!multi && e.code == 0xFF)) {
            ++fault.after;
            continue;
        }
        const std::set<string>& t = tags->second;
        const char* label = spanish ? "form of " : t.count("past") ? "past of " : t.count("pp") ? "past participle of "
                                                  : t.count("ger") ? "-ing form of " : "form of ";
        // A single sense becomes the first of two, headed by its code.
        const string head =
            multi ? senses : SenseCode(e.code & 0x1F, e.code & (kMasculineFlag | kFeminineFlag)) + senses;
        bool added = false;
        for (size_t n = items.size(); n >= 1 && !added; --n) {
            // The remark opens the first translation ("(past of find)
            // encontrar"), never an item of its own that would read as one.
            string verbSense = char(kPosVerb) + string("(") + label + verb.headword + ") " + items[0];
            for (size_t i = 1; i < n; ++i) verbSense += ", " + items[i];
            // Last, unless the verb's reading is the commoner (son: ser's
            // before sound); the entry's code stays its own either way.
            const string text = e.verbFormFirst ? verbSense + fmt::kSenseSeparator + head
                                                : head + fmt::kSenseSeparator + verbSense;
            if (text.size() + examples.size() <= 255 && FitsWindow(e.headword, text, true)) {
                e.text = text + examples;
                added = true;
            }
        }
        if (!added) ++fault.after;
        else if (e.verbFormFirst) e.verbFormFirst = false;  // done
    }
    FaultCount& first = gFaults["headwords whose reading as a verb form is the commoner, shown last"];
    first.why = "the verb form is no form of another word's verb in the analyser";
    for (const OutEntry& e : entries) first.after += e.verbFormFirst;
}

}  // namespace dictc
