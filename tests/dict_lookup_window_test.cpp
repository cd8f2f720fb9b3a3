// The lookup window in the simulated PC with the real dictionary files:
// the typical request end to end, the search and its alternatives, every
// browse key, 'F', 'A' with the auxiliary file, Enter, the foreground run,
// and the bad input that must not break it.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "dict/lookup_window.h"
#include "insert/key_queue.h"
#include "platform/files.h"
#include "platform/resident_service.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/entry_layout.h"
#include "store/store.h"
#include "support/alloc_counter.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "verbs/verb_screen.h"

namespace {

constexpr int kTop = 8;
constexpr int kHostRow = 16;
const std::string kSpanishTitle = " Spanish to English Dictionary ";
const std::string kEnglishTitle = " English to Spanish Dictionary ";

class LookupWindowTest : public ResidentFixture {
protected:

    uint16_t SpanishKey() const { return gConfigBlock.SpanishDictionaryKey.Get(); }
    uint16_t EnglishKey() const { return gConfigBlock.EnglishDictionaryKey.Get(); }

    // A host line with the cursor on a 1-based column.
    void Host(const std::string& line, int cursorColumn) {
        pc.SetHostLine(line, cursorColumn, kHostRow);
    }

    // The item of the entry last shown whose text, without blanks, is text;
    // 0 when there is none.
    static int ItemNamed(const std::string& text) {
        for (int i = 1; i <= gParsedEntry.ItemCount; ++i) {
            const SelectableItem& it = gParsedEntry.Items[i - 1];
            std::string s(EntryLines[it.Line].Copy(it.Column, it.Length).View());
            while (!s.empty() && s.front() == ' ') s.erase(0, 1);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            if (s == text) return i;
        }
        return 0;
    }
    // The highlighted text inside the window's frame on a screen.
    static std::string Highlighted(const KeyMoment& m) {
        std::string out;
        for (int r = kTop + 2; r <= 25 && m.Text(r, 4, 1) != "\xD4"; ++r)
            for (int c = 5; c <= 76; ++c)
                if (m.Attr(r, c) == gColours.HighlightAttr) out += m.Text(r, c, 1);
        return out;
    }
    static std::string TrimmedHighlight(const KeyMoment& m) {
        std::string s = Highlighted(m);
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // The word shown in the window's first row.
    static std::string WindowWord(const KeyMoment& m, int n) { return m.Text(kTop + 1, 6, n); }

    std::string HeadwordOf(uint8_t direction, int entry) {
        SelectDictionary(direction);
        DictionaryRecord r{};
        EXPECT_TRUE(ReadEntry(entry, r)) << "entry " << entry;
        return std::string(r.Headword.View());
    }

};

// The typical request: casa in the host, the Spanish hot key, Right to
// the wanted translation, Enter; the host shows it in place of casa.
TEST_F(LookupWindowTest, TypicalRequestTypesTheTranslationInPlaceOfTheWord) {
    for (const char* wanted : {"house", "home"}) {
        KeyMoments::Forget();
        Host("la casa", 8);  // the cursor just after casa, as after typing it
        const auto before = pc.Video();

        // First look: the window, from row 8, with casa and its entry.
        pc.HotKey(SpanishKey()).Esc();
        pc.Run();
        ASSERT_GE(KeyMoments::Count(), 1) << wanted;
        const KeyMoment& shown = KeyMoments::Last();
        EXPECT_EQ(shown.Text(kTop, 4, 1), "\xD5") << "frame from row 8, column 4";
        EXPECT_NE(shown.Text(kTop, 1).find(" Quorvane" + kSpanishTitle), std::string::npos)
            << shown.Text(kTop, 1);
        EXPECT_EQ(WindowWord(shown, 5), "casa ");
        EXPECT_EQ(pc.Video(), before) << "Esc leaves the host's screen as it was";
        ExpectIdle("after Esc");

        const int item = ItemNamed(wanted);
        ASSERT_GT(item, 0) << "the entry of casa offers " << wanted;
        const int bottom = kTop + 2 + LineCount;

        // Now pick it.
        KeyMoments::Forget();
        pc.HotKey(SpanishKey());
        for (int i = 1; i < item; ++i) pc.Right();
        pc.Enter();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), item) << wanted;
        EXPECT_EQ(TrimmedHighlight(KeyMoments::Last()), wanted) << "the highlight at Enter";
        EXPECT_NE(KeyMoments::Last().Text(bottom + 1, 1).find("<CR> Insert Word"), std::string::npos);
        EXPECT_EQ(pc.Video(), before) << wanted << ": the window is gone, the host's rows as they were";
        ExpectIdle("after Enter");
        EXPECT_TRUE(KeyQueue.feeding) << "keys queued and feeding on";

        // Over the next ticks the keys reach the host.
        pc.RunTicks(120);
        EXPECT_EQ(pc.host.text, std::string("la ") + wanted);
        EXPECT_EQ(pc.Text(kHostRow, 1, 9), (std::string("la ") + wanted + "     ").substr(0, 9));
        EXPECT_FALSE(KeyQueue.feeding);
    }
}

