// The forms pass (see forms_pass.h).
//
// Reads: the OutEntry records (headwords, codes, ranks, a Spanish verb's
// model), the analyser's forms, feminines, gerunds and participles,
// WordNet's irregular forms, the British-to-American table (gAmerican),
// the conjugation models of src/verbs/.
// Writes: the OutForm records, sorted as the store searches them (folded
// spelling, then translated entries before untranslated ones, common
// before rare and subjunctive, then rank), and the
// fault counts of forms lost to a headword and of verbs without forms.
#include "forms_pass.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp437.h"
#include "spelling_pass.h"
#include "store/store_fold.h"
#include "verbs/conjugation.h"

namespace dictc {

namespace {

bool Vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// A Spanish verb form ending in a vowel, stressed on its last but one
// syllable, spelt as it is when a pronoun is written onto it: the accent
// goes on that syllable (sienta: siénta-te, cuida: cuída-te, sigue:
// sígue-me). Empty for a word of one syllable or one that has an accent.
// Vowels next to each other are one syllable unless both are strong
// (a, e, o); in one of two weak vowels the second is stressed (cuida);
// the u of qu and gu before e or i is silent.
string StressedBeforePronoun(const string& utf8) {
    string w;
    if (!ToCp437(utf8, w) || w.empty()) return "";
    auto strong = [](char c) { return c == 'a' || c == 'e' || c == 'o'; };
    for (char c : w)
        if (uint8_t(c) >= 0x80) return "";  // an accent already, or a letter we leave alone
    if (!Vowel(w.back())) return "";
    // The syllables' vowel groups, as [first, last] positions.
    vector<std::pair<size_t, size_t>> nuclei;
    for (size_t i = 0; i < w.size(); ++i) {
        if (!Vowel(w[i])) continue;
        const bool silent = w[i] == 'u' && i > 0 && (w[i - 1] == 'q' || w[i - 1] == 'g') && i + 1 < w.size() &&
                            (w[i + 1] == 'e' || w[i + 1] == 'i');
        if (silent) continue;
        if (!nuclei.empty() && nuclei.back().second + 1 == i && !(strong(w[i]) && strong(w[i - 1])))
            nuclei.back().second = i;
        else
            nuclei.push_back({i, i});
    }
    if (nuclei.size() < 2) return "";
    const auto [first, last] = nuclei[nuclei.size() - 2];
    size_t at = last;
    for (size_t i = first; i <= last; ++i)
        if (strong(w[i])) at = i;
    static const std::map<char, char> kAccented = {
        {'a', '\xA0'}, {'e', '\x82'}, {'i', '\xA1'}, {'o', '\xA2'}, {'u', '\xA3'}};
    w[at] = kAccented.at(w[at]);
    return Cp437ToUtf8(w);
}

// A Spanish verb the analyser does not know (besar, callar, desayunar:
// FreeDict's or the curated table's) has no forms of its own, so "besó" or
// "cállate" found nothing. Its simple tenses, participle and gerund come
// from its conjugation model instead (the verb screen's own conjugator).
// A pronominal verb whose plain verb is a headword is left to it (llamo
// is llamar's). A phrase verb whose verb is no verb entry of its own
// (militar en: militar is a noun and an adjective) takes the forms of its
// verb (milité), so that its forms find it.
template <typename Add>
void AddConjugatedForms(const vector<OutEntry>& entries, const Morphology& m,
                        const std::unordered_map<string, size_t>& byHeadword, Add add) {
    FaultCount& fault = gFaults["Spanish verbs without inflected forms (the analyser lacks them: besar)"];
    auto verbEntry = [&](const string& headword) {
        const auto it = byHeadword.find(headword);
        return it != byHeadword.end() && IsPartOfSpeech(entries[it->second].code, kPosVerb);
    };
    for (const OutEntry& e : entries) {
        if (!IsPartOfSpeech(e.code, kPosVerb) || !e.extra) continue;
        const bool phrase = e.headword.find(' ') != string::npos;
        string bare = e.headword.substr(0, e.headword.find(' '));
        const string verbWord = bare;
        const bool pronominal = DropPronoun(bare);
        if (phrase && (verbEntry(verbWord) || verbEntry(bare))) continue;
        if (!phrase && pronominal && byHeadword.count(bare)) continue;
        // A verb the analyser knows keeps its forms, and gains those of its
        // model where the two differ: the analyser conjugates a few verbs
        // as regular (acostar: acosto), which their model does not.
        if (!phrase && !m.lemmaPos.count(Cp437ToUtf8(bare))) ++fault.before;
        const string lemma = Cp437ToUtf8(e.headword);
        auto last = [](const verbs::VerbForm& f) {
            const std::string_view v = f.View();
            const size_t blank = v.rfind(' ');
            return Cp437ToUtf8(blank == std::string_view::npos ? v : v.substr(blank + 1));
        };
        // The simple tenses, the affirmative imperative and the non-finite
        // forms (participle, gerund: sintiendo), with the forms accepted
        // beside them (irgo, imprimido); the participle stands for the
        // compound tenses.
        for (uint16_t tense = 1; tense <= verbs::kAllTenseCount; ++tense) {
            if (tense > verbs::kSimpleTenseCount && tense < verbs::kImperative) continue;
            for (const bool ra : {true, false}) {
                if (!ra && tense != verbs::kPastSubjunctive) continue;
                for (int which = 0; which <= 2; ++which) {
                    verbs::VerbForm forms[verbs::kPersonCount];
                    if (!verbs::ConjugateForms(bare, e.extra, tense, ra, which, forms)) continue;
                    // Tenses 6 and 7 are the subjunctives, marked as the analyser's are (see Forms).
                    // An accented imperative yields to another verb's form, as the analyser's do (sé).
                    // Forms not in use are no forms of the entry (hay has no he).
                    const uint8_t inUse = verbs::FormsInUse(bare, e.extra, tense);
                    for (int p = 0; p < verbs::kPersonCount; ++p) {
                        const verbs::VerbForm& f = forms[p];
                        if (f.Empty() || !(inUse & (1u << p))) continue;
                        const bool accented = std::any_of(f.View().begin(), f.View().end(),
                                                          [](char c) { return uint8_t(c) >= 0x80; });
                        add(last(f), lemma, tense == verbs::kImperative && accented, tense == 6 || tense == 7);
                    }
                }
            }
        }
    }
}

// An English verb the analyser knows only as a noun, or not at all (lie:
// mentir, stare, oppose: the curated table's; lift: FreeDict's), had no
// forms, so "lied" or "staring" found nothing. Its regular forms are made
// by the spelling rules: -s/-es/-ies, -ed/-d/-ied, -ing (dropping a final
// e, lie: lying), a final consonant doubled after one vowel in a word of
// one syllable (stop: stopped). Irregular forms come from WordNet's lists.
template <typename Add>
void AddEnglishVerbForms(const vector<OutEntry>& entries, const Morphology& m, Add add) {
    FaultCount& fault = gFaults["English verbs without inflected forms (the analyser lacks the verb: lie, stare)"];
    // A headword that is itself a form of another verb (washing, broken:
    // the derived headwords) takes no forms.
    std::unordered_set<string> verbForms;
    for (const auto& [surface, a] : m.forms)
        if (a.Pos() == "vblex" && a.lemma != surface) verbForms.insert(surface);
    for (const OutEntry& e : entries) {
        const string& w = e.headword;
        if (!IsPartOfSpeech(e.code, kPosVerb) || w.size() < 2 || !std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }) ||
            verbForms.count(w))
            continue;
        const auto known = m.lemmaPos.find(w);
        if (known != m.lemmaPos.end() && known->second.count(kPosVerb)) continue;
        ++fault.before;
        const EnglishVerbForms f = EnglishRegularForms(w);
        for (const string& form : {f.s, f.ed, f.ing}) add(form, w, false);
    }
}

