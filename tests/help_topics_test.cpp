// The help file the build writes from the project's topic source: it opens
// (so every line fits the window and every cross-reference resolves), every
// topic the system shows by number is in it, and the key words find their
// topics in English and Spanish.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "help/help_access.h"
#include "help/help_viewer.h"
#include "support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

class HelpTopicsTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        bool anySource = false;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(std::string(LEX_SOURCE_DIR) + "/tools/helpc/topics", ec))
            anySource = anySource || e.path().extension() == ".txt";
        if (!anySource) GTEST_SKIP() << "no topic source in tools/helpc/topics";
        const uint8_t colours[8] = {};
        ASSERT_EQ(OpenHelpFile(ShortString(std::string(LEX_BIN_DIR) + "/LEXIVANT.HLP"), 7, 2, 22, 2, colours, h), 0);
    }
    void TearDown() override {
        CloseHelpFile(h);
        SimFixture::TearDown();
    }
    HelpHandle h = kNoHelpFile;
};

TEST_F(HelpTopicsTest, EveryTopicTheSystemShowsByNumberIsThere) {
    const uint16_t context[] = {AccentsTopic, VerbsTopic,   DictionaryTopic, MainMenuTopic,
                                ConfigBarTopic, ReplaceTopic, ConfigHelpTopic};
    for (uint16_t t : context) EXPECT_FALSE(HelpTopicName(h, t).Empty()) << "context topic " << t;
    for (uint16_t tense = 1; tense <= 14; ++tense) EXPECT_FALSE(HelpTopicName(h, tense).Empty()) << "tense " << tense;
    EXPECT_GE(HelpTopicCount(h), 14 + 7 + 25) << "the tenses, the context topics and 25 grammar topics";
}

TEST_F(HelpTopicsTest, KeyWordsFindTheirTopicsInBothLanguages) {
    struct Case {
        const char* key;
        const char* sameAs;  // another key that must find the same topic
        const char* name;    // the topic's name holds this
    } cases[] = {
        {"ser", "to be", "Ser and estar"},
        {"subjuntivo", "subjunctive", "ubjunctive"},
        {"por", "para", "Por and para"},
        {"gustar", "Gustar", "Gustar"},
    };
    for (const Case& c : cases) {
        const uint16_t t = FindTopic(h, c.key, TopicKeyMatches);
        ASSERT_NE(t, 0) << c.key;
        EXPECT_EQ(FindTopic(h, c.sameAs, TopicKeyMatches), t) << c.key << " and " << c.sameAs;
        EXPECT_NE(std::string(HelpTopicName(h, t).View()).find(c.name), std::string::npos)
            << c.key << " finds " << HelpTopicName(h, t).View();
    }
}

}  // namespace
