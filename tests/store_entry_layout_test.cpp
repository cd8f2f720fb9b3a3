// Entry layout: the documented cases as a table, the limits of the line and
// item tables, and texts that cannot be broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/entry_layout.h"
#include "store/part_of_speech.h"
#include "store/store.h"

namespace {

struct Item {
    int line, column;
    std::string text;
};

struct Layout {
    std::vector<std::string> lines;
    std::vector<Item> items;
};

std::string M(const std::string& s) {  // the sense marker in a literal
    std::string out;
    for (char c : s) out += c == '@' ? char(kSenseMarker) : c;
    return out;
}

Layout Lay(const std::vector<std::string>& senses, const std::string& examples,
           const std::string& headword = "perro", int width = 74) {
    ParsedEntry parsed{};
    parsed.SenseCount = uint8_t(senses.size());
    for (size_t i = 0; i < senses.size(); ++i) parsed.Senses[i] = senses[i];
    parsed.Examples = examples;
    ShortString lines[kMaxEntryLines + 1];
    uint8_t count = 0;
    LayOutEntry(ShortString(headword), parsed, width, lines, count);
    Layout out;
    for (int i = 1; i <= count; ++i) out.lines.emplace_back(lines[i].View());
    for (int i = 0; i < parsed.ItemCount; ++i) {
        const SelectableItem& it = parsed.Items[i];
        out.items.push_back({it.Line, it.Column,
                             std::string(lines[it.Line].View().substr(size_t(it.Column - 1), it.Length))});
    }
    return out;
}

std::string Code(uint8_t code, const std::string& text) { return std::string(1, char(code)) + text; }

TEST(EntryLayout, DocumentedCases) {
    const std::string rule(72, char(0xC4));
    struct Case {
        const char* name;
        std::vector<std::string> senses;
        std::string examples;
        std::vector<std::string> lines;
        std::vector<Item> items;
    } cases[] = {
        {"single sense with a remark holding a comma",
         {"casa, hogar (lugar, sitio), domicilio"}, "",
         {"   casa; hogar (lugar, sitio); domicilio"},
         {{1, 3, " casa"}, {1, 10, "hogar (lugar, sitio)"}, {1, 32, "domicilio"}}},
        {"a remark alone is withdrawn", {"(fam.), tipo"}, "", {"   (fam.); tipo"}, {{1, 12, "tipo"}}},
        {"two senses",
         {Code(1, "house, home"), Code(3, "to house")}, "",
         {M("  Noun    @ house; home"), M("  Verb    @ to house")},
         {{1, 12, " house"}, {1, 20, "home"}, {2, 12, " to house"}}},
        {"examples with the headword",
         {}, "el ~ grande: the big ~%otro",
         {rule, "   el perro grande: the big perro", "   otro"},
         {{2, 21, "the big perro"}, {3, 2, "  otro"}}},
        {"an example loses its final full stop", {}, "fin.", {rule, "   fin"}, {{2, 2, "  fin"}}},
        {"nothing at all", {}, "", {}, {}},
        {"an empty single sense: one line, blank", {""}, "", {""}, {}},
        {"a sense with code 0 is left out",
         {Code(1, "dog"), std::string(1, '\0') + "hidden"}, "",
         {M("  Noun    @ dog")}, {{1, 12, " dog"}}},
        {"a '+' of the text becomes a comma", {"uno+dos, tres"}, "", {"   uno,dos; tres"},
         {{1, 3, " uno,dos"}, {1, 13, "tres"}}},
        {"the separator before an example's colon goes", {}, "a, b: c, d",
         {rule, "   a b: c; d"}, {{2, 9, "c"}, {2, 12, "d"}}},
        {"code above 32 has no abbreviation", {Code(5, "well"), Code(40, "pozo")}, "",
         {M("  Adv.    @ well"), M("          @ pozo")}, {{1, 12, " well"}, {2, 12, " pozo"}}},
    };
    for (const Case& c : cases) {
        const Layout got = Lay(c.senses, c.examples);
        EXPECT_EQ(got.lines, c.lines) << c.name;
        ASSERT_EQ(got.items.size(), c.items.size()) << c.name;
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(got.items[i].line, c.items[i].line) << c.name << ", item " << i + 1;
            EXPECT_EQ(got.items[i].column, c.items[i].column) << c.name << ", item " << i + 1;
            EXPECT_EQ(got.items[i].text, c.items[i].text) << c.name << ", item " << i + 1;
        }
    }
}

