// The compiler's verb pass (see verb_pass.h).
//
// The reference is Apertium's Spanish generator, run once over every
// simple form of every verb (lt-proc -g over files of lexical units). A
// verb's model is the one of all models that fit its ending whose forms
// agree with most of the generator's; on a tie the earlier model (the
// regular ones come first); a verb the generator does not know takes the
// model of its ending (kEndingModels). The generator has faults of its own, so a few
// verbs are given their model here (kOwnModels: stem changes, accents and -zc- it lacks), and
// every form where model and generator still disagree goes to the report
// with its reason: a known fault of the reference, or, when none explains
// it, ours.
//
// Reads: the Spanish-to-English entries (headwords, texts, codes), the
// Spanish analyser's verb tags, WordNet's English verbs, the generator
// eng-spa.autogen.bin (run through lt-proc).
// Writes: each verb entry's model (its extra byte), the code of
// infinitives without a part of speech (made verbs), and the report of
// disagreements (build/verbs-report.txt).
#include "verb_pass.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <algorithm>

#include "platform/cp437.h"
#include "hunspell.h"
#include "sources.h"
#include "store/store_fold.h"
#include "verbs/conjugation.h"
#include "verbs/verb_models.h"

namespace {

using std::string;
using std::vector;

constexpr const char* kSpellingDirectory = "/usr/share/hunspell";  // hunspell-es
constexpr const char* kWordList = "/usr/share/dict/spanish";        // wspanish

constexpr const char* kTenseTags[verbs::kSimpleTenseCount] = {"pri", "ifi", "pii", "fti",
                                                              "cni", "prs", "pis"};
constexpr const char* kPersonTags[verbs::kPersonCount] = {"<p1><sg>", "<p2><sg>", "<p3><sg>",
                                                          "<p1><pl>", "<p2><pl>", "<p3><pl>"};
constexpr int kFormsPerVerb = verbs::kSimpleTenseCount * verbs::kPersonCount;

// Verbs whose stem change the generator lacks (almorzo for almuerzo),
constexpr const char* kOwnModels[][2] = {
    {"almorzar", "contar"}, {"forzar", "contar"},   {"esforzar", "contar"}, {"reforzar", "contar"},
    {"avergonzar", "contar"}, {"volcar", "contar"},     {"revolcar", "contar"},
    {"colgar", "contar"},   {"descolgar", "contar"}, {"rogar", "contar"},   {"holgar", "contar"},
    {"soltar", "contar"},   {"degollar", "contar"}, {"comenzar", "pensar"}, {"empezar", "pensar"},
    {"tropezar", "pensar"}, {"negar", "pensar"},    {"renegar", "pensar"},  {"fregar", "pensar"},
    {"regar", "pensar"},    {"segar", "pensar"},      {"sosegar", "pensar"},
    {"cegar", "pensar"},    {"apretar", "pensar"},  {"errar", "errar"},     {"cocer", "volver"},
    {"torcer", "volver"},   {"retorcer", "volver"}, {"escocer", "volver"},  {"jugar", "jugar"},
    // and the accent on a stressed i or u that it lacks (crio for crío).
    {"criar", "enviar"},    {"vaciar", "enviar"},   {"rehusar", "rehusar"}, {"ahumar", "rehusar"},
    {"aunar", "rehusar"},   {"aullar", "rehusar"},  {"maullar", "rehusar"}, {"enraizar", "aislar"},
    {"cohibir", "prohibir"},
    // and the -zc- it lacks (luzo for luzco).
    {"lucir", "lucir"},     {"relucir", "lucir"},   {"decrecer", "conocer"}, {"estremecer", "conocer"},
    // Verbs it does not know at all, whose ending would give the wrong
    // model or none: stem changes (miento, nieva, hiela, me arrepiento, me
    // rindo), accents (esquío, me fío, rocío), -zc- (desconozco), and regular verbs an
    // ending misleads (recompenso is no pensar's, me atrevo no ver's).
    {"mentir", "sentir"},   {"arrepentir", "sentir"}, {"rendir", "pedir"},   {"nevar", "pensar"},
    {"merendar", "pensar"}, {"asentar", "pensar"},  {"decentar", "pensar"}, {"hender", "perder"},
    {"fender", "perder"},   {"esquiar", "enviar"},  {"extraviar", "enviar"}, {"fiar", "enviar"},
    {"desconocer", "conocer"}, {"recompensar", "hablar"}, {"atrever", "comer"}, {"mecer", "comer"},
    {"helar", "pensar"},    {"ingerir", "sentir"},  {"rociar", "enviar"},   {"desconfiar", "enviar"},
    // and a stem change the generator gets wrong (acosto for acuesto).
    {"acostar", "contar"},
    // Verbs the spelling dictionary does not know either: abniego.
    {"abnegar", "pensar"}, {"podrir", "podrir"},
    // Forms the Academy accepts side by side, of which the spelling
    // dictionary lacks one (a model chosen by it would drop it): yazgo and
    // yago beside yazco; irgo beside yergo; predeciré beside prediré and
    // contradiré beside contradeciré; roigo and royo beside roo; adecuo
    // beside adecúo; palio and palío, vidrío and vidrio; cimiento and
    // cimento, pliego and plego, trueco and troco, emparento and empariento.
    {"yacer", "yacer"},     {"erguir", "erguir"},   {"predecir", "predecir"}, {"contradecir", "contradecir"},
    {"desdecir", "contradecir"}, {"roer", "roer"},  {"adecuar", "adecuar"}, {"evacuar", "adecuar"},
    {"licuar", "adecuar"},  {"repatriar", "expatriar"}, {"agriar", "expatriar"}, {"vidriar", "expatriar"},
    {"paliar", "paliar"},   {"historiar", "paliar"}, {"auxiliar", "paliar"}, {"cimentar", "errar"},
    {"plegar", "errar"},    {"trocar", "trocar"},   {"emparentar", "emparentar"},
    // Verbs the spelling dictionary judges after another model: the accent
    // of a split vowel pair (homogeneízo, rehúyo, rumío), the h of a
    // diphthong opening a syllable (huelo, deshueso); and henchir, which it
    // lists without its verb flags (hincho).
    {"homogeneizar", "aislar"}, {"rehuir", "rehuir"}, {"oler", "volver"},
    {"desosar", "desosar"}, {"henchir", "pedir"},   {"muir", "construir"},
    // rumiar keeps its i unstressed, like anunciar (rumio, rumia); the
    // spelling dictionary is right there.
    {"rumiar", "hablar"},
    // Two verbs spelt alike, one regular and one with a stem change, which
    // the spelling dictionary accepts together: the verb a learner means
    // is the one of the entry's sense or, without a translation, the one
    // in use today; the other's forms are no variant of it (apuesto, to
    // bet, not aposto, to post a guard; aterro, to terrify, not atierro,
    // to cover with earth; cuelo, to strain, not colo, to confer a
    // benefice). arrendar and encovar are one verb each, conjugated as the
    // Academy conjugates it (arriendo, encuevo); templar is regular.
    {"apostar", "contar"},  {"colar", "contar"},    {"encovar", "contar"},  {"desencovar", "contar"},
    {"arrendar", "pensar"}, {"templar", "hablar"},  {"aterrar", "hablar"},  {"aforar", "hablar"},
    {"atorar", "hablar"},   {"enrocar", "hablar"},  {"follar", "hablar"},
    // atestar: to testify is regular; to cram, once atiesto, is today
    // regular too, with atiesto accepted beside it.
    {"atestar", "emparentar"},
    // The participle in -scripto beside -scrito (inscrito, inscripto).
    {"adscribir", "inscribir"}, {"circunscribir", "inscribir"}, {"describir", "inscribir"},
    {"inscribir", "inscribir"}, {"prescribir", "inscribir"}, {"proscribir", "inscribir"},
    {"subscribir", "inscribir"}, {"suscribir", "inscribir"}, {"transcribir", "inscribir"},
    {"trascribir", "inscribir"},
};

// Endings whose verbs all follow one model, for verbs the generator does
// not know (atenerse, entrever); the longest ending that fits decides.
constexpr const char* kEndingModels[][2] = {
    {"tener", "tener"}, {"venir", "venir"}, {"poner", "poner"}, {"hacer", "hacer"},
    {"facer", "satisfacer"}, {"decir", "decir"}, {"traer", "traer"}, {"caer", "caer"},
    {"salir", "salir"}, {"valer", "valer"}, {"ver", "ver"}, {"ducir", "traducir"},
    {"ecer", "conocer"}, {"uir", "construir"}, {"e\xA1r", "re\xA1r"}, {"o\xA1r", "o\xA1r"},
    {"vestir", "pedir"}, {"pedir", "pedir"}, {"seguir", "pedir"}, {"sentir", "sentir"},
    {"ferir", "sentir"}, {"vertir", "sentir"}, {"contar", "contar"}, {"probar", "contar"},
    {"volver", "volver"}, {"mover", "volver"}, {"pensar", "pensar"}, {"cerrar", "pensar"},
    {"tender", "perder"}, {"mostrar", "contar"}, {"cordar", "contar"},
};

uint8_t ModelNumber(const char* name);

uint8_t ModelByEnding(const string& bare, uint8_t otherwise) {
    size_t longest = 0;
    uint8_t model = otherwise;
    for (const auto& e : kEndingModels) {
        const size_t n = std::strlen(e[0]);
        const uint8_t m = ModelNumber(e[1]);
        if (n <= longest || bare.size() < n || bare.compare(bare.size() - n, n, e[0]) != 0) continue;
        if (n == 3 && string(e[0]) == "uir" && bare.size() > 3 &&
            (bare[bare.size() - 4] == 'g' || bare[bare.size() - 4] == 'q'))
            continue;  // seguir, delinquir: the u is silent
        if (string(e[0]) == "ver" && bare.size() > 3 && bare[bare.size() - 4] != 'e') continue;  // prever, not mover
        if (!verbs::ModelFits(bare, m)) continue;
        longest = n;
        model = m;
    }
    return model;
}

string Utf8(const verbs::VerbForm& f) { return Cp437ToUtf8(f.View()); }

// The infinitive a headword's forms are compared on: its first word, a
// pronoun written onto it dropped (levantarse: levantar).
string BareInfinitive(const string& headword) {
    string w = headword.substr(0, headword.find(' '));
    if (w.size() >= 4 && w.compare(w.size() - 2, 2, "se") == 0) {
        const string base = w.substr(0, w.size() - 2);
        if (verbs::RegularModelOf(base)) return base;
    }
    return w;
}

bool PlainLetters(const string& utf8) {
    for (unsigned char c : utf8)
        if (!(c >= 'a' && c <= 'z') && c < 0x80) return false;
    return !utf8.empty();
}

uint8_t ModelNumber(const char* name) {
    for (int i = 1; i <= verbs::kModelCount; ++i)
        if (string(verbs::kConjugationModels[i].name) == name) return uint8_t(i);
    return 0;
}

// The 42 simple forms of a model in generator order (tense, then person).
void SimpleForms(const string& infinitive, uint8_t model, string* out) {
    for (int t = 1; t <= verbs::kSimpleTenseCount; ++t) {
        verbs::VerbForm forms[verbs::kPersonCount];
        verbs::ConjugateInfinitive(infinitive, model, uint16_t(t), true, forms);
        for (int p = 0; p < verbs::kPersonCount; ++p) out[(t - 1) * verbs::kPersonCount + p] = Utf8(forms[p]);
    }
}

// The forms the spelling dictionary is asked about: the seven simple
// tenses (both past subjunctives), the participle and the gerund, and the
// model's second and third forms of them (second true).
struct JudgedForm {
    string form;
    bool second;
};
std::vector<JudgedForm> JudgedForms(const string& infinitive, uint8_t model) {
    std::vector<JudgedForm> out;
    for (uint16_t t = 1; t <= verbs::kSimpleTenseCount + 1; ++t) {
        const uint16_t tense = t == verbs::kSimpleTenseCount + 1 ? verbs::kNonFinite : t;
        for (const bool ra : {true, false}) {
            if (!ra && tense != verbs::kPastSubjunctive) continue;
            for (int which = 0; which <= 2; ++which) {
                verbs::VerbForm forms[verbs::kPersonCount];
                if (!verbs::ConjugateForms(infinitive, model, tense, ra, which, forms)) continue;
                for (int p = 0; p < verbs::kPersonCount; ++p)
                    if (!forms[p].Empty() && !(tense == verbs::kNonFinite && p == 0)) out.push_back({Utf8(forms[p]), which > 0});
            }
        }
    }
    return out;
}

bool SecondFormModel(int m) { return std::strchr(verbs::kConjugationModels[m].name, '(') != nullptr; }

string WithoutAccents(const string& utf8) {
    string cp = Utf8ToCp437(utf8);
    for (char& c : cp) {
        switch (uint8_t(c)) {
            case 0xA0: c = 'a'; break;
            case 0x82: c = 'e'; break;
            case 0xA1: c = 'i'; break;
            case 0xA2: c = 'o'; break;
            case 0xA3: c = 'u'; break;
            default: break;
        }
    }
    return cp;
}

int Vowels(const string& utf8) {
    int groups = 0;
    bool in = false;
    for (char c : WithoutAccents(utf8)) {
        const bool v = std::strchr("aeiou\x81", c) != nullptr && c != 0;
        if (v && !in) ++groups;
        in = v;
    }
    return groups;
}

bool ReplaceFirst(string& s, const string& from, const string& to, size_t start = 0) {
    const size_t at = s.find(from, start);
    if (at == string::npos) return false;
    s.replace(at, from.size(), to);
    return true;
}

// Why our form and the generator's differ. tense: our six forms of the
// tense; sibling: the form of the same person when the verb is taken as
// one of the other conjugation (verter as vertir).
string Reason(const string& ours, const string& ref, const string* tense, const string& sibling) {
    if (WithoutAccents(ours) == WithoutAccents(ref)) {
        // An accented letter is two bytes of UTF-8: the longer form has more accents.
        if (ours.size() > ref.size()) return "reference: accent missing";
        if (ref.size() > ours.size())
            return Vowels(ours) == 1 ? "reference: accent on a word of one syllable (2010 rules)"
                                     : "reference: accent where none is written";
        return "reference: accent misplaced";
    }
    // A spelling change before e or before a and o that the reference lacks.
    static const char* const kSpelling[][2] = {{"gu", "g"}, {"qu", "c"}, {"c", "z"},  {"gü", "gu"},
                                               {"j", "g"},  {"z", "c"},  {"g", "gu"}, {"c", "qu"}};
    for (const auto& sp : kSpelling)
        for (size_t at = ours.find(sp[0]); at != string::npos; at = ours.find(sp[0], at + 1)) {
            string s = ours;
            s.replace(at, std::strlen(sp[0]), sp[1]);
            if (s == ref) return "reference: spelling change missing";
        }
    // The i of ió, ie after ñ and ll, which the reference keeps (tiñió).
    for (const char* end : {"ñ", "ll"})
        for (size_t at = ours.find(end); at != string::npos; at = ours.find(end, at + 1)) {
            string s = ours;
            s.insert(at + std::strlen(end), "i");
            if (s == ref || WithoutAccents(s) == WithoutAccents(ref)) return "reference: i kept after ñ or ll";
            string t = s;  // with the stem change undone as well (teñió)
            if (ReplaceFirst(t, "i", "e") && t == ref) return "reference: i kept after ñ or ll";
        }
    // A stem change the reference lacks (almorzo).
    static const char* const kStem[][2] = {{"ue", "o"}, {"ie", "e"}, {"i", "e"}, {"u", "o"},
                                           {"üe", "o"}, {"ie", "i"}, {"ue", "u"}, {"ye", "e"}};
    for (const auto& st : kStem)
        for (size_t at = ours.find(st[0]); at != string::npos; at = ours.find(st[0], at + 1)) {
            string s = ours;
            s.replace(at, std::strlen(st[0]), st[1]);
            if (s == ref) return "reference: stem change missing";
            for (const auto& sp : kSpelling) {
                string u = s;
                for (size_t k = u.find(sp[0]); k != string::npos; k = u.find(sp[0], k + 1)) {
                    string w = u;
                    w.replace(k, std::strlen(sp[0]), sp[1]);
                    if (w == ref) return "reference: stem change missing";
                }
            }
        }
    for (int p = 0; p < verbs::kPersonCount; ++p)
        if (tense[p] == ref) return "reference: the form of another person";
    if (ref.size() < ours.size() && ours.compare(0, ref.size(), ref) == 0) return "reference: form cut short";
    if (ref == sibling) return "reference: conjugated with the ending of another conjugation";
    // A stem change where the stress is not on the stem (demuestramos).
    static const char* const kStressless[][2] = {{"o", "ue"}, {"e", "ie"}, {"o", "üe"}};
    for (const auto& st : kStressless)
        for (size_t at = ours.find(st[0]); at != string::npos; at = ours.find(st[0], at + 1)) {
            string s = ours;
            s.replace(at, std::strlen(st[0]), st[1]);
            if (s == ref) return "reference: stem change where the stress is not on the stem";
        }
    return "ours: not explained by a known fault of the reference";
}

bool VerbTranslations(const string& text, const VerbPassSources& sources) {
    // Single-sense entries only (no part-of-speech byte); most of the
    // translations must be English verbs.
    if (text.find('|') != string::npos) return false;
    std::stringstream in(Cp437ToUtf8(text));
    string t;
    int all = 0, verbsFound = 0;
    while (std::getline(in, t, ',')) {
        while (!t.empty() && t.front() == ' ') t.erase(0, 1);
        if (t.rfind("to ", 0) == 0) t = t.substr(3);
        const string first = t.substr(0, t.find(' '));
        ++all;
        if (sources.englishVerb(first)) ++verbsFound;
    }
    return all > 0 && 2 * verbsFound >= all;
}

}  // namespace