bool EndsWith(const string& w, const char* end) {
    const size_t n = std::char_traits<char>::length(end);
    return w.size() >= n && w.compare(w.size() - n, n, end) == 0;
}

}  // namespace

// The words of Greek and Gaelic spelling; every other final ch is a
// sibilant (teaches, marches, starches, searches).
bool FinalChSaidK(const string& w) {
    static const std::set<string> kWords = {"stomach", "epoch", "loch", "tech", "eunuch", "czech",
                                            "conch", "hemistich", "distich", "lamellibranch"};
    if (!EndsWith(w, "ch")) return false;
    const size_t blank = w.rfind(' ');
    const string last = Lower(w.substr(blank == string::npos ? 0 : blank + 1));
    if (kWords.count(last)) return true;
    // -arch of a ruler (monarch, patriarch, oligarch, hierarch, exarch;
    // not march, starch, search) and -ych (triptych, psych).
    for (const char* end : {"narch", "iarch", "garch", "rarch", "xarch", "ych"})
        if (EndsWith(last, end)) return true;
    return false;
}

namespace {

// An English word ends in a sibilant that takes -es (bus, box, buzz,
// church, wish), a final ch said k aside.
bool SibilantEnd(const string& w) {
    return !w.empty() && (w.back() == 's' || w.back() == 'x' || w.back() == 'z' || EndsWith(w, "sh") ||
                          (EndsWith(w, "ch") && !FinalChSaidK(w)));
}

}  // namespace

