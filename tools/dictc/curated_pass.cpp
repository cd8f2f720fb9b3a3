// The curated pass (see curated_pass.h).
//
// Reads: tools/dictc/curated.txt, the Spanish analyser's genders.
// Writes: the Direction's preferred senses and first translations (marked
// preferred, which the ranking pass puts first), its headwords and
// translations dropped as wrong, misspelt or broken, and the fault counts
// of each kind.
#include "curated_pass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>

#include "pairs_pass.h"

namespace dictc {

bool ReadCurated(const string& path, vector<CuratedLine>& lines) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dictc: cannot read %s\n", path.c_str());
        return false;
    }
    string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        const vector<string> f = SplitTrimmed(line, '|');
        const bool known = f.size() == 6 && (f[0] == "en" || f[0] == "es") &&
                           (f[2] == "first" || f[2] == "wrong" || f[2] == "misspelt" || f[2] == "drop" ||
                            f[2] == "gender" || f[2] == "verb-first") &&
                           !f[1].empty() && !f[4].empty() && !f[5].empty() && (f[2] != "first" || PosCode(f[3]) != 0) &&
                           (f[2] != "gender" || (f[0] == "es" && (f[4] == "m" || f[4] == "f" || f[4] == "m/f")));
        if (!known) {
            std::fprintf(stderr, "dictc: %s:%d: not a line of the table (a why is needed too)\n", path.c_str(), number);
            return false;
        }
        lines.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return true;
}

namespace {

bool EndsWith(const string& w, const char* end) {
    const size_t n = std::strlen(end);
    return w.size() > n && w.compare(w.size() - n, n, end) == 0;
}

// The gender a Spanish noun's ending tells, as a grammar teaches it; 0 when
// it tells none (-e, -ma, -ista, -nte and the rest: those are the curated
// table's or the analyser's). A plural tells it by its singular's ending.
uint8_t GenderByEnding(string w) {
    static const std::set<string> kMasculineInA = {
        "día", "mapa", "planeta", "cometa", "tranvía", "sofá", "papá", "karma", "yoga", "koala", "puma",
        "gorila", "vodka", "panda"};
    static const std::set<string> kFeminineInO = {"mano", "foto", "moto", "radio", "libido", "seo", "nao",
                                                  "dinamo", "polio", "virago"};
    static const std::set<string> kFeminineInOr = {"flor", "labor", "coliflor", "sor"};
    const bool plural = w.size() > 3 && w.back() == 's' && !EndsWith(w, "és") && !EndsWith(w, "us") && !EndsWith(w, "sis");
    if (plural) {
        if (EndsWith(w, "os")) w.pop_back();
        else if (EndsWith(w, "as")) w.pop_back();
        else if (EndsWith(w, "ciones") || EndsWith(w, "siones")) return kFeminineFlag;
        else if (EndsWith(w, "dades") || EndsWith(w, "tades") || EndsWith(w, "tudes")) return kFeminineFlag;
        else if (EndsWith(w, "ores") || EndsWith(w, "ajes")) return kMasculineFlag;
        else return 0;
    }
    static const std::set<string> kMasculineInEz = {"pez", "ajedrez", "jerez", "juez", "diez"};
    if (EndsWith(w, "ción") || EndsWith(w, "sión") || EndsWith(w, "xión") || EndsWith(w, "dad") || EndsWith(w, "tad") ||
        EndsWith(w, "tud") || EndsWith(w, "umbre") || EndsWith(w, "itis"))
        return kFeminineFlag;
    if (EndsWith(w, "ez")) return kMasculineInEz.count(w) ? 0 : kFeminineFlag;  // vejez, pequeñez
    if (w.back() == 'a') {
        // -ma (problema, tema but cama, forma), -ista, -eta (planeta,
        // poeta), -crata, -nauta, -cida, -ota (idiota) tell nothing.
        if (kMasculineInA.count(w) || EndsWith(w, "ma") || EndsWith(w, "ista") || EndsWith(w, "eta") ||
            EndsWith(w, "crata") || EndsWith(w, "nauta") || EndsWith(w, "cida") || EndsWith(w, "ota"))
            return 0;
        return kFeminineFlag;
    }
    if (w.back() == 'o') return kFeminineInO.count(w) ? 0 : kMasculineFlag;
    if (EndsWith(w, "aje") || EndsWith(w, "án") || EndsWith(w, "és") || EndsWith(w, "us") ||
        (EndsWith(w, "ambre") && w != "hambre"))
        return kMasculineFlag;
    if (EndsWith(w, "or")) return kFeminineInOr.count(w) ? 0 : kMasculineFlag;
    // -ón is masculine but for the -ción words above and -zón (razón, sazón
    // are feminine, corazón masculine).
    if (EndsWith(w, "ón") && !EndsWith(w, "zón")) return kMasculineFlag;
    return 0;
}

}  // namespace

