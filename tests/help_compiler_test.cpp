// The help compiler, run as the build runs it: what it refuses (each fault
// with its file and line, no file written), and what the viewer reads back
// from what it accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "help/help_access.h"
#include "help/help_viewer.h"
#include "support/run_program.h"
#include "support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

ProgramRun Helpc(const std::string& out, const std::string& dir) {
    return RunProgram(std::string("'") + LEX_HELPC + "' --out '" + out + "' '" + dir + "' 2>&1");
}

using Files = std::vector<std::pair<std::string, std::string>>;

class HelpCompilerTest : public SimFixture {
protected:
    // A fresh source folder holding files; returns its path.
    std::string Source(const Files& files) {
        const std::string dir = pc.programDir + "/topics" + std::to_string(++folders_);
        fs::create_directories(dir);
        for (const auto& [name, text] : files) std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir;
    }
    std::string Out() const { return pc.PathIn("LEXIVANT.HLP"); }
    int folders_ = 0;
};

const std::string k64 = std::string(64, 'x');

TEST_F(HelpCompilerTest, RefusesABrokenSourceWithTheFileAndLine) {
    struct Case {
        const char* what;
        Files files;
        std::string fault;  // FILE:LINE: message, FILE relative to the folder
    } cases[] = {
        {"a reference to a missing topic",
         {{"001-a.txt", "@topic 1 A\n@keys a\nfine\nsee [[99]] here\n"}},
         "001-a.txt:4: a cross-reference to topic 99, which does not exist"},
        {"a reference with its own text to a missing topic",
         {{"001-a.txt", "@topic 1 A\n# comment\nsee [[2|the other]]\n"}},
         "001-a.txt:3: a cross-reference to topic 2, which does not exist"},
        {"a duplicate number",
         {{"002-b.txt", "@topic 2 B\ntext\n"}, {"002-c.txt", "@topic 2 C\ntext\n"}},
         "002-c.txt:1: topic 2 is also defined in "},
        {"a line too wide",
         {{"003-c.txt", "@topic 3 C\n" + k64 + "\n" + k64 + "y\n"}},
         "003-c.txt:3: the line is 65 characters wide, at most 64"},
        {"a line too wide once a reference shows its topic's name",
         {{"003-c.txt", "@topic 3 C\n" + std::string(60, 'x') + "[[4]]\n"}, {"004-d.txt", "@topic 4 Dddd and e\nt\n"}},
         "003-c.txt:2: the line is 70 characters wide, at most 64"},
        {"a bad header",
         {{"005-e.txt", "@topc 5 E\ntext\n"}},
         "005-e.txt:1: bad header"},
        {"a header without a name",
         {{"005-e.txt", "@topic 5\ntext\n"}},
         "005-e.txt:1: bad header"},
        {"a topic number out of range",
         {{"000-e.txt", "@topic 0 E\ntext\n"}},
         "000-e.txt:1: bad header"},
        {"a name too long",
         {{"006-f.txt", "@topic 6 " + std::string(41, 'n') + "\n"}},
         "006-f.txt:1: the name is 41 characters long, at most 40"},
        {"a file name that says another number",
         {{"007-g.txt", "@topic 8 G\n"}},
         "007-g.txt:1: the file name says topic 007, the header topic 8"},
        {"a character outside the code page",
         {{"009-h.txt", "@topic 9 H\nok\nprice 5 \u20ac\n"}},
         "009-h.txt:3: '\u20ac' (U+20AC) is not in code page 437"},
        {"a key word it cannot encode",
         {{"009-h.txt", "@topic 9 H\n@keys fine, \u0160ko\n"}},
         "009-h.txt:2: '\u0160' (U+0160) is not in code page 437"},
        {"emphasis left open",
         {{"010-i.txt", "@topic 10 I\none *two\n"}},
         "010-i.txt:2: emphasis not closed on its line"},
        {"a reference without its end",
         {{"010-i.txt", "@topic 10 I\nsee [[10 there\n"}},
         "010-i.txt:2: a cross-reference without its closing ]]"},
        {"a reference that is no number",
         {{"010-i.txt", "@topic 10 I\nsee [[ten]]\n"}},
         "010-i.txt:2: a cross-reference must be [[N]] or [[N|text]]"},
        {"a tab",
         {{"010-i.txt", "@topic 10 I\na\tb\n"}},
         "010-i.txt:2: a tab character: use blanks"},
        {"a second header in the body",
         {{"010-i.txt", "@topic 10 I\ntext\n@topic 11 J\n"}},
         "010-i.txt:3: bad header"},
    };
    for (const Case& c : cases) {
        const std::string dir = Source(c.files);
        fs::remove(Out());
        const ProgramRun r = Helpc(Out(), dir);
        EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(dir + "/" + c.fault), std::string::npos)
            << c.what << ": expected '" << c.fault << "' in\n" << r.out;
        EXPECT_FALSE(fs::exists(Out())) << c.what << ": a refused source writes no file";
    }
}

