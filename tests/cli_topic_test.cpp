// lexivant --topic of the built program with the fixture topics beside a
// copy of it: the topic a word names, the topics a word two of them share,
// the list, a word that names none, and no help file. Output goes into a pipe, as from a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

struct TopicRun {
    int code;
    std::string out, err;
};

class HelpCommandLineTest : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        // A copy, not a link: the program finds its directory from /proc/self/exe.
        fs::copy_file(std::string(LEX_BIN_DIR) + "/LEXIVANT.EXE", pc.PathIn("LEXIVANT.EXE"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(LEX_HELP_FIXTURE, pc.PathIn("LEXIVANT.HLP"), fs::copy_options::overwrite_existing);
    }
    TopicRun Lexivant(const std::string& args) {
        const std::string err = pc.PathIn("stderr.txt");
        const ProgramRun r = RunProgram("'" + pc.PathIn("LEXIVANT.EXE") + "' " + args + " 2>'" + err + "'");
        return TopicRun{r.code, r.out, pc.ReadFile(err)};
    }
};

const std::string kList =
    "1 Present tense\n5 Preterite\n40 Ser and estar\n41 The subjunctive\n72 The dictionary window\n";

TEST_F(HelpCommandLineTest, PrintsTheTopicTheWordNamesOrTheList) {
    struct Case {
        const char* args;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {"--topic ser", 0,
         "Ser and estar\n\nBoth mean \"to be\": ser for what a thing is, estar for how\n"
         "or where it is. Soy m\u00e9dico. Estoy cansado.\n", ""},
        {"--topic subjuntivo", 0, "The subjunctive\n\nQuiero que vengas: I want you to come.\n", ""},
        {"--topic SUBJUNCTIVE", 0, "The subjunctive\n\nQuiero que vengas: I want you to come.\n", ""},
        {"--topic 'ser and'", 0, "", ""},
        {"--topic PRET\u00c9RITO", 0, "Preterite\n\nThe preterite tells of a finished action: habl\u00e9, I spoke.\nBack to Present tense.\n", ""},
        {"--topic es", 0, "", ""},  // an exact key before the prefix of "estuve"
        {"--topic estu", 0, "Preterite\n\nThe preterite tells of a finished action: habl\u00e9, I spoke.\nBack to Present tense.\n", ""},
        {"--topic Tense", 0, "1 Present tense\n5 Preterite\n", ""},
        {"--topic", 0, kList, ""},
        {"--topic zapato", 1, kList, "No topic for zapato.\n"},
        {"--topic ser y estar", 1, kList, "No topic for ser y estar.\n"},
    };
    for (const Case& c : cases) {
        const TopicRun r = Lexivant(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out << r.err;
        if (!c.out.empty()) EXPECT_EQ(r.out, c.out) << c.args;
        else EXPECT_EQ(r.out.rfind("Ser and estar\n\n", 0), 0u) << c.args << "\n" << r.out;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

TEST_F(HelpCommandLineTest, WithoutAHelpFileSaysWhichFileIsMissing) {
    fs::remove(pc.PathIn("LEXIVANT.HLP"));
    const TopicRun r = Lexivant("--topic ser");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lexivant: the help file " + pc.PathIn("LEXIVANT.HLP") + " is missing\n");
}

}  // namespace