// A translation is typed in the form of the word looked up: casas gives
// houses, houses casas, speaks habla; the heading shows the word, its
// headword and what Enter types for the translation highlighted ("casas
// (casa) -> houses"). An entry browsed to types its translations as they
// are; with the B switch every translation is typed so.
TEST_F(LookupWindowTest, TheTranslationIsTypedInTheFormOfTheWord) {
    struct Case {
        const char* what;
        bool english;
        const char* line;   // the host's line, the cursor after its last word
        int rights;         // Right keys before Enter
        bool base;          // the B switch
        const char* heading;
        const char* typed;  // the host's line after Enter
    } cases[] = {
        {"a plural", false, "las casas", 0, false, "casas (casa) \x1A houses", "las houses"},
        {"another translation", false, "las casas", 1, false, "casas (casa) \x1A homes", "las homes"},
        {"a verb's person", false, "ella come", 0, false, "come (comer) \x1A eats", "ella eats"},
        {"English to Spanish", true, "the houses", 0, false, "houses (house) \x1A casas", "the casas"},
        {"an English person", true, "he speaks", 0, false, "speaks (speak) \x1A habla", "he habla"},
        {"the B switch", false, "las casas", 0, true, "casas (casa) ", "las house"},
    };
    for (const Case& c : cases) {
        KeyMoments::Forget();
        gStartup.SwitchB = c.base;
        Host(c.line, int(std::strlen(c.line)) + 1);
        pc.HotKey(c.english ? EnglishKey() : SpanishKey());
        for (int i = 0; i < c.rights; ++i) pc.Right();
        pc.Enter();
        pc.Run();
        ASSERT_GE(KeyMoments::Count(), 1) << c.what;
        EXPECT_EQ(WindowWord(KeyMoments::Last(), int(std::strlen(c.heading))), c.heading) << c.what;
        pc.RunTicks(120);
        EXPECT_EQ(pc.host.text, c.typed) << c.what;
        ExpectIdle(c.what);
    }
    // Browsed on from casas to the next entry: its own translation, as it is.
    gStartup.SwitchB = false;
    KeyMoments::Forget();
    Host("las casas", 10);
    pc.HotKey(SpanishKey()).Down().Down().Esc();
    pc.Run();
    ASSERT_GE(KeyMoments::Count(), 3);
    EXPECT_EQ(WindowWord(KeyMoments::Last(), 40).find('\x1A'), std::string::npos) << WindowWord(KeyMoments::Last(), 40);
}

// An English past whose person Spanish must be told (went, spoke) types
// the infinitive; the heading says what the word is ("went (past of go)")
// and the key help offers the verb key, which on the infinitive typed opens
// the verb screen on the preterite: its Enter types the form chosen there.
TEST_F(LookupWindowTest, AnEnglishPastOffersTheVerbScreenOnThePreterite) {
    Host("I went", 7);
    pc.HotKey(EnglishKey()).Enter();
    pc.Run();
    ASSERT_GE(KeyMoments::Count(), 1);
    const KeyMoment& window = KeyMoments::Last();
    EXPECT_EQ(WindowWord(window, 18), "went (past of go) ");
    const int bottom = kTop + 2 + LineCount;
    EXPECT_NE(window.Text(bottom + 1, 1).find("<CR> Insert, then <Alt-V> its preterite"), std::string::npos)
        << window.Text(bottom + 1, 1);
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "I ir") << "Enter: the infinitive";
    ExpectIdle("after Enter");

    KeyMoments::Forget();
    gVerbScreen.Tense = 5;  // another tense remembered from an earlier use
    pc.HotKey(gConfigBlock.VerbKey.Get()).Key(0x3C00 /* F2: the persons */).Enter();
    pc.Run();
    ASSERT_NE(KeyMoments::Showing(" Verb Tenses "), nullptr) << "the verb screen on ir";
    EXPECT_EQ(gVerbScreen.Tense, 2) << "the preterite";
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "I fui") << "the preterite's first person, in place of ir";
    ExpectIdle("after the verb screen");

    // Only the next pop-up takes the offer: the verb key later opens on the
    // tense last used, as always.
    gVerbScreen.Tense = 5;
    Host("ir", 3);
    pc.HotKey(gConfigBlock.VerbKey.Get()).Esc();
    pc.Run();
    EXPECT_EQ(gVerbScreen.Tense, 5);
}

// The dictionary key pressed while an insertion is still being fed opens
// the window once the insertion has reached the host, on the word it typed.
TEST_F(LookupWindowTest, AHotKeyDuringAnInsertionOpensOnTheWordTyped) {
    Host("la ", 4);
    ClearKeyQueue();
    for (char c : std::string("casa")) PushKey(uint16_t(uint8_t(c)));
    StartFeeding();
    pc.HotKey(SpanishKey());
    pc.Run();
    EXPECT_EQ(KeyMoments::Count(), 0) << "no window before the insertion is typed";
    pc.Ticks(10).Esc();
    pc.Run();
    EXPECT_FALSE(pc.Starved());
    const int house = ItemNamed("house");
    ASSERT_GT(house, 0) << "the window opened on casa";
    pc.HotKey(SpanishKey());
    for (int i = 1; i < house; ++i) pc.Right();
    pc.Enter();
    pc.Run();
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "la house");
}

// An empty word (Enter at the word prompt) shows the entry where the
// dictionary stands.
TEST_F(LookupWindowTest, EmptyWordShowsTheEntryWhereTheDictionaryStands) {
    Host("casa", 5);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    KeyMoments::Forget();
    Host("", 1);
    pc.HotKey(SpanishKey()).Enter().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(WindowWord(KeyMoments::At(1), 5), "casa ");
    EXPECT_FALSE(KeyMoments::At(1).Shows("Not in dictionary"));
}

