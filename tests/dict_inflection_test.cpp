// Translations typed in the form of the word looked up, in the built
// dictionaries: a table of cases both ways (plural nouns, the irregular
// plurals, verb forms of every kind, adjectives that stay as they are, an
// English past left as the infinitive), the held-out inflection lists
// (tests/fixtures/inflection, written before the forms were made) and real
// text (tests/fixtures/running_text): how much of it could be typed
// unchanged, in base forms and in the word's form. The figures are printed
// and each held to the floor it scores, its misses named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/system_reset.h"
#include "platform/cp437.h"
#include "store/direction.h"
#include "store/entry_layout.h"
#include "store/inflection.h"
#include "store/store.h"
#include "support/built_dictionaries.h"

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, separator);) out.push_back(Trim(field));
    if (!text.empty() && text.back() == separator) out.push_back("");
    return out;
}

class Inflection : public BuiltDictionaries {
protected:
    // What replace mode (and --translate) types for a word in the current
    // dictionary, UTF-8: the first item of its entry's first sense, in the
    // word's form unless base; "(not found)" for no entry, "" for an entry
    // whose first sense has nothing to type.
    static std::string Typed(const std::string& utf8, bool base = false) {
        const ShortString word(Utf8ToCp437(utf8));
        DictionaryRecord r{};
        String<40> found(word);
        if (!FindWord(word, r) && !FindInflectedForm(found, r)) return "(not found)";
        return TypedFrom(word, r, base);
    }
    // The same from a given entry (the verb chosen among several: fui).
    static std::string TypedFrom(const ShortString& word, const DictionaryRecord& r, bool base) {
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0, senses[kMaxEntryLines + 1];
        LayOutEntry(r.Headword, p, 73, lines, count, senses);
        ShortString text = FirstSenseItemText(p, lines, count);
        if (text.Empty()) return "";
        if (base) CleanItemText(text);
        else text = TypeItem(word, r, p, lines, count, senses, 1).text;
        return Cp437ToUtf8(text.View());
    }
    static bool OneOf(const std::string& answers, const std::string& got) {
        for (const std::string& a : Split(answers, '|'))
            if (AsciiLower(a) == AsciiLower(got)) return true;
        return false;
    }
};

