// The verb screen in the simulated PC with the real dictionary: what it
// shows, tense and person mode, the entry it finds for a word, and Enter
// typing the chosen form in place of the captured word.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "state/config_block.h"
#include "store/store.h"
#include "support/key_moments.h"
#include "insert/key_queue.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "verbs/verb_screen.h"

namespace {

constexpr int kHostRow = 22;

class VerbScreenTest : public ResidentFixture {
protected:
    uint16_t VerbKey() const { return gConfigBlock.VerbKey.Get(); }
    void Host(const std::string& line) { pc.SetHostLine(line, int(line.size()) + 1, kHostRow); }
    // The form of person p (1..6) as shown, trailing blanks removed.
    static std::string Form(const KeyMoment& m, int p) {
        std::string s = m.Text(p + 8, 21, 26);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return Cp437ToUtf8(s);
    }
    static std::string Headword(const KeyMoment& m) {
        std::string s = m.Text(5, 11, 36);
        const size_t a = s.find_first_not_of("\xCD\xC4 ");
        const size_t b = s.find_last_not_of("\xCD\xC4\xB8\xBF ");
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    static std::string Meaning(const KeyMoment& m) {
        std::string s = m.Text(6, 11, 36);
        const size_t a = s.find_first_not_of(' ');
        const size_t b = s.find_last_not_of(' ');
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    // The highlighted person, 1..6; 0 in tense mode.
    static int HighlightedPerson(const KeyMoment& m) {
        for (int p = 1; p <= 6; ++p)
            if (m.Attr(p + 8, 21) == gColours.HighlightAttr) return p;
        return 0;
    }
    // The highlighted tense's name.
    static std::string HighlightedTense(const KeyMoment& m) {
        for (int t = 1; t <= 16; ++t)
            if (m.Attr(t + 5, 49) == gColours.HighlightAttr) {
                std::string s = m.Text(t + 5, 49, 20);
                while (!s.empty() && s.back() == ' ') s.pop_back();
                return s;
            }
        return "";
    }
};

// The screen for a verb typed in the host: boxes, headword, meaning, the
// tense list cut to 20 characters, the present, and the key help.
TEST_F(VerbScreenTest, ShowsTheVerbItsMeaningTheTensesAndTheForms) {
    Host("hablar");
    pc.HotKey(VerbKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& m = KeyMoments::Last();
    EXPECT_EQ(Headword(m), "hablar");
    EXPECT_EQ(m.Text(18, 49, 21), "Present Perfect Subj ") << "cut to its first 20 characters";
    EXPECT_EQ(m.Text(6, 49, 7), "Present");
    EXPECT_EQ(m.Text(5, 47, 24).find(" Verb Tenses "), 5u) << m.Text(5, 47, 24);
    EXPECT_EQ(HighlightedTense(m), "Present");
    const char* const present[6] = {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"};
    const char* const labels[6] = {"yo      ", "t\xA3      ", "\x82l/ella ", "nosotros", "vosotros", "ellos   "};
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(Form(m, p), present[p - 1]) << "person " << p;
        EXPECT_EQ(m.Text(p + 8, 12, 8), labels[p - 1]) << "person " << p;
    }
    EXPECT_EQ(m.Text(17, 11, 34), "  <F1> Help    <F3> Tense Help    ");
    EXPECT_EQ(m.Text(18, 11, 34), "  <F2> Select  <F4> Another Verb  ");
    EXPECT_EQ(m.Text(19, 11, 34), " <ESC> Exit     \x18\x19  Select Tense  ");
    EXPECT_EQ(pc.host.text, "hablar") << "Esc types nothing";
}

// A meaning of 35 characters is shown whole; one of 36 is cut back to the
// last separator within 33 characters and "..." appended.
TEST_F(VerbScreenTest, MeaningLineOf35And36Characters) {
    struct {
        const char* verb;
        const char* meaning;
    } kCases[] = {
        {"curar", "cure, care for, treat, heal, remedy"},
        {"dejar", "leave, let, give up, lend, quit,..."},
    };
    for (const auto& c : kCases) {
        KeyMoments::Forget();
        Host(c.verb);
        pc.HotKey(VerbKey()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.verb;
        EXPECT_EQ(Headword(KeyMoments::Last()), c.verb);
        EXPECT_EQ(Meaning(KeyMoments::Last()), c.meaning) << c.verb;
        const int column = (55 - int(std::string(c.meaning).size())) / 2 + 1;
        EXPECT_EQ(KeyMoments::Last().Text(6, column, 3), std::string(c.meaning).substr(0, 3)) << c.verb;
    }
}

// The word typed decides the entry: a verb itself, an inflected form its
// verb, a noun the nearest verb entry before it.
TEST_F(VerbScreenTest, FindsTheVerbOfAWord) {
    struct {
        const char* word;
        const char* headword;
        const char* yo;       // the yo form of the tense the screen opens on
        const char* tense;    // the form's tense; the verb itself keeps the last one
    } kCases[] = {
        {"tener", "tener", "tengo", "Present"},
        {"hablo", "hablar", "hablo", "Present"},
        {"dije", "decir", "dije", "Preterite"},
        {"casa", "casar", "caso", "Present"},  // a noun, and casar's form
        {"como", "comer", "como", "Present"},  // a conjunction, and comer's form
        {"fuese", "ser", "fuese", "Past Subjunctive"},  // the -se variant
        {"levantarse", "levantarse", "me levanto", "Present"},
        {"hecho", "hacer", "", "Non-finite"},  // a noun, and hacer's participle
    };
    for (const auto& c : kCases) {
        KeyMoments::Forget();
        Host(c.word);
        pc.HotKey(VerbKey()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.word;
        EXPECT_EQ(Headword(KeyMoments::Last()), c.headword) << c.word;
        EXPECT_EQ(HighlightedTense(KeyMoments::Last()), c.tense) << c.word;
        if (*c.yo) {
            EXPECT_EQ(Form(KeyMoments::Last(), 1), c.yo) << c.word;
        }
        ResetVerbScreen();
    }
}

// A word no Spanish verb reads, an English verb or a form of one, opens
// the Spanish verb of its first translation, and says so; Enter types a
// Spanish form in its place.
TEST_F(VerbScreenTest, AnEnglishVerbOpensTheVerbOfItsFirstTranslation) {
    struct {
        const char* word;
        const char* headword;
    } kCases[] = {
        {"spoke", "hablar"},  // a past: speak's
        {"went", "ir"},
        {"speaks", "hablar"},
        {"eat", "comer"},
        {"book", "reservar"},  // a noun first, then a verb
    };
    const int16_t englishStood = gDictionaries[0].CurrentEntry;
    for (const auto& c : kCases) {
        KeyMoments::Forget();
        Host(c.word);
        pc.HotKey(VerbKey()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.word;
        EXPECT_EQ(Headword(KeyMoments::Last()), c.headword) << c.word;
        EXPECT_EQ(gDictionaries[0].CurrentEntry, englishStood) << c.word << ": the English dictionary stays where it stood";
        EXPECT_NE(KeyMoments::Last().Text(15, 11, 36).find(std::string(c.word) + ": English; in Spanish:"), std::string::npos)
            << KeyMoments::Last().Text(15, 11, 36);
        ResetVerbScreen();
    }
    KeyMoments::Forget();
    Host("I spoke");
    pc.HotKey(VerbKey()).Key(0x3C00 /* F2 */).Enter();
    pc.Run();
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "I hablo");
}

// A form of two verbs opens the commoner and names the other; F6 shows it
// on the same tense. A word that is no verb's form says so above the
// nearest verb. A pronoun before the captured form chooses the pronominal
// verb, and Enter replaces the pronoun too.
TEST_F(VerbScreenTest, OtherReadingsNoVerbAndAPronounBefore) {
    Host("fui");
    pc.HotKey(VerbKey()).Key(0x4000 /* F6 */).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(Headword(KeyMoments::At(0)), "ser");
    EXPECT_EQ(HighlightedTense(KeyMoments::At(0)), "Preterite");
    EXPECT_NE(KeyMoments::At(0).Text(15, 11, 36).find("<F6> also ir"), std::string::npos) << KeyMoments::At(0).Text(15, 11, 36);
    EXPECT_EQ(Headword(KeyMoments::At(1)), "ir");
    EXPECT_EQ(Form(KeyMoments::At(1), 1), "fui");

    KeyMoments::Forget();
    Host("xyzzy");
    pc.HotKey(VerbKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_NE(KeyMoments::Last().Text(7, 11, 36).find("xyzzy: no verb form; nearest verb:"), std::string::npos)
        << KeyMoments::Last().Text(7, 11, 36);

    ResetVerbScreen();
    KeyMoments::Forget();
    Host("me levanto");
    pc.HotKey(VerbKey()).Key(0x3C00 /* F2 */).Down().Enter();
    pc.Run();
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "te levantas");
}

// Up from Present wraps to the last tense, the non-finite forms, and the
// forms show at once; Up again the imperative, whose F5 gives the
// negative; then the past perfect subjunctive, whose F5 gives the -se
// forms; Down wraps back; the tense stays for next time.
TEST_F(VerbScreenTest, TenseModeMovesTheHighlightAndTheFormsFollow) {
    Host("hablar");
    pc.HotKey(VerbKey()).Up().Up().Key(0x3F00 /* F5 */).Up().Key(0x3F00 /* F5 */).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 6);
    EXPECT_EQ(HighlightedTense(KeyMoments::At(1)), "Non-finite");
    EXPECT_EQ(Form(KeyMoments::At(1), 2), "hablando");
    EXPECT_EQ(HighlightedTense(KeyMoments::At(2)), "Imperative");
    EXPECT_EQ(Form(KeyMoments::At(2), 2), "habla");
    EXPECT_EQ(Form(KeyMoments::At(3), 2), "no hables") << "F5: the negative";
    const KeyMoment& afterUp = KeyMoments::At(4);
    EXPECT_EQ(HighlightedTense(afterUp), "Past Perfect Subj.");
    EXPECT_EQ(Form(afterUp, 4), "hubiéramos hablado");
    EXPECT_EQ(Form(KeyMoments::At(5), 4), "hubiésemos hablado") << "F5: the -se forms";
    EXPECT_EQ(gVerbScreen.Tense, 14);

    KeyMoments::Forget();
    pc.HotKey(VerbKey()).Down().Down().Down().Key(0x2960 /* ` */).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 5);
    EXPECT_EQ(HighlightedTense(KeyMoments::At(0)), "Past Perfect Subj.") << "kept from the last use";
    EXPECT_EQ(HighlightedTense(KeyMoments::At(3)), "Present");
    EXPECT_EQ(Form(KeyMoments::At(3), 1), "hablo");
    EXPECT_EQ(HighlightedTense(KeyMoments::At(4)), "Present") << "the backquote picks the first tense";
}

// Person mode: F2 highlights yo, 'H' moves up as Up does (yo to ellos),
// 'P' down, Esc back to tense mode; letters do nothing in tense mode.
TEST_F(VerbScreenTest, PersonModeKeys) {
    Host("hablar");
    pc.HotKey(VerbKey()).Type("x").Key(0x3C00 /* F2 */).Type("H").Type("P").Type("P").Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 7);
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(1)), 0) << "a letter in tense mode does nothing";
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(2)), 1);
    EXPECT_EQ(KeyMoments::At(2).Text(18, 11, 34), "  <CR> Insert  <F4> Another Verb  ");
    EXPECT_EQ(KeyMoments::At(2).Text(19, 11, 34), " <ESC> Exit     \x18\x19  Select Person ");
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(3)), 6) << "'H' from yo";
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(4)), 1) << "'P' from ellos";
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(5)), 2);
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(6)), 0) << "Esc: tense mode";
    EXPECT_EQ(pc.host.text, "hablar");
}

