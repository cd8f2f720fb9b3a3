// lexivant --conjugate of the built program: the table, the lines for
// scripts, inflected forms finding their verb, exit codes, and a pipe.
#include <gtest/gtest.h>

#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

ProgramRun Lexivant(const std::string& args, bool withErrors = true) {
    return RunProgram("'" + std::string(LEX_BIN_DIR) + "/lexivant' " + args + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

bool HasLine(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

TEST(CommandLineConjugate, TablesLinesAndExitCodes) {
    struct Case {
        const char* args;
        int code;
        std::vector<std::string> lines;  // each must appear as a whole line
    } cases[] = {
        {"--conjugate hablar", 0,
         {"hablar", "Present", "  yo        hablo", "  t\u00fa        hablas", "  \u00e9l/ella   habla",
          "Past Subjunctive", "  nosotros  habl\u00e1ramos / habl\u00e1semos", "Present Perfect Subj.",
          "  ellos     hayan hablado", "Past Perfect Subj.", "  vosotros  hubierais hablado / hubieseis hablado"}},
        {"--conjugate hablo", 0, {"hablo is a form of hablar", "  yo        hablo"}},
        {"--conjugate 'me levanto'", 0, {"me levanto is a form of levantarse", "  yo        me levanto"}},
        {"--conjugate HABLAR", 0, {"hablar"}},
        {"--conjugate echar de menos", 0, {"echar de menos", "  yo        echo de menos"}},
        {"--conjugate besar", 0, {"besar", "  yo        beso"}},
        {"--conjugate --tsv tener", 0,
         {"tener\t1\t1\t-\ttengo", "tener\t7\t4\tra\ttuvi\u00e9ramos", "tener\t7\t4\tse\ttuvi\u00e9semos",
          "tener\t14\t6\tse\thubiesen tenido", "tener\t8\t1\t-\the tenido"}},
        {"--conjugate --tsv dije", 0, {"dije is a form of decir", "decir\t2\t1\t-\tdije"}},
        // A noun that is also a verb's form is that verb's form.
        {"--conjugate casa", 0, {"casa is a form of casar", "  \u00e9l/ella   casa"}},
        {"--conjugate xyzzy", 1, {"lexivant: xyzzy is not a verb of the dictionary; the nearest verb is vulnerar"}},
        // Two verbs: both tables, the commoner first.
        {"--conjugate fui", 0, {"fui is a form of ser and of ir", "ser", "ir", "  yo        fui", "  yo        soy",
                                "  yo        voy"}},
        {"--conjugate --tsv fue", 0, {"fue is a form of ser and of ir", "ser\t2\t3\t-\tfue", "ir\t2\t3\t-\tfue"}},
        // The imperative (15) and the non-finite forms (16) after the fourteen.
        {"--conjugate venir", 0, {"Imperative", "  t\u00fa        ven                     no vengas",
                                  "  vosotros  venid                   no veng\u00e1is", "Non-finite",
                                  "  gerund    viniendo", "  particip  venido"}},
        {"--conjugate --tsv levantarse", 0,
         {"levantarse\t15\t2\taff\tlev\u00e1ntate", "levantarse\t15\t4\taff\tlevant\u00e9monos",
          "levantarse\t15\t5\taff\tlevantaos", "levantarse\t15\t2\tneg\tno te levantes",
          "levantarse\t16\t1\t-\tlevantarse", "levantarse\t16\t2\t-\tlevant\u00e1ndose",
          "levantarse\t16\t3\t-\tlevantado", "levantarse\t1\t1\t-\tme levanto"}},
        {"--conjugate --tsv hablar zzzz", 1, {"hablar\t1\t1\t-\thablo"}},
        {"--conjugate", 2, {}},
        {"--conjugate --tsv", 2, {}},
        {"--conjugate --all", 2, {}},
        {"--conjugate --tsv --all hablar", 2, {}},
        {"--conjugate --frob hablar", 2, {}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Lexivant(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out.substr(0, 400);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(HasLine(r.out, line)) << c.args << ": no line '" << line << "' in\n" << r.out.substr(0, 800);
    }
}

// Every verb entry in dictionary order, exactly five fields, through a
// pipe: a verb used in every form has 109 lines (84 forms, tenses 7 and 14
// twice, ten imperatives, three non-finite forms) and more for its second
// forms; tense numbers 1 to 16, the marks of their tenses.
TEST(CommandLineConjugate, AllVerbsThroughAPipe) {
    const ProgramRun r = Lexivant("--conjugate --tsv --all | cat", false);
    ASSERT_EQ(r.code, 0);
    std::istringstream in(r.out);
    std::string line, previous;
    size_t lines = 0, verbs = 0, ofVerb = 0;
    bool everyPerson = false;  // the verb has a yo present: not one of the weather verbs
    for (; std::getline(in, line); ++lines) {
        std::vector<std::string> f;
        for (size_t at = 0, tab;; at = tab + 1) {
            tab = line.find('\t', at);
            f.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
            if (tab == std::string::npos) break;
        }
        ASSERT_EQ(f.size(), 5u) << line;
        if (f[0] != previous) {
            if (!previous.empty() && previous.find(' ') == std::string::npos && everyPerson && previous != "soler") {
                ASSERT_GE(ofVerb, 109u) << "short verb " << previous;
            }
            ++verbs;
            ofVerb = 0;
            everyPerson = false;
            previous = f[0];
        }
        ++ofVerb;
        everyPerson |= f[1] == "1" && f[2] == "1";
        const int tense = std::stoi(f[1]);
        ASSERT_TRUE(tense >= 1 && tense <= 16) << line;
        const std::string base = f[3].substr(0, f[3].find("-alt"));
        const bool marked = tense == 7 || tense == 14 ? base == "ra" || base == "se"
                            : tense == 15              ? base == "aff" || base == "neg"
                                                       : f[3] == "-" || f[3] == "alt";
        ASSERT_TRUE(marked) << line;
        ASSERT_LE(f[4].size(), 80u) << line;
    }
    EXPECT_GT(verbs, 2500u);
    EXPECT_NE(r.out.find("\nbesar\t1\t1\t-\tbeso\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nbesar\t15\t2\taff\tbesa\n"), std::string::npos);
}

}  // namespace