TEST_F(LookupWindowTest, TheWindowShowsTitleWordPartOfSpeechLinesAndKeyHelp) {
    Host("", 1);
    pc.HotKey(SpanishKey()).Type("casa").Enter().Esc();
    pc.Run();
    const KeyMoment* window = KeyMoments::Showing(kSpanishTitle);
    ASSERT_NE(window, nullptr);
    // Rows 8 to 13, columns 4 to 77, in code page 437: the frame, the
    // title, the word, a line for each part of speech (0x04 the diamond
    // before its translations), the bottom frame and the key help below it.
    auto framed = [](const std::string& text) { return "\xB3" + text + std::string(72 - text.size(), ' ') + "\xB3"; };
    const std::string help = "  <ESC> Exit  <F> Find word  <CR> Insert Word  <A> Alter Defin.";
    const std::vector<std::string> expected = {
        "\xD5" + std::string(16, '\xCD') + " Quorvane Spanish to English Dictionary " + std::string(16, '\xCD') + "\xB8",
        framed(" casa"),
        framed("  f.      \x04 house; home; household"),
        framed("  Verb    \x04 (form of casar) marry"),
        "\xD4" + std::string(72, '\xCD') + "\xBE",
        help + std::string(74 - help.size(), ' '),
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(window->Text(kTop + int(i), 4, 74), expected[i]) << "row " << kTop + int(i);
    EXPECT_EQ(window->Attr(kTop + 1, 6), gColours.TitleAttr);
}

// A Spanish noun's gender stands with its part of speech, where it cannot
// be picked: the first item is the first translation.
TEST_F(LookupWindowTest, ANounsGenderIsShownWithItsPartOfSpeech) {
    struct Case {
        const char* word;
        const char* name;   // ends in column 72
        const char* first;  // the first item
    } cases[] = {
        {"noche", "Noun (f)", "night"},
        {"tren", "Noun (m)", "train"},
        {"estudiante", "Noun (m/f)", "student"},
        {"gato", "Noun (m)", "cat"},
    };
    for (const Case& c : cases) {
        KeyMoments::Forget();
        Host("", 1);
        pc.HotKey(SpanishKey()).Type(c.word).Enter().Esc();
        pc.Run();
        ASSERT_GE(KeyMoments::Count(), 2) << c.word;
        const KeyMoment& shown = KeyMoments::Last();
        const int n = int(std::string(c.name).size());
        EXPECT_EQ(shown.Text(kTop + 1, 73 - n - 1, n + 1), std::string(" ") + c.name) << c.word;
        EXPECT_EQ(TrimmedHighlight(shown), c.first) << c.word;
    }
}

TEST_F(LookupWindowTest, EnglishHotKeyOnABlankAsksForTheWord) {
    Host("one   two", 5);  // the cursor on a blank between two blanks
    pc.HotKey(EnglishKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& m = KeyMoments::At(0);
    EXPECT_EQ(m.Text(9, 6, 14), "English word: ");
    EXPECT_EQ(m.Text(9, 20, 20), std::string(20, ' ')) << "the field is empty";
    EXPECT_FALSE(m.Shows(kEnglishTitle)) << "Esc at the prompt: no lookup";
    ExpectIdle("after Esc at the prompt");
}

TEST_F(LookupWindowTest, MisspeltEnglishWordOffersTheAlternative) {
    struct Case {
        char answer;
        const char* word;     // shown in the window
        const char* source;   // the title's source label
        bool notFound;
    } cases[] = {
        {'N', "runing ", " Auxiliary", true},
        {'n', "runing ", " Auxiliary", true},
        {'Y', "running", " Quorvane", false},
        {'\r', "running", " Quorvane", false},  // the default answer is yes
    };
    for (const auto& c : cases) {
        KeyMoments::Forget();
        Host("", 1);
        pc.HotKey(EnglishKey()).Type("runing").Enter();
        if (c.answer == '\r') pc.Enter(); else pc.Type(std::string(1, c.answer));
        pc.Esc();
        pc.Run();
        const KeyMoment* question = KeyMoments::Showing("Not found; a different word: RUNNING. Use it? [Y] ");
        ASSERT_NE(question, nullptr) << "answer " << c.answer;
        ASSERT_GE(KeyMoments::Count(), 3);
        const KeyMoment& window = KeyMoments::Last();
        EXPECT_EQ(WindowWord(window, 7), c.word) << "answer " << c.answer;
        EXPECT_NE(window.Text(kTop, 1).find(std::string(c.source) + kEnglishTitle), std::string::npos)
            << "answer " << c.answer << ": " << window.Text(kTop, 1);
        EXPECT_EQ(window.Shows("Not in dictionary"), c.notFound) << "answer " << c.answer;
        if (c.notFound) {
            EXPECT_TRUE(window.Shows("\x18\x19 Next/Previous  <A> Add to Dict.")) << c.answer;
        }
        ExpectIdle("after the alternative");
    }
}

// Spanish to English offers the nearest word by spelling too, asked as the
// English window asks it.
TEST_F(LookupWindowTest, SpanishToEnglishOffersTheAlternativeToo) {
    Host("", 1);
    pc.HotKey(SpanishKey()).Type("ablar").Enter().Type("Y").Esc();
    pc.Run();
    EXPECT_NE(KeyMoments::Showing("Not found; a different word: HABLAR. Use it? [Y] "), nullptr);
    EXPECT_EQ(WindowWord(KeyMoments::Last(), 6), "hablar");
    EXPECT_NE(KeyMoments::Last().Text(kTop, 1).find(" Quorvane" + kSpanishTitle), std::string::npos);
    ExpectIdle("after the alternative");
}

// A word typed without its accents is headed as the dictionary spells it.
TEST_F(LookupWindowTest, AWordWithoutItsAccentsIsHeadedAsTheDictionarySpellsIt) {
    for (const auto& [typed, spelt] : {std::pair{"cancion", "canci\xA2n"}, {"arbol", "\xA0rbol"}}) {
        KeyMoments::Forget();
        Host("", 1);
        pc.HotKey(SpanishKey()).Type(typed).Enter().Esc();
        pc.Run();
        ASSERT_GE(KeyMoments::Count(), 1);
        EXPECT_EQ(WindowWord(KeyMoments::Last(), int(std::string(spelt).size()) + 1), std::string(spelt) + " ")
            << typed;
        ExpectIdle(typed);
    }
}

// A phrase the captured word begins on the host's row is offered; taken,
// its entry is shown and Enter replaces the whole phrase; declined, the
// word's own entry. A form of the phrase's first word begins it too.
TEST_F(LookupWindowTest, APhraseIsOfferedFromItsFirstWord) {
    struct Case {
        const char* line;
        char answer;
        const char* shown;   // the window's word
        const char* typed;   // the host's line after Enter
    } cases[] = {
        {"tomar el pelo hoy", 'Y', "tomar el pelo", "pull someone's leg hoy"},
        {"tomar el pelo hoy", 'N', "tomar ", "take el pelo hoy"},
        {"me tom\xA2 el pelo", 'Y', "tomar el pelo", "me pull someone's leg"},
    };
    for (const Case& c : cases) {
        KeyMoments::Forget();
        const int column = std::string(c.line).rfind("tom", 0) == 0 ? 1 : 4;
        Host(c.line, column);
        pc.HotKey(SpanishKey()).Type(std::string(1, c.answer)).Enter();
        pc.Run();
        ASSERT_NE(KeyMoments::Showing("Found the phrase TOMAR EL PELO. Use it? [Y] "), nullptr) << c.line;
        EXPECT_EQ(WindowWord(KeyMoments::Last(), int(std::string(c.shown).size())), c.shown) << c.line;
        pc.RunTicks(200);
        EXPECT_EQ(pc.host.text, c.typed) << c.line << " " << c.answer;
        ExpectIdle(c.line);
    }
    // A word typed at the prompt has no row around it: nothing is offered.
    KeyMoments::Forget();
    Host("", 1);
    pc.HotKey(SpanishKey()).Type("tomar").Enter().Esc();
    pc.Run();
    EXPECT_EQ(KeyMoments::Showing("Found the phrase"), nullptr);
}

TEST_F(LookupWindowTest, LeftRightHomeEndMoveTheHighlightAndWrap) {
    Host("casa", 5);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    const int items = gParsedEntry.ItemCount;
    ASSERT_GE(items, 2) << "casa has several translations";
    auto itemText = [](int i) {
        const SelectableItem& it = gParsedEntry.Items[i - 1];
        std::string s(EntryLines[it.Line].Copy(it.Column, it.Length).View());
        return s.substr(0, 60);
    };
    // Each key's effect is seen at the next key.
    struct Step {
        uint16_t key;
        int selected;
        const char* name;
    } steps[] = {
        {0x4B00, items, "Left from the first selects the last"},
        {0x4D00, 1, "Right from the last selects the first"},
        {0x4D00, 2, "Right"},
        {0x4B00, 1, "Left"},
        {0x4F00, items, "End"},
        {0x4700, 1, "Home"},
    };
    KeyMoments::Forget();
    pc.HotKey(SpanishKey());
    for (const auto& s : steps) pc.Key(s.key);
    pc.Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), int(std::size(steps)) + 1);
    EXPECT_EQ(Highlighted(KeyMoments::At(0)), itemText(1)) << "the first item at the start";
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(Highlighted(KeyMoments::At(int(i) + 1)), itemText(steps[i].selected)) << steps[i].name;
}