string EnglishSSpelling(const string& form, const string& base) {
    if (FinalChSaidK(base)) return form == base + "es" ? base + "s" : form;
    if (form == base + "s" && SibilantEnd(base)) return base + "es";
    return form;
}

// The regular forms of an English verb by the spelling rules: -s/-es/-ies,
// -ed/-d/-ied, -ing (dropping a final e, lie: lying), a final consonant
// doubled after one vowel in a word of one syllable (stop: stopped).
EnglishVerbForms EnglishRegularForms(const string& w) {
    if (w.size() < 2) return {w + "s", w + "ed", w + "ing"};
    const size_t n = w.size();
    const char last = w[n - 1];
    int vowelGroups = 0;
    for (size_t i = 0; i < n; ++i) vowelGroups += Vowel(w[i]) && (i == 0 || !Vowel(w[i - 1]));
    const bool doubles = vowelGroups == 1 && n >= 3 && !Vowel(last) && last != 'w' && last != 'x' &&
                         last != 'y' && Vowel(w[n - 2]) && !Vowel(w[n - 3]);
    const bool consonantY = last == 'y' && !Vowel(w[n - 2]);
    string s = w, ed = w, ing = w;
    if (consonantY) s = w.substr(0, n - 1) + "ies";
    else if (SibilantEnd(w))
        s += "es";
    else s += "s";
    if (consonantY) ed = w.substr(0, n - 1) + "ied";
    else if (last == 'e') ed += "d";
    else if (doubles) ed += string(1, last) + "ed";
    else ed += "ed";
    if (w.compare(n - 2, 2, "ie") == 0) ing = w.substr(0, n - 2) + "ying";
    else if (last == 'e' && w[n - 2] != 'e' && w[n - 2] != 'y' && w[n - 2] != 'o') ing = w.substr(0, n - 1) + "ing";
    else if (doubles) ing += string(1, last) + "ing";
    else ing += "ing";
    return {s, ed, ing};
}

// The regular plural of an English noun by the spelling rules: -s, -es
// after a sibilant, -ies after a consonant and y.
string EnglishPlural(const string& w) {
    const size_t n = w.size();
    if (n < 2) return w + "s";
    const char last = w[n - 1];
    if (last == 'y' && !Vowel(w[n - 2])) return w.substr(0, n - 1) + "ies";
    if (SibilantEnd(w)) return w + "es";
    return w + "s";
}