// What the compiler accepts, read back through the viewer: names, key
// words, lines with their markup taken out, references shown as the
// topic's name, the widest line allowed.
TEST_F(HelpCompilerTest, WritesWhatTheViewerReadsBack) {
    const std::string dir = Source({
        {"001-first.txt", "\xEF\xBB\xBF@topic 1 First topic\r\n@keys uno, one\r\n# not shown\r\nSee *this* and [[12]].\r\n\r\n"
                          "\\*stars\\* and \\[[brackets]], [[12|with text]]\r\n" + std::string(62, '-') + "*[[1|ab]]*\r\n\r\n\r\n"},
        {"012-espanol.txt", "@topic 12 Espa\u00f1ol y m\u00e1s\n\n  Ni\u00f1o, \u00bfqu\u00e9? \u00a1S\u00ed!\n\u00c1frica, \u00d3pera\n"},
        {"README.md", "not a topic"},
    });
    const ProgramRun r = Helpc(Out(), dir);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("helpc: 2 topics, "), std::string::npos) << r.out;

    HelpHandle h = kNoHelpFile;
    const uint8_t colours[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(OpenHelpFile(ShortString(Out()), 7, 2, 22, 2, colours, h), 0);
    EXPECT_EQ(HelpTopicCount(h), 2);
    EXPECT_EQ(HelpTopicNumberAt(h, 0), 1);
    EXPECT_EQ(HelpTopicNumberAt(h, 1), 12);
    EXPECT_EQ(std::string(HelpTopicName(h, 1).View()), "First topic");
    EXPECT_EQ(std::string(HelpTopicName(h, 12).View()), "Espa\xA4ol y m\xA0s");

    struct Line {
        uint16_t topic, line;
        std::string text;  // code page 437
    } lines[] = {
        {1, 0, "See this and Espa\xA4ol y m\xA0s."},
        {1, 1, ""},
        {1, 2, "*stars* and [[brackets]], with text"},
        {1, 3, std::string(62, '-') + "ab"},
        {12, 0, ""},
        {12, 1, "  Ni\xA4o, \xA8qu\x82? \xADS\xA1!"},
        {12, 2, "\x9E" "frica, \xF4pera"},  // the capitals with an acute on their own code points
    };
    for (const Line& l : lines)
        EXPECT_EQ(std::string(HelpTopicText(h, l.topic, l.line).View()), l.text) << "topic " << l.topic << " line " << l.line;
    EXPECT_EQ(HelpTopicLineCount(h, 1), 4) << "blank lines at the end are left out";
    EXPECT_EQ(HelpTopicLineCount(h, 12), 3);

    struct Key {
        const char* key;
        uint16_t topic;
    } keys[] = {{"uno", 1}, {"ONE", 1}, {"first", 1}, {"espa", 12}, {"dos", 0}};
    for (const Key& k : keys) EXPECT_EQ(FindTopic(h, k.key, TopicKeyMatches), k.topic) << k.key;
    CloseHelpFile(h);
}

TEST_F(HelpCompilerTest, AnEmptyOrMissingFolderGivesAFileWithoutTopics) {
    for (const std::string& dir : {Source({}), pc.programDir + "/no-such-folder"}) {
        const ProgramRun r = Helpc(Out(), dir);
        ASSERT_EQ(r.code, 0) << dir << "\n" << r.out;
        EXPECT_NE(r.out.find("helpc: 0 topics, "), std::string::npos) << r.out;
        HelpHandle h = kNoHelpFile;
        const uint8_t colours[8] = {};
        EXPECT_EQ(OpenHelpFile(ShortString(Out()), 7, 2, 22, 2, colours, h), 0) << dir;
        EXPECT_EQ(HelpTopicCount(h), 0) << dir;
        EXPECT_EQ(FindTopic(h, "a", TopicKeyMatches), 0) << dir;
        CloseHelpFile(h);
    }
}

}  // namespace
