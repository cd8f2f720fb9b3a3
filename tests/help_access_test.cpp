// Help access in the simulated PC with the fixture topics: the two match
// functions, the grammar-topics pop-up with and without a word, a key-word
// lookup before and after the file has been opened (an exact key before a
// prefix, a key two topics share offering both), context help from the
// lookup window, the disk prompt while the file is missing, a damaged
// file, and the file opened again after it was released.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "help/help_access.h"
#include "platform/bios_keys.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(TopicKeyMatches, TheSecondBeginsTheFirstTrimmed) {
    struct Case {
        const char* first;
        const char* second;
        bool matches;
    } cases[] = {
        {"  Subjunctive ", "subj", true},
        {"Subjunctive", " subj", false},   // the second keeps its blank
        {"Ser", "ser y estar", false},
        {"   ", "", false},                // nothing matches an empty first
        {"", "a", false},
        {"Ser and estar", "", true},       // an empty second matches any first
        {"ser and estar", "SER", true},
        {"Ser and estar", "estar", false},  // it must begin the first
        {"\t\x01Por y para\x1F", "POR", true},  // codes 0 to 32 are blanks
        {"Subjunctive", "Subjunctives", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopicKeyMatches(c.first, c.second), c.matches) << "'" << c.first << "', '" << c.second << "'";
}

TEST(TopicKeyEquals, TheSecondIsTheFirstTrimmedCaseAndAccentsAside) {
    struct Case {
        const char* first;
        const char* second;
        bool equal;
    } cases[] = {
        {"  Subjunctive ", "subjunctive", true},
        {"ser", "SER", true},
        {"pret\x82rito", "preterito", true},   // é
        {"preterito", "PRET\x90RITO", true},   // É
        {"a\xA4o", "ano", true},                // ñ folds to n, as the dictionary's search has it
        {"ser", "se", false},                   // a prefix is no exact key
        {"se", "ser", false},
        {"ser", " ser", false},                 // the second keeps its blank
        {"   ", "", false},
        {"ser", "", false},
        {"por qu\x82", "por que", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopicKeyEquals(c.first, c.second), c.equal) << "'" << c.first << "', '" << c.second << "'";
}

class HelpAccessTest : public ResidentFixture {
protected:
    void SetUp() override {
        ResidentFixture::SetUp();
        InstallHelp();
    }
    void InstallHelp() {
        fs::copy_file(LEX_HELP_FIXTURE, pc.PathIn("LEXIVANT.HLP"), fs::copy_options::overwrite_existing);
    }
    uint16_t TopicKey() const { return gConfigBlock.TopicHelpKey.Get(); }
    uint16_t SpanishKey() const { return gConfigBlock.SpanishDictionaryKey.Get(); }
    static std::string Title(const KeyMoment& m) {
        std::string t;
        for (char ch : m.Text(2, 8, 66))
            if (uint8_t(ch) != 0xCD) t += ch;
        return t;
    }
    // F1 in the lookup window on "casa" shows the dictionary's topic.
    void ExpectF1ShowsTheDictionaryTopic(const char* what) {
        pc.SetHostLine("la casa", 8);
        KeyMoments::Forget();
        pc.HotKey(SpanishKey()).F1().Esc().Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 3) << what;
        EXPECT_EQ(Title(KeyMoments::At(1)), " The dictionary window ") << what;
        EXPECT_TRUE(gHelpAccess.HelpFileOpen) << what;
    }
    const std::string kDiskPrompt = "Reinstall it, then press any key; <ESC> to exit.";
};