TEST(EntryLayout, MultiSenseBreaksAtTheSeparatorsBeforeEachUnit) {
    // 130 characters with commas at 40 and 100.
    std::string sense(130, 'x');
    sense[39] = ',';
    sense[99] = ',';
    const Layout got = Lay({Code(1, sense), Code(3, "y")}, "");
    ASSERT_EQ(got.lines.size(), 4u);
    EXPECT_EQ(got.lines[0], M("  Noun    @ ") + sense.substr(0, 39));
    EXPECT_EQ(got.lines[1], M("          @ ") + sense.substr(40, 59));
    EXPECT_EQ(got.lines[2], M("          @ ") + sense.substr(100, 30));
}

TEST(EntryLayout, SingleSenseWrapsAtTheSeparatorAndKeepsIt) {
    std::string a(40, 'a'), b(40, 'b');
    const Layout got = Lay({a + ", " + b}, "");
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(got.lines[0], "   " + a + ";");
    EXPECT_EQ(got.lines[1], "    " + b);
}

TEST(EntryLayout, AnUnbreakableSingleSenseStillEnds) {
    struct Case {
        const char* name;
        std::string sense;
        std::vector<std::string> lines;
    } cases[] = {
        {"no separator, no blank", std::string(130, 'z'),
         {"   " + std::string(60, 'z'), "   " + std::string(60, 'z'), "   " + std::string(10, 'z')}},
        {"broken at the last blank", std::string(50, 'a') + " " + std::string(30, 'b'),
         {"   " + std::string(50, 'a'), "   " + std::string(30, 'b')}},
        {"a separator only at position 2", "a," + std::string(70, 'c'),
         {"   a;" + std::string(58, 'c'), "   " + std::string(12, 'c')}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lay({c.sense}, "").lines, c.lines) << c.name;
}

TEST(EntryLayout, StaysWithinItsTables) {
    // Four senses of many short translations: more lines and items than fit.
    std::string many;
    for (int i = 0; i < 40; ++i) many += (i ? ", w" : "w") + std::to_string(i);
    const Layout got = Lay({Code(1, many), Code(3, many), Code(4, many), Code(5, many)}, "a: b%c: d");
    EXPECT_EQ(got.lines.size(), size_t(kMaxEntryLines));
    EXPECT_EQ(got.items.size(), size_t(kMaxItems));
    for (const Item& it : got.items) EXPECT_LE(it.line, kMaxEntryLines);
}

TEST(EntryLayout, ReplaceModeWidth) {
    // W 73: single-sense lines hold 59 characters.
    std::string a(57, 'a');
    const Layout got = Lay({a + ", b"}, "", "x", 73);
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(got.lines[0], "   " + a + ";");
}

TEST(EntryLayout, Abbreviations) {
    // The label shown before each sense, by its part-of-speech code; codes
    // 22 to 32 have none.
    const char* const kLabels[33] = {
        "",     "Noun", "Pron", "Verb", "Adj.", "Adv.", "Prep", "Con.", "Inte", "Art.", "Cont",
        "Phr",  "Abbr", "m.",   "f.",   "n.",   "Intr", "Tr",   "s.",   "pl.",  "m.",   "art.",
    };
    for (int code = 1; code <= 32; ++code)
        EXPECT_STREQ(PartOfSpeechAbbreviation(uint8_t(code)), code <= 21 ? kLabels[code] : "") << "code " << code;
}

}  // namespace