// The plural of a Spanish noun or adjective by the rules of spelling
// (empty when the rules give none: a word of one syllable in -s, a word
// ending in -s or -x unstressed on its last syllable, which does not
// change: la crisis, las crisis). Code page 437.
string SpanishPlural(const string& w) {
    if (w.size() < 2) return "";
    static const std::map<char, char> kPlain = {
        {'\xA0', 'a'}, {'\x82', 'e'}, {'\xA1', 'i'}, {'\xA2', 'o'}, {'\xA3', 'u'}};
    static const std::map<char, char> kAccented = {
        {'a', '\xA0'}, {'e', '\x82'}, {'i', '\xA1'}, {'o', '\xA2'}, {'u', '\xA3'}};
    const char last = w.back();
    const bool accentedLast = kPlain.count(last) > 0;
    if (Vowel(last) || (accentedLast && last != '\xA1' && last != '\xA3')) return w + "s";  // casa, café, sofá
    if (accentedLast) return w + "es";                                               // esquí, tabú
    const string before = w.substr(0, w.size() - 1);
    // A stressed last syllable written with an accent loses it (camión:
    // camiones, inglés: ingleses, alemán: alemanes).
    string unaccented = w;
    bool stressedLast = false;
    for (size_t i = w.size() - 1; i-- > 0;) {
        if (kPlain.count(w[i])) {
            // Only when it is in the last syllable: no vowel after it but
            // the last letters' consonants.
            bool vowelAfter = false;
            for (size_t j = i + 1; j < w.size(); ++j) vowelAfter |= Vowel(w[j]);
            // An accented i or u beside another vowel marks two syllables
            // and keeps its accent (país: países, baúl: baúles).
            const bool hiatus = (w[i] == '\xA1' || w[i] == '\xA3') &&
                                ((i > 0 && Vowel(w[i - 1])) || (i + 1 < w.size() && Vowel(w[i + 1])));
            if (!vowelAfter) {
                if (!hiatus) unaccented[i] = kPlain.at(w[i]);
                stressedLast = true;
            }
            break;
        }
        if (Vowel(w[i])) break;
    }
    if (last == 's' || last == 'x') return stressedLast ? unaccented + "es" : "";  // país: países is the accent's exception
    if (last == 'z') return before + "ces";                                        // luz: luces
    if (last == 'y') return w + "es";                                              // ley: leyes
    if (stressedLast) return unaccented + "es";
    // An unaccented word in -n stressed on its last but one syllable takes
    // an accent there (joven: jóvenes, examen: exámenes).
    if (last == 'n') {
        vector<size_t> vowels;
        for (size_t i = 0; i < w.size(); ++i)
            if (Vowel(w[i]) && !(i > 0 && Vowel(w[i - 1]))) vowels.push_back(i);
        bool accent = false;
        for (char c : w) accent |= kPlain.count(c) > 0;
        if (vowels.size() >= 2 && !accent) {
            string stressed = w;
            const size_t at = vowels[vowels.size() - 2];
            stressed[at] = kAccented.at(stressed[at]);
            return stressed + "es";
        }
    }
    return w + "es";  // árbol: árboles, ciudad: ciudades, mujer: mujeres
}

namespace {

// Forms the analyser does not give: the plural of a Spanish noun or
// adjective it does not know (bobos, enigmas, flemas) and of an English
// noun it does not know, by the rules of spelling. (Diminutives, casita:
// casa, are the store's search's, by rule: as forms they would grow the
// file by a third.)
template <typename Add>
void AddRuleForms(const vector<OutEntry>& entries, const Morphology& m, bool spanish, Add add) {
    FaultCount& plurals = gFaults[spanish ? "Spanish nouns and adjectives without a plural (the analyser lacks them)"
                                          : "English nouns without a plural (the analyser lacks them)"];
    std::unordered_set<string> inflected;  // lemmas the analyser gives a noun or adjective form of
    for (const auto& [surface, a] : m.forms)
        if ((a.Pos() == "n" || a.Pos() == "adj") && surface != a.lemma) inflected.insert(a.lemma);
    for (const OutEntry& e : entries) {
        const string& w = e.headword;
        if (e.code == 0xFF || w.find(' ') != string::npos || w.size() < 2) continue;
        const bool noun = IsPartOfSpeech(e.code, kPosNoun) || e.text.find(char(kPosMasculineNoun)) != string::npos ||
                          e.text.find(char(kPosFeminineNoun)) != string::npos ||
                          (e.text.find(fmt::kSenseSeparator) != string::npos && e.text[0] == char(kPosNoun));
        const bool adjective = IsPartOfSpeech(e.code, kPosAdjective);
        if (!noun && !adjective) continue;
        if (!std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || uint8_t(c) >= 0x80; }))
            continue;
        const string lemma = Cp437ToUtf8(w);
        if (inflected.count(lemma)) continue;
        ++plurals.before;
        if (spanish) {
            const string plural = SpanishPlural(w);
            if (!plural.empty()) add(Cp437ToUtf8(plural), lemma, false);
            // An adjective in -o has its feminine forms (bobo: boba, bobas).
            if (adjective && w.back() == 'o') {
                const string stem = w.substr(0, w.size() - 1);
                add(Cp437ToUtf8(stem + "a"), lemma, false);
                add(Cp437ToUtf8(stem + "as"), lemma, false);
            }
        } else if (noun) {
            add(EnglishPlural(w), lemma, false);
        }
    }
}

}  // namespace

