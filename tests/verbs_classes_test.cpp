// Every verb of the held-out class tables (tests/fixtures/verb_classes/,
// written by a second reader from the Academy's grammar before the output
// was seen) against the conjugator, after the model the dictionary gives
// it: yo, él and ellos present, yo and nosotros present subjunctive, and
// where the table has them the él preterite and the gerund. A cell with
// '|' accepts any of its forms, ours first or second. The misses accepted
// today are kept, each with its class, in
// tests/fixtures/verb_classes_misses.txt; the test fails on any other
// miss, and on a listed miss that is now right (the list is then mended).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/store.h"
#include "verbs/conjugation.h"

namespace {

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, sep);) out.push_back(f);
    return out;
}

// The forms of tense t, person p (0-based) of verb with its model: first and second.
std::set<std::string> FormsOf(const std::string& verb, uint8_t model, uint16_t t, int p) {
    std::set<std::string> out;
    verbs::VerbForm f[verbs::kPersonCount];
    verbs::ConjugateInfinitive(Utf8ToCp437(verb), model, t, true, f);
    out.insert(Cp437ToUtf8(f[p].View()));
    for (int which = 1; which <= 2; ++which)
        if (verbs::ConjugateOtherForms(Utf8ToCp437(verb), model, t, true, which, f))
            if (!f[p].Empty()) out.insert(Cp437ToUtf8(f[p].View()));
    return out;
}

TEST(VerbClasses, EveryVerbOfTheHeldOutTablesOrAnAcceptedMiss) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const std::string dir = std::string(LEX_SOURCE_DIR) + "/tests/fixtures/verb_classes/";
    const char* const kClasses[] = {"iar_stressed", "iar_unstressed", "uar_stressed", "uar_unstressed", "e_ie",
                                    "o_ue",         "e_i",            "irregular_yo", "aislar_ahijar"};
    // Columns after the infinitive: the cells and where they stand.
    struct Cell { uint16_t tense; int person; };
    const Cell kCells[] = {{1, 0}, {1, 2}, {1, 5}, {6, 0}, {6, 3}, {2, 2}, {verbs::kNonFinite, 1}};
    std::set<std::string> accepted, missed;
    {
        std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/verb_classes_misses.txt");
        ASSERT_TRUE(in.good());
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') accepted.insert(line.substr(0, line.find('\t', line.find('\t') + 1)));
    }
    size_t verbsChecked = 0, cells = 0;
    for (const char* cls : kClasses) {
        std::ifstream in(dir + cls + ".tsv");
        ASSERT_TRUE(in.good()) << cls;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> f = Split(line, '\t');
            const std::string& verb = f[0];
            // The verb's entry, or its pronominal verb's (rendir: rendirse).
            DictionaryRecord r{};
            bool known = false;
            for (const std::string& h : {verb, verb + "se"})
                if (!known && FindWord(ShortString(Utf8ToCp437(h)), r) && IsPartOfSpeech(r.Code, kPosVerb) &&
                    Cp437ToUtf8(r.Headword.View()) == h)
                    known = true;
            ++verbsChecked;
            bool wrong = !known;
            for (size_t c = 0; known && c < 7 && c + 1 < f.size(); ++c) {
                const std::vector<std::string> want = Split(f[c + 1], '|');
                if (want.empty() || want[0].empty() || want[0] == "-" || want[0].find(' ') != std::string::npos) continue;
                // A note column (words with blanks) ends the cells.
                ++cells;
                const std::set<std::string> ours = FormsOf(verb, r.ExtraCode, kCells[c].tense, kCells[c].person);
                bool any = false;
                for (const std::string& w : want) any |= ours.count(w) > 0;
                wrong |= !any;
            }
            if (wrong) missed.insert(std::string(cls) + "\t" + verb);
        }
    }
    CloseDictionaryStore();
    EXPECT_GT(verbsChecked, 500u);
    for (const std::string& m : missed) EXPECT_TRUE(accepted.count(m)) << "a new miss: " << m;
    for (const std::string& a : accepted) EXPECT_TRUE(missed.count(a)) << "now right, mend the list: " << a;
    std::printf("verb classes: %zu verbs, %zu cells, %zu verbs missed\n", verbsChecked, cells, missed.size());
}

}  // namespace
