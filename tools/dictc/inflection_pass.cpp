// The inflection pass (see inflection_pass.h).
//
// Reads: the OutEntry records of a direction, the analysers' forms and
// tags, the conjugation models of src/verbs/ (each Spanish verb's model
// from its entry), WordNet's irregular verb forms, Apertium's generators
// (spa-eng_US.autogen.bin for English, eng-spa.autogen.bin for Spanish
// nouns) through lttoolbox's library, plural_readings.txt.
// Writes: the OutInflection records; the fault counts of translations
// whose forms the generators lack (made by the spelling rules, or left in
// their base form).
//
// A translation's key is its item as it is typed (CleanItemText), as the
// store finds it; which forms it gets depends on the senses it stands in:
// a noun's translation its plural, a verb's its persons, tenses and
// non-finite forms. A translation of several words inflects its head: an
// English noun its last word, or the one before "of" and other
// prepositions (cups of tea); an English verb its first word (looks for);
// a Spanish noun its first word and the adjectives after it, in its gender
// (obras maestras); a Spanish verb as the conjugator conjugates a phrase
// (echa de menos).
#include "inflection_pass.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "forms_pass.h"
#include "platform/cp437.h"
#include "sources.h"
#include "store/entry_layout.h"
#include "store/inflection.h"
#include "verbs/conjugation.h"