TEST_F(LookupWindowTest, DownAndUpBrowseAcrossEntries) {
    Host("casa", 5);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    const int casa = gDictionaries[1].CurrentEntry;
    ASSERT_GT(casa, 1);
    ASSERT_LT(casa, gDictionaries[1].EntryCount);
    const std::string next = HeadwordOf(1, casa + 1);
    const std::string casaWord = HeadwordOf(1, casa);

    // End selects the last item, on the entry's last line with items; Down
    // there reads the next entry; Up on its first line reads casa again.
    KeyMoments::Forget();
    pc.HotKey(SpanishKey()).End().Down().Up().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    EXPECT_EQ(WindowWord(KeyMoments::At(2), int(next.size()) + 1), next + " ") << "after Down";
    EXPECT_EQ(WindowWord(KeyMoments::At(3), int(casaWord.size()) + 1), casaWord + " ") << "after Up";
    EXPECT_EQ(gDictionaries[1].CurrentEntry, casa);
}

TEST_F(LookupWindowTest, DownAndUpMoveBetweenLinesBeforeLeavingTheEntry) {
    // A single sense too long for one line: its translations wrap onto a
    // second line, both with items.
    pc.WriteFile(pc.PathIn("SPANENG.AUX"),
                 "zzlineas/one, two, three, four, five, six, seven, eight, nine, ten, eleven, "
                 "twelve, thirteen, fourteen\\\r\n");
    Host("zzlineas", 9);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(LineCount, 2);
    int firstOnLine2 = 0;
    for (int i = 1; i <= gParsedEntry.ItemCount && !firstOnLine2; ++i)
        if (gParsedEntry.Items[i - 1].Line == 2) firstOnLine2 = i;
    ASSERT_GT(firstOnLine2, 1);
    auto itemText = [](int i) {
        const SelectableItem& it = gParsedEntry.Items[i - 1];
        return std::string(EntryLines[it.Line].Copy(it.Column, it.Length).View());
    };
    const std::string one = itemText(1), line2 = itemText(firstOnLine2);
    const int entry = gDictionaries[1].CurrentEntry;

    KeyMoments::Forget();
    pc.HotKey(SpanishKey()).Right().Down().Up().Down().Down().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 6);
    EXPECT_EQ(Highlighted(KeyMoments::At(2)), line2) << "Down: the first item of the next line";
    EXPECT_EQ(Highlighted(KeyMoments::At(3)), one) << "Up: the first item of the line before";
    EXPECT_EQ(WindowWord(KeyMoments::At(4), 9), "zzlineas ") << "Down again: still the entry";
    // Down on the last line: the next entry, unless this is the last one
    // (where the store numbers its auxiliary entries is its own business).
    const bool last = entry == gDictionaries[1].EntryCount;
    EXPECT_EQ(gDictionaries[1].CurrentEntry, last ? entry : entry + 1);
    EXPECT_EQ(WindowWord(KeyMoments::At(5), 9) == "zzlineas ", last);
}

