// Every verb of the dictionary against two sources the conjugator is not
// built from: Debian's Apertium Spanish generator (lt-proc -g over
// eng-spa.autogen.bin) and the forms of Debian's Spanish spelling
// dictionary (hunspell-es: the affix flags of each infinitive expanded).
// Compared: the seven simple tenses, the participle, the gerund and the
// seven compound tenses (haber's forms from the generator, with the
// participle). Every disagreement is listed, with the source it is with
// and why, in tests/fixtures/verb_reference_disagreements.tsv, kept under
// version control: the test fails on a disagreement the file lacks and on
// a listed one that is gone (the file is then mended by hand).
//
// A compound form whose only difference is its participle is the
// participle's disagreement, listed once (tense 16, person 3). The
// generator is asked with <vblex>; the verbs it knows under another tag
// (ser, haber, estar) it does not generate so, and are not compared with
// it. The spelling dictionary lists forms, not cells: a form of ours it
// lacks is a disagreement with it (reference "-").
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "../tools/dictc/hunspell.h"
#include "platform/cp437.h"
#include "store/store.h"
#include "verbs/conjugation.h"

namespace {

constexpr const char* kGenerator = "/usr/share/apertium/apertium-eng-spa/eng-spa.autogen.bin";
constexpr const char* kTenses[7] = {"pri", "ifi", "pii", "fti", "cni", "prs", "pis"};
constexpr const char* kPersons[6] = {"<p1><sg>", "<p2><sg>", "<p3><sg>", "<p1><pl>", "<p2><pl>", "<p3><pl>"};

std::string Bare(std::string w) {
    w = w.substr(0, w.find(' '));
    if (w.size() >= 4 && w.compare(w.size() - 2, 2, "se") == 0) w.resize(w.size() - 2);
    return w;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> f;
    size_t at = 0;
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) f.push_back(line.substr(at, tab - at));
    f.push_back(line.substr(at));
    return f;
}

// A generated form agrees with ours when it is ours, or one of the
// generator's alternatives ("irgues/yergues").
bool Agrees(const std::string& generated, const std::string& ours) {
    if (generated == ours) return true;
    for (size_t at = 0;;) {
        const size_t slash = generated.find('/', at);
        if (generated.substr(at, slash == std::string::npos ? std::string::npos : slash - at) == ours) return true;
        if (slash == std::string::npos) return false;
        at = slash + 1;
    }
}

// One cell of a verb: tense 1..16, person 1..6 (16: 2 the gerund, 3 the
// participle), our form.
struct Cell {
    std::string verb;  // the headword, UTF-8
    int tense, person;
    bool ra;
    std::string ours;
};

