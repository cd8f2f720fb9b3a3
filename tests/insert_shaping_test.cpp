// Insertion shaping: the cleaning of a chosen text, and the keys queued to
// erase the captured word and type the text in its place.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "app/system_reset.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "insert/word_capture.h"
#include "state/config_block.h"
#include "store/store.h"

namespace {

// The queue as text: <R> Right arrow, <BS> Backspace, <DEL> Delete, and
// the characters of the text keys.
std::string QueuedKeys() {
    std::string out;
    for (int i = 1; i <= KeyQueue.count; ++i) {
        const uint16_t k = KeyQueue.keys[i];
        if (k == kKeyRight) out += "<R>";
        else if (k == kKeyBackspace) out += "<BS>";
        else if (k == kKeyDelete) out += "<DEL>";
        else if (k >> 8 == 0) out += char(k);
        else out += "<?>";
    }
    return out;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class ShapingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSystemState();
        gStartup.SwitchW = false;
        gConfigBlock.AccentsOff = 0;
    }
    void TearDown() override { ResetSystemState(); }
    // Shapes text with no word captured; returns the text as shaped.
    static std::string Clean(const std::string& text) {
        ShortString s(text);
        ShapeInsertion(s);
        return std::string(s.View());
    }
};

TEST_F(ShapingTest, CleansAnnotationsOffTheText) {
    struct {
        const char* text;
        const char* shaped;
    } kCases[] = {
        {"hablar (con alguien)", "hablar"},
        {"a (b) c (d)", "a c"},
        {"de (prisa", "de (prisa"},          // no ')' after the '('
        {"a) b (c)", "a) b (c)"},            // the first ')' lies before the first '('
        {"(a (b) c) d", "c) d"},             // from the first '(' to the first ')'
        {"r\xA0pido - fast", "r\xA0pido"},   // rápido
        {"well-known", "well-known"},
        {"nota: algo", "nota algo"},
        {"a::b:", "ab"},
        {"  la   casa  ", "la casa"},
        {"\t casa\x01", "casa"},             // codes of 32 or less are blanks
        {"(todo)", ""},
        {"", ""},
        {"uno -dos -tres", "uno"},
    };
    for (const auto& c : kCases) {
        ResetKeyQueue();
        EXPECT_EQ(Clean(c.text), c.shaped) << "text: '" << c.text << "'";
        EXPECT_EQ(QueuedKeys(), c.shaped) << "text: '" << c.text << "'";
    }
}

// Whatever a data file holds, nothing but printable characters and the
// insertion's own keys is queued: a CR would make the host's shell run the
// line, an Esc start a sequence.
TEST_F(ShapingTest, ControlCharactersAreNeverTyped) {
    struct {
        std::string text;
        const char* shaped;
    } kCases[] = {
        {"\r touch PWNED \r", "touch PWNED"},
        {"house\x1B[2J", "house [2J"},
        {"do\x7Fg", "do g"},
        {std::string("ca\0t", 4), "ca t"},
        {"\x03\x04\n", ""},
    };
    for (const auto& c : kCases) {
        ClearKeyQueue();
        EXPECT_EQ(Clean(c.text), c.shaped) << c.shaped;
        for (int i = 1; i <= KeyQueue.count; ++i) {
            const uint16_t k = KeyQueue.keys[i];
            EXPECT_TRUE(k == kKeyRight || k == kKeyBackspace || k == kKeyDelete || (k >= 0x20 && k != 0x7F && k < 0x100))
                << "key " << k << " queued for " << c.shaped;
        }
    }
}

TEST_F(ShapingTest, KeepsAtMostEightyCharacters) {
    const std::string longText(200, 'x');
    EXPECT_EQ(Clean(longText), std::string(80, 'x'));
    ResetKeyQueue();
    // A dash cut in a long text removes 80 characters at a time until no
    // " -" is left.
    const std::string dashed = "ab" + std::string(" -") + std::string(150, 'y') + " -z";
    EXPECT_EQ(Clean(dashed), "ab");
}