// The cases of the feature and the irregular plurals both ways: each word
// with what it types, and what it types in base forms (the B switch,
// --translate --base).
TEST_F(Inflection, TranslationsAreTypedInTheFormOfTheWord) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* typed;  // '|' between the forms accepted
        const char* base;   // in base forms
    } cases[] = {
        // Spanish to English: plural nouns, the irregular plurals among them.
        {kSpanishToEnglish, "casas", "houses", "house"},
        {kSpanishToEnglish, "ojos", "eyes", "eye"},
        {kSpanishToEnglish, "niños", "children", "boy"},
        {kSpanishToEnglish, "ratones", "mice", "mouse"},
        {kSpanishToEnglish, "pies", "feet", "foot"},
        {kSpanishToEnglish, "dientes", "teeth", "tooth"},
        {kSpanishToEnglish, "mujeres", "women", "woman"},
        {kSpanishToEnglish, "peces", "fish", "fish"},
        {kSpanishToEnglish, "lápices", "pencils", "pencil"},
        {kSpanishToEnglish, "regímenes", "regimes", "regime"},
        {kSpanishToEnglish, "análisis", "analysis|analyses", "analysis"},  // either number
        // Verb forms in their tense and person.
        {kSpanishToEnglish, "es", "is", "be"},
        {kSpanishToEnglish, "son", "are", "be"},
        {kSpanishToEnglish, "fue", "was", "be"},
        {kSpanishToEnglish, "eras", "were", "be"},
        {kSpanishToEnglish, "comen", "eat", "eat"},
        {kSpanishToEnglish, "come", "eats", "eat"},
        {kSpanishToEnglish, "habló", "spoke", "speak"},
        {kSpanishToEnglish, "hablaba", "spoke", "speak"},
        {kSpanishToEnglish, "hablando", "speaking", "speak"},
        {kSpanishToEnglish, "hecho", "done", "do"},
        {kSpanishToEnglish, "comerá", "will eat", "eat"},
        {kSpanishToEnglish, "comería", "would eat", "eat"},
        {kSpanishToEnglish, "tiene", "has", "have"},
        // English -s forms as English spells them, not as the generator
        // does: an e after a sibilant, none after a ch said k.
        {kSpanishToEnglish, "predica", "preaches", "preach"},
        {kSpanishToEnglish, "estómagos", "stomachs", "stomach"},
        {kSpanishToEnglish, "monarcas", "monarchs", "monarch"},
        {kSpanishToEnglish, "épocas", "epochs", "epoch"},
        // Of two forms the generator gives, the first (cuttlefish/cuttlefishes).
        {kSpanishToEnglish, "jibias", "cuttlefish", "cuttlefish"},
        // A verb the analyser knows only as a noun or adjective (a lie,
        // empty) or not at all takes the rules' forms, WordNet's irregular
        // ones in their place (bled, spat); an adverb standing for a verb
        // (soler: usually) stays as it is.
        {kSpanishToEnglish, "mintió", "lied", "lie"},
        {kSpanishToEnglish, "vació", "emptied", "empty"},
        {kSpanishToEnglish, "sangró", "bled", "bleed"},
        {kSpanishToEnglish, "escupió", "spat", "spit"},
        {kSpanishToEnglish, "suele", "usually", "usually"},
        // The modals' tenses through their periphrases.
        {kSpanishToEnglish, "podrá", "will be able to", "can"},
        {kSpanishToEnglish, "debería", "should", "must"},
        {kSpanishToEnglish, "debía", "had to", "must"},
        // Adjectives stay as they are.
        {kSpanishToEnglish, "rojas", "red", "red"},
        {kSpanishToEnglish, "blancos", "white", "white"},
        // English to Spanish: plurals, the translation's gender kept.
        {kEnglishToSpanish, "houses", "casas", "casa"},
        {kEnglishToSpanish, "cities", "ciudades", "ciudad"},
        {kEnglishToSpanish, "pencils", "lápices", "lápiz"},
        {kEnglishToSpanish, "girls", "chicas|niñas|muchachas", "chica|niña|muchacha"},
        {kEnglishToSpanish, "children", "niños", "niño"},
        {kEnglishToSpanish, "mice", "ratones", "ratón"},
        {kEnglishToSpanish, "feet", "pies", "pie"},
        {kEnglishToSpanish, "fishes", "peces", "pez"},
        {kEnglishToSpanish, "regimes", "regímenes", "régimen"},
        // Forms the analyser misspells, found as English spells them; a
        // capitalised word's form written small after the small word's.
        {kEnglishToSpanish, "preaches", "predica", "predicar"},
        {kEnglishToSpanish, "patriarchs", "patriarcas", "patriarca"},
        {kEnglishToSpanish, "marches", "marchas|marcha", "marcha|marchar"},
        {kEnglishToSpanish, "analyses", "análisis", "análisis"},
        // An English plural in an adjective's sense: the Spanish adjective
        // made a noun takes the plural (los blancos, los vegetarianos); a
        // cardinal only where it has one (cientos).
        {kEnglishToSpanish, "whites", "blancos", "blanco"},
        {kEnglishToSpanish, "vegetarians", "vegetarianos", "vegetariano"},
        {kEnglishToSpanish, "hundreds", "cientos", "cien"},
        // A person the form tells; a past whose person it does not, the infinitive.
        {kEnglishToSpanish, "speaks", "habla", "hablar"},
        {kEnglishToSpanish, "eats", "come", "comer"},
        {kEnglishToSpanish, "is", "es", "ser"},
        {kEnglishToSpanish, "went", "ir", "ir"},
        {kEnglishToSpanish, "spoke", "hablar", "hablar"},
        {kEnglishToSpanish, "speaking", "hablando", "hablando"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        EXPECT_TRUE(OneOf(c.typed, Typed(c.word))) << c.word << " types " << Typed(c.word) << ", not " << c.typed;
        EXPECT_TRUE(OneOf(c.base, Typed(c.word, true))) << c.word << " in base forms: " << Typed(c.word, true);
    }
}