TEST_F(LookupWindowTest, PageKeysMoveTwentyEntriesAndStopAtTheEnds) {
    Host("casa", 5);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    const int casa = gDictionaries[1].CurrentEntry;
    const int count = gDictionaries[1].EntryCount;
    ASSERT_GT(count, 60);
    const std::string first = HeadwordOf(1, 1);
    const std::string last = HeadwordOf(1, count);
    const std::string back20 = HeadwordOf(1, std::max(casa - 20, 1));
    const std::string on20 = HeadwordOf(1, std::min(casa + 20, count));

    KeyMoments::Forget();
    pc.HotKey(SpanishKey()).PgUp().PgDn().PgDn().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    EXPECT_EQ(WindowWord(KeyMoments::At(1), int(back20.size()) + 1), back20 + " ") << "PgUp";
    EXPECT_EQ(WindowWord(KeyMoments::At(2), 5), "casa ") << "PgDn back";
    EXPECT_EQ(WindowWord(KeyMoments::At(3), int(on20.size()) + 1), on20 + " ") << "PgDn";

    // At the first entry: PgUp stays there, Up on its first line does nothing.
    const std::string second = HeadwordOf(1, 2);
    KeyMoments::Forget();
    Host("", 1);
    pc.HotKey(SpanishKey()).Type(second).Enter().PgUp().PgUp().Home().Up().Esc();
    pc.Run();
    EXPECT_EQ(gDictionaries[1].CurrentEntry, 1);
    EXPECT_EQ(WindowWord(KeyMoments::Last(), int(first.size()) + 1), first + " ") << "at entry 1";

    // At the last entry: PgDn stays there; End, Down does nothing.
    const std::string beforeLast = HeadwordOf(1, count - 1);
    KeyMoments::Forget();
    Host("", 1);
    pc.HotKey(SpanishKey()).Type(beforeLast).Enter().PgDn().PgDn().End().Down().Esc();
    pc.Run();
    EXPECT_EQ(gDictionaries[1].CurrentEntry, count);
    EXPECT_EQ(WindowWord(KeyMoments::Last(), int(last.size()) + 1), last + " ") << "at the last entry";
    ExpectIdle("after paging");
}

// A guess declined leaves the dictionary where the typed word would stand:
// the page below "Not in dictionary" is its neighbours', not the guess's
// (kasa stands among the k words, its guess casa far before them).
TEST_F(LookupWindowTest, NotFoundWindowBrowsesFromWhereTheSearchStopped) {
    Host("", 1);
    pc.HotKey(SpanishKey()).Type("kasa").Enter().Type("N").Left().Right().Down().Esc();
    pc.Run();
    ASSERT_NE(KeyMoments::Showing("Not found; a different word: CASA. Use it? [Y] "), nullptr);
    ASSERT_EQ(KeyMoments::Count(), 10);
    const KeyMoment& notFound = KeyMoments::At(6);  // at Left
    EXPECT_TRUE(notFound.Shows("Not in dictionary"));
    EXPECT_EQ(Highlighted(notFound), Highlighted(KeyMoments::At(8))) << "Left and Right do nothing";
    const KeyMoment& browsed = KeyMoments::At(9);  // after Down
    EXPECT_FALSE(browsed.Shows("Not in dictionary"));
    const std::string where = HeadwordOf(1, gDictionaries[1].CurrentEntry);
    EXPECT_EQ(WindowWord(browsed, int(where.size())), where);
    EXPECT_EQ(where[0], 'k') << where << ": the neighbours of kasa";
}

TEST_F(LookupWindowTest, FindAnotherWordFromTheWindow) {
    Host("casa", 5);
    // 'f' on a found entry: an empty prompt; a failed search's 'F' keeps the word.
    pc.HotKey(SpanishKey()).Key('f').Type("perrox").Enter().Key('F').Backspace().Enter().Esc();
    pc.Run();
    const KeyMoment* prompt = KeyMoments::Showing("Spanish word: ");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Text(9, 20, 10), std::string(10, ' ')) << "the field starts empty";
    int i = 0;
    while (i < KeyMoments::Count() && !KeyMoments::At(i).Shows("Spanish word: perrox")) ++i;
    ASSERT_LT(i, KeyMoments::Count()) << "the second prompt starts with the word not found";
    EXPECT_EQ(WindowWord(KeyMoments::Last(), 6), "perro ");
    ExpectIdle("after 'F'");
}

TEST_F(LookupWindowTest, EscAtTheFindPromptClosesTheWindow) {
    Host("casa", 5);
    const auto before = pc.Video();
    pc.HotKey(SpanishKey()).Key('F').Esc();
    pc.Run();
    EXPECT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after Esc at the find prompt");
}

