// The form grammar pass (see form_grammar_pass.h).
//
// Reads: the OutEntry and OutForm records of a direction, the analyser's
// forms and tags, the conjugation models of src/verbs/ (each Spanish
// verb's model from its entry), WordNet's irregular plurals and verb
// forms, the spelling rules of forms_pass.h.
// Writes: the grammar of the OutForm records; the count of forms whose
// grammar is not known.
//
// A form's grammar is read from the analyser's readings of it that name
// its headword; where they give none, from the tenses a Spanish verb's
// model conjugates, the Spanish plural by rule, or (English) WordNet's
// irregular forms and the spelling rules' forms.
#include "form_grammar_pass.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "forms_pass.h"
#include "platform/cp437.h"
#include "sources.h"
#include "spelling_pass.h"
#include "store/inflection.h"
#include "verbs/conjugation.h"

namespace dictc {

namespace {

bool IsVerbTag(const string& pos) { return pos.rfind("vb", 0) == 0 || pos == "vaux"; }

// The tense an analysis names (fmt::kTense*), 0 none (an infinitive).
uint8_t TenseOf(const Analysis& a, bool spanish) {
    static const std::map<string, uint8_t> kSpanish = {
        {"pri", fmt::kTensePresent},          {"ifi", fmt::kTensePreterite},
        {"pii", fmt::kTenseImperfect},        {"fti", fmt::kTenseFuture},
        {"cni", fmt::kTenseConditional},      {"prs", fmt::kTensePresentSubjunctive},
        {"pis", fmt::kTensePastSubjunctive},  {"fts", fmt::kTenseFutureSubjunctive},
        {"imp", fmt::kTenseImperative},       {"ger", fmt::kTenseGerund},
        {"pp", fmt::kTenseParticiple},
    };
    static const std::map<string, uint8_t> kEnglish = {
        {"pri", fmt::kTensePresent}, {"pres", fmt::kTensePresent}, {"past", fmt::kTensePast},
        {"pp", fmt::kTenseParticiple}, {"ger", fmt::kTenseGerund},
    };
    const auto& table = spanish ? kSpanish : kEnglish;
    for (size_t i = 1; i < a.tags.size(); ++i)
        if (const auto it = table.find(a.tags[i]); it != table.end()) return it->second;
    return 0;
}

// 1..6 for yo .. ellos (I .. they), 0 when the analysis names no person.
uint8_t PersonOf(const Analysis& a) {
    int person = 0;
    for (const string& t : a.tags)
        if (t == "p1" || t == "p2" || t == "p3") person = t[1] - '0';
    if (person && a.Has("pl")) person += 3;
    return uint8_t(person);
}

// Which of several tenses a form is taken as, the likelier reading in
// running text first: the indicative, then the non-finite forms, the
// subjunctives, the imperative (habla is "speaks", not "speak!"; comemos
// the present, not the preterite).
int TenseRank(uint8_t tense) {
    static const uint8_t kOrder[] = {fmt::kTensePresent,         fmt::kTensePreterite,      fmt::kTenseImperfect,
                                     fmt::kTenseFuture,          fmt::kTenseConditional,    fmt::kTensePast,
                                     fmt::kTenseGerund,          fmt::kTenseParticiple,     fmt::kTensePastSubjunctive,
                                     fmt::kTensePresentSubjunctive, fmt::kTenseFutureSubjunctive, fmt::kTenseImperative};
    const auto at = std::find(std::begin(kOrder), std::end(kOrder), tense);
    return int(at - std::begin(kOrder));
}

// One form's readings as a verb, gathered.
struct VerbReadings {
    std::map<uint8_t, std::set<uint8_t>> persons;  // tense -> the persons given (0: none named)
    void Add(uint8_t tense, uint8_t person) {
        if (tense) persons[tense].insert(person);
    }
    // The grammar's verb part: the likeliest tense; its third person
    // singular or first where it has one, else its one person, else 0. An
    // English form that is both past and participle (talked) is a past.
    uint8_t Grammar() const {
        if (persons.empty()) return 0;
        uint8_t tense = 0;
        for (const auto& [t, p] : persons)
            if (!tense || TenseRank(t) < TenseRank(tense)) tense = t;
        const std::set<uint8_t>& p = persons.at(tense);
        const uint8_t person = p.count(3) ? 3 : p.count(1) ? 1 : p.size() == 1 ? *p.begin() : 0;
        return fmt::VerbGrammar(tense, person);
    }
};

// The grammar of each form of a Spanish verb entry, from its conjugation
// model, by the form's last word (levanto of "me levanto"): the tenses in
// the order of TenseRank, the first that gives a form keeping it.
std::unordered_map<string, uint8_t> ConjugatedGrammar(const OutEntry& e) {
    std::unordered_map<string, uint8_t> out;
    string bare = e.headword;
    DropPronoun(bare);
    auto add = [&](const verbs::VerbForm& f, uint8_t tense, uint8_t person) {
        const std::string_view v = f.View();
        if (v.empty()) return;
        const size_t blank = v.rfind(' ');
        out.emplace(string(blank == std::string_view::npos ? v : v.substr(blank + 1)), fmt::VerbGrammar(tense, person));
    };
    const uint16_t kTenses[] = {1, 2, 3, 4, 5, verbs::kNonFinite, 7, 6, verbs::kImperative};
    for (uint16_t tense : kTenses)
        for (const bool ra : {true, false}) {
            if (!ra && tense != verbs::kPastSubjunctive) continue;
            for (int which = 0; which <= 2; ++which) {
                verbs::VerbForm forms[verbs::kPersonCount];
                if (!verbs::ConjugateForms(bare, e.extra, tense, ra, which, forms)) continue;
                if (tense == verbs::kNonFinite) {
                    add(forms[1], fmt::kTenseGerund, 0);
                    add(forms[2], fmt::kTenseParticiple, 0);
                    continue;
                }
                const uint8_t t = tense == verbs::kImperative ? uint8_t(fmt::kTenseImperative) : uint8_t(tense);
                for (int p = 0; p < verbs::kPersonCount; ++p) add(forms[p], t, uint8_t(p + 1));
            }
        }
    return out;
}

}  // namespace

void AddFormGrammar(const vector<OutEntry>& entries, vector<OutForm>& forms, const Morphology& m, bool spanish) {
    FaultCount& unknown = gFaults[spanish ? "Spanish inflected forms whose grammar is not known"
                                          : "English inflected forms whose grammar is not known"];
    unknown.why = "spelling variants, feminines and comparatives, which change no translation";
    std::unordered_set<string> formTexts;
    for (const OutForm& f : forms) formTexts.insert(f.form);
    std::unordered_map<string, vector<const Analysis*>> bySurface;
    for (const auto& [surface, a] : m.forms) {
        const string cp = Utf8ToCp437(surface);
        if (formTexts.count(cp)) bySurface[cp].push_back(&a);
        if (!spanish) {
            const string lower = Utf8ToCp437(Lower(surface));
            if (lower != cp && formTexts.count(lower)) bySurface[lower].push_back(&a);
            // The forms pass's spelling of a misspelt -s form (teaches for
            // teachs) has the grammar of the analyser's.
            if (const string spelt = Utf8ToCp437(EnglishSSpelling(surface, a.lemma)); spelt != cp && formTexts.count(spelt))
                bySurface[spelt].push_back(&a);
        }
    }
    // Whether analysis a is one of headword h's (as the forms pass finds
    // the headword of a form: the lemma, its American spelling, a
    // feminine noun's own headword, a participle made a headword).
    auto names = [&](const Analysis& a, const string& h) {
        const string lemma = Utf8ToCp437(a.lemma);
        if (lemma == h || FoldKey(lemma) == h) return true;
        if (!spanish && gAmerican && Utf8ToCp437(American(a.lemma, *gAmerican)) == h) return true;
        if (spanish && a.Pos() == "n" && a.Has("f")) {
            const auto f = m.feminine.find(a.lemma + "<n><f>");
            if (f != m.feminine.end() && Utf8ToCp437(f->second) == h) return true;
        }
        if (spanish && a.Pos() == "vblex" && a.Has("pp")) {
            const auto pp = m.generated.find(a.lemma + "<pp>");
            if (pp != m.generated.end() && Utf8ToCp437(pp->second) == h) return true;
        }
        return false;
    };
    std::unordered_map<string, std::unordered_set<string>> irregularVerbs, irregularNouns;  // form -> lemmas
    for (const auto& [form, lemma] : gIrregularVerbForms) irregularVerbs[Utf8ToCp437(form)].insert(Utf8ToCp437(lemma));
    for (const auto& [form, lemma] : gIrregularNounForms) irregularNouns[Utf8ToCp437(form)].insert(Utf8ToCp437(lemma));
    std::unordered_map<size_t, std::unordered_map<string, uint8_t>> conjugated;  // entry index -> form -> grammar
    for (OutForm& f : forms) {
        const size_t index = f.entry - 1u;
        const OutEntry& e = entries[index];
        const string& h = e.headword;
        bool plural = false;
        VerbReadings verb;
        if (const auto it = bySurface.find(f.form); it != bySurface.end())
            for (const Analysis* a : it->second) {
                if (!names(*a, h)) continue;
                if (a->Pos() == "n" && a->Has("pl")) plural = true;
                if (IsVerbTag(a->Pos())) verb.Add(TenseOf(*a, spanish), PersonOf(*a));
            }
        uint8_t grammar = uint8_t((plural ? fmt::kGrammarPlural : 0) | verb.Grammar());
        if (!grammar && spanish && IsPartOfSpeech(e.code, kPosVerb) && e.extra) {
            // A verb the analyser lacks, or a form of its model the
            // analyser does not give: the conjugator's tenses.
            auto at = conjugated.find(index);
            if (at == conjugated.end()) at = conjugated.emplace(index, ConjugatedGrammar(e)).first;
            if (const auto g = at->second.find(f.form); g != at->second.end()) grammar = g->second;
        }
        if (!grammar && spanish && f.form == SpanishPlural(h)) grammar = fmt::kGrammarPlural;
        if (!grammar && !spanish) {
            // WordNet's irregular plurals and verb forms, and the spelling rules' forms.
            if (const auto n = irregularNouns.find(f.form); n != irregularNouns.end() && n->second.count(h))
                grammar |= fmt::kGrammarPlural;
            if (const auto it = irregularVerbs.find(f.form); it != irregularVerbs.end() && it->second.count(h)) {
                const bool ing = f.form.size() > 3 && f.form.compare(f.form.size() - 3, 3, "ing") == 0;
                grammar = fmt::VerbGrammar(ing ? fmt::kTenseGerund : fmt::kTensePast, 0);
            } else if (!grammar) {
                const EnglishVerbForms rule = EnglishRegularForms(h);
                if (f.form == EnglishPlural(h)) grammar |= fmt::kGrammarPlural;
                if (f.form == rule.s) grammar |= fmt::VerbGrammar(fmt::kTensePresent, 3);
                else if (f.form == rule.ed) grammar |= fmt::VerbGrammar(fmt::kTensePast, 0);
                else if (f.form == rule.ing) grammar |= fmt::VerbGrammar(fmt::kTenseGerund, 0);
            }
        }
        f.grammar = grammar;
        ++unknown.before;
        if (grammar) --unknown.before;
    }
    unknown.after = unknown.before;
}

}  // namespace dictc