namespace dictc {

namespace {

// ---------------------------------------------------------------------------
// Keys: the translations as they are typed, and what they are translations of

struct KeyUse {
    bool noun = false, verb = false;  // stands in a noun's sense, in a verb's
    bool adjective = false;           // in an adjective's
    uint8_t genders = 0;              // a Spanish noun's genders as its remarks give them
};

// Every item of every entry, as typed, with the senses it stands in; the
// items are laid out at both widths the program uses (the lookup window's,
// replace mode's).
std::map<string, KeyUse> TranslationKeys(const vector<OutEntry>& entries) {
    std::map<string, KeyUse> keys;
    for (const OutEntry& e : entries)
        for (const int width : {74, 73}) {
            ParsedEntry parsed{};
            ParseEntry(ShortString(e.text), parsed);
            ShortString lines[kMaxEntryLines + 1];
            uint8_t count = 0, lineSenses[kMaxEntryLines + 1];
            LayOutEntry(ShortString(e.headword), parsed, width, lines, count, lineSenses);
            for (int i = 1; i <= parsed.ItemCount; ++i) {
                const uint8_t pos = ItemSense(e.code, parsed, lines, lineSenses, i);
                const bool noun = pos == kPosNoun || pos == kPosMasculineNoun || pos == kPosFeminineNoun;
                if (!noun && pos != kPosVerb && pos != kPosAdjective) continue;
                const ShortString item = ItemText(parsed, i, lines, count);
                ShortString typed = item;
                CleanItemText(typed);
                if (typed.Empty()) continue;
                KeyUse& use = keys[string(typed.View())];
                use.noun |= noun;
                use.verb |= pos == kPosVerb;
                use.adjective |= pos == kPosAdjective;
                const std::string_view v = item.View();
                if (v.find("(m/f)") != std::string_view::npos) use.genders |= kMasculineFlag | kFeminineFlag;
                else if (v.find("(m)") != std::string_view::npos) use.genders |= kMasculineFlag;
                else if (v.find("(f)") != std::string_view::npos) use.genders |= kFeminineFlag;
            }
        }
    return keys;
}

vector<string> Words(const string& text) {
    vector<string> words;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t blank = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

string Joined(const vector<string>& words) {
    string out;
    for (const string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

bool PlainLetters(const string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// The generator's units, each asked once, and their answers.
class Generator {
public:
    explicit Generator(string file) : file_(std::move(file)) {}
    // Asks for unit (its answer read after Run).
    void Ask(const string& unit) {
        if (answers_.emplace(unit, string()).second) units_.push_back(unit);
    }
    bool Run() {
        vector<string> out;
        if (!GenerateWithLibrary(file_, units_, out)) return false;
        for (size_t i = 0; i < units_.size(); ++i) answers_[units_[i]] = out[i];
        units_.clear();
        return true;
    }
    // The form generated for unit, empty when the generator has none; of
    // two forms it gives between slashes (tightnesses/tightnesss,
    // cuttlefish/cuttlefishes) the first, the other being a variant or a
    // misspelling, never to be typed with its slash.
    string Answer(const string& unit) const {
        const auto it = answers_.find(unit);
        if (it == answers_.end() || it->second.empty() || it->second.find_first_of("#@*") != string::npos) return "";
        return it->second.substr(0, it->second.find('/'));
    }

private:
    string file_;
    vector<string> units_;
    std::unordered_map<string, string> answers_;
};

// An English -s form as the generator spells a few (teachs, cashs,
// transgresss, annexs) after a sibilant, which English never writes so,
// and a few the other way after a ch said k (patriarches): as English
// spells them (teaches, patriarchs). Counted in the report.
string MendSibilantS(const string& generated, const string& base) {
    const string mended = EnglishSSpelling(generated, base);
    if (mended != generated)
        ++gFaults[FinalChSaidK(base) ? "English -s forms the generator misspells after a ch said k (patriarches: patriarchs)"
                                     : "English -s forms the generator misspells after a sibilant (teachs: teaches)"]
              .before;
    return mended;
}

// Adds form of class to inflection (code page 437), unless it is no form
// of the key (the same text, or too long to type).
void Put(OutInflection& inflection, uint8_t cls, const string& formUtf8) {
    string form;
    if (formUtf8.empty() || !ToCp437(formUtf8, form) || form == inflection.key ||
        form.size() > size_t(fmt::kMaxTypedText) || !WordIsClean(form))
        return;
    inflection.forms.emplace(cls, form);
}

// ---------------------------------------------------------------------------
// English

const std::set<string> kModals = {"can", "could", "may", "might", "must", "shall", "should", "will", "would", "ought"};

// Prepositions after the head of an English noun phrase (cup of tea).
const std::set<string> kEnglishPrepositions = {"of", "in", "on", "for", "with", "to", "from", "at", "by", "about"};

struct EnglishTags {
    const char* cls;
    uint8_t inflection;
};

// An English verb's units by class; be's own forms besides.
const EnglishTags kVerbTags[] = {
    {"<pri><p3><sg>", fmt::kInflectPresent3}, {"<past>", fmt::kInflectPast},
    {"<pp>", fmt::kInflectParticiple},        {"<ger>", fmt::kInflectGerund},
};
const EnglishTags kBeTags[] = {
    {"<pri><p1><sg>", fmt::kInflectPresent1},
    {"<pres>", fmt::kInflectPresentOther},
    {"<past><p1><sg>", fmt::kInflectPastSingular},
};

string VerbTag(const string& verb) { return verb == "be" ? "<vbser>" : "<vblex>"; }

// Whether the English analyser knows word at all (as any part of speech).
bool EnglishKnows(const Morphology& m, const string& word) {
    return m.lemmaPos.count(word) > 0 || gEnglishSurfaces.count(word) > 0;
}

// The English words that can take the spelling rules' verb forms when the
// analyser gives them none: those it knows as no verb, only as nouns or
// adjectives (a lie, empty), which English makes verbs freely, or not at
// all. A word it knows as a verb has its forms from the generator, and
// one it knows as an adverb, pronoun or other closed word (soler:
// usually, volver a: again, there is, you have to) is no verb.
std::unordered_set<string> EnglishWordsNoVerb(const Morphology& m) {
    std::unordered_set<string> words;
    for (const auto& [surface, a] : m.forms) {
        const string& pos = a.Pos();
        if (pos != "n" && pos != "adj" && pos != "np") {
            words.insert(surface);
            words.insert(a.lemma);
        }
    }
    return words;
}

// The rules' forms of an English verb the analyser lacks, WordNet's
// irregular ones in their place (bleed: bled, slay: slew, slain): of two
// such pasts the one in -n is the participle (slain). A lie is told (lied); only
// with more words (lie down: lay down) is it lain.
struct RuleVerbForms {
    string s, past, participle, ing;
};
RuleVerbForms VerbFormsByRule(const string& verb, const string& key,
                              const std::unordered_map<string, vector<string>>& irregular) {
    const EnglishVerbForms rule = EnglishRegularForms(verb);
    RuleVerbForms f{rule.s, rule.ed, rule.ed, rule.ing};
    const auto it = irregular.find(verb);
    if (it == irregular.end() || key == "lie") return f;
    string past, participle;
    for (const string& form : it->second) {
        // Not ski'd, nor the British doubled l (drivelled: driveled).
        if (form.find('\'') != string::npos || (form.find("ll") != string::npos && verb.find("ll") == string::npos))
            continue;
        if (form.size() > 3 && form.compare(form.size() - 3, 3, "ing") == 0) f.ing = form;
        else if (form.back() == 's') continue;  // an -s form
        else if (form.back() == 'n' && participle.empty()) participle = form;
        else if (past.empty()) past = form;
    }
    if (!past.empty()) f.past = past;
    f.participle = participle.empty() ? f.past : participle;
    return f;
}

// The forms of the two modals that stand for Spanish verbs (poder: can,
// deber: must), which have no forms of their own to generate: pude,
// podía, podría could; debería should, debía had to.
struct ModalForms {
    const char* modal;
    const char* past;
    const char* conditional;
    const char* future;
    const char* participle;
    const char* gerund;
};
const ModalForms kModalForms[] = {
    {"can", "could", "could", "will be able to", "been able to", "being able to"},
    {"must", "had to", "should", "will have to", "had to", "having to"},
};

// The head word of an English noun phrase: the word before its first
// preposition, else its last word.
size_t EnglishHead(const vector<string>& words) {
    for (size_t i = 1; i < words.size(); ++i)
        if (kEnglishPrepositions.count(words[i])) return i - 1;
    return words.size() - 1;
}

bool EnglishInflections(const std::map<string, KeyUse>& keys, const Morphology& m, const string& apertium,
                        std::map<string, OutInflection>& out) {
    FaultCount& rulePlurals = gFaults["English translations whose plural the generator lacks (made by the spelling rules)"];
    FaultCount& ruleVerbs = gFaults["English verb translations whose forms the generator lacks (made by the spelling rules)"];
    FaultCount& bare = gFaults["English translations left in their base form (no generated form: modals, words of other kinds)"];
    bare.why = "a modal has no other form; a noun's or verb's sense may hold a word of another kind";
    const std::unordered_set<string> noVerb = EnglishWordsNoVerb(m);
    std::unordered_map<string, vector<string>> irregular;  // lemma -> WordNet's irregular forms
    for (const auto& [form, lemma] : gIrregularVerbForms) irregular[lemma].push_back(form);
    Generator gen(apertium + "/spa-eng_US.autogen.bin");
    // Ask for every unit first: the whole phrase as a lemma, and its head.
    for (const auto& [key, use] : keys) {
        const string utf8 = Cp437ToUtf8(key);
        const vector<string> words = Words(utf8);
        if (use.noun) {
            gen.Ask(GeneratorUnit(utf8, "<n><pl>"));
            gen.Ask(GeneratorUnit(words[EnglishHead(words)], "<n><pl>"));
        }
        if (use.verb && !kModals.count(words[0]))
            for (const EnglishTags& t : kVerbTags) gen.Ask(GeneratorUnit(words[0], VerbTag(words[0]) + t.cls));
        if (use.verb && words[0] == "be")
            for (const EnglishTags& t : kBeTags) gen.Ask(GeneratorUnit("be", string("<vbser>") + t.cls));
    }
    if (!gen.Run()) return false;
    for (const auto& [key, use] : keys) {
        OutInflection inflection{key, {}};
        const string utf8 = Cp437ToUtf8(key);
        vector<string> words = Words(utf8);
        if (use.noun && words[0] != "a" && words[0] != "an" && words[0] != "the") {
            string plural = MendSibilantS(gen.Answer(GeneratorUnit(utf8, "<n><pl>")), utf8);
            if (plural.empty()) {
                const size_t head = EnglishHead(words);
                string headPlural = MendSibilantS(gen.Answer(GeneratorUnit(words[head], "<n><pl>")), words[head]);
                if (headPlural.empty() && PlainLetters(words[head]) && !EnglishKnows(m, words[head])) {
                    headPlural = EnglishPlural(words[head]);
                    ++rulePlurals.before;
                }
                if (!headPlural.empty()) {
                    vector<string> inflected = words;
                    inflected[head] = headPlural;
                    plural = Joined(inflected);
                }
            }
            if (plural.empty()) ++bare.before;
            Put(inflection, fmt::kInflectPlural, plural);
        }
        if (use.verb && !kModals.count(words[0])) {
            const string rest = words.size() > 1 ? utf8.substr(words[0].size()) : string();
            bool any = false;
            for (const EnglishTags& t : kVerbTags) {
                string form = gen.Answer(GeneratorUnit(words[0], VerbTag(words[0]) + t.cls));
                if (t.inflection == fmt::kInflectPresent3) form = MendSibilantS(form, words[0]);
                if (!form.empty()) Put(inflection, t.inflection, form + rest);
                any |= !form.empty();
            }
            if (words[0] == "be")
                for (const EnglishTags& t : kBeTags)
                    if (const string form = gen.Answer(GeneratorUnit("be", string("<vbser>") + t.cls)); !form.empty())
                        Put(inflection, t.inflection, form + rest);
            // A verb the analyser knows only as a noun or adjective (to
            // lie, to empty: a lie, empty) or not at all: the rules.
            if (!any && PlainLetters(words[0]) && !noVerb.count(words[0])) {
                const RuleVerbForms f = VerbFormsByRule(words[0], utf8, irregular);
                Put(inflection, fmt::kInflectPresent3, f.s + rest);
                Put(inflection, fmt::kInflectPast, f.past + rest);
                Put(inflection, fmt::kInflectParticiple, f.participle + rest);
                Put(inflection, fmt::kInflectGerund, f.ing + rest);
                ++ruleVerbs.before;
                any = true;
            }
            // The future and the conditional are made with will and would.
            if (any) {
                Put(inflection, fmt::kInflectFuture, "will " + utf8);
                Put(inflection, fmt::kInflectConditional, "would " + utf8);
            } else {
                ++bare.before;
            }
        } else if (use.verb) {
            const auto modal = std::find_if(std::begin(kModalForms), std::end(kModalForms),
                                            [&](const ModalForms& f) { return utf8 == f.modal; });
            if (modal != std::end(kModalForms)) {
                Put(inflection, fmt::kInflectPast, modal->past);
                Put(inflection, fmt::kInflectConditional, modal->conditional);
                Put(inflection, fmt::kInflectFuture, modal->future);
                Put(inflection, fmt::kInflectParticiple, modal->participle);
                Put(inflection, fmt::kInflectGerund, modal->gerund);
            } else {
                ++bare.before;
            }
        }
        if (!inflection.forms.empty()) out[key] = inflection;
    }
    bare.after = bare.before;
    return true;
}

// ---------------------------------------------------------------------------
// Spanish

// The Spanish analyses of each surface form, by its code page 437 spelling.
using AnalysesBySurface = std::unordered_map<string, vector<const Analysis*>>;

// The gender tag of an analysis ("m", "f", "mf"), empty when it has none.
string GenderTag(const Analysis& a) {
    for (const char* g : {"mf", "m", "f"})
        if (a.Has(g)) return g;
    return "";
}

// The singular analysis of word as part of speech pos ("n", "adj") that
// fits genders (kMasculineFlag, kFeminineFlag; 0 any); nullptr none.
const Analysis* Singular(const AnalysesBySurface& analyses, const string& word, const char* pos, uint8_t genders) {
    const auto it = analyses.find(word);
    if (it == analyses.end()) return nullptr;
    const Analysis* any = nullptr;
    for (const Analysis* a : it->second) {
        if (a->Pos() != pos || !a->Has("sg")) continue;
        const string g = GenderTag(*a);
        const bool fits = genders == 0 || g == "mf" || (g == "m" && (genders & kMasculineFlag)) ||
                          (g == "f" && (genders & kFeminineFlag));
        if (fits) return a;
        if (!any) any = a;
    }
    return genders ? any : nullptr;
}

string PluralUnit(const Analysis& a) {
    string tags;
    for (const string& t : a.tags) tags += "<" + (t == "sg" ? string("pl") : t) + ">";
    return GeneratorUnit(a.lemma, tags);
}

bool IsAdjective(const AnalysesBySurface& analyses, const string& word) {
    const auto it = analyses.find(word);
    if (it == analyses.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const Analysis* a) { return a->Pos() == "adj"; });
}

// The plural of a Spanish word the analyser lacks, by the spelling rules
// (code page 437), but for the cardinals, which the analyser does not
// give: cien and ciento have cientos, mil miles (hundreds, thousands), the
// others none (tens: decenas, not dieces).
string RulePlural(const string& w) {
    static const std::map<string, string> kCardinals = {
        {"cien", "cientos"}, {"ciento", "cientos"}, {"mil", "miles"}};
    static const std::set<string> kNoPlural = {
        "cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
        "once", "doce", "trece", "catorce", "quince", "veinte", "treinta", "cuarenta", "cincuenta",
        "sesenta", "setenta", "ochenta", "noventa"};
    if (const auto it = kCardinals.find(w); it != kCardinals.end()) return it->second;
    if (kNoPlural.count(w)) return "";
    return SpanishPlural(w);
}

// The model to conjugate a Spanish verb translation by: its own entry's,
// else its first word's (llevar of "llevar a cabo"), its plain verb's
// (lavar of lavarse), or the regular model of its ending.
uint8_t ModelOf(const string& key, const std::unordered_map<string, uint8_t>& models) {
    string first = key.substr(0, key.find(' '));
    for (const string& candidate : {key, first}) {
        if (const auto it = models.find(candidate); it != models.end()) return it->second;
    }
    string plain = first;
    if (DropPronoun(plain))
        if (const auto it = models.find(plain); it != models.end()) return it->second;
    return verbs::RegularModelOf(plain);
}

bool SpanishInflections(const std::map<string, KeyUse>& keys, const Morphology& m,
                        const vector<OutEntry>& spanishEntries, const string& apertium,
                        std::map<string, OutInflection>& out) {
    FaultCount& rulePlurals = gFaults["Spanish translations whose plural the generator lacks (made by the spelling rules)"];
    FaultCount& bare = gFaults["Spanish noun translations left in the singular (no plural: not a noun, the generator silent)"];
    bare.why = "a noun's sense may hold a word of another kind, or an invariable one (el análisis, los análisis)";
    // A Spanish adjective standing for an English one has the plural of
    // an adjective made a noun (the Russians: los rusos, thousands: miles),
    // as an English word with a plural is a noun: in its masculine, the
    // gender of a group of either sex.
    std::unordered_set<string> wanted;  // the words of the noun and adjective keys
    for (const auto& [key, use] : keys)
        if (use.noun || use.adjective)
            for (const string& w : Words(key)) wanted.insert(w);
    AnalysesBySurface analyses;
    for (const auto& [surface, a] : m.forms) {
        const string cp = Utf8ToCp437(surface);
        if (wanted.count(cp)) analyses[cp].push_back(&a);
    }
    std::unordered_map<string, uint8_t> models;  // verb headword -> its model
    for (const OutEntry& e : spanishEntries)
        if (IsPartOfSpeech(e.code, kPosVerb) && e.extra) models.emplace(e.headword, e.extra);
    // The noun phrases: the first word and the adjectives after it.
    struct Phrase {
        vector<string> words;       // code page 437
        vector<string> units;       // the unit of each word made plural; empty: the rules, or left as it is
        vector<bool> byRule;
    };
    std::map<string, Phrase> phrases;
    Generator gen(apertium + "/eng-spa.autogen.bin");
    for (const auto& [key, use] : keys) {
        if (!use.noun && !use.adjective) continue;
        Phrase p;
        p.words = Words(key);
        const Analysis* head = Singular(analyses, p.words[0], "n", use.genders);
        if (!head) head = Singular(analyses, p.words[0], "adj", use.genders);
        string headUnit;
        bool rule = false;
        if (head) headUnit = PluralUnit(*head);
        else if (!analyses.count(p.words[0]) && !m.lemmaPos.count(Cp437ToUtf8(p.words[0])))
            rule = true;  // a noun the analyser lacks (FreeDict's)
        else
            continue;  // another kind of word leads the phrase (el, de): no plural
        p.units.push_back(headUnit);
        p.byRule.push_back(rule);
        if (!headUnit.empty()) gen.Ask(headUnit);
        // The adjectives that agree with it, in its gender.
        const string gender = head ? GenderTag(*head) : string();
        const uint8_t genders = gender == "f" ? kFeminineFlag : gender == "m" ? kMasculineFlag : use.genders;
        for (size_t i = 1; i < p.words.size() && IsAdjective(analyses, p.words[i]); ++i) {
            const Analysis* adj = Singular(analyses, p.words[i], "adj", genders);
            if (!adj) break;
            p.units.push_back(PluralUnit(*adj));
            p.byRule.push_back(false);
            gen.Ask(p.units.back());
        }
        phrases[key] = p;
    }
    if (!gen.Run()) return false;
    for (const auto& [key, use] : keys) {
        OutInflection inflection{key, {}};
        if (const auto it = phrases.find(key); it != phrases.end()) {
            const Phrase& p = it->second;
            vector<string> words;
            for (const string& w : p.words) words.push_back(Cp437ToUtf8(w));
            bool made = true;
            for (size_t i = 0; i < p.units.size() && made; ++i) {
                string plural = p.byRule[i] ? Cp437ToUtf8(RulePlural(p.words[i])) : gen.Answer(p.units[i]);
                if (p.byRule[i] && !plural.empty()) ++rulePlurals.before;
                made = !plural.empty();
                if (made) words[i] = plural;
            }
            if (made) Put(inflection, fmt::kInflectPlural, Joined(words));
            else if (use.noun) ++bare.before;
        } else if (use.noun) {
            ++bare.before;
        }
        if (use.verb) {
            // The conjugator writes a pronominal verb's pronoun before its
            // forms (se lava) and keeps a phrase's other words (echa de menos).
            const string infinitive = key.substr(0, key.find(' '));
            string plain = infinitive;
            DropPronoun(plain);
            if (verbs::RegularModelOf(plain) != 0) {
                const uint8_t model = ModelOf(key, models);
                verbs::VerbForm present[verbs::kPersonCount], nonFinite[verbs::kPersonCount];
                verbs::ConjugateInfinitive(key, model, 1, true, present);
                verbs::ConjugateInfinitive(key, model, verbs::kNonFinite, true, nonFinite);
                Put(inflection, fmt::kInflectPresent1, Cp437ToUtf8(string(present[0].View())));
                Put(inflection, fmt::kInflectPresent3, Cp437ToUtf8(string(present[2].View())));
                Put(inflection, fmt::kInflectGerund, Cp437ToUtf8(string(nonFinite[1].View())));
                Put(inflection, fmt::kInflectParticiple, Cp437ToUtf8(string(nonFinite[2].View())));
            }
        }
        if (!inflection.forms.empty()) out[key] = inflection;
    }
    bare.after = bare.before;
    return true;
}

}  // namespace

bool ReadPluralReadings(const string& path, vector<PluralReading>& readings) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dictc: cannot read %s\n", path.c_str());
        return false;
    }
    int number = 0;
    for (string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const vector<string> fields = SplitTrimmed(line, '\t');
        if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
            std::fprintf(stderr, "dictc: %s:%d: a headword, its plural's English and the reason, between tabs\n",
                         path.c_str(), number);
            return false;
        }
        readings.push_back({fields[0], fields[1]});
    }
    return true;
}

bool Inflections(const vector<OutEntry>& entries, bool toEnglish, const Morphology& target,
                 const vector<OutEntry>& spanishEntries, const vector<PluralReading>& readings,
                 const string& apertium, vector<OutInflection>& out) {
    const std::map<string, KeyUse> keys = TranslationKeys(entries);
    std::map<string, OutInflection> byKey;
    if (toEnglish ? !EnglishInflections(keys, target, apertium, byKey)
                  : !SpanishInflections(keys, target, spanishEntries, apertium, byKey)) {
        std::fprintf(stderr, "dictc: the %s generator could not be run\n", toEnglish ? "English" : "Spanish");
        return false;
    }
    if (toEnglish) {
        // A plural of either sex, under its Spanish headword (niño: children).
        FaultCount& missing = gFaults["plural readings whose headword is no noun of the dictionary"];
        std::unordered_map<string, const OutEntry*> byHeadword;
        for (const OutEntry& e : entries) byHeadword.emplace(e.headword, &e);
        for (const PluralReading& r : readings) {
            string headword;
            ToCp437(r.headword, headword);
            const auto it = byHeadword.find(headword);
            if (it == byHeadword.end() || !IsPartOfSpeech(it->second->code, kPosNoun)) {
                ++missing.before;
                ++missing.after;
                continue;
            }
            OutInflection& inflection = byKey[headword];
            inflection.key = headword;
            Put(inflection, fmt::kInflectPluralReading, r.english);
        }
    }
    for (auto& [key, inflection] : byKey) out.push_back(std::move(inflection));
    return true;
}

}  // namespace dictc