TEST_F(ShapingTest, ErasesTheCapturedWordAndCopiesItsCapitals) {
    struct Case {
        const char* word;
        int offset;
        bool captured;
        bool switchW;
        const char* text;
        std::string keys;
    } kCases[] = {
        {"casa", 1, true, false, "house", Repeat("<R>", 4) + Repeat("<BS>", 4) + "house"},
        {"Casa", 1, true, false, "house", Repeat("<R>", 4) + Repeat("<BS>", 4) + "House"},
        {"casa", 3, true, false, "house", Repeat("<R>", 2) + Repeat("<BS>", 4) + "house"},
        {"casa", 4, true, false, "house", "<R>" + Repeat("<BS>", 4) + "house"},
        {"casa", 5, true, false, "house", Repeat("<BS>", 4) + "house"},   // just after it
        {"casa", 1, true, true, "house", Repeat("<R>", 4) + Repeat("<DEL>", 4) + "house"},
        {"CASA", 1, true, false, "house", Repeat("<R>", 4) + Repeat("<BS>", 4) + "HOUSE"},
        {"cASA", 2, true, false, "house", Repeat("<R>", 3) + Repeat("<BS>", 4) + "HOUSE"},
        {"-Casa", 1, true, false, "house", Repeat("<R>", 5) + Repeat("<BS>", 5) + "house"},
        {"\xA5" "and\xA3", 6, true, false, "rhea", Repeat("<BS>", 5) + "Rhea"},  // Ñandú
        // Accented capitals are capitals: Árbol, Él, Éxito, Último, Ángel, ÉL, ÚLTIMO.
        {"\x9Erbol", 6, true, false, "tree", Repeat("<BS>", 5) + "Tree"},
        {"\x90l", 3, true, false, "he", Repeat("<BS>", 2) + "He"},
        {"\x90xito", 6, true, false, "success", Repeat("<BS>", 5) + "Success"},
        {"\xF5ltimo", 7, true, false, "last", Repeat("<BS>", 6) + "Last"},
        {"\x9Engel", 6, true, false, "angel", Repeat("<BS>", 5) + "Angel"},
        {"\x90L", 3, true, false, "he", Repeat("<BS>", 2) + "HE"},
        {"\xF5LTIMO", 7, true, false, "last", Repeat("<BS>", 6) + "LAST"},
        {"A\xF5N", 4, true, false, "still", Repeat("<BS>", 3) + "STILL"},    // AÚN: Ú second
        {"Tree", 5, true, false, "\xA0rbol", Repeat("<BS>", 4) + "\x9Erbol"},    // árbol: Árbol
        {"TREE", 5, true, false, "\xA0rbol", Repeat("<BS>", 4) + "\x9ERBOL"},    // ÁRBOL
        {"Index", 6, true, false, "\xA1ndice", Repeat("<BS>", 5) + "\xA9ndice"}, // Índice
        {"Hole", 5, true, false, "\xA3til", Repeat("<BS>", 4) + "\xF5til"},      // Útil
        {"OPERA", 6, true, false, "\xA2pera", Repeat("<BS>", 5) + "\xF4PERA"},   // ÓPERA
        {"NI\xA5O", 5, true, false, "child", Repeat("<BS>", 4) + "CHILD"},       // NIÑO
        // Two capitals are all capitals; one capital alone is a capitalised word.
        {"EL", 3, true, false, "the", Repeat("<BS>", 2) + "THE"},
        {"NO", 3, true, false, "no", Repeat("<BS>", 2) + "NO"},
        {"Y", 2, true, false, "and", "<BS>And"},
        {"Casa", 1, true, false, "hablar (con alguien)",
         Repeat("<R>", 4) + Repeat("<BS>", 4) + "Hablar"},
        {"casa", 1, true, false, "(nada)", Repeat("<R>", 4) + Repeat("<BS>", 4)},
        // Not captured: nothing is erased, but the capitals still follow the word.
        {"CASA", 1, false, false, "house", "HOUSE"},
        {"Casa", 1, false, false, "house", "House"},
        {"", 0, false, false, "house", "house"},
        {"", 1, true, false, "house", "house"},   // an empty word erases nothing
    };
    for (const auto& c : kCases) {
        ResetKeyQueue();
        CapturedWord.text = c.word;
        CapturedWord.offset = uint8_t(c.offset);
        CapturedWord.captured = c.captured;
        gStartup.SwitchW = c.switchW;
        ShortString text(c.text);
        ShapeInsertion(text);
        EXPECT_EQ(QueuedKeys(), c.keys)
            << "word '" << c.word << "' offset " << c.offset << " captured " << c.captured
            << " W " << c.switchW << " text '" << c.text << "'";
        EXPECT_EQ(KeyQueue.readPosition, 0) << "word '" << c.word << "'";
        EXPECT_FALSE(KeyQueue.feeding) << "shaping does not start feeding";
    }
}