vector<OutForm> Forms(const vector<OutEntry>& entries, const Morphology& m, bool spanish,
                      const vector<std::pair<string, string>>& irregular) {
    std::unordered_map<string, size_t> byHeadword;  // exact headword -> index
    std::unordered_set<string> folded;
    for (size_t i = 0; i < entries.size(); ++i) {
        byHeadword.emplace(entries[i].headword, i);
        folded.insert(FoldKey(entries[i].headword));
    }
    std::map<std::pair<string, size_t>, size_t> seen;  // (form, entry) -> index in out
    vector<OutForm> out;
    // A form whose spelling without accents is a headword is kept: the
    // search takes an exact spelling first (est\xA0 is estar's, not este's).
    // A form spelt exactly as its own headword adds nothing.
    FaultCount& lost = gFaults[spanish ? "Spanish forms lost to a headword" : "English forms lost to a headword"];
    std::set<std::pair<string, size_t>> lostBefore;
    auto add = [&](const string& formUtf8, const string& lemmaUtf8, bool rare, bool subjunctive = false) {
        string form, lemma;
        if (!ToCp437(formUtf8, form) || !ToCp437(lemmaUtf8, lemma)) return;
        if (form.empty() || form.size() > size_t(fmt::kMaxHeadword)) return;
        auto it = byHeadword.find(lemma);
        if (it == byHeadword.end()) it = byHeadword.find(FoldKey(lemma));
        // A British lemma's forms (theatres) find its American headword.
        if (it == byHeadword.end() && !spanish && gAmerican) it = byHeadword.find(American(lemma, *gAmerican));
        if (it == byHeadword.end()) return;
        if (form == entries[it->second].headword) return;
        if (folded.count(FoldKey(form)) && FoldKey(form) != FoldKey(entries[it->second].headword))
            if (lostBefore.insert({FoldKey(form), it->second}).second) ++lost.before;
        const auto [at, fresh] = seen.emplace(std::make_pair(form, it->second), out.size());
        if (!fresh) {
            out[at->second].rare &= rare;
            out[at->second].subjunctive &= subjunctive;
            return;
        }
        out.push_back({form, uint16_t(it->second + 1), entries[it->second].rank, rare, subjunctive});
    };
    for (const auto& [surface, a] : m.forms) {
        string lemma = a.lemma;
        if (spanish && a.Pos() == "n" && a.Has("f")) {
            const auto f = m.feminine.find(a.lemma + "<n><f>");
            if (f != m.feminine.end() && byHeadword.count(Utf8ToCp437(f->second))) lemma = f->second;
        }
        // A participle's feminine and plural (preocupadas) find the
        // participle when it is a headword (preocupado); the masculine
        // singular stays a form of its verb, which gives the headword its
        // verb sense.
        if (spanish && a.Pos() == "vblex" && a.Has("pp") && !(a.Has("m") && a.Has("sg"))) {
            const auto pp = m.generated.find(a.lemma + "<pp>");
            const auto at = pp == m.generated.end() ? byHeadword.end() : byHeadword.find(Utf8ToCp437(pp->second));
            if (at != byHeadword.end() && (entries[at->second].code & 0x1F) == kPosAdjective) lemma = pp->second;
        }
        // An accented imperative yields to another verb's form spelt the
        // same (s\x82 is saber's before ser's); unaccented ones keep their
        // rank, as the verb part of di-me-lo needs decir's di.
        const bool rare = a.Has("imp") && std::any_of(surface.begin(), surface.end(),
                                                      [](char c) { return uint8_t(c) >= 0x80; });
        // So may a subjunctive (below).
        const bool subjunctive = spanish && (a.Has("prs") || a.Has("pis"));
        add(surface, lemma, rare, subjunctive);
        if (!spanish) {
            // A capitalised word's form written small (marches of March,
            // misses of Miss) yields to the small word's (march, miss).
            add(Lower(surface), lemma, rare || (Lower(lemma) != lemma && byHeadword.count(Utf8ToCp437(Lower(lemma)))));
            // The analyser's misspelt -s forms (teachs, patriarches) are
            // found as English spells them too (teaches, patriarchs).
            if (const string spelt = EnglishSSpelling(surface, a.lemma); spelt != surface) add(spelt, lemma, rare);
        }
        // A tú imperative as it is spelt before a pronoun written onto it
        // (sienta in siéntate, levanta in levántate): the search finds the
        // verb part of siéntate spelt so, sentar's and not sentir's (whose
        // sienta is the usted imperative). Marked rare, so never before
        // another word.
        if (spanish && a.Has("imp") && a.Has("p2") && a.Has("sg")) {
            const string stressed = StressedBeforePronoun(surface);
            if (!stressed.empty()) add(stressed, lemma, true);
        }
    }
    for (const auto& [form, lemma] : irregular) add(form, lemma, false);
    AddRuleForms(entries, m, spanish, add);
    if (spanish) AddConjugatedForms(entries, m, byHeadword, add);
    else AddEnglishVerbForms(entries, m, add);
    // A subjunctive yields only to a word that is no verb (mejores is
    // mejor's plural before mejorar's subjunctive); between verbs the rank
    // decides as before (vayamos stays ir's).
    {
        std::unordered_set<string> withOtherWord;
        for (const OutForm& f : out)
            if (!IsPartOfSpeech(entries[f.entry - 1].code, kPosVerb)) withOtherWord.insert(FoldKey(f.form));
        for (OutForm& f : out) f.subjunctive &= withOtherWord.count(FoldKey(f.form)) > 0;
    }
    // The forms of a verb the dictionary does not translate (the second
    // list's) come after every other entry's (dime: decir's before dimir's).
    vector<bool> untranslated(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) untranslated[i] = entries[i].text == fmt::kUntranslatedText;
    std::sort(out.begin(), out.end(), [&untranslated](const OutForm& a, const OutForm& b) {
        const int c = CompareFolded(a.form, b.form);
        if (c) return c < 0;
        if (untranslated[a.entry - 1] != untranslated[b.entry - 1]) return bool(untranslated[b.entry - 1]);
        if (a.rare != b.rare) return b.rare;
        if (a.subjunctive != b.subjunctive) return b.subjunctive;
        if (a.rank != b.rank) return a.rank > b.rank;
        return a.entry < b.entry;
    });
    return out;
}

vector<std::pair<string, string>> IrregularForms(bool spanish, const vector<std::pair<string, string>>& wordnet,
                                                 const std::map<string, string>& american,
                                                 const vector<std::pair<string, string>>& britishForms) {
    // The analyser makes impersonal "hay" a lemma of its own; it is
    // haber's present.
    if (spanish) return {{"hay", "haber"}};
    vector<std::pair<string, string>> english = wordnet;
    for (const auto& [form, lemma] : wordnet) english.emplace_back(form, American(lemma, american));
    english.insert(english.end(), britishForms.begin(), britishForms.end());
    return english;
}

}  // namespace dictc