TEST_F(LookupWindowTest, AddOnAFoundWordWritesTheLineAndTheStoreShowsIt) {
    Host("gato", 5);
    pc.HotKey(SpanishKey()).Key('a').Type("cat").Enter();
    pc.Run();
    const KeyMoment* prompt = KeyMoments::Showing(" Adding to Auxiliary Dictionary ");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Text(9, 6, 6), "gato: ");
    EXPECT_NE(prompt->Text(9, 12, 5), "     ") << "the prompt starts with the stored text";
    EXPECT_TRUE(prompt->popupsEnabled) << "hot keys are on while the definition is typed";
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), std::string("gato/cat\\\r\n"));
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")).size(), 11u);
    EXPECT_EQ(KeyQueue.count, 0) << "'A' types nothing";
    ExpectIdle("after 'A'");

    KeyMoments::Forget();
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_NE(KeyMoments::At(0).Text(kTop, 1).find(" Auxiliary" + kSpanishTitle), std::string::npos)
        << KeyMoments::At(0).Text(kTop, 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows("cat"));
}

// Alter on an entry of several senses: the prompt shows it as the user
// reads it, the senses named; accepted as it is, it is written without a
// control byte and comes back from the auxiliary file laid out as before;
// edited, it keeps its senses.
TEST_F(LookupWindowTest, AlterOnAnEntryOfSeveralSensesComesBackAsItWas) {
    Host("casa", 5);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(LineCount, 2);
    const std::string line1(EntryLines[1].View()), line2(EntryLines[2].View());
    EXPECT_EQ(line2, "  Verb    \x04 (form of casar) marry");

    const struct {
        const char* what;
        const char* edit;       // keys after 'a': End and more, or none
        const char* written;    // the definition in the file
        const char* lastLine;   // the entry's second line afterwards
    } kCases[] = {
        {"accepted unchanged", "", "f. house, home, household | Verb (form of casar) marry",
         "  Verb    \x04 (form of casar) marry"},
        {"edited", ", wed", "f. house, home, household | Verb (form of casar) marry, wed",
         "  Verb    \x04 (form of casar) marry; wed"},
    };
    for (const auto& c : kCases) {
        std::filesystem::remove(pc.PathIn("SPANENG.AUX"));
        KeyMoments::Forget();
        pc.HotKey(SpanishKey()).Key('a');
        if (*c.edit) pc.End().Type(c.edit);
        pc.Enter();
        pc.Run();
        const KeyMoment* prompt = KeyMoments::Showing("casa: ");
        ASSERT_NE(prompt, nullptr) << c.what;
        EXPECT_NE(prompt->Text(9, 1).find("Verb (form of casar) marry"), std::string::npos)
            << c.what << ": the senses as text, " << prompt->Text(9, 1);
        EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), std::string("casa/") + c.written + "\\\r\n") << c.what;

        KeyMoments::Forget();
        pc.HotKey(SpanishKey()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.what;
        EXPECT_NE(KeyMoments::At(0).Text(kTop, 1).find(" Auxiliary" + kSpanishTitle), std::string::npos) << c.what;
        ASSERT_EQ(LineCount, 2) << c.what;
        EXPECT_EQ(std::string(EntryLines[1].View()), line1) << c.what;
        EXPECT_EQ(std::string(EntryLines[2].View()), c.lastLine) << c.what;
        ExpectIdle(c.what);
    }
}

// An alteration made on a word at a sentence's start, or on an inflected
// form, is for the headword as the dictionary spells it; its forms find it.
TEST_F(LookupWindowTest, AnAlterationIsForTheHeadwordAndItsFormsFindIt) {
    Host("Perro", 6);
    pc.HotKey(SpanishKey()).Key('a').Type("can").Enter();
    pc.Run();
    EXPECT_NE(KeyMoments::Showing("perro: "), nullptr) << "the prompt names the headword";
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "perro/can\\\r\n");
    for (const char* word : {"perro", "Perro", "perros"}) {
        KeyMoments::Forget();
        Host(word, int(std::strlen(word)) + 1);
        pc.HotKey(SpanishKey()).Esc();
        pc.Run();
        const KeyMoment& window = KeyMoments::Last();
        EXPECT_NE(window.Text(kTop, 1).find(" Auxiliary" + kSpanishTitle), std::string::npos) << word;
        EXPECT_TRUE(window.Shows("can")) << word;
    }
}

TEST_F(LookupWindowTest, AddOnAMissingWordStartsEmptyAndTheNextLookupFindsIt) {
    Host("", 1);
    pc.HotKey(SpanishKey()).Type("zzgatoq").Enter().Key('A').Type("odd cat").Enter();
    pc.Run();
    const KeyMoment* prompt = KeyMoments::Showing("zzgatoq: ");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Text(9, 15, 10), std::string(10, ' ')) << "an empty definition prompt";
    EXPECT_EQ(pc.ReadFile(pc.PathIn("SPANENG.AUX")), "zzgatoq/odd cat\\\r\n");

    KeyMoments::Forget();
    pc.HotKey(SpanishKey()).Type("zzgatoq").Enter().Esc();
    pc.Run();
    const KeyMoment& window = KeyMoments::Last();
    EXPECT_NE(window.Text(kTop, 1).find(" Auxiliary" + kSpanishTitle), std::string::npos);
    EXPECT_FALSE(window.Shows("Not in dictionary"));
    EXPECT_TRUE(window.Shows("odd cat"));
    EXPECT_TRUE(window.Shows("<A> Alter Defin."));
}

TEST_F(LookupWindowTest, EmptyOrEscapedDefinitionAddsNothing) {
    struct Case {
        const char* name;
        bool esc;
    } cases[] = {{"Esc", true}, {"empty", false}};
    for (const auto& c : cases) {
        Host("", 1);
        pc.HotKey(SpanishKey()).Type("zzqq").Enter().Key('A');
        if (c.esc) pc.Type("x").Esc(); else pc.Enter();
        pc.Run();
        EXPECT_FALSE(std::filesystem::exists(pc.PathIn("SPANENG.AUX"))) << c.name;
        ExpectIdle(c.name);
    }
}