bool RunVerbPass(vector<VerbPassEntry>& entries, const VerbPassSources& sources, const string& reportPath,
                 VerbPassResult& result) {
    // Infinitives without a part of speech whose translations are verbs.
    for (VerbPassEntry& e : entries) {
        if (*e.code != 0xFF || e.headword->find(' ') != string::npos) continue;
        const string bare = BareInfinitive(*e.headword);
        if (!verbs::RegularModelOf(bare)) continue;
        const string lemma = Cp437ToUtf8(bare);
        if (sources.verbTag(lemma).empty() && !VerbTranslations(*e.text, sources)) continue;
        *e.code = kPosVerb;
        ++result.marked;
    }
    // Impersonal phrases are no verbs to conjugate (haber que: hay que;
    // ser hora de: es hora de), nor phrases whose verb is not their first
    // word (no dar tregua, whose imperative is the negative alone;
    // probablemente poder): phrase entries.
    for (VerbPassEntry& e : entries) {
        if (!IsPartOfSpeech(*e.code, kPosVerb)) continue;
        if (e.headword->rfind("haber ", 0) == 0 || e.headword->rfind("ser ", 0) == 0 ||
            !verbs::RegularModelOf(e.headword->substr(0, e.headword->find(' ')))) {
            *e.code = kPosPhrase;
            ++result.phrasesLeftOut;
        }
    }
    // The reference forms of every verb.
    vector<size_t> verbIndex;
    vector<string> units, tags;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!IsPartOfSpeech(*entries[i].code, kPosVerb)) continue;
        verbIndex.push_back(i);
        const string lemma = Cp437ToUtf8(BareInfinitive(*entries[i].headword));
        string tag = sources.verbTag(lemma);
        if (tag.empty()) tag = "vblex";
        for (const char* tense : kTenseTags)
            for (const char* person : kPersonTags)
                units.push_back(PlainLetters(lemma) ? "^" + lemma + "<" + tag + "><" + tense + ">" + person + "$"
                                                    : string("^-$"));
    }
    vector<string> reference;
    if (!dictc::Generate(sources.generator, units, reference)) {
        std::fprintf(stderr, "dictc: the Spanish generator could not be run (lt-proc -g %s)\n",
                     sources.generator.c_str());
        return false;
    }
    std::ofstream report(reportPath);
    if (!report) return false;
    report << "# Verbs whose forms differ from Apertium's Spanish generator.\n"
              "# headword\tmodel\ttense\tperson\tours\treference\treason\n";
    std::map<string, uint8_t> own;
    for (const auto& o : kOwnModels) own[o[0]] = ModelNumber(o[1]);
    string ours[kFormsPerVerb], candidate[kFormsPerVerb], sibling[kFormsPerVerb];
    for (size_t k = 0; k < verbIndex.size(); ++k) {
        VerbPassEntry& e = entries[verbIndex[k]];
        ++result.verbs;
        const string bare = BareInfinitive(*e.headword);
        const string* ref = &reference[k * kFormsPerVerb];
        uint8_t best = verbs::RegularModelOf(bare);
        const auto known = own.find(Cp437ToUtf8(bare));
        // The generator's choice: the model whose simple forms agree with most of its forms.
        int bestScore = -1;
        std::vector<int> scores(verbs::kModelCount + 1, -1);
        if (best)
            for (int m = 1; m <= verbs::kModelCount; ++m) {
                if (!verbs::ModelFits(bare, uint8_t(m)) || SecondFormModel(m)) continue;
                SimpleForms(bare, uint8_t(m), candidate);
                int score = 0;
                for (int f = 0; f < kFormsPerVerb; ++f) score += candidate[f] == ref[f];
                scores[m] = score;
                if (score > bestScore) {
                    bestScore = score;
                    best = uint8_t(m);
                }
            }
        const bool ownModel = known != own.end() && verbs::ModelFits(bare, known->second);
        if (ownModel) best = known->second;
        else if (best && bestScore == 0) best = ModelByEnding(bare, best);  // a verb the generator does not know
        const uint8_t generatorsChoice = best;
        // The spelling dictionary's judgement, where it knows the verb: the
        // model none of whose forms it lacks and most of whose forms it
        // lists (second forms included); ties go to the generator's
        // agreement, then to the earlier model.
        const std::set<string>* accepted = sources.spellingForms ? sources.spellingForms(Cp437ToUtf8(bare)) : nullptr;
        // Not for ser, ir, haber and dar, whose own forms no affix rule gives.
        // A model given here stands (yacer: the spelling dictionary lacks yazgo and yago).
        if (best && accepted && !ownModel && verbs::kConjugationModels[generatorsChoice].prefixable) {
            ++result.judged;
            int bestMisses = 1 << 30, bestHits = -1, bestAgreement = -1;
            for (int m = 1; m <= verbs::kModelCount; ++m) {
                if (!verbs::ModelFits(bare, uint8_t(m)) || SecondFormModel(m)) continue;
                int misses = 0, hits = 0;
                // A second form counts only as a form of this verb: one the
                // dictionary lists as another word's (puedo, poder's) says
                // nothing of podar.
                for (const JudgedForm& f : JudgedForms(bare, uint8_t(m))) {
                    if (accepted->count(f.form) || (!f.second && sources.spellingWord && sources.spellingWord(f.form))) ++hits;
                    else ++misses;
                }
                const int agreement = m == generatorsChoice ? 1 << 20 : scores[m];
                if (misses < bestMisses || (misses == bestMisses && (hits > bestHits ||
                                                                     (hits == bestHits && agreement > bestAgreement)))) {
                    bestMisses = misses;
                    bestHits = hits;
                    bestAgreement = agreement;
                    best = uint8_t(m);
                }
            }
            if (best != generatorsChoice) ++result.corrected[Cp437ToUtf8(verbs::kConjugationModels[best].name)];
        }
        if (best && verbs::kConjugationModels[best].second) ++result.withOtherForms;
        *e.extra = best;
        if (!best) continue;
        SimpleForms(bare, best, ours);
        // The same verb taken as -er instead of -ir and the other way round.
        string siblingVerb = bare;
        if (siblingVerb.size() > 2) {
            const string end = siblingVerb.substr(siblingVerb.size() - 2);
            siblingVerb.replace(siblingVerb.size() - 2, 2, end == "er" ? "ir" : end == "ir" ? "er" : end);
        }
        if (siblingVerb != bare) SimpleForms(siblingVerb, verbs::RegularModelOf(siblingVerb), sibling);
        else
            for (string& f : sibling) f.clear();
        for (int f = 0; f < kFormsPerVerb; ++f) {
            if (ref[f].empty() || ref[f][0] == '#' || ref[f] == "-") continue;  // unknown to the generator
            ++result.compared;
            // The generator may give two forms ("irgues/yergues"): either will do.
            bool same = ours[f] == ref[f];
            for (size_t at = 0, slash; !same && (slash = ref[f].find('/', at), true); at = slash + 1) {
                same = ref[f].substr(at, slash == string::npos ? string::npos : slash - at) == ours[f];
                if (slash == string::npos) break;
            }
            if (same) {
                ++result.agreeing;
                continue;
            }
            ++result.disagreements;
            const string reason = Reason(ours[f], ref[f], &ours[f - f % verbs::kPersonCount], sibling[f]);
            if (reason.rfind("reference:", 0) == 0) ++result.referenceFaults;
            report << Cp437ToUtf8(*e.headword) << '\t' << Cp437ToUtf8(verbs::kConjugationModels[best].name) << '\t'
                   << f / verbs::kPersonCount + 1 << '\t' << f % verbs::kPersonCount + 1 << '\t' << ours[f]
                   << '\t' << ref[f] << '\t' << reason << '\n';
        }
    }
    return bool(report);
}

