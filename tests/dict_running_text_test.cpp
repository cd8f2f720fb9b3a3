// The words of running text in the built dictionaries: the function-word
// table as the entries give it, whole; the held-out lists of function
// words, contractions, phrases and genders; and real text (Debian's
// fortunes, tests/fixtures/fortunes) word by word: how many of its tokens
// reach an entry, and how many of its function words get a right first
// translation. The figures are printed and each held to the floor it
// scores, the accepted misses named.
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
#include "store/entry_layout.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "support/built_dictionaries.h"

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.push_back(Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return out;
        start = end + separator.size();
    }
}

// Without remarks and outer blanks.
std::string Plain(const std::string& item) {
    std::string plain;
    int depth = 0;
    for (char c : item) {
        if (c == '(') ++depth;
        else if (c == ')') depth = depth ? depth - 1 : 0;
        else if (!depth) plain += c;
    }
    return Trim(plain);
}

class RunningText : public BuiltDictionaries {
protected:
    // The entry a word opens in the current dictionary, laid out as replace
    // mode lays it out; false when the word reaches none.
    static bool Open(const std::string& utf8, DictionaryRecord& r, ParsedEntry& p, ShortString* lines,
                     uint8_t& count) {
        String<40> word(Utf8ToCp437(utf8));
        if (!FindWord(word, r) && !FindInflectedForm(word, r)) return false;
        ParseEntry(r.Text, p);
        LayOutEntry(r.Headword, p, 73, lines, count);
        return true;
    }
    // What replace mode types for a word (UTF-8, remarks left out): "" for
    // an entry whose first sense is a note, "(not found)" for no entry.
    static std::string Typed(const std::string& utf8) {
        DictionaryRecord r{};
        ParsedEntry p{};
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0;
        if (!Open(utf8, r, p, lines, count)) return "(not found)";
        return Cp437ToUtf8(Plain(std::string(FirstSenseItemText(p, lines, count).View())));
    }
    // Every item the entry offers, remarks left out (UTF-8).
    static std::vector<std::string> Offered(const std::string& utf8) {
        DictionaryRecord r{};
        ParsedEntry p{};
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0;
        std::vector<std::string> out;
        if (!Open(utf8, r, p, lines, count)) return out;
        for (int i = 1; i <= p.ItemCount; ++i) out.push_back(Cp437ToUtf8(Plain(std::string(ItemText(p, i, lines, count).View()))));
        return out;
    }
    static std::string HeadwordOf(const std::string& utf8) {
        DictionaryRecord r{};
        String<40> word(Utf8ToCp437(utf8));
        if (!FindWord(word, r)) return "(not found)";
        return Cp437ToUtf8(r.Headword.View());
    }
};

// The function-word table (tools/dictc/function_words.txt), whole: every
// headword opens its own entry, whose first sense types the table's first
// translation (nothing where it opens with a note), whose first sense
// offers every item the table gives it, and every form of the table (the
// English contractions) finds its headword.
TEST_F(RunningText, TheFunctionWordTableIsWhatTheEntriesSay) {
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tools/dictc/function_words.txt");
    ASSERT_TRUE(in);
    int headwords = 0, forms = 0;
    for (std::string line; std::getline(in, line);) {
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        const std::vector<std::string> f = Split(line, "|");
        ASSERT_EQ(f.size(), 4u) << line;
        const uint8_t direction = f[0] == "es" ? 1 : 0;
        ASSERT_TRUE(SelectDictionary(direction));
        if (f[2].rfind("= ", 0) == 0) {
            ++forms;
            EXPECT_EQ(HeadwordOf(f[1]), Trim(f[2].substr(2))) << f[1];
            continue;
        }
        ++headwords;
        EXPECT_EQ(HeadwordOf(f[1]), f[1]) << "its own entry";
        // The first sense's items, as the table writes them.
        const std::string firstSense = Split(f[2], " / ")[0];
        std::vector<std::string> items;
        std::string current;
        int depth = 0;
        for (char c : firstSense.substr(firstSense.find(':') + 1)) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) {
                items.push_back(Plain(current));
                current.clear();
            } else {
                current += c;
            }
        }
        items.push_back(Plain(current));
        std::string first;
        for (const std::string& item : items)
            if (!item.empty()) {
                first = item;
                break;
            }
        EXPECT_EQ(Typed(f[1]), first) << f[1];
        const std::vector<std::string> offered = Offered(f[1]);
        for (const std::string& item : items) {
            if (!item.empty()) {
                EXPECT_NE(std::find(offered.begin(), offered.end(), item), offered.end())
                    << f[1] << " does not offer " << item;
            }
        }
    }
    std::printf("function-word table: %d headwords, %d forms\n", headwords, forms);
    EXPECT_GT(headwords, 400);
}