TEST_F(LookupWindowTest, UnwritableAuxiliaryFileIsReportedAndTheWindowCloses) {
    std::filesystem::create_directory(pc.PathIn("SPANENG.AUX"));
    Host("gato", 5);
    const auto before = pc.Video();
    pc.HotKey(SpanishKey()).Key('A').Type("cat").Enter().Enter();
    pc.Run();
    EXPECT_NE(KeyMoments::Showing("Error creating " + pc.programDir + "/SPANENG.AUX"), nullptr);
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after the error");
}

TEST_F(LookupWindowTest, EntryWithoutItemsHighlightsNothingAndEnterLeavesTheWord) {
    pc.WriteFile(pc.PathIn("SPANENG.AUX"), "zzqqx/(fam.)\\\r\n");
    Host("zzqqx", 6);
    pc.HotKey(SpanishKey()).Left().Right().Enter();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 3);
    EXPECT_TRUE(KeyMoments::At(0).Shows("(fam.)"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Highlighted(KeyMoments::At(i)), "") << "nothing to highlight, key " << i;
    EXPECT_EQ(gParsedEntry.ItemCount, 0);
    // Nothing to type: the captured word stays as it is.
    EXPECT_EQ(KeyQueue.count, 0);
    pc.RunTicks(60);
    EXPECT_EQ(pc.host.text, "zzqqx");
    ExpectIdle("after Enter");
}

// A long word with the host's cursor at its start: its Right arrows, erase
// keys and translation (28 + 28 + 29) exceed the key queue. The insertion is
// not started, the window says why and stays; with the cursor after the
// word (28 + 29 keys) it is typed whole.
TEST_F(LookupWindowTest, AnInsertionTheQueueCannotHoldIsNotStarted) {
    const std::string word = "hexakosioihexekontahexafobia";
    Host(word, 1);
    pc.HotKey(SpanishKey()).Enter().Enter().Esc();
    pc.Run();
    EXPECT_FALSE(pc.Starved());
    ASSERT_NE(KeyMoments::Showing("Too long to type; put the cursor after the word. Press any key..."), nullptr);
    EXPECT_TRUE(KeyMoments::Last().Shows("hexakosioihexekontahexaphobia")) << "the window again, after the message";
    EXPECT_EQ(KeyQueue.count, 0);
    pc.RunTicks(100);
    EXPECT_EQ(pc.host.text, word) << "the word whole";
    ExpectIdle("after Esc");

    Host(word, int(word.size()) + 1);
    pc.HotKey(SpanishKey()).Enter();
    pc.Run();
    pc.RunTicks(100);
    EXPECT_EQ(pc.host.text, "hexakosioihexekontahexaphobia");
}

// An entry line can be longer than the window is wide (an example without
// breaks, in the store's entry-text conventions: examples after '#'); it is
// cut at the frame, which stays whole, and nothing beyond it is touched.
TEST_F(LookupWindowTest, OverlongEntryLineIsCutAtTheFrame) {
    const std::string example(100, 'e');
    pc.WriteFile(pc.PathIn("SPANENG.AUX"), "zzlargo/long#" + example + "\\\r\n");
    Host("zzlargo", 8);
    const auto before = pc.Video();
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& m = KeyMoments::At(0);
    int row = 0;
    for (int i = 1; i <= LineCount; ++i)
        if (EntryLines[i].Length() > 72) row = kTop + 1 + i;
    ASSERT_GT(row, 0) << "the layout gave a line longer than the window";
    EXPECT_EQ(m.Text(row, 5, 72), "   " + example.substr(0, 69));
    EXPECT_EQ(m.Text(row, 77, 1), "\xB3") << "the frame stays";
    for (int c = 78; c <= 80; ++c)
        EXPECT_EQ(m.video[((row - 1) * 80 + c - 1) * 2], before[size_t(((row - 1) * 80 + c - 1) * 2)])
            << "column " << c;
    EXPECT_EQ(m.Text(row + 1, 4, 1), "\xD4") << "the next row is the bottom frame";
    EXPECT_EQ(pc.Video(), before);
}

// The window grows with the entry: a three-line entry reaches row 13 with
// the key help on row 14; the longest entry puts the key help on row 25.
TEST_F(LookupWindowTest, WindowHeightFollowsTheEntry) {
    struct Case {
        const char* name;
        int examples;  // example lines after the sense line and the rule
    } cases[] = {{"one example", 1}, {"twelve examples", 12}, {"thirty examples", 30}};
    for (const auto& c : cases) {
        std::string text = "zzalto/tall#";
        for (int i = 1; i <= c.examples; ++i) text += (i > 1 ? "%" : "") + std::string("ex") + std::to_string(i);
        pc.WriteFile(pc.PathIn("SPANENG.AUX"), text + "\\\r\n");
        CloseDictionaryStore();  // the file was rewritten, not appended to
        KeyMoments::Forget();
        Host("zzalto", 7);
        const auto before = pc.Video();
        pc.HotKey(SpanishKey()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.name;
        const int lines = std::min(2 + c.examples, 14);
        EXPECT_EQ(LineCount, lines) << c.name;
        const KeyMoment& m = KeyMoments::At(0);
        const int bottom = kTop + lines + 2;
        EXPECT_EQ(m.Text(bottom, 4, 1), "\xD4") << c.name << ": bottom frame on row " << bottom;
        EXPECT_EQ(m.Text(bottom + 1, 4, 29), "  <ESC> Exit  <F> Find word  ") << c.name;
        for (int r = bottom + 2; r <= 25; ++r)
            EXPECT_EQ(m.Text(r, 1), pc.Text(r, 1, 80)) << c.name << ": row " << r << " untouched";
        EXPECT_EQ(pc.Video(), before) << c.name;
    }
}

TEST_F(LookupWindowTest, OverlongAndPunctuationWordsAreLookedUpSafely) {
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
    } cases[] = {
        {"45 letters", std::string(45, 'q'), std::string(40, 'q') + " "},
        {"punctuation", "?!.,;", "?!.,; "},
    };
    for (const auto& c : cases) {
        KeyMoments::Forget();
        Host("", 1);
        pc.HotKey(SpanishKey()).Type(c.typed).Enter().Esc();
        pc.Run();
        const KeyMoment& window = KeyMoments::Last();
        EXPECT_TRUE(window.Shows("Not in dictionary")) << c.name;
        EXPECT_EQ(WindowWord(window, int(c.shown.size())), c.shown) << c.name;
        ExpectIdle(c.name);
    }
    // A captured run of 45 letters: the first 40 go to the lookup.
    KeyMoments::Forget();
    Host(std::string(45, 'z'), 46);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_EQ(WindowWord(KeyMoments::At(0), 41), std::string(40, 'z') + " ");
}