TEST(VerbReference, EveryDisagreementWithTheGeneratorAndTheSpellingDictionaryIsListed) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    dictc::SpellingVerbs spelling;
    ASSERT_TRUE(dictc::ReadSpellingVerbs("/usr/share/hunspell", spelling)) << "hunspell-es";
    const DictionaryDescriptor& d = gDictionaries[1];
    // The units asked of the generator: each verb's simple forms, its
    // participle and gerund, then haber's simple forms once.
    std::vector<Cell> cells;
    std::vector<std::string> units;
    char dir[] = "/tmp/lex-verb-reference-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string in = std::string(dir) + "/units", out = std::string(dir) + "/generated";
    DictionaryRecord r;
    for (int n = d.FirstVerbEntry; n >= 1 && n <= d.LastVerbEntry; ++n) {
        if (!ReadEntry(n, r) || !IsPartOfSpeech(r.Code, kPosVerb)) continue;
        const std::string verb = Cp437ToUtf8(r.Headword.View()), bare = Bare(verb);
        const std::string cpBare = Utf8ToCp437(bare);
        for (uint16_t t = 1; t <= verbs::kTenseCount; ++t)
            for (const bool ra : {true, false}) {
                if (!ra && t != verbs::kPastSubjunctive && t != verbs::kPastPerfectSubjunctive) continue;
                verbs::VerbForm six[verbs::kPersonCount];
                verbs::ConjugateInfinitive(cpBare, r.ExtraCode, t, ra, six);
                for (int p = 0; p < verbs::kPersonCount; ++p) {
                    cells.push_back({verb, t, p + 1, ra, Cp437ToUtf8(six[p].View())});
                    if (t <= verbs::kSimpleTenseCount && ra)
                        units.push_back("^" + bare + "<vblex><" + kTenses[t - 1] + ">" + kPersons[p] + "$");
                }
            }
        verbs::VerbForm nonFinite[verbs::kPersonCount];
        verbs::ConjugateInfinitive(cpBare, r.ExtraCode, verbs::kNonFinite, true, nonFinite);
        cells.push_back({verb, verbs::kNonFinite, 2, true, Cp437ToUtf8(nonFinite[1].View())});
        cells.push_back({verb, verbs::kNonFinite, 3, true, Cp437ToUtf8(nonFinite[2].View())});
        units.push_back("^" + bare + "<vblex><ger>$");
        units.push_back("^" + bare + "<vblex><pp><m><sg>$");
    }
    CloseDictionaryStore();
    ASSERT_GT(cells.size(), 8000u * 100u) << "the dictionary has its verbs";
    const size_t verbUnits = units.size();
    for (int t = 0; t < verbs::kSimpleTenseCount; ++t)
        for (int p = 0; p < verbs::kPersonCount; ++p)
            units.push_back(std::string("^haber<vbhaver><") + kTenses[t] + ">" + kPersons[p] + "$");
    {
        std::ofstream u(in);
        for (const std::string& unit : units) u << unit << '\n';
    }
    ASSERT_EQ(std::system(("lt-proc -g " + std::string(kGenerator) + " < " + in + " > " + out).c_str()), 0);
    std::vector<std::string> generated;
    {
        std::ifstream g(out);
        for (std::string line; std::getline(g, line);) generated.push_back(line);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    ASSERT_EQ(generated.size(), units.size()) << "one generated line per unit";
    // haber's simple forms, and the -se past subjunctive from the -ra's.
    std::string haber[verbs::kSimpleTenseCount + 1][verbs::kPersonCount];
    for (int t = 0; t < verbs::kSimpleTenseCount; ++t)
        for (int p = 0; p < verbs::kPersonCount; ++p) haber[t][p] = generated[verbUnits + size_t(t * 6 + p)];
    for (int p = 0; p < verbs::kPersonCount; ++p) {
        std::string se = haber[6][p];
        const size_t ra = se.rfind("ra");
        haber[7][p] = ra == std::string::npos ? se : se.replace(ra, 2, "se");
    }
    // Our disagreements: verb, source, tense, person, ours, reference.
    std::set<std::string> found;
    size_t compared = 0, agreeing = 0, spellingChecked = 0;
    size_t unit = 0;
    // Each verb's cells in order, and its 44 units: 42 simple forms, the
    // gerund and the participle.
    for (size_t i = 0; i < cells.size();) {
        const std::string verb = cells[i].verb;
        const size_t begin = i;
        while (i < cells.size() && cells[i].verb == verb) ++i;
        const size_t base = unit;
        unit += 44;
        const std::string pp = generated[base + 43];
        const bool known = !pp.empty() && pp[0] != '#';
        std::string ourParticiple;
        for (size_t k = begin; k < i; ++k)
            if (cells[k].tense == verbs::kNonFinite && cells[k].person == 3) ourParticiple = cells[k].ours;
        const auto sp = spelling.forms.find(Bare(verb));
        const std::set<std::string>* accepted = sp == spelling.forms.end() ? nullptr : &sp->second;
        for (size_t k = begin; k < i; ++k) {
            const Cell& c = cells[k];
            const bool compound = c.tense > verbs::kSimpleTenseCount && c.tense <= verbs::kTenseCount;
            auto add = [&](const char* source, const std::string& reference) {
                found.insert(c.verb + "\t" + source + "\t" + std::to_string(c.tense) + "\t" + std::to_string(c.person) +
                             "\t" + c.ours + "\t" + reference);
            };
            // The generator; its -se past subjunctive is not asked for.
            if (known && !(c.tense == verbs::kPastSubjunctive && !c.ra)) {
                if (compound) {
                    const int row = c.tense == verbs::kPastPerfectSubjunctive && !c.ra ? 7 : c.tense - verbs::kSimpleTenseCount - 1;
                    const std::string aux = haber[row][c.person - 1];
                    const size_t blank = c.ours.find(' ');
                    const std::string ourAux = c.ours.substr(0, blank), ourPart = c.ours.substr(blank + 1);
                    ++compared;
                    if (ourAux == aux && Agrees(pp, ourPart)) ++agreeing;
                    else if (!(ourAux == aux && ourPart == ourParticiple))  // else the participle's line says it
                        add("generator", aux + " " + pp);
                } else {
                    const std::string reference = c.tense == verbs::kNonFinite
                                                      ? generated[base + 42 + size_t(c.person - 2)]
                                                      : generated[base + size_t((c.tense - 1) * 6 + c.person - 1)];
                    if (!reference.empty() && reference[0] != '#') {
                        ++compared;
                        if (Agrees(reference, c.ours)) ++agreeing;
                        else add("generator", reference);
                    }
                }
            }
            // The spelling dictionary: every simple form, the participle and the gerund.
            if (accepted && !compound) {
                ++spellingChecked;
                if (!accepted->count(c.ours) && !spelling.listed.count(c.ours)) add("spelling", "-");
            }
        }
    }
    ASSERT_EQ(unit, verbUnits);
    // The list kept under version control.
    std::set<std::string> listed;
    std::ifstream file(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/verb_reference_disagreements.tsv");
    ASSERT_TRUE(file.good());
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line);
        ASSERT_EQ(f.size(), 7u) << "verb, source, tense, person, ours, reference, why: " << line;
        ASSERT_FALSE(f[6].empty()) << "a reason: " << line;
        listed.insert(f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3] + "\t" + f[4] + "\t" + f[5]);
    }
    size_t unlisted = 0, gone = 0;
    for (const std::string& f : found)
        if (!listed.count(f) && ++unlisted <= 200) ADD_FAILURE() << "a disagreement not listed: " << f;
    for (const std::string& l : listed)
        if (!found.count(l) && ++gone <= 200) ADD_FAILURE() << "listed, but now agreeing (mend the file): " << l;
    std::printf("verb reference: %zu forms compared with the generator, %zu agree; %zu checked against the spelling "
                "dictionary; %zu disagreements, %zu not listed, %zu listed but gone\n",
                compared, agreeing, spellingChecked, found.size(), unlisted, gone);
    EXPECT_GT(compared, 200000u);
}

}  // namespace
