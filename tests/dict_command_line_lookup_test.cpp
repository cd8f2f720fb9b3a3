// The command-line lookups of the built program: what they print, in
// UTF-8, and their exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

ProgramRun Lexivant(const std::string& args, const std::string& program = std::string(LEX_BIN_DIR) + "/lexivant") {
    return RunProgram("'" + program + "' " + args + " 2>&1");
}

TEST(CommandLineLookup, PrintsTheEntryAsTheWindowLaysItOut) {
    struct Case {
        const char* args;
        int code;
        std::vector<std::string> lines;  // each must appear as a whole line
    } cases[] = {
        {"--lookup en house", 0, {"house (Quorvane)", "  Noun    \u2666 casa (f); c\u00e1mara (m/f); vivienda (f)"}},
        {"--lookup es gato", 0, {"gato (Quorvane, Noun)"}},
        {"--lookup es ni\u00f1o", 0, {"ni\u00f1o (Quorvane, Noun)"}},
        {"--lookup en runing", 1, {"runing: Not in dictionary", "Did you mean running?", "running (Quorvane, Verb)"}},
        {"--lookup es hablo", 0, {"hablo: a form of hablar", "hablar (Quorvane, Verb)"}},
        {"--lookup es est\u00e1", 0, {"est\u00e1: a form of estar"}},
        {"--lookup en went", 0, {"went: a form of go"}},
        {"--lookup es cabesa", 1, {"cabesa: Not in dictionary", "Did you mean cabeza?"}},
        {"--lookup en zzqqxxk", 1, {"zzqqxxk: Not in dictionary"}},
        {"--translate en house", 0, {"casa"}},
        {"--translate en House", 0, {"Casa"}},
        {"--translate en HOUSE", 0, {"CASA"}},
        {"--translate es hablo", 0, {"speak"}},
        {"--translate es ni\u00f1o", 0, {"boy"}},
        {"--translate en ice cream", 0, {"helado"}},
        {"--translate en zzqqxxk", 1, {}},
        {"--lookup fr house", 2, {}},
        {"--lookup en", 2, {}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Lexivant(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        for (const std::string& line : c.lines)
            EXPECT_NE(("\n" + r.out).find("\n" + line + "\n"), std::string::npos)
                << c.args << ": no line '" << line << "' in\n" << r.out;
    }
    EXPECT_EQ(Lexivant("--translate en zzqqxxk").out, "");
    EXPECT_EQ(Lexivant("--lookup en zzqqxxk").out.find("Did you mean"), std::string::npos);
}

TEST(CommandLineLookup, WithoutItsDataFilesSaysSo) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "lex_cli_nodata";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(LEX_BIN_DIR) / "LEXIVANT.EXE", dir / "LEXIVANT.EXE");
    const ProgramRun r = Lexivant("--lookup en house", (dir / "LEXIVANT.EXE").string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("ENGSPAN.DIC is missing or damaged"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

}  // namespace
