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

#include <algorithm>
#include <fstream>
#include <map>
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
        // Only the misses of the class tables (the other tables' are theirs).
        for (auto it = accepted.begin(); it != accepted.end();)
            it = std::find(std::begin(kClasses), std::end(kClasses), it->substr(0, it->find('\t'))) == std::end(kClasses)
                     ? accepted.erase(it)
                     : std::next(it);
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
            // The diphthonging tables have seven cells, the others five; a
            // note follows them (a one-word note, "contrast", is no cell).
            const std::string_view c7(cls);
            const size_t cellCount = c7 == "e_ie" || c7 == "o_ue" || c7 == "e_i" ? 7 : 5;
            for (size_t c = 0; known && c < cellCount && c + 1 < f.size(); ++c) {
                const std::vector<std::string> want = Split(f[c + 1], '|');
                if (want.empty() || want[0].empty() || want[0] == "-") continue;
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

// The entry of verb (UTF-8) in the dictionary, or of its pronominal verb; false none.
bool VerbEntry(const std::string& verb, DictionaryRecord& r) {
    for (const std::string& h : {verb, verb + "se"})
        if (FindWord(ShortString(Utf8ToCp437(h)), r) && IsPartOfSpeech(r.Code, kPosVerb) &&
            Cp437ToUtf8(r.Headword.View()) == h)
            return true;
    return false;
}

// The forms of a cell in the order the screen offers them: the first,
// then the second and third (yergo / irgo).
std::vector<std::string> Offered(const DictionaryRecord& r, uint16_t tense, bool ra, int person) {
    std::vector<std::string> out;
    verbs::VerbForm forms[verbs::kPersonCount];
    verbs::ConjugateInfinitive(r.Headword.View(), r.ExtraCode, tense, ra, forms);
    out.push_back(Cp437ToUtf8(forms[person].View()));
    for (int which = 1; which <= 2; ++which)
        if (verbs::ConjugateOtherForms(r.Headword.View(), r.ExtraCode, tense, ra, which, forms) && !forms[person].Empty())
            out.push_back(Cp437ToUtf8(forms[person].View()));
    return out;
}

std::string Shown(const std::vector<std::string>& forms) {
    std::string out;
    for (const std::string& f : forms) out += (out.empty() ? "" : " / ") + f;
    return out;
}

// The named misses of the misses file for one table (its first column):
// verb -> why.
std::map<std::string, std::string> MissesOf(const std::string& table) {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/verb_classes_misses.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() >= 2 && f[0] == table) out[f[1]] = f.size() > 2 ? f[2] : "";
    }
    return out;
}

// What a table scored: cells (or rows) checked, verbs checked, verbs wrong.
struct Score {
    size_t cells = 0, verbs = 0;
    std::set<std::string> missed;
};

// Every verb of the table right, or a named miss; a named miss that is now
// right fails too (the list is then mended).
void ExpectNamedMisses(const std::string& table, const Score& score, const char* unit) {
    const std::map<std::string, std::string> misses = MissesOf(table);
    for (const std::string& m : score.missed) EXPECT_TRUE(misses.count(m)) << table << ": a new miss: " << m;
    for (const auto& [verb, why] : misses)
        EXPECT_TRUE(score.missed.count(verb)) << table << ": now right, mend the list: " << verb;
    std::printf("%s: %zu verbs, %zu %s, %zu verbs missed\n", table.c_str(), score.verbs, score.cells, unit,
                score.missed.size());
}