// The grammar key with the word under the host's cursor: the first request
// of the run opens the help file and finds its topic, as every later one
// does, by name or by key word, Spanish or English: an exact key (accents
// and case aside) first, and only when no topic has it, the first that it
// begins.
TEST_F(HelpAccessTest, AKeyWordFindsItsTopicFromTheFirstRequestOn) {
    ASSERT_FALSE(gHelpAccess.HelpFileOpen);
    pc.SetHostLine("es subjuntivo", 14);
    KeyMoments::Forget();
    pc.HotKey(TopicKey()).Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_EQ(Title(KeyMoments::Last()), " The subjunctive ") << "the first request finds its topic";
    EXPECT_TRUE(gHelpAccess.HelpFileOpen) << "and has opened the file";

    struct Case {
        const char* host;
        const char* title;  // empty: the index
    } cases[] = {
        {"es subjuntivo", " The subjunctive "}, {"subjunctive", " The subjunctive "},
        {"ser", " Ser and estar "},                 {"ESTAR", " Ser and estar "},
        {"diccionario", " The dictionary window "}, {"pres", " Present tense "},
        // "es" begins the Preterite's key "estuve", but is a key of Ser and estar.
        {"es", " Ser and estar "},                  {"estu", " Preterite "},
        {"preterito", " Preterite "},               {"PRET\x90RITO", " Preterite "},
        {"zapato", ""},                              {"", ""},
    };
    for (const auto& c : cases) {
        pc.SetHostLine(c.host, int(std::string(c.host).size()) + 1);
        KeyMoments::Forget();
        pc.HotKey(TopicKey()).Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 1) << c.host;
        const KeyMoment& m = KeyMoments::Last();
        if (*c.title) EXPECT_EQ(Title(m), c.title) << c.host;
        else EXPECT_TRUE(m.Shows(" Topics ")) << c.host << ": the index";
        EXPECT_EQ(gPopup.PopupMode, 0) << c.host;
        EXPECT_FALSE(gPopup.PopupBusy) << c.host;
    }
}

// "tense" is a key of Present tense and of Preterite: the index of those
// two, in the order of their names, and the one picked is shown. A prefix
// of it ("tens") names the first topic that has it.
TEST_F(HelpAccessTest, AKeyTwoTopicsShareOffersBoth) {
    ASSERT_TRUE(EnsureHelpFile());
    pc.SetHostLine("tense", 6);
    KeyMoments::Forget();
    pc.HotKey(TopicKey()).Down().Enter().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 3);
    const KeyMoment& index = KeyMoments::At(0);
    EXPECT_TRUE(index.Shows(" Topics "));
    EXPECT_EQ(index.Text(3, 10, 16), "Present tense   ");
    EXPECT_EQ(index.Text(4, 10, 16), "Preterite       ");
    EXPECT_FALSE(index.Shows("Ser and estar")) << "only the topics that share the key";
    EXPECT_EQ(index.Text(5, 10, 16), std::string(16, ' '));
    EXPECT_EQ(Title(KeyMoments::At(2)), " Preterite ") << "Down, Enter: the second shown";

    uint16_t found[kMaxTopicsForKey];
    EXPECT_EQ(TopicsForKey(gHelpAccess.Handle, "TENSE", found), 2);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 5);
    EXPECT_EQ(TopicsForKey(gHelpAccess.Handle, "tens", found), 1);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(TopicsForKey(gHelpAccess.Handle, "", found), 0);
}

// The main menu's Topics item: the word typed at "Topic Key: " finds its
// topic the first time in the run too, and a topic's number opens that
// topic; a number no topic has, the index.
TEST_F(HelpAccessTest, TheTopicKeyPromptTakesAWordOrATopicsNumber) {
    const struct {
        const char* typed;
        const char* title;  // empty: the index
    } cases[] = {
        {"subjuntivo", " The subjunctive "}, {"41", " The subjunctive "}, {"5", " Preterite "},
        {" 72 ", " The dictionary window "},  {"99", ""}, {"4x", ""},
    };
    for (const auto& c : cases) {
        ReleaseHelpFile();  // each as the first request of a run
        pc.SetHostLine("", 1);
        KeyMoments::Forget();
        pc.HotKey(gConfigBlock.MainMenuKey.Get()).Type("t").Type(c.typed).Enter().Esc().Esc();
        pc.Run();
        ASSERT_GE(KeyMoments::Count(), 3) << c.typed;
        const KeyMoment& shown = KeyMoments::At(KeyMoments::Count() - 2);
        if (*c.title) EXPECT_EQ(Title(shown), c.title) << c.typed;
        else EXPECT_TRUE(shown.Shows(" Topics ")) << c.typed << ": the index";
        EXPECT_FALSE(gPopup.PopupBusy) << c.typed;
    }
    uint16_t found[kMaxTopicsForKey];
    EXPECT_EQ(TopicsForKey(gHelpAccess.Handle, "40", found), 1);
    EXPECT_EQ(found[0], 40);
    EXPECT_EQ(TopicsForKey(gHelpAccess.Handle, "0", found), 0);
    EXPECT_EQ(TopicsForKey(gHelpAccess.Handle, "1000", found), 0);
}