namespace dictc {

bool AssignVerbModels(vector<OutEntry>& entries, const Morphology& spa, const string& apertium,
                      const string& reportPath) {
    std::unordered_map<string, string> tags;  // lemma -> its verb tag
    for (const auto& [surface, a] : spa.forms)
        if (a.Pos().rfind("vb", 0) == 0) tags.emplace(a.lemma, a.Pos());
    SpellingVerbs spelling;
    if (!ReadSpellingVerbs(kSpellingDirectory, spelling)) {
        std::fprintf(stderr, "dictc: cannot read the Spanish spelling dictionary in %s (hunspell-es)\n",
                     kSpellingDirectory);
        return false;
    }
    std::set<string> wordList;
    if (!ReadWordList(kWordList, wordList)) {
        std::fprintf(stderr, "dictc: cannot read the Spanish word list %s (wspanish)\n", kWordList);
        return false;
    }
    // The second list of verbs: the infinitives of the spelling dictionary
    // that the word list has too, conjugated by their model although the
    // dictionary has no translation for them.
    FaultCount& added = gFaults["Spanish verbs of the spelling dictionary and the word list without an entry (added, untranslated)"];
    {
        std::unordered_set<string> headwords;
        for (const OutEntry& e : entries) headwords.insert(e.headword);
        // podrir and henchir, which the spelling dictionary lists without their verb flags.
        spelling.forms.emplace("podrir", std::set<string>());
        spelling.forms.emplace("henchir", std::set<string>());
        for (const auto& [infinitive, forms] : spelling.forms) {
            string cp;
            if (!wordList.count(infinitive) || !ToCp437(infinitive, cp) || headwords.count(cp) || headwords.count(cp + "se"))
                continue;
            entries.push_back({cp, fmt::kUntranslatedText, kPosVerb, 0, 0});  // no translation to offer
            ++added.before;
        }
        std::stable_sort(entries.begin(), entries.end(), [](const OutEntry& a, const OutEntry& b) {
            return CompareDictionaryOrder(a.headword, b.headword) < 0;
        });
    }
    VerbPassSources sources;
    sources.generator = apertium + "/eng-spa.autogen.bin";
    sources.verbTag = [&](const string& lemma) {
        const auto it = tags.find(lemma);
        return it == tags.end() ? string() : it->second;
    };
    sources.englishVerb = [](const string& word) { return WordNetKnows(word, kPosVerb); };
    sources.spellingForms = [&](const string& lemma) -> const std::set<string>* {
        const auto it = spelling.forms.find(lemma);
        return it == spelling.forms.end() ? nullptr : &it->second;
    };
    sources.spellingWord = [&](const string& word) { return spelling.words.count(word) > 0; };
    vector<VerbPassEntry> view;
    for (OutEntry& e : entries) view.push_back({&e.headword, &e.text, &e.code, &e.extra});
    VerbPassResult r;
    const auto start = std::chrono::steady_clock::now();
    if (!RunVerbPass(view, sources, reportPath, r)) return false;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double compared = r.compared ? double(r.compared) : 1.0;
    std::printf("dictc: %zu verbs (%zu infinitives made verbs); %zu of %zu simple forms as the generator "
                "gives them (%.3f%%), %zu more where the generator is wrong (%.3f%% together), %zu ours; "
                "listed in %s (%.1f s)\n",
                r.verbs, r.marked, r.agreeing, r.compared, 100.0 * r.agreeing / compared, r.referenceFaults,
                100.0 * (r.agreeing + r.referenceFaults) / compared, r.disagreements - r.referenceFaults,
                reportPath.c_str(), seconds);
    // What the spelling dictionary changed, by model (class).
    size_t corrected = 0;
    for (const auto& [model, n] : r.corrected) {
        gFaults["Spanish verbs of the class of " + model + " conjugated after another model (the spelling dictionary's judgement)"].before = n;
        corrected += n;
    }
    std::printf("dictc: %zu verbs judged by the spelling dictionary; %zu given another model, in %zu classes; "
                "%zu with second forms; %zu verbs added from the second list; %zu impersonal phrases left out\n",
                r.judged, corrected, r.corrected.size(), r.withOtherForms, added.before, r.phrasesLeftOut);
    gFaults["Spanish verbs with forms the Academy accepts beside the first (yergo / irgo: second forms added)"].before = r.withOtherForms;
    gFaults["Spanish impersonal and negated phrases conjugated as verbs (haber que: he que; no dar tregua: no no des tregua; left out of the verb list)"].before = r.phrasesLeftOut;
    return true;
}

}  // namespace dictc
