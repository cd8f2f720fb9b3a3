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
        {"--conjugate casa", 1, {"lexivant: casa is not a verb of the dictionary; the nearest verb is cartearse"}},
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

// Every verb entry in dictionary order, 96 lines each (84 forms, tenses 7
// and 14 twice), exactly five fields, through a pipe.
TEST(CommandLineConjugate, AllVerbsThroughAPipe) {
    const ProgramRun r = Lexivant("--conjugate --tsv --all | cat", false);
    ASSERT_EQ(r.code, 0);
    std::istringstream in(r.out);
    std::string line, previous, first;
    size_t lines = 0;
    for (; std::getline(in, line); ++lines) {
        size_t tabs = 0;
        for (char c : line) tabs += c == '\t';
        ASSERT_EQ(tabs, 4u) << line;
        const std::string head = line.substr(0, line.find('\t'));
        if (first.empty()) first = head;
        if (head != previous && !previous.empty() && lines % 96 != 0) FAIL() << "short verb before " << head;
        previous = head;
        ASSERT_LE(line.size() - line.rfind('\t') - 1, 80u) << line;
    }
    EXPECT_EQ(lines % 96, 0u);
    EXPECT_GT(lines / 96, 2500u);
    EXPECT_NE(r.out.find("\nbesar\t1\t1\t-\tbeso\n"), std::string::npos);
}

}  // namespace