// The grey arrows of an enhanced keyboard (0xE0 in the character byte) move
// the person as the others do.
TEST_F(VerbScreenTest, PersonModeTakesTheGreyArrows) {
    Host("hablar");
    pc.HotKey(VerbKey()).Key(0x3C00 /* F2 */).Key(0x48E0 /* grey Up */).Key(0x50E0 /* grey Down */).Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 5);
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(1)), 1);
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(2)), 6) << "grey Up from yo";
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(3)), 1) << "grey Down from ellos";
    EXPECT_EQ(HighlightedPerson(KeyMoments::At(4)), 0) << "Esc: tense mode";
}

// Enter in person mode with 'hablar' captured and 'hablo' highlighted: the
// host gets the keys that erase hablar, then hablo; keys still waiting from
// an earlier insertion are dropped.
TEST_F(VerbScreenTest, EnterTypesTheFormInPlaceOfTheCapturedWord) {
    Host("yo hablar");
    pc.HotKey(VerbKey()).Key(0x3C00 /* F2 */).Enter();
    pc.Run();
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "yo hablo");
}

// Left and Right move to the previous and next verb entry; F4 asks for
// another verb.
TEST_F(VerbScreenTest, NeighbouringVerbsAndAnotherVerb) {
    Host("hablar");
    pc.HotKey(VerbKey()).Right().Left().Key(0x3E00 /* F4 */).Type("pude").Enter().Esc();
    pc.Run();
    ASSERT_GE(KeyMoments::Count(), 4);
    const std::string next = Headword(KeyMoments::At(1));
    EXPECT_NE(next, "hablar");
    EXPECT_GT(next, std::string("hablar"));
    EXPECT_EQ(Headword(KeyMoments::At(2)), "hablar");
    EXPECT_EQ(Headword(KeyMoments::Last()), "poder");
    EXPECT_EQ(Form(KeyMoments::Last(), 1), "pude") << "the preterite, pude's tense";
}

}  // namespace