TEST_F(ShapingTest, AnInsertionLongerThanTheQueueIsTypedUpToItsSeventyFifthKey) {
    CapturedWord.text = "abcdefghij";
    CapturedWord.offset = 1;
    CapturedWord.captured = true;
    const std::string text(60, 'z');
    ShortString s(text);
    ShapeInsertion(s);
    EXPECT_EQ(KeyQueue.count, 75);
    EXPECT_EQ(QueuedKeys(), Repeat("<R>", 10) + Repeat("<BS>", 10) + std::string(55, 'z'));
}

TEST_F(ShapingTest, DoesNotClearWhatIsAlreadyQueued) {
    PushKey('x');
    ShortString s("ab");
    ShapeInsertion(s);
    EXPECT_EQ(QueuedKeys(), "xab");
}

TEST_F(ShapingTest, AccentsOffStripsTheTextBeforeTheCapitalsAreCopied) {
    gConfigBlock.AccentsOff = 1;
    CapturedWord.text = "Facil";
    CapturedWord.offset = 6;
    CapturedWord.captured = true;
    ShortString s("f\xA0" "cil");  // fácil
    ShapeInsertion(s);
    EXPECT_EQ(QueuedKeys(), Repeat("<BS>", 5) + "Facil");
}

// ShapeText is the text the insertion types, for the command line's
// --translate: the same cleaning, accents and capitals, with nothing queued
// and the captured word left as it was.
TEST_F(ShapingTest, ShapeTextIsWhatTheInsertionTypesAndQueuesNothing) {
    struct {
        const char* word;
        bool accentsOff;
        const char* text;
    } kCases[] = {
        {"casa", false, "house (building)"}, {"Casa", false, "house"},  {"CASA", false, "house - a home"},
        {"-Casa", false, "house"},           {"Facil", true, "f\xA0" "cil"}, {"TREE", false, "\xA0rbol"},
        {"", false, "(nada)"},               {"", true, "ni\xA4o: child"},
    };
    for (const auto& c : kCases) {
        gConfigBlock.AccentsOff = c.accentsOff ? 1 : 0;
        ResetKeyQueue();
        CapturedWord.text = c.word;
        CapturedWord.offset = 1;
        CapturedWord.captured = false;
        ShortString inserted(c.text);
        ShapeInsertion(inserted);
        const std::string typed = QueuedKeys();

        ResetKeyQueue();
        CapturedWord.text = "other";
        const ShortString shaped = ShapeText(ShortString(c.text), String<40>(c.word), c.accentsOff);
        EXPECT_EQ(std::string(shaped.View()), typed) << "word '" << c.word << "' text '" << c.text << "'";
        EXPECT_EQ(KeyQueue.count, 0) << "word '" << c.word << "'";
        EXPECT_EQ(std::string(CapturedWord.text.View()), "other") << "word '" << c.word << "'";
    }
}

// English I is capital as a word, not for the sentence: its translation,
// or that of a phrase or contraction it begins, keeps its own case; a word
// that only begins with I is capitalised as any other.
TEST_F(ShapingTest, TheCapitalOfEnglishIIsNotCopied) {
    struct {
        const char* word;
        const char* text;
        const char* typed;
    } kCases[] = {
        {"I", "yo", "yo"},           {"I'm", "estoy", "estoy"}, {"I am", "estoy", "estoy"},
        {"I will", "(will) ir", "ir"}, {"Idea", "idea", "Idea"}, {"IDEA", "idea", "IDEA"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(std::string(ShapeText(ShortString(c.text), String<40>(c.word), false).View()), c.typed)
            << "word '" << c.word << "'";
}

}  // namespace
