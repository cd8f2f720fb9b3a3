// The manual page and --help tell the same story: every long option one
// names, the other names too, and the page renders without a warning.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/run_program.h"

namespace {

const std::string kPage = std::string(LEX_SOURCE_DIR) + "/doc/lexivant.1";

std::set<std::string> LongOptions(const std::string& text, const std::regex& option) {
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

std::string PageSource() {
    std::ifstream in(kPage);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Manual, NamesEveryLongOptionOfHelpAndNoOther) {
    const ProgramRun help = RunProgram(std::string(LEX_BIN_DIR) + "/lexivant --help");
    ASSERT_EQ(help.code, 0);
    const std::string page = PageSource();
    ASSERT_FALSE(page.empty()) << kPage;
    // In the page's source a dash is written \- ; an option is \-\-name.
    const auto inHelp = LongOptions(help.out, std::regex(R"(--([a-z][a-z]+(?:-[a-z]+)*))"));
    std::string unescaped = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    const auto inPage = LongOptions(unescaped, std::regex(R"(--([a-z][a-z]+(?:-[a-z]+)*))"));
    ASSERT_FALSE(inHelp.empty());
    for (const auto& o : inHelp) EXPECT_TRUE(inPage.count(o)) << "--" << o << " is in --help, not in the page";
    for (const auto& o : inPage) EXPECT_TRUE(inHelp.count(o)) << "--" << o << " is in the page, not in --help";
}

TEST(Manual, RendersWithoutWarnings) {
    const ProgramRun r = RunProgram("groff -ww -man -z " + kPage + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "") << "groff warns";
}

// The page says which sections a reader looks for.
TEST(Manual, HasTheUsualSections) {
    const std::string page = PageSource();
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "HOT KEYS", "FILES",
                                "ENVIRONMENT", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
        EXPECT_NE(page.find(std::string(".SH ") + section), std::string::npos) << section;
}

}  // namespace