namespace {

// At the first and the last verb entry, Left and Right beep and the entry
// stays; F3 (the tense's help) draws the screen again.
TEST_F(VerbScreenTest, TheEndsOfTheVerbEntriesBeep) {
    SelectDictionary(1);
    DictionaryRecord first{}, last{};
    ASSERT_TRUE(ReadEntry(gDictionaries[1].FirstVerbEntry, first));
    ASSERT_TRUE(ReadEntry(gDictionaries[1].LastVerbEntry, last));
    struct {
        const DictionaryRecord& record;
        uint16_t key;
    } kCases[] = {{first, 0x4B00 /* Left */}, {last, 0x4D00 /* Right */}};
    for (const auto& c : kCases) {
        const std::string headword = Cp437ToUtf8(c.record.Headword.View());
        KeyMoments::Forget();
        pc.speaker.clear();
        pc.speaker.reserve(4);  // the simulated speaker's log, not the program, would allocate
        Host(headword);
        // F3 opens the tense's help topic, which Esc closes.
        pc.HotKey(VerbKey()).Key(c.key).Key(0x3D00 /* F3 */).Esc().Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 4) << headword;
        EXPECT_EQ(Headword(KeyMoments::At(1)), std::string(c.record.Headword.View())) << headword;
        EXPECT_FALSE(KeyMoments::At(2).Shows(" Verb Tenses ")) << headword << ": the help covers the screen";
        EXPECT_EQ(Headword(KeyMoments::At(3)), std::string(c.record.Headword.View())) << headword << " after F3";
        EXPECT_TRUE(KeyMoments::At(3).Shows(" Verb Tenses ")) << headword << " drawn again after F3";
        ASSERT_EQ(pc.speaker.size(), 1u) << headword;
        EXPECT_EQ(pc.speaker[0].kind, SpeakerEvent::Bell) << headword;
    }
}

}  // namespace

namespace {

// The verb key pressed while an insertion is still being fed waits for
// it, and the verb screen then takes the word it typed.
TEST_F(VerbScreenTest, AVerbKeyDuringAnInsertionTakesTheWordItTyped) {
    Host("yo ");
    ClearKeyQueue();
    for (char c : std::string("hablar")) PushKey(uint16_t(uint8_t(c)));
    StartFeeding();
    pc.HotKey(VerbKey()).Key(0x3C00 /* F2 */).Enter();
    pc.Run();
    pc.RunTicks(120);
    EXPECT_EQ(pc.host.text, "yo hablo");
}

}  // namespace