uint8_t InferredGender(const string& word, const Morphology& spa) {
    // Names are left alone: a dictionary gives them none. A capital: A-Z,
    // or Latin-1's À-Þ in UTF-8 (Á, É, Ñ...).
    const bool name = word.empty() || (word[0] >= 'A' && word[0] <= 'Z') ||
                      (word.size() > 1 && uint8_t(word[0]) == 0xC3 && uint8_t(word[1]) >= 0x80 && uint8_t(word[1]) <= 0x9E);
    if (name) return 0;
    FaultCount& fault = gFaults["Spanish noun headwords without a gender"];
    fault.why = "endings that do not tell it (-e, -ma, -ista, -nte, -i, -u) on words neither the analyser nor the "
                "curated genders know";
    ++fault.before;
    // A phrase has its head noun's gender: the first of its words that
    // the analyser knows as a noun (perro guardián, primer ministro).
    const string first = word.substr(0, word.find(' '));
    string g = AnalyserGender(word, spa);
    for (const string& w : SplitTrimmed(word, ' ')) {
        if (!g.empty()) break;
        g = AnalyserGender(w, spa);
    }
    uint8_t gender = g == "(m)" ? kMasculineFlag : g == "(f)" ? kFeminineFlag
                     : g == "(m/f)" ? uint8_t(kMasculineFlag | kFeminineFlag) : GenderByEnding(Lower(first));
    if (!gender) ++fault.after;
    return gender;
}

void ApplyCurated(Direction& d, const vector<CuratedLine>& lines, const Morphology& spa) {
    FaultCount& missing = gFaults["curated first translations the sources lack (added)"];
    FaultCount& wrong = gFaults["curated wrong pairs"];
    FaultCount& misspelt = gFaults["misspelt headwords"];
    FaultCount& examples = gFaults["phrase headwords that are usage examples or broken"];
    FaultCount& genders = gFaults["Spanish noun genders missing or wrong (the curated genders)"];
    FaultCount& verbFirst = gFaults["headwords whose reading as a verb form is the commoner, shown last"];
    FaultCount& phrases = gFaults[d.toEnglish ? "Spanish phrases the sources lack (added)" : "English phrases the sources lack (added)"];
    for (const CuratedLine& c : lines) {
        if (c.kind == "misspelt" && (c.direction == "es") != d.toEnglish) {
            // Nor is it a translation the other way.
            for (auto& [word, h] : d.heads)
                for (auto& [code, sense] : h.senses) {
                    auto& ts = sense.translations;
                    ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return t.text == c.headword; }),
                             ts.end());
                }
            continue;
        }
        if ((c.direction == "es") != d.toEnglish) continue;
        if (c.kind == "misspelt" || c.kind == "drop") {
            FaultCount& fault = c.kind == "drop" ? examples : misspelt;
            if (d.heads.erase(c.headword)) ++fault.before;
            else std::fprintf(stderr, "dictc: curated table: no headword %s\n", c.headword.c_str());
            continue;
        }
        if ((c.kind == "wrong" || c.kind == "gender" || c.kind == "verb-first") && !d.heads.count(c.headword)) {
            std::fprintf(stderr, "dictc: curated table: no headword %s\n", c.headword.c_str());
            continue;
        }
        if (c.kind == "gender") {
            Head& h = d.heads[c.headword];
            const uint8_t g = c.text == "m" ? kMasculineFlag : c.text == "f" ? kFeminineFlag : kMasculineFlag | kFeminineFlag;
            if (h.gender != g) ++genders.before;
            h.gender = g;
            continue;
        }
        if (c.kind == "verb-first") {
            d.heads[c.headword].verbFormFirst = true;
            ++verbFirst.before;
            continue;
        }
        // A first translation may bring its headword (the modals the
        // sources lack).
        const bool existed = d.heads.count(c.headword) > 0;
        Head& h = d.HeadFor(c.headword);
        h.fromBilingual = true;
        if (c.kind == "wrong") {
            for (auto& [code, sense] : h.senses) {
                auto& ts = sense.translations;
                const size_t n = ts.size();
                ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return Lower(t.text) == Lower(c.text); }),
                         ts.end());
                wrong.before += n - ts.size();
            }
            continue;
        }
        uint8_t pos = PosCode(c.pos);
        // TEXT may name several translations, in order ("quedarse sin,
        // acabarse"): the first is the first translation.
        const vector<string> texts = SplitTrimmed(c.text, ',');
        // A phrase the sources have already keeps their part of speech
        // (darse cuenta, dar a luz stay verbs): the sense that holds the
        // first translation, else their first.
        if (pos == kPosPhrase && existed) {
            int first = 1 << 30;
            bool holds = false;
            for (const auto& [code, sense] : h.senses) {
                if (!code || sense.translations.empty()) continue;
                const bool has = std::any_of(sense.translations.begin(), sense.translations.end(),
                                             [&](const Translation& t) { return Lower(t.text) == Lower(texts[0]); });
                if ((has && !holds) || (has == holds && sense.order < first)) {
                    first = sense.order;
                    pos = code;
                    holds |= has;
                }
            }
        }
        for (size_t k = 0; k < texts.size(); ++k) {
            Translation found{texts[k], "", true, true, 0, 0};
            bool had = false;
            for (auto& [code, sense] : h.senses) {
                auto& ts = sense.translations;
                for (size_t i = 0; i < ts.size(); ++i)
                    if (Lower(ts[i].text) == Lower(texts[k])) {
                        if (!had) found = ts[i];
                        had = true;
                        ts.erase(ts.begin() + long(i));
                        break;
                    }
            }
            if (!had) {
                ++missing.before;
                if (!d.toEnglish && pos == kPosNoun) found.remark = AnalyserGender(texts[k], spa);
            }
            found.preferred = true;
            Sense& s = d.SenseOf(h, pos);
            if (!s.preferred) s.curatedLine = int(&c - lines.data()) + 1;
            s.preferred = true;
            found.order = int(k);  // the ranking keeps the table's order among its translations
            s.translations.insert(s.translations.begin() + long(std::min(k, s.translations.size())), found);
        }
        if (pos == kPosPhrase && !existed) ++phrases.before;
    }
}