// A form of two verbs types the form of the verb chosen: fui is was as
// ser's, went as ir's.
TEST_F(Inflection, AFormOfTwoVerbsTypesTheVerbChosen) {
    ASSERT_TRUE(SelectDictionary(kSpanishToEnglish));
    for (const auto& [verb, typed] : {std::pair{"ser", "was"}, {"ir", "went"}}) {
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(verb), r)) << verb;
        EXPECT_EQ(TypedFrom(ShortString("fui"), r, false), typed) << "fui as " << verb << "'s";
    }
}

// An English past whose person is not known types the infinitive and says
// what it is the past of; one whose person is known does not.
TEST_F(Inflection, AnEnglishPastIsTheInfinitiveOfItsVerb) {
    ASSERT_TRUE(SelectDictionary(kEnglishToSpanish));
    struct Case {
        const char* word;
        bool past;
        const char* verb;
    } cases[] = {{"went", true, "go"}, {"spoke", true, "speak"}, {"talked", true, "talk"},
                 {"speaks", false, ""}, {"houses", false, ""}};
    for (const Case& c : cases) {
        const ShortString word(c.word);
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(word, r)) << c.word;
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0, senses[kMaxEntryLines + 1];
        LayOutEntry(r.Headword, p, 74, lines, count, senses);
        const TypedItem t = TypeItem(word, r, p, lines, count, senses, 1);
        EXPECT_EQ(t.pastOfVerb, c.past) << c.word;
        EXPECT_EQ(std::string(t.verb.View()), c.verb) << c.word;
    }
}

// ---- The held-out lists ------------------------------------------------------------------------

struct Row {
    std::string word;
    std::string answers;  // '|' between them
};

std::vector<Row> ReadRows(const std::string& name) {
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() >= 2) rows.push_back({f[0], f[1]});
    }
    return rows;
}

// The inflection lists (tests/fixtures/inflection), written by a second
// lexicographer before anyone looked at what is typed: the share of forms
// whose typed translation is among the list's answers, before (base forms)
// and now. Each list held to what it scored when first measured, the words
// it misses named: a new miss fails, and so does a named one that now
// scores (the list may be raised).
TEST_F(Inflection, HeldOutFormsTypeTheirInflectedTranslation) {
    // First measured at 96.0% and 93.8% (base forms 24.5% and 41.9%);
    // 96.4% and 94.8% once the generator's misspelt -s forms (teachs) were
    // mended and WordNet's irregular plurals (lice, oxen) given their
    // grammar, for every word alike. What is missed: plurals the generator
    // makes regular (oxes, deers) or does not know (cactus, cacti), modals
    // without a past (pudo, podría: can), a word whose own sense comes
    // before the verb's (dado: die, puesto: place, escrito: writing, compra:
    // purchase, eating: comer, tried: probado, likes: como), do as an
    // auxiliary (nothing typed), a form the analyser lacks (teaches),
    // comparatives (worst, bigger, biggest), dice as a form of die.
    // 97.2% and 95.2% once the modals were given their periphrases (pudo:
    // could) and the analyser's misspelt -s forms were found as English
    // spells them (teaches): those three no longer measure anything.
    struct List {
        uint8_t direction;
        const char* file;
        std::set<std::string> misses;  // as measured
    } lists[] = {
        {kSpanishToEnglish, "inflection/es_en.tsv",
         {"bueyes", "ciervos", "cactus", "dado", "puesto", "escrito", "compra"}},
        {kEnglishToSpanish, "inflection/en_es.tsv",
         {"cacti", "dice", "does", "did", "eating", "tried", "likes", "worst", "bigger", "biggest"}},
    };
    for (const List& l : lists) {
        ASSERT_TRUE(SelectDictionary(l.direction));
        const std::vector<Row> rows = ReadRows(l.file);
        size_t before = 0, after = 0;
        std::string missed;
        std::set<std::string> misses;
        for (const Row& r : rows) {
            before += OneOf(r.answers, Typed(r.word, true));
            const std::string got = Typed(r.word);
            if (OneOf(r.answers, got)) {
                ++after;
            } else {
                misses.insert(r.word);
                missed += " " + r.word + "(" + got + ")";
            }
        }
        std::printf("%s: %zu forms; typed right in base forms %.1f%%, in the word's form %.1f%%\n  missed:%s\n",
                    l.file, rows.size(), 100.0 * double(before) / double(rows.size()),
                    100.0 * double(after) / double(rows.size()), missed.c_str());
        for (const std::string& w : misses) EXPECT_TRUE(l.misses.count(w)) << l.file << ": " << w << " is a new miss";
        for (const std::string& w : l.misses) EXPECT_TRUE(misses.count(w)) << l.file << ": " << w << " now scores";
    }
}