// Forms running text is full of and the sources leave out: commands with
// nos and os that drop a letter before them, diminutives, plurals of words
// the analyser lacks, English contractions and possessives, and British
// spellings the generators keep.
TEST_F(RunningText, FormsOfRunningTextFindTheirWord) {
    const struct {
        uint8_t direction;
        const char* form;
        const char* headword;
    } cases[] = {
        {1, "vámonos", "irse"},      {1, "sentémonos", "sentar"}, {1, "sentaos", "sentar"},
        {1, "casita", "casa"},       {1, "perritos", "perro"},    {1, "camioncito", "camión"},
        {1, "arbolito", "árbol"},    {1, "bobos", "bobo"},        {1, "enigmas", "enigma"},
        {1, "flemas", "flema"},      {0, "don't", "do not"},      {0, "Don't", "do not"},
        {0, "it's", "it is"},        {0, "I'm", "I am"},          {0, "can't", "cannot"},
        {0, "man's", "man"},         {0, "dogs'", "dog"},         {0, "moustache", "mustache"},
        {0, "kerb", "curb"},         {0, "plough", "plow"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        EXPECT_EQ(HeadwordOf(c.form), c.headword) << c.form;
    }
}

// A diminutive whose base is spelt as written comes before a form that
// matches only without its accent (tacita is taza's, not tácita, the
// feminine of tácito), but after a form spelt exactly; a plural written
// without its accent is its headword's, as the headword written so is
// (creditos: crédito, as credito; not credo's diminutive).
TEST_F(RunningText, ADiminutiveComesBeforeAFormWithoutItsAccent) {
    const struct {
        const char* word;
        const char* headword;
    } cases[] = {
        {"tacita", "taza"},       {"tacitas", "taza"},     {"Tacita", "taza"},
        {"tácita", "tácito"},     {"tacito", "tácito"},    {"credito", "crédito"},
        {"creditos", "crédito"},  {"exitos", "éxito"},     {"meritos", "mérito"},
        {"pulpitos", "púlpito"},  {"cerquita", "cerca"},   {"lucecita", "luz"},
    };
    ASSERT_TRUE(SelectDictionary(1));
    for (const auto& c : cases) EXPECT_EQ(HeadwordOf(c.word), c.headword) << c.word;
}

// A held-out list: word (or phrase), its accepted answers ("-": nothing
// should be typed), in tests/fixtures/NAME.
struct Row {
    std::string word;
    std::vector<std::string> accepted;
};

std::vector<Row> ReadList(const std::string& name) {
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, "\t");
        if (f.size() < 2) continue;
        Row r{f[0], {}};
        for (const std::string& a : Split(f[1], "|")) r.accepted.push_back(a == "-" ? "" : AsciiLower(a));
        rows.push_back(r);
    }
    return rows;
}

// A held-out list in the current direction, and the misses it scored
// when it was first measured, accepted.
struct HeldOutList {
    uint8_t direction;
    const char* name;
    std::set<std::string> misses;
};

bool Accepted(const Row& r, const std::string& typed) {
    return std::find(r.accepted.begin(), r.accepted.end(), AsciiLower(typed)) != r.accepted.end();
}