TEST_F(LookupWindowTest, PunctuationUnderTheCursorIsNoWord) {
    Host("...", 2);
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_EQ(KeyMoments::At(0).Text(9, 6, 14), "Spanish word: ");
}

TEST_F(LookupWindowTest, RemovedDictionaryFileIsNamedInThePromptAndEscBacksOut) {
    // The Spanish-to-English data files (not the auxiliary one) go away.
    int removed = 0;
    for (const auto& f : std::filesystem::directory_iterator(pc.programDir)) {
        const std::string name = f.path().filename().string();
        if (name.rfind("SPANENG", 0) == 0 && name != "SPANENG.AUX") {
            std::filesystem::remove(f.path());
            ++removed;
        }
    }
    ASSERT_GT(removed, 0) << "the program directory holds the SPANENG data";
    Host("casa", 5);
    const auto before = pc.Video();
    pc.HotKey(SpanishKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    const std::string prompt = "Reinstall it, then press any key; <ESC> to exit.";
    EXPECT_EQ(KeyMoments::At(0).Text(9, 6, int(prompt.size())), prompt);
    EXPECT_TRUE(KeyMoments::At(0).Shows(" SPANENG.DIC in " + pc.programDir + "/ is missing or damaged "));
    EXPECT_FALSE(KeyMoments::At(0).Shows(kSpanishTitle));
    EXPECT_EQ(pc.Video(), before) << "nothing shown after Esc";
    ExpectIdle("after the disk prompt");
}

TEST_F(LookupWindowTest, EveryKeyStaysInsideTheWindow) {
    // Keys that do nothing, F1, and the rest: the window stands, then Esc.
    Host("casa", 5);
    const auto before = pc.Video();
    pc.HotKey(SpanishKey()).Key('x').Key(0x3920).F1().Key(0x3C00).Esc();
    pc.Run();
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after stray keys");
}

// The foreground run: no StuffPop, no feeding; Enter types nothing and the
// key help has no "<CR> Insert Word".
class ForegroundLookupTest : public SimFixture {};

TEST_F(ForegroundLookupTest, EnterTypesNothing) {
    InstallProgramFiles();
    EXPECT_EQ(Start({"/S"}), 1);
    ASSERT_FALSE(gStartup.ResidentMode);
    KeyMoments::Watch(pc, true);
    pc.Key(0x1C0D);  // Enter in the window
    LookUpWord(1, ShortString("casa"));
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& window = KeyMoments::At(0);
    EXPECT_TRUE(window.Shows(kSpanishTitle));
    EXPECT_FALSE(window.Shows("<CR> Insert Word"));
    EXPECT_TRUE(window.Shows("<A> Alter Defin."));
    EXPECT_FALSE(KeyQueue.feeding);
    pc.RunTicks(60);
    EXPECT_TRUE(pc.host.keysRead.empty()) << "nothing reached the host";
}

}  // namespace

namespace {

// 'F' answered with an empty word: nothing is found and the window has no
// word, so every key builds it again; Down shows where the dictionary stands.
TEST_F(LookupWindowTest, EmptyWordAtTheFindPromptRebuildsOnEveryKey) {
    Host("casa", 5);
    const auto before = pc.Video();
    pc.HotKey(SpanishKey()).Key('f').Enter().Key('x').Right().Down().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 6);
    for (int i : {2, 3, 4}) {  // at 'x', Right and Down
        const KeyMoment& m = KeyMoments::At(i);
        EXPECT_EQ(m.Text(kTop, 20, 41), " Auxiliary Spanish to English Dictionary ") << "key " << i;
        EXPECT_EQ(m.Text(kTop + 1, 6, 40), std::string(40, ' ')) << "key " << i;
        EXPECT_EQ(m.Text(kTop + 2, 8, 17), "Not in dictionary") << "key " << i;
        EXPECT_EQ(m.Text(kTop + 4, 4, 63),
                  "  <ESC> Exit  <F> Find word  \x18\x19 Next/Previous  <A> Add to Dict.")
            << "key " << i;
    }
    const std::string where = HeadwordOf(1, gDictionaries[1].CurrentEntry);
    EXPECT_EQ(WindowWord(KeyMoments::At(5), int(where.size())), where) << "after Down";
    EXPECT_EQ(pc.Video(), before);
    ExpectIdle("after the empty word");
}

}  // namespace