// The imperatives, affirmative and negative, and the gerund and participle
// of a held-out table (tests/fixtures/verb_classes/imperatives*.tsv): each
// cell offers exactly the forms the table accepts, the commoner (the
// table's first) first. A verb with a cell wrong, or no verb of the
// dictionary, is a miss.
Score ImperativesOfTable(const std::string& table) {
    Score score;
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/verb_classes/" + table + ".tsv");
    EXPECT_TRUE(in.good()) << table;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() < 13u) {
            ADD_FAILURE() << line;
            continue;
        }
        ++score.verbs;
        // A pronominal verb without an entry of its own (reírse) is
        // conjugated after its plain verb's model.
        DictionaryRecord r{};
        const std::string plain = f[0].size() > 2 && f[0].substr(f[0].size() - 2) == "se" ? f[0].substr(0, f[0].size() - 2) : "";
        if (!VerbEntry(f[0], r) && !(!plain.empty() && VerbEntry(plain, r))) {
            score.missed.insert(f[0]);
            continue;
        }
        r.Headword = String<40>(Utf8ToCp437(f[0]));
        std::string wrong;
        for (size_t c = 1; c <= 12; ++c) {
            const bool imperative = c <= 10;
            const uint16_t tense = imperative ? verbs::kImperative : verbs::kNonFinite;
            const bool affirmative = !imperative || c % 2 == 1;
            const int person = imperative ? int(c + 1) / 2 : int(c) - 10;
            const std::vector<std::string> ours = Offered(r, tense, affirmative, person);
            const std::vector<std::string> want = Split(f[c], '|');
            ++score.cells;
            if (std::set<std::string>(ours.begin(), ours.end()) != std::set<std::string>(want.begin(), want.end()) ||
                ours.front() != want.front())
                wrong += " column " + std::to_string(c + 1) + ": ours " + Shown(ours) + ", the table's " + f[c] + ";";
        }
        if (!wrong.empty()) {
            score.missed.insert(f[0]);
            if (!MissesOf(table).count(f[0])) ADD_FAILURE() << table << ": " << f[0] << wrong;
        }
    }
    return score;
}

TEST(VerbClasses, ImperativesAndNonFiniteFormsAsTheTableGivesThem) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const Score score = ImperativesOfTable("imperatives");
    EXPECT_GT(score.cells, 700u);
    ExpectNamedMisses("imperatives", score, "cells");
    CloseDictionaryStore();
}

// The second table, written after the models were tuned on the first.
TEST(VerbClasses, ImperativesOfTheSecondHeldOutTable) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const Score score = ImperativesOfTable("imperatives_b");
    EXPECT_GT(score.cells, 600u);
    ExpectNamedMisses("imperatives_b", score, "cells");
    CloseDictionaryStore();
}

// The forms the Academy accepts side by side (tests/fixtures/verb_classes/
// variants*.tsv, held out): the verb offers exactly them, the commoner
// first where the table names one; "one form only" rows guard against a
// second form invented. A verb with a row wrong, or no verb of the
// dictionary, is a miss.
Score VariantsOfTable(const std::string& table) {
    Score score;
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/verb_classes/" + table + ".tsv");
    EXPECT_TRUE(in.good()) << table;
    const struct {
        const char* name;
        uint16_t tense;
        int person;  // -1: the person column's
    } kTenses[] = {
        {"present", 1, -1}, {"preterite", 2, -1}, {"imperfect", 3, -1}, {"future", 4, -1}, {"conditional", 5, -1},
        {"present subjunctive", 6, -1}, {"imperfect subjunctive", 7, -1}, {"imperative", verbs::kImperative, -1},
        {"infinitive", verbs::kNonFinite, 0}, {"gerund", verbs::kNonFinite, 1}, {"participle", verbs::kNonFinite, 2},
    };
    const char* const kPersons[] = {"yo", "t\u00fa", "\u00e9l", "nosotros", "vosotros", "ellos"};
    const std::map<std::string, std::string> misses = MissesOf(table);
    std::set<std::string> verbsSeen;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() < 5u) {
            ADD_FAILURE() << line;
            continue;
        }
        const std::string& verb = f[0];
        verbsSeen.insert(verb);
        uint16_t tense = 0;
        int person = -1;
        for (const auto& t : kTenses)
            if (f[1] == t.name) tense = t.tense, person = t.person;
        for (int p = 0; p < verbs::kPersonCount && person < 0; ++p)
            if (f[2] == kPersons[p]) person = p;
        if (!tense || person < 0) {
            ADD_FAILURE() << line;
            continue;
        }
        ++score.cells;
        std::string wrong;
        DictionaryRecord r{};
        if (tense == verbs::kNonFinite && person == 0) {
            // Two infinitives (pudrir, podrir): both verbs of the dictionary.
            for (const std::string& v : Split(f[3], '|'))
                if (!VerbEntry(v, r)) wrong += " " + v + " is no verb of the dictionary;";
        } else if (!VerbEntry(verb, r)) {
            wrong = " no verb of the dictionary";
        } else {
            const std::string head = Cp437ToUtf8(r.Headword.View());
            // In tense 7 the -ra form, then the -se one.
            std::vector<std::string> ours = Offered(r, tense, true, person);
            if (tense == verbs::kPastSubjunctive)
                for (const std::string& o : Offered(r, tense, false, person)) ours.push_back(o);
            const std::vector<std::string> accepted = Split(f[3], '|');
            if (std::set<std::string>(ours.begin(), ours.end()) != std::set<std::string>(accepted.begin(), accepted.end()))
                wrong = " " + head + " " + f[1] + " " + f[2] + ": ours " + Shown(ours) + ", accepted " + f[3];
            else if (f[4] != "-" && ours.front() != f[4])
                wrong = " " + head + " " + f[1] + " " + f[2] + ": ours " + Shown(ours) + ", the commoner first: " + f[4];
        }
        if (!wrong.empty()) {
            score.missed.insert(verb);
            if (!misses.count(verb)) ADD_FAILURE() << table << ":" << wrong;
        }
    }
    score.verbs = verbsSeen.size();
    return score;
}

