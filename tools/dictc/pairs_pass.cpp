// The pairs pass (see pairs_pass.h).
//
// Reads: the Pairs of both bilingual files, the Spanish analyser's genders
// and feminine forms, the English analyser's spellings (gEnglishSurfaces),
// WordNet's counts.
// Writes: the Direction's heads, senses and translations (with their
// WordNet counts and gender remarks), each Spanish noun headword's gender,
// gEnglishOf, and the fault counts of lower-case nationalities and of
// feminine nouns without a woman's word.
#include "pairs_pass.h"

#include <utility>

#include "sources.h"
#include "tables_pass.h"

namespace dictc {

std::unordered_map<string, std::set<string>> gEnglishOf;

namespace {

// The gender flags the analyser gives a Spanish noun's singular form (an
// exact spelling first, then in lower case: Instituto as instituto); null
// when it does not know it.
const uint8_t* NounGender(const string& singular, const Morphology& spa) {
    auto it = spa.nounGender.find(singular);
    if (it == spa.nounGender.end()) it = spa.nounGender.find(Lower(singular));
    return it == spa.nounGender.end() ? nullptr : &it->second;
}

string GenderRemark(const Analysis& a, const string& shown, const Morphology& spa) {
    if (a.Pos() != "n") return "";
    if (const string g = AnalyserGender(shown, spa); !g.empty()) return g;
    if (a.Has("mf")) return "(m/f)";
    if (a.Has("f")) return "(f)";
    if (a.Has("m") || a.Has("GD")) return "(m)";
    return "";
}

// The Spanish word as shown: a feminine noun in its feminine form.
string SpanishDisplay(const Analysis& a, const Morphology& spa) {
    if (a.Pos() == "n" && a.Has("f")) {
        const auto it = spa.feminine.find(a.lemma + "<n><f>");
        if (it != spa.feminine.end()) return it->second;
    }
    return a.lemma;
}

// Proper names are kept only where the translation differs.
bool KeepPair(const Pair& p, const string& src, const string& tgt) {
    if (p.src.lemma == "prpers" || p.tgt.lemma == "prpers") return false;
    if (HasDigit(src) || HasDigit(tgt)) return false;
    if (p.src.Pos() == "np" || p.tgt.Pos() == "np") return Lower(src) != Lower(tgt);
    return true;
}

// The lemma as English writes it.
string EnglishCase(const string& lemma) {
    if (lemma.empty() || lemma[0] < 'a' || lemma[0] > 'z' || lemma.find(' ') != string::npos) return lemma;
    if (gEnglishSurfaces.count(lemma)) return lemma;
    string capital = lemma;
    capital[0] = char(capital[0] - 'a' + 'A');
    if (!gEnglishSurfaces.count(capital)) return lemma;
    static std::set<string> counted;
    if (counted.insert(lemma).second) ++gFaults["English nationality and religion words in lower case"].before;
    return capital;
}

}  // namespace

// The gender remark of a Spanish noun as the analyser gives it for its
// singular form (or its plural, for a noun given in the plural: noticias);
// the bilingual pair's tags only where the analyser lacks the word (the
// pairs mis-tag secondary senses: tren, papel as "m/f").
string AnalyserGender(const string& singular, const Morphology& spa) {
    if (const uint8_t* g = NounGender(singular, spa)) return GenderRemarkOf(*g);
    const auto it = spa.pluralGender.find(singular);
    return it == spa.pluralGender.end() ? string() : GenderRemarkOf(it->second);
}

void IndexEnglishTranslations(const vector<Pair>& engSpa, const vector<Pair>& spaEng, const Morphology& spa) {
    for (const Pair& p : engSpa)
        gEnglishOf[SpanishDisplay(p.tgt, spa) + "|" + std::to_string(PosCode(p.tgt.Pos()))].insert(p.src.lemma);
    for (const Pair& p : spaEng)
        gEnglishOf[SpanishDisplay(p.src, spa) + "|" + std::to_string(PosCode(p.src.Pos()))].insert(p.tgt.lemma);
}

void AddPairs(Direction& d, const vector<Pair>& pairs, bool primary, const Morphology& spa) {
    for (const Pair& p0 : pairs) {
        Pair p = p0;
        if (!primary) std::swap(p.src, p.tgt);
        const uint8_t pos = PosCode(p.src.Pos());
        if (!pos) continue;
        const string src = d.toEnglish ? SpanishDisplay(p.src, spa) : EnglishCase(p.src.lemma);
        const string tgt = d.toEnglish ? EnglishCase(p.tgt.lemma) : SpanishDisplay(p.tgt, spa);
        if (!KeepPair(p, src, tgt)) continue;
        const double count = d.toEnglish ? WordNetCount(tgt, PosCode(p.tgt.Pos())) : 0;
        d.Add(src, pos, tgt, d.toEnglish ? "" : GenderRemark(p.tgt, tgt, spa), primary, count);
        Head& h = d.heads[src];
        h.fromBilingual = true;
        if (d.toEnglish && pos == kPosNoun && !h.gender) {
            if (const uint8_t* g = NounGender(src, spa)) h.gender = *g;  // Señor as señor too
            else if (p.src.Has("mf")) h.gender = kMasculineFlag | kFeminineFlag;
            else if (p.src.Has("f")) h.gender = kFeminineFlag;
            else if (p.src.Has("m")) h.gender = kMasculineFlag;
        }
        // Into Spanish, a woman's English word (widow, nun, duchess) is the
        // headword of the feminine of a noun of either gender (viuda).
        if (!d.toEnglish && pos == kPosNoun && p.tgt.Has("GD") && FemaleEnglish(src) != src) {
            const auto f = spa.feminine.find(p.tgt.lemma + "<n><f>");
            if (f != spa.feminine.end() && f->second != tgt) {
                Head& fh = d.HeadFor(FemaleEnglish(src));
                if (!fh.fromBilingual) ++gFaults["women's English words without an entry"].before;
                d.Add(FemaleEnglish(src), pos, f->second, "(f)", primary, 0);
                d.heads[FemaleEnglish(src)].fromBilingual = true;
            }
        }
        // A noun of either gender (jugador, jugadora): its feminine form is a
        // headword of its own, as chica is.
        if (d.toEnglish && pos == kPosNoun && p.src.Has("GD")) {
            const auto f = spa.feminine.find(p.src.lemma + "<n><f>");
            if (f != spa.feminine.end() && f->second != src) {
                const string female = FemaleEnglish(tgt);
                if (female != tgt) ++gFaults["feminine nouns with a man's English word (pairs)"].before;
                d.Add(f->second, pos, female, "", primary, count);
                Head& fh = d.heads[f->second];
                fh.fromBilingual = true;
                fh.gender = kFeminineFlag;
            }
        }
    }
}

}  // namespace dictc
