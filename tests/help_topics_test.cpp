// The help file the build writes from the project's topic source: it opens
// (so every line fits the window and every cross-reference resolves), every
// topic the system shows by number is in it, the key words find their
// topics in English and Spanish, and every name and key word of every topic
// opens that topic, or, for the few keys topics share on purpose, the
// index of exactly those topics.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "help/help_access.h"
#include "help/help_viewer.h"
#include "store/store_fold.h"
#include "support/key_moments.h"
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
        ASSERT_TRUE(anySource) << "no topic source in tools/helpc/topics";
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
    EXPECT_FALSE(HelpTopicName(h, kUsingHelpTopic).Empty()) << "F1 in the help's own windows";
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
        // Short keys that begin longer ones of other topics.
        {"we", "they", "Subject pronouns"},
        {"nos", "os", "Object pronouns"},
        {"or", "pero", "Conjunctions"},
        {"vos", "voseo", "Vos and voseo"},
        // The topics learners look for.
        {"ponerse", "become", "Become"},
        {"cada", "another", "Indefinites"},
        {"coger", "ordenador", "Regional words"},
        {"cura", "priest", "meaning changes with gender"},
        {"comillas", "quotation marks", "Punctuation"},
    };
    // The topic a key names, 0 unless it names exactly one.
    auto only = [this](const char* key) {
        uint16_t found[kMaxTopicsForKey];
        return TopicsForKey(h, key, found) == 1 ? found[0] : uint16_t(0);
    };
    for (const Case& c : cases) {
        const uint16_t t = only(c.key);
        ASSERT_NE(t, 0) << c.key;
        EXPECT_EQ(only(c.sameAs), t) << c.key << " and " << c.sameAs;
        EXPECT_NE(std::string(HelpTopicName(h, t).View()).find(c.name), std::string::npos)
            << c.key << " finds " << HelpTopicName(h, t).View();
    }
}

// The keys (folded) that more than one topic has, each with the topics
// that share it; any other key shared by accident would turn a direct hit
// into an index, and fails here.
const std::map<std::string, std::set<uint16_t>> kSharedKeys = {
    {"capital", {61, 84}},  // capital letters; el capital, la capital
    {"coma", {84, 85}},     // el coma, la coma; the comma
    {"el", {26, 28}},       // el (the), el (he)
    {"llevar", {62, 80}},   // llevar + time; llevar and traer
    {"porque", {35, 63}},   // por qué, porque; porque among the conjunctions
    {"que", {35, 55}},      // qué, que
    {"quien", {35, 55}},    // quién, quien
    {"that", {43, 55}},     // that (ese); that (que)
    {"which", {35, 55}},    // which? (cuál); which (que)
    {"who", {35, 55}},      // who? (quién); who (que, quien)
};

// A key as the pop-up compares it: accents and case folded.
std::string Folded(const ShortString& key) {
    std::string out;
    for (char c : key.View()) out += char(FoldChar(uint8_t(c)));
    return out;
}

TEST_F(HelpTopicsTest, EveryExactKeyOpensItsTopic) {
    std::map<std::string, std::set<uint16_t>> owners;  // folded key: the topics that have it
    std::map<std::string, ShortString> spelt;          // folded key: one spelling of it
    for (uint16_t i = 0; i < HelpTopicCount(h); ++i) {
        const uint16_t t = HelpTopicNumberAt(h, i);
        std::vector<ShortString> keys = {HelpTopicName(h, t)};
        for (uint8_t k = 0; k < HelpTopicKeyCount(h, t); ++k) keys.push_back(HelpTopicKey(h, t, k));
        for (const ShortString& key : keys) {
            owners[Folded(key)].insert(t);
            spelt.emplace(Folded(key), key);
        }
    }
    ASSERT_GT(owners.size(), 300u) << "the names and key words of every topic";

    // The pop-up's path, as the main menu's Topics prompt takes a key.
    CloseHelpFile(h);
    fs::copy_file(std::string(LEX_BIN_DIR) + "/LEXIVANT.HLP", pc.PathIn("LEXIVANT.HLP"),
                  fs::copy_options::overwrite_existing);
    ResetHelpAccess();
    ASSERT_TRUE(EnsureHelpFile());
    for (const auto& [folded, topics] : owners) {
        const ShortString& key = spelt[folded];
        const std::string shown(key.View());
        if (topics.size() > 1) {
            const auto expected = kSharedKeys.find(folded);
            EXPECT_TRUE(expected != kSharedKeys.end() && expected->second == topics)
                << "'" << shown << "' is a key of " << topics.size() << " topics, first "
                << HelpTopicName(gHelpAccess.Handle, *topics.begin()).View();
        }
        KeyMoments::Watch(pc, true);
        pc.Esc();
        ShowTopicForKey(key);
        ASSERT_EQ(KeyMoments::Count(), 1) << shown;
        const KeyMoment& m = KeyMoments::Last();
        if (topics.size() == 1) {
            const std::string title = " " + std::string(HelpTopicName(gHelpAccess.Handle, *topics.begin()).View()) + " ";
            EXPECT_NE(m.Text(2, 1).find(title), std::string::npos) << "'" << shown << "' opens " << m.Text(2, 1);
        } else {
            EXPECT_NE(m.Text(2, 1).find(" Topics "), std::string::npos) << "'" << shown << "': the index";
            for (uint16_t t : topics)
                EXPECT_TRUE(m.Shows(std::string(HelpTopicName(gHelpAccess.Handle, t).View())))
                    << "'" << shown << "': the index offers topic " << t;
            int rows = 0;
            for (int r = 3; r <= 19; ++r) rows += m.Text(r, 10, 1) != " ";
            EXPECT_EQ(rows, int(topics.size())) << "'" << shown << "': the index offers those topics only";
        }
    }
    for (const auto& [key, topics] : kSharedKeys)
        EXPECT_EQ(owners[Folded(ShortString(key))], topics) << "'" << key << "' is shared by these topics";
    ReleaseHelpFile();
    h = kNoHelpFile;
}

}  // namespace