// ---- Real text -----------------------------------------------------------------------------------

// The running text (tests/fixtures/running_text, see its README): per
// token, the translations that could be typed unchanged in context
// (column 2) and those of the right sense that could not (column 3). The
// share of tokens whose first translation could be typed unchanged, in
// base forms (--base, the B switch) and in the word's form, printed; the
// latter held to the floor it scored. Names and numbers (=) are left as
// they are, and tokens that should type nothing (-) count when nothing is
// typed.
TEST_F(Inflection, RunningTextTypedUnchanged) {
    struct Text {
        uint8_t direction;
        const char* file;
        double floor;  // per cent of tokens typed unchanged in the word's form, as first measured
    } texts[] = {
        // First measured: 72.6% in base forms, 83.2% in the word's form
        // (583 of 701); English 64.6% and 70.7% (505 of 714). Most of what
        // is left: function words typed otherwise in context (que, a, lo,
        // to, the), pronouns written onto a verb (hacerlo: do), a sense
        // other than the one meant.
        {kSpanishToEnglish, "running_text/es.tsv", 83.1},
        {kEnglishToSpanish, "running_text/en.tsv", 70.7},
    };
    for (const Text& t : texts) {
        ASSERT_TRUE(SelectDictionary(t.direction));
        std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/" + t.file);
        ASSERT_TRUE(in) << t.file;
        size_t tokens = 0, sense = 0, baseTyped = 0, typed = 0;
        std::map<std::string, int> notTyped;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> f = Split(line, '\t');
            if (f.size() < 2) continue;
            ++tokens;
            const std::string& token = f[0];
            const std::string typable = f[1], other = f.size() > 2 ? f[2] : "";
            auto right = [&](const std::string& got, const std::string& answers) {
                if (answers == "=") return true;  // a name or number, left as it is
                if (got == "(not found)") return false;
                return (got.empty() && OneOf(answers, "-")) || (!got.empty() && OneOf(answers, got));
            };
            const std::string word = token;
            const std::string base = Typed(word, true), now = Typed(word);
            baseTyped += right(base, typable);
            typed += right(now, typable);
            sense += right(now, typable) || right(base, typable) || right(base, other) || right(now, other);
            if (!right(now, typable)) ++notTyped[AsciiLower(token) + ":" + (now.empty() ? "-" : now)];
        }
        const double baseShare = 100.0 * double(baseTyped) / double(tokens);
        const double share = 100.0 * double(typed) / double(tokens);
        std::printf("%s: %zu tokens; an acceptable sense %.1f%%; typed unchanged in base forms %.1f%%, "
                    "in the word's form %.1f%%\n",
                    t.file, tokens, 100.0 * double(sense) / double(tokens), baseShare, share);
        std::vector<std::pair<int, std::string>> most;
        for (const auto& [w, n] : notTyped) most.emplace_back(-n, w);
        std::sort(most.begin(), most.end());
        std::string listed;
        for (size_t i = 0; i < most.size() && i < 40; ++i)
            listed += " " + most[i].second + "(" + std::to_string(-most[i].first) + ")";
        std::printf("  not typed unchanged, the commonest:%s\n", listed.c_str());
        EXPECT_GE(share, t.floor) << t.file;
        EXPECT_GT(share, baseShare) << t.file << ": the word's form types more unchanged";
    }
}

}  // namespace