TEST_F(HelpAccessTest, TheGrammarKeyWithNoWordGoesStraightToTheIndex) {
    pc.SetHostLine("uno   dos", 5);  // the cursor on a blank between blanks
    const auto before = pc.Video();
    KeyMoments::Forget();
    pc.HotKey(TopicKey()).Down().Enter().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 3);
    EXPECT_TRUE(KeyMoments::At(0).Shows(" Topics "));
    EXPECT_EQ(Title(KeyMoments::Last()), " Preterite ") << "the topic picked is shown";
    EXPECT_EQ(pc.Video(), before);
}

// Context help by number: the tense topics and topic 72, F1 in the lookup
// window, Esc back to the window as it was.
TEST_F(HelpAccessTest, ContextHelpShowsItsTopicAndReturnsToTheWindow) {
    for (uint16_t tense : {1, 5}) {
        KeyMoments::Watch(pc, true);
        pc.Esc();
        ShowContextHelp(tense);
        ASSERT_EQ(KeyMoments::Count(), 1) << tense;
        EXPECT_EQ(Title(KeyMoments::Last()), tense == 1 ? " Present tense " : " Preterite ") << tense;
    }
    KeyMoments::Watch(pc);
    pc.SetHostLine("la casa", 8);
    pc.HotKey(SpanishKey()).F1().Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 3);
    EXPECT_EQ(Title(KeyMoments::At(1)), " The dictionary window ");
    EXPECT_EQ(std::memcmp(KeyMoments::At(0).video, KeyMoments::At(2).video, kVideoBytes), 0)
        << "after Esc the lookup window is as it was before F1";
}

// The help file missing: the disk prompt stands until a key; another key
// looks again, Esc gives up and the lookup window goes on with nothing
// shown. With the file back, the next F1 shows the topic.
TEST_F(HelpAccessTest, TheDiskPromptWhileTheFileIsMissing) {
    fs::remove(pc.PathIn("LEXIVANT.HLP"));
    pc.SetHostLine("la casa", 8);
    KeyMoments::Forget();
    pc.HotKey(SpanishKey()).F1().Key(KeyCode(kScanSpace, ' ')).Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    EXPECT_NE(KeyMoments::At(1).Text(9, 6).find(kDiskPrompt), std::string::npos) << KeyMoments::At(1).Text(9, 1);
    EXPECT_TRUE(KeyMoments::At(1).Shows(" LEXIVANT.HLP in ")) << "the prompt names the file";
    EXPECT_NE(KeyMoments::At(2).Text(9, 6).find(kDiskPrompt), std::string::npos) << "a key looks again";
    EXPECT_NE(KeyMoments::At(3).Text(8, 1).find("Spanish to English Dictionary"), std::string::npos)
        << "Esc: back to the lookup window";
    EXPECT_FALSE(KeyMoments::At(3).Shows("missing or damaged"));
    EXPECT_FALSE(gHelpAccess.HelpFileOpen);

    InstallHelp();
    ExpectF1ShowsTheDictionaryTopic("the file back");
}

// A damaged file: the error line, no topic; the next request tries to
// open it again and, the file mended, shows its topic.
TEST_F(HelpAccessTest, AFileThatCannotBeOpenedIsReportedAndTriedAgain) {
    pc.WriteFile(pc.PathIn("LEXIVANT.HLP"), "not a help file");
    KeyMoments::Forget();
    pc.SetHostLine("la casa", 8);
    pc.HotKey(SpanishKey()).F1().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 2) << "F1 shows nothing";
    EXPECT_NE(pc.Screen().find("Error 13 opening help file: damaged (not a help file, or cut short)."),
              std::string::npos)
        << pc.Screen();
    EXPECT_EQ(pc.machine.cursorRow, 16) << "the cursor is back where the host had it";
    EXPECT_EQ(pc.machine.cursorColumn, 8);
    EXPECT_FALSE(gHelpAccess.HelpFileOpen);

    InstallHelp();
    ExpectF1ShowsTheDictionaryTopic("the file mended");
}

// An unload refused after the file was released: the next F1 opens the
// file again and shows the topic.
TEST_F(HelpAccessTest, AReleasedFileIsOpenedAgain) {
    pc.SetHostLine("la casa", 8);
    pc.HotKey(SpanishKey()).F1().Esc().Esc();
    pc.Run();
    ASSERT_TRUE(gHelpAccess.HelpFileOpen);
    ReleaseHelpFile();
    EXPECT_FALSE(gHelpAccess.HelpFileOpen);
    EXPECT_EQ(gHelpAccess.Handle, kNoHelpFile);
    ExpectF1ShowsTheDictionaryTopic("after the release");
}

}  // namespace