// Prints a list's score and its misses; every miss must be one of the
// accepted misses (those it scored when it was first measured), so that
// the list stays at the floor it scores.
void Hold(const std::string& name, size_t good, size_t n, const std::vector<std::string>& misses,
          const std::set<std::string>& acceptedMisses, const std::string& shown) {
    std::printf("%s: %zu of %zu (%.1f%%)\n%s", name.c_str(), good, n, 100.0 * double(good) / double(n), shown.c_str());
    for (const std::string& m : misses)
        EXPECT_TRUE(acceptedMisses.count(m)) << name << ": " << m << " is a new miss";
    EXPECT_GE(good + acceptedMisses.size(), n) << name;
}

// The held-out lists of function words (tests/fixtures/function_words,
// written by a second lexicographer before the table was): what replace
// mode types for each is among the answers a bilingual reader accepts for
// its commonest use ("-": nothing, where the word's entry only says what it
// does).
TEST_F(RunningText, HeldOutFunctionWordsTypeTheirCommonestUse) {
    const HeldOutList lists[] = {
        {1, "function_words/es.tsv",
         // Verb forms typed as their infinitive (es: be), which the
         // translation of inflected forms is to mend; le and les, which the
         // table types (him, them) where the list would type nothing;
         // plural quantifiers typed as their singular's (cuántos: how much).
         {"le", "les", "cuántos", "cuántas", "pocas", "tantos", "tantas", "es", "son", "era", "eran", "fue",
          "fueron", "fui", "soy", "eres", "somos", "sido", "siendo", "está", "están", "estoy", "estás", "estamos",
          "estaba", "estaban", "había", "hubo", "habrá", "ha", "habían", "hubiera", "tiene", "tenía", "tendrá",
          "podía", "podría", "debería", "hace", "hizo", "hecho", "dice", "dijo", "va", "iba", "ve", "visto", "da",
          "dado", "sabe", "quiere", "viene", "parece", "queda", "pasa", "llega", "sigue", "lleva", "deja", "pone",
          "sería", "será"}},
        {0, "function_words/en.tsv",
         // it: the table's first sense is the note on the subject it, the
         // list's answer the object lo; thus: por ello; been: ser (its verb).
         {"it", "thus", "been"}},
        {0, "function_words/contractions_en.tsv",
         // A possessive finds its word (dog's: perro), where the list would
         // type de, del before it; it'll is no form of the table.
         {"it'll", "John's", "dog's", "mother's", "father's", "friend's", "children's", "people's", "women's",
          "men's", "world's", "today's", "year's", "God's", "one's", "else's", "nobody's", "everyone's",
          "parents'", "friends'"}},
    };
    for (const HeldOutList& list : lists) {
        ASSERT_TRUE(SelectDictionary(list.direction));
        const std::vector<Row> rows = ReadList(list.name);
        size_t good = 0;
        std::vector<std::string> misses;
        std::string shown;
        for (const Row& r : rows) {
            const std::string typed = Typed(r.word);
            if (Accepted(r, typed)) {
                ++good;
            } else {
                misses.push_back(r.word);
                shown += "  " + r.word + " -> " + (typed.empty() ? "(nothing)" : typed) + "\n";
            }
        }
        Hold(list.name, good, rows.size(), misses, list.misses, shown);
    }
}