vector<Translation> CuratedTranslations(const vector<CuratedLine>& lines, bool toEnglish, const string& headword,
                                        uint8_t pos, vector<Translation> ts) {
    auto drop = [&](const string& text) {
        const auto same = [&](const Translation& t) { return Lower(t.text) == Lower(text); };
        const auto at = std::find_if(ts.begin(), ts.end(), same);
        if (at == ts.end()) return std::optional<Translation>();
        const Translation t = *at;
        ts.erase(std::remove_if(ts.begin(), ts.end(), same), ts.end());
        return std::optional<Translation>(t);
    };
    // The table line by line, as ApplyCurated reads it.
    for (const CuratedLine& c : lines) {
        if (c.kind == "misspelt" && (c.direction == "es") != toEnglish) {
            ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return t.text == c.headword; }),
                     ts.end());
            continue;
        }
        if ((c.direction == "es") != toEnglish || c.headword != headword) continue;
        if (c.kind == "misspelt" || c.kind == "drop") return {};
        if (c.kind == "wrong") drop(c.text);
        if (c.kind != "first") continue;
        const vector<string> texts = SplitTrimmed(c.text, ',');
        // A phrase line goes to the sense that holds its first translation.
        const bool here = PosCode(c.pos) == pos ||
                          (PosCode(c.pos) == kPosPhrase &&
                           std::any_of(ts.begin(), ts.end(), [&](const Translation& t) { return Lower(t.text) == Lower(texts[0]); }));
        // A first line of another part of speech leaves this sense as it
        // is: it moves its texts out of the headword's own senses, a
        // matter of that entry's layout, not an error of the pair (dawn's
        // noun amanecer is also the verb's, and dawning's).
        if (!here) continue;
        for (size_t k = 0; k < texts.size(); ++k) {
            const std::optional<Translation> had = drop(texts[k]);
            Translation found = had ? *had : Translation{texts[k], "", true, true, 0, 0};
            found.preferred = true;
            found.order = int(k);
            ts.insert(ts.begin() + long(std::min(k, ts.size())), found);
        }
    }
    return ts;
}

}  // namespace dictc