TEST(VerbClasses, FormsAcceptedSideBySideAreOfferedTheCommonerFirst) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const Score score = VariantsOfTable("variants");
    EXPECT_GT(score.cells, 60u);
    ExpectNamedMisses("variants", score, "rows");
    CloseDictionaryStore();
}

// The second table, written after the models were tuned on the first.
TEST(VerbClasses, FormsAcceptedSideBySideOfTheSecondHeldOutTable) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const Score score = VariantsOfTable("variants_b");
    EXPECT_GT(score.cells, 50u);
    ExpectNamedMisses("variants_b", score, "rows");
    CloseDictionaryStore();
}

// Cells the second reader of the verb work found wrong, as the
// dictionary's models now give them: every form offered, the first first.
TEST(VerbClasses, CellsTheSecondReaderMended) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const struct {
        const char* verb;
        uint16_t tense;
        bool ra;  // in the imperative: affirmative
        int person;
        const char* forms;  // " / " between forms offered side by side
    } kCases[] = {
        {"podrir", verbs::kImperative, true, 4, "pudrid"},  // every form but the infinitive and participle has u
        {"podrir", verbs::kNonFinite, true, 2, "podrido"},
        {"rumiar", 1, true, 0, "rumio"},  // like anunciar
        {"rumiar", 6, true, 5, "rumien"},
        // Two verbs spelt alike: the one of the entry's sense, or the one in use.
        {"apostar", 1, true, 0, "apuesto"},
        {"colar", 1, true, 2, "cuela"},
        {"aterrar", 1, true, 0, "aterro"},
        {"templar", 6, true, 0, "temple"},
        {"arrendar", 1, true, 5, "arriendan"},
        {"encovar", 1, true, 0, "encuevo"},
        {"aforar", 1, true, 0, "aforo"},
        {"atorar", 1, true, 0, "atoro"},
        {"enrocar", 1, true, 0, "enroco"},
        {"follar", 1, true, 0, "follo"},
        {"atestar", 1, true, 0, "atesto / atiesto"},
        // -scripto beside -scrito, in the compound tenses too.
        {"inscribir", verbs::kNonFinite, true, 2, "inscrito / inscripto"},
        {"describir", 8, true, 2, "ha descrito / ha descripto"},
        {"escribir", verbs::kNonFinite, true, 2, "escrito"},
    };
    for (const auto& c : kCases) {
        DictionaryRecord r{};
        if (!VerbEntry(c.verb, r)) {
            ADD_FAILURE() << c.verb << " is no verb of the dictionary";
            continue;
        }
        EXPECT_EQ(Shown(Offered(r, c.tense, c.ra, c.person)), c.forms) << c.verb << ", tense " << c.tense;
    }
    CloseDictionaryStore();
}

}  // namespace