// The held-out phrase lists: each phrase is a headword of its own, and its
// first translation is among the accepted answers.
TEST_F(RunningText, HeldOutPhrasesAreHeadwordsWithTheirTranslation) {
    const HeldOutList lists[] = {
        {1, "phrases/es.tsv",
         {"por culpa de", "de buena gana", "de mala gana", "sin duda", "lo antes posible", "ser capaz de",
          "tomar en serio", "pedir perdón"}},
        {0, "phrases/en.tsv",
         {"take part in", "try on", "rely on", "keep in mind", "for instance", "in a hurry", "no matter",
          "over and over", "out loud", "these days", "had to", "be going to", "about to", "would rather",
          "had better", "need to", "would like", "what's up", "would you mind", "a piece of cake", "break the ice",
          "let the cat out of the bag", "kill two birds with one stone", "under the weather", "call it a day"}},
    };
    for (const HeldOutList& list : lists) {
        ASSERT_TRUE(SelectDictionary(list.direction));
        const std::vector<Row> rows = ReadList(list.name);
        size_t good = 0, headwords = 0;
        std::vector<std::string> misses;
        std::string shown;
        for (const Row& r : rows) {
            const bool own = CompareFolded(Utf8ToCp437(HeadwordOf(r.word)), Utf8ToCp437(r.word)) == 0;
            headwords += own;
            const std::string typed = own ? Typed(r.word) : "(no headword)";
            if (own && Accepted(r, typed)) {
                ++good;
            } else {
                misses.push_back(r.word);
                shown += "  " + r.word + " -> " + typed + "\n";
            }
        }
        std::printf("%s: %zu of %zu are headwords\n", list.name, headwords, rows.size());
        Hold(list.name, good, rows.size(), misses, list.misses, shown);
    }
}

// The held-out genders: each noun's entry shows its gender (m, f, or
// either: mf), as its heading or its noun sense's code does. A noun whose
// meaning changes with its gender (m/f) or that takes either (m|f) counts
// with any gender shown; a noun sense of a multi-sense entry headed "Noun"
// is one of either gender.
TEST_F(RunningText, HeldOutGendersAreShown) {
    ASSERT_TRUE(SelectDictionary(1));
    // Nouns the dictionary lacks (mapamundi, peine, ubre), and genders the
    // analyser gives otherwise (hambre masculine for its el, avestruz
    // feminine) or for one sex only (cliente, bebé).
    const std::set<std::string> acceptedMisses = {
        "fantasma", "mapamundi", "gorila", "panda", "polio", "ubre", "tilde", "sobre", "peine", "pesadumbre", "coz",
        "avestruz", "sarampión", "bebé", "hambre", "ama", "asa", "pianista", "hipócrita", "suicida", "analfabeta",
        "cliente", "hiel"};
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/genders/es.tsv");
    ASSERT_TRUE(in);
    size_t good = 0, n = 0;
    std::vector<std::string> misses;
    std::string shown;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, "\t");
        if (f.size() < 2) continue;
        ++n;
        DictionaryRecord r{};
        std::string got = "(not found)";
        if (FindWord(ShortString(Utf8ToCp437(f[0])), r) && CompareFolded(r.Headword.View(), Utf8ToCp437(f[0])) == 0) {
            got = "(none)";
            if ((r.Code & 0x1F) == kPosNoun && (r.Code & (kMasculineFlag | kFeminineFlag))) {
                const uint8_t g = r.Code & (kMasculineFlag | kFeminineFlag);
                got = g == (kMasculineFlag | kFeminineFlag) ? "mf" : g == kMasculineFlag ? "m" : "f";
            } else {
                ParsedEntry p{};
                ParseEntry(r.Text, p);
                for (int k = 0; k < p.SenseCount && p.SenseCount > 1 && got == "(none)"; ++k) {
                    const uint8_t code = uint8_t(p.Senses[k].At(1));
                    if (code == kPosMasculineNoun) got = "m";
                    else if (code == kPosFeminineNoun) got = "f";
                    else if (code == kPosNoun) got = "mf";
                }
            }
        }
        const std::string& want = f[1];
        const bool ok = want == "m/f" || want == "m|f" || want == "f|m" ? got == "m" || got == "f" || got == "mf"
                                                                     : got == want;
        if (ok) {
            ++good;
        } else {
            misses.push_back(f[0]);
            shown += "  " + f[0] + " -> " + got + " (wanted " + want + ")\n";
        }
    }
    Hold("genders/es.tsv", good, n, misses, acceptedMisses, shown);
}

// The word tokens of a UTF-8 text: runs of letters (Latin-1's accented ones
// included), with an apostrophe between letters (don't, John's).
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    auto letterAt = [&](size_t i, size_t& length) {
        const auto c = uint8_t(text[i]);
        length = 1;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        if (c == 0xC3 && i + 1 < text.size() && uint8_t(text[i + 1]) != 0x97 && uint8_t(text[i + 1]) != 0xB7) {
            length = 2;
            return true;
        }
        return false;
    };
    for (size_t i = 0; i < text.size();) {
        size_t length;
        if (letterAt(i, length)) {
            current += text.substr(i, length);
            i += length;
            continue;
        }
        size_t next;
        if (text[i] == '\'' && !current.empty() && i + 1 < text.size() && letterAt(i + 1, next)) {
            current += '\'';
            ++i;
            continue;
        }
        if (!current.empty()) out.push_back(current);
        current.clear();
        ++i;
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Real text word by word (tests/fixtures/fortunes, see its README): the
// share of its tokens that reach an entry, and the share of its function
// words (the tokens that the held-out function-word lists hold) whose
// typed translation is among the lists' answers. Both held to the floor
// they score.
TEST_F(RunningText, FortunesWordByWord) {
    struct Text {
        uint8_t direction;
        const char* file;
        std::vector<const char*> lists;
        double reachFloor, rightFloor;  // per cent, as first measured
    } texts[] = {
        // Most tokens not reached are names (Darwin, Nietzsche) and
        // letters; most function words typed otherwise are verb forms typed
        // as their infinitive (es: be) and the subject it.
        {1, "fortunes/es.txt", {"function_words/es.tsv"}, 91.8, 89.9},
        {0, "fortunes/en.txt", {"function_words/en.tsv", "function_words/contractions_en.tsv"}, 92.1, 97.0},
    };
    for (const Text& t : texts) {
        ASSERT_TRUE(SelectDictionary(t.direction));
        std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/" + t.file);
        ASSERT_TRUE(in) << t.file;
        std::stringstream all;
        all << in.rdbuf();
        std::string text;
        for (const std::string& line : Split(all.str(), "\n"))
            if (line != "%") text += line + "\n";
        std::map<std::string, Row> judged;  // function word -> its row
        for (const char* list : t.lists)
            for (const Row& r : ReadList(list)) judged.emplace(r.word, r);
        size_t tokens = 0, reached = 0, functionWords = 0, right = 0;
        std::map<std::string, int> missing, wrong;
        for (const std::string& token : Tokens(text)) {
            ++tokens;
            DictionaryRecord r{};
            String<40> word(Utf8ToCp437(token));
            if (FindWord(word, r) || FindInflectedForm(word, r)) ++reached;
            else ++missing[token];
            const std::string key = token == "I" ? token : AsciiLower(token);
            const auto row = judged.find(key);
            if (row == judged.end()) continue;
            ++functionWords;
            if (Accepted(row->second, Typed(key))) ++right;
            else ++wrong[key];
        }
        const double reachShare = 100.0 * double(reached) / double(tokens);
        const double rightShare = 100.0 * double(right) / double(functionWords);
        std::printf("%s: %zu tokens, %.1f%% reach an entry; %zu function words, %.1f%% typed right\n", t.file, tokens,
                    reachShare, functionWords, rightShare);
        auto most = [](const std::map<std::string, int>& counts) {
            std::vector<std::pair<int, std::string>> v;
            for (const auto& [w, n] : counts) v.emplace_back(-n, w);
            std::sort(v.begin(), v.end());
            std::string out;
            for (size_t i = 0; i < v.size() && i < 40; ++i) out += " " + v[i].second + "(" + std::to_string(-v[i].first) + ")";
            return out;
        };
        std::printf("  not reached:%s\n  function words typed otherwise:%s\n", most(missing).c_str(), most(wrong).c_str());
        EXPECT_GE(reachShare, t.reachFloor) << t.file;
        EXPECT_GE(rightShare, t.rightFloor) << t.file;
    }
}

}  // namespace
