// The help viewer in the simulated PC with the fixture topics
// (tests/fixtures/help): the topic window as drawn, scrolling, moving
// between cross-references and following them, the way back, the index
// chosen by moving or by typed letters, and a damaged file refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_access.h"
#include "help/help_format.h"
#include "help/help_viewer.h"
#include "platform/bios_keys.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/key_moments.h"
#include "support/run_program.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"

namespace {

namespace fs = std::filesystem;

// A screen row with the frame and arrow characters in ASCII, so that the
// snapshots below read as text: corners '+', '=' across, '|' down, '^' and
// 'v' the marks that more text is above or below, 'u' 'd' the arrow keys.
std::string Plain(const std::string& cp437) {
    std::string out;
    for (char ch : cp437) {
        switch (uint8_t(ch)) {
            case 0xD5: case 0xB8: case 0xD4: case 0xBE: out += '+'; break;
            case 0xCD: out += '='; break;
            case 0xB3: out += '|'; break;
            case 0x1E: out += '^'; break;
            case 0x1F: out += 'v'; break;
            case 0x18: out += 'u'; break;
            case 0x19: out += 'd'; break;
            default: out += ch;
        }
    }
    return out;
}

class HelpViewerTest : public ResidentFixture {
protected:
    void SetUp() override {
        ResidentFixture::SetUp();
        pc.speaker.reserve(64);  // a beep is logged without allocating inside the pop-up
        fs::copy_file(LEX_HELP_FIXTURE, pc.PathIn("LEXIVANT.HLP"), fs::copy_options::overwrite_existing);
    }
    uint16_t TopicKey() const { return gConfigBlock.TopicHelpKey.Get(); }
    // The grammar hot key on a word in the host, with the help file already
    // open, so that the word finds its topic.
    SimPc& TopicFor(const std::string& word) {
        EXPECT_TRUE(EnsureHelpFile());
        pc.SetHostLine(word, int(word.size()) + 1);
        KeyMoments::Forget();
        return pc.HotKey(TopicKey());
    }
    // Rows top..bottom of a moment, columns left..right, in Plain text.
    static std::vector<std::string> Window(const KeyMoment& m, int top, int bottom, int left, int right) {
        std::vector<std::string> rows;
        for (int r = top; r <= bottom; ++r) rows.push_back(Plain(m.Text(r, left, right - left + 1)));
        return rows;
    }
    // The text painted in attr inside the topic window.
    static std::string InAttr(const KeyMoment& m, uint8_t attr) {
        std::string out;
        for (int r = 3; r <= 21; ++r)
            for (int c = 8; c <= 73; ++c)
                if (m.Attr(r, c) == attr) out += m.Text(r, c, 1);
        return out;
    }
    static std::string Title(const KeyMoment& m) {
        std::string row = m.Text(2, 8, 66);
        std::string t;
        for (char ch : row)
            if (uint8_t(ch) != 0xCD) t += ch;
        return t;
    }
};

TEST_F(HelpViewerTest, TheTopicWindowAsDrawn) {
    SimPc& script = TopicFor("present");
    const auto before = pc.Video();
    script.Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& m = KeyMoments::Last();
    const std::vector<std::string> expected = {
        "+========================= Present tense ==========================+",
        "| The present tense says what happens now or usually.              |",
        "| See Ser and estar and the subjunctive mood.                      |",
        "| line 03                                                          |",
        "| line 04                                                          |",
    };
    const std::vector<std::string> shown = Window(m, 2, 6, 7, 74);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], expected[i]) << "row " << 2 + i;
    EXPECT_EQ(Window(m, 20, 22, 7, 74), (std::vector<std::string>{
        "| line 18                                                          |",
        "| line 19                                                          v",
        "+===== ud PgUp PgDn Home End  Tab Enter: see also  Esc: exit ======+"}));
    // The colours of HelpColours: emphasis, the selected reference, the other one.
    EXPECT_EQ(InAttr(m, gHelpColours[5]), "present");
    EXPECT_EQ(InAttr(m, gHelpColours[3]), "Ser and estar");
    EXPECT_EQ(InAttr(m, gHelpColours[6]), "the subjunctive mood");
    EXPECT_EQ(m.Attr(3, 9), gHelpColours[1]) << "body text";
    EXPECT_EQ(m.Attr(2, 7), gHelpColours[0]) << "frame";
    EXPECT_EQ(m.Attr(2, 34), gHelpColours[2]) << "title";
    EXPECT_FALSE(m.cursorVisible);
    EXPECT_EQ(pc.Video(), before) << "Esc leaves the screen as it was";
}

// A display whose HelpColours are all 0 (no colours of its own) would show
// black on black: the window takes the pop-up colour scheme instead.
TEST_F(HelpViewerTest, NoHelpColoursTakeThePopupScheme) {
    const uint8_t none[8] = {};
    HelpHandle h = kNoHelpFile;
    ASSERT_EQ(OpenHelpFile(ShortString(pc.PathIn("LEXIVANT.HLP")), 7, 2, 22, 2, none, h), 0);
    KeyMoments::Watch(pc, true);
    pc.Esc();
    ASSERT_TRUE(ShowTopic(h, 1));
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& m = KeyMoments::Last();
    EXPECT_EQ(m.Attr(3, 9), gColours.TextAttr) << "text";
    EXPECT_EQ(m.Attr(2, 7), gColours.TextAttr) << "frame";
    EXPECT_EQ(m.Attr(2, 34), gColours.TitleAttr) << "title";
    EXPECT_EQ(m.Attr(4, 13), gColours.HighlightAttr) << "the selected reference";
    CloseHelpFile(h);
}

// Each row: keys played after the topic opened on "present", then what the
// window shows when the next key comes.
TEST_F(HelpViewerTest, ScrollsFollowsReferencesAndGoesBack) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        std::string title;     // the topic shown
        std::string firstRow;  // its first text row, from column 9
        std::string selected;  // the reference painted as selected
    } cases[] = {
        {"nothing", {}, " Present tense ", "The present tense says", "Ser and estar"},
        {"Down", {kKeyDown}, " Present tense ", "See Ser and estar", "Ser and estar"},
        {"Down twice: the next one in view", {kKeyDown, kKeyDown}, " Present tense ", "line 03", "Preterite"},
        {"Down thrice", {kKeyDown, kKeyDown, kKeyDown}, " Present tense ", "line 04", "Preterite"},
        {"End", {kKeyEnd}, " Present tense ", "line 07", "Preterite"},
        {"End, Up", {kKeyEnd, kKeyUp}, " Present tense ", "line 06", "Preterite"},
        {"End, Home", {kKeyEnd, kKeyHome}, " Present tense ", "The present tense says", "Ser and estar"},
        {"PgDn stops at the end", {kKeyPgDn}, " Present tense ", "line 07", "Preterite"},
        {"PgDn, PgUp", {kKeyPgDn, kKeyPgUp}, " Present tense ", "The present tense says", "Ser and estar"},
        {"Up at the top", {kKeyUp}, " Present tense ", "The present tense says", "Ser and estar"},
        {"Tab", {kKeyTab}, " Present tense ", "The present tense says", "the subjunctive mood"},
        {"Tab twice: scrolled to it", {kKeyTab, kKeyTab}, " Present tense ", "line 03", "Preterite"},
        {"Tab thrice: round to the first", {kKeyTab, kKeyTab, kKeyTab}, " Present tense ", "See Ser and estar",
         "Ser and estar"},
        {"Shift+Tab: the last", {kKeyShiftTab}, " Present tense ", "line 03", "Preterite"},
        {"Enter follows", {kKeyEnter}, " Ser and estar ", "Both mean \"to be\"", ""},
        {"Tab, Enter", {kKeyTab, kKeyEnter}, " The subjunctive ", "Quiero que vengas", ""},
        {"Enter, Backspace", {kKeyEnter, kKeyBackspace}, " Present tense ", "The present tense says", "Ser and estar"},
        {"Tab, Enter, Alt+F1", {kKeyTab, kKeyEnter, kKeyAltF1}, " Present tense ", "The present tense says",
         "the subjunctive mood"},
        {"on to Preterite and back to the present", {kKeyShiftTab, kKeyEnter, kKeyEnter}, " Present tense ",
         "The present tense says", "Ser and estar"},
        {"two steps back", {kKeyShiftTab, kKeyEnter, kKeyEnter, kKeyBackspace, kKeyBackspace}, " Present tense ",
         "line 03", "Preterite"},
        {"Backspace with nowhere to go", {kKeyBackspace}, " Present tense ", "The present tense says",
         "Ser and estar"},
    };
    for (const Case& c : cases) {
        SimPc& script = TopicFor("present");
        for (uint16_t k : c.keys) script.Key(k);
        script.Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), int(c.keys.size()) + 1) << c.what;
        const KeyMoment& m = KeyMoments::Last();
        EXPECT_EQ(Title(m), c.title) << c.what;
        EXPECT_EQ(m.Text(3, 9, int(c.firstRow.size())), c.firstRow) << c.what;
        EXPECT_EQ(InAttr(m, gHelpColours[3]), c.selected) << c.what;
        EXPECT_FALSE(gPopup.PopupBusy) << c.what << ": Esc leaves the pop-up";
    }
}

// More references followed than the way back holds (16): Backspace returns
// to the latest 16 places, newest first, each where it was scrolled to with
// its reference selected; then it does nothing, and the window lives on.
TEST_F(HelpViewerTest, TheWayBackKeepsTheLatestSixteenPlacesInReverseOrder) {
    SimPc& script = TopicFor("present");
    // Nine times: the present tense scrolled to End and up 0 to 4 lines (its
    // first row "line 07" to "line 03", Preterite selected), Enter to the
    // preterite, Enter back to the present tense: 18 references followed.
    int keys = 0;
    for (int i = 0; i < 9; ++i) {
        script.Key(kKeyEnd), ++keys;
        for (int up = 0; up < i % 5; ++up) script.Key(kKeyUp), ++keys;
        script.Key(kKeyEnter).Key(kKeyEnter), keys += 2;
    }
    const int firstBack = keys;
    for (int b = 0; b < 17; ++b) script.Key(kKeyBackspace);
    script.Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), firstBack + 17 + 1);
    ASSERT_FALSE(gPopup.PopupBusy) << "Esc leaves the pop-up";
    // The window after each Backspace (the moment of the key that follows it).
    struct Place {
        const char* title;
        const char* firstRow;  // from column 9
        const char* selected;
    } expected[] = {
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 04", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 05", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 06", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 07", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 03", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 04", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 05", "Preterite"},
        {" Preterite ", "The preterite tells", "Present tense"},
        {" Present tense ", "line 06", "Preterite"},
        {" Present tense ", "line 06", "Preterite"},  // the 17th: nowhere further back
    };
    for (int b = 0; b < 17; ++b) {
        const KeyMoment& m = KeyMoments::At(firstBack + 1 + b);
        const std::string what = "after Backspace " + std::to_string(b + 1);
        EXPECT_EQ(Title(m), expected[b].title) << what;
        EXPECT_EQ(m.Text(3, 9, int(std::strlen(expected[b].firstRow))), expected[b].firstRow) << what;
        EXPECT_EQ(InAttr(m, gHelpColours[3]), expected[b].selected) << what;
        EXPECT_EQ(m.Text(22, 8, 66).find("Bksp: back") != std::string::npos, b < 15) << what << ": the key line";
    }
}

TEST_F(HelpViewerTest, TheIndexChosenByMovingOrByLetters) {
    struct Case {
        const char* what;
        std::string typed;  // letters typed first
        std::vector<uint16_t> keys;
        std::string title;  // the topic then shown, empty when none
    } cases[] = {
        {"Enter at once: the first name", "", {kKeyEnter}, " Present tense "},
        {"Down", "", {kKeyDown, kKeyEnter}, " Preterite "},
        {"End", "", {kKeyEnd, kKeyEnter}, " The subjunctive "},
        {"End, Up, PgUp", "", {kKeyEnd, kKeyUp, kKeyPgUp, kKeyEnter}, " Present tense "},
        {"a letter", "s", {kKeyEnter}, " Ser and estar "},
        {"letters", "pret", {kKeyEnter}, " Preterite "},
        {"capitals", "THE S", {kKeyEnter}, " The subjunctive "},
        {"a letter no name goes on with is dropped", "thx", {kKeyEnter}, " The dictionary window "},
        {"Backspace takes a letter back", "the s", {kKeyBackspace, kKeyEnter}, " The dictionary window "},
        {"moving after letters", "s", {kKeyUp, kKeyEnter}, " Preterite "},
        {"Esc chooses nothing", "s", {kKeyEsc}, ""},
    };
    for (const Case& c : cases) {
        pc.SetHostLine("", 1);
        const auto before = pc.Video();
        KeyMoments::Forget();
        pc.HotKey(TopicKey()).Type(c.typed);
        for (uint16_t k : c.keys) pc.Key(k);
        pc.Esc();
        pc.Run();
        const KeyMoment& last = KeyMoments::Last();
        if (c.title.empty()) {
            EXPECT_EQ(KeyMoments::Count(), int(c.typed.size() + c.keys.size())) << c.what;
            EXPECT_EQ(pc.Video(), before) << c.what << ": the index gone, no topic shown";
        } else {
            EXPECT_EQ(Title(last), c.title) << c.what;
        }
    }
}

TEST_F(HelpViewerTest, TheIndexAsDrawn) {
    pc.SetHostLine("", 1);
    KeyMoments::Forget();
    pc.HotKey(TopicKey()).Type("the").Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    EXPECT_EQ(Window(KeyMoments::At(0), 2, 8, 8, 56), (std::vector<std::string>{
        "+=================== Topics ====================+",
        "| Present tense                               1 |",
        "| Preterite                                   5 |",
        "| Ser and estar                              40 |",
        "| The dictionary window                      72 |",
        "| The subjunctive                            41 |",
        "|                                               |"}));
    EXPECT_EQ(Plain(KeyMoments::At(0).Text(20, 8, 49)), "+== ud or type a name  Enter: show  Esc: exit ==+");
    const KeyMoment& typed = KeyMoments::Last();
    std::string selected;
    for (int c = 9; c <= 55; ++c)
        if (typed.Attr(6, c) == gHelpColours[3]) selected += typed.Text(6, c, 1);
    EXPECT_EQ(selected, " The dictionary window                      72 ");
    EXPECT_EQ(Plain(typed.Text(20, 8, 49)), "+===================== the =====================+");
}

// An index longer than its window: 30 topics, A01 to A20 and B01 to B10,
// 17 rows. Each case: keys in the index, then the name on its first row
// and the one selected.
TEST_F(HelpViewerTest, TheIndexScrollsToTheSelectedName) {
    const std::string dir = pc.programDir + "/many";
    fs::create_directories(dir);
    for (int i = 1; i <= 30; ++i) {
        char file[32], name[8];
        std::snprintf(name, sizeof name, "%c%02d", i <= 20 ? 'A' : 'B', i <= 20 ? i : i - 20);
        std::snprintf(file, sizeof file, "%03d-t.txt", i);
        std::ofstream(dir + "/" + file) << "@topic " << i << " " << name << "\ntext\n";
    }
    const ProgramRun r = RunProgram(std::string("'") + LEX_HELPC + "' --out '" + pc.PathIn("LEXIVANT.HLP") + "' '" +
                                    dir + "' 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    struct Case {
        const char* what;
        std::string typed;
        std::vector<uint16_t> keys;
        std::string firstRow, selected;
    } cases[] = {
        {"as it opens", "", {}, "A01", "A01"},
        {"PgDn", "", {kKeyPgDn}, "A02", "A18"},
        {"PgDn twice: no further than the last", "", {kKeyPgDn, kKeyPgDn}, "A14", "B10"},
        {"End", "", {kKeyEnd}, "A14", "B10"},
        {"End, Home", "", {kKeyEnd, kKeyHome}, "A01", "A01"},
        {"Down past the last row", "", std::vector<uint16_t>(17, kKeyDown), "A02", "A18"},
        {"a letter beyond the first page", "b", {}, "A05", "B01"},
        {"then PgUp", "b", {kKeyPgUp}, "A04", "A04"},
    };
    for (const Case& c : cases) {
        pc.SetHostLine("", 1);
        KeyMoments::Forget();
        pc.HotKey(TopicKey()).Type(c.typed);
        for (uint16_t k : c.keys) pc.Key(k);
        pc.Esc().Esc();
        pc.Run();
        const KeyMoment& m = KeyMoments::At(int(c.typed.size() + c.keys.size()));
        EXPECT_EQ(m.Text(3, 10, 3), c.firstRow) << c.what;
        std::string selected;
        for (int row = 3; row <= 19; ++row)
            if (m.Attr(row, 10) == gHelpColours[3]) selected += m.Text(row, 10, 3);
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

// F1 in the topic window follows to the topic on using help as a
// reference would (Backspace comes back); in the index it shows that topic
// and comes back to the index as it was. A file without that topic (the
// fixture) leaves F1 without effect and its key lines without it.
TEST_F(HelpViewerTest, F1ShowsTheTopicOnUsingHelp) {
    const std::string dir = pc.programDir + "/with-help";
    fs::create_directories(dir);
    std::ofstream(dir + "/001-present.txt") << "@topic 1 Present tense\n@keys present\nSee [[5]].\n";
    std::ofstream(dir + "/005-preterite.txt") << "@topic 5 Preterite\nhabl\xC3\xA9\n";
    std::ofstream(dir + "/077-help.txt") << "@topic 77 Using the help\nThe keys.\n";
    const ProgramRun r = RunProgram(std::string("'") + LEX_HELPC + "' --out '" + pc.PathIn("LEXIVANT.HLP") + "' '" +
                                    dir + "' 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;

    // The topic window: F1, F1 again (nothing more), Backspace.
    TopicFor("present").F1().F1().Backspace().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    EXPECT_EQ(Title(KeyMoments::At(0)), " Present tense ");
    EXPECT_EQ(Plain(KeyMoments::At(0).Text(22, 7, 68)),
              "+ ud PgUp PgDn Home End  Tab Enter: see also  F1: help  Esc: exit =+");
    EXPECT_EQ(Title(KeyMoments::At(1)), " Using the help ");
    EXPECT_EQ(Title(KeyMoments::At(2)), " Using the help ") << "F1 in the topic on help does nothing";
    EXPECT_EQ(Title(KeyMoments::At(3)), " Present tense ") << "Backspace goes back";

    // The index: Down, F1, Esc from the help, then Enter picks what was selected.
    pc.SetHostLine("", 1);
    const auto before = pc.Video();
    KeyMoments::Forget();
    pc.HotKey(TopicKey()).Down().F1().Esc().Enter().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 5);
    EXPECT_EQ(Plain(KeyMoments::At(0).Text(20, 8, 49)), "+ ud or type a name  Enter  F1: help  Esc: exit +");
    const KeyMoment& index = KeyMoments::At(1);
    EXPECT_EQ(Title(KeyMoments::At(2)), " Using the help ");
    EXPECT_FALSE(KeyMoments::At(2).Shows(" Topics ")) << "the index steps aside";
    const KeyMoment& again = KeyMoments::At(3);
    for (int row = 2; row <= 20; ++row)
        EXPECT_EQ(again.Text(row, 8, 49), index.Text(row, 8, 49)) << "the index as it was, row " << row;
    EXPECT_EQ(Title(KeyMoments::At(4)), " Preterite ") << "Enter picks the name selected before F1";
    EXPECT_EQ(pc.Video(), before);

    // Without the topic: nothing happens.
    fs::copy_file(LEX_HELP_FIXTURE, pc.PathIn("LEXIVANT.HLP"), fs::copy_options::overwrite_existing);
    ReleaseHelpFile();
    TopicFor("present").F1().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(Title(KeyMoments::At(1)), " Present tense ");
}

// A file that is no help file, or one altered or cut short, is refused
// with its error number and never read: each case alters a good file
// (and, where it says so, puts the checksum right again, so that the
// structure itself must be found wrong).
TEST_F(HelpViewerTest, ADamagedFileIsRefused) {
    std::ifstream in(LEX_HELP_FIXTURE, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 200u);
    using namespace help_format;
    struct Case {
        const char* what;
        size_t at;         // the byte changed
        int value;         // its new value; -1: the file ends before it
        bool fixChecksum;
    } cases[] = {
        {"empty", 0, -1, false},
        {"only a header", kHeaderSize, -1, false},
        {"cut short", good.size() - 1, -1, false},
        {"another magic", 0, 'X', false},
        {"another version", kVersionAt, 9, true},
        {"a byte of the text", good.size() - 3, 'Z', false},
        {"more topics than the table holds", kTopicCountAt, 200, true},
        {"a record offset outside the file", kHeaderSize + 7, 0x40, true},
        {"topics out of order", kHeaderSize + kTableEntrySize, 0, true},
        {"a line count too large", kHeaderSize + 2, 0xFF, true},
        {"a name length past its record", Get32(reinterpret_cast<const uint8_t*>(good.data()) + kHeaderSize + 4), 200, true},
    };
    for (const Case& c : cases) {
        std::string bytes = c.value < 0 ? good.substr(0, c.at) : good;
        if (c.value >= 0) bytes[c.at] = char(c.value);
        if (c.fixChecksum && bytes.size() >= kHeaderSize) {
            auto* p = reinterpret_cast<uint8_t*>(bytes.data());
            Put32(p + kChecksumAt, Checksum(p + kHeaderSize, uint32_t(bytes.size()) - kHeaderSize));
        }
        pc.WriteFile(pc.PathIn("BROKEN.HLP"), bytes);
        HelpHandle h = 7;
        EXPECT_EQ(OpenHelpFile(ShortString(pc.PathIn("BROKEN.HLP")), 7, 2, 22, 2, gHelpColours, h), kHelpFileDamaged) << c.what;
        EXPECT_EQ(h, kNoHelpFile) << c.what;
        EXPECT_FALSE(ShowTopic(h, 1)) << c.what;
        EXPECT_EQ(FindTopic(h, "p", TopicKeyMatches), 0) << c.what;
    }
    HelpHandle h = kNoHelpFile;
    EXPECT_EQ(OpenHelpFile(ShortString(pc.PathIn("NOT-THERE.HLP")), 7, 2, 22, 2, gHelpColours, h), 2) << "the file services' own number";
}

// The open file is a copy taken when it was opened: the file rewritten in
// place and cut short under the viewer changes none of what it reads.
TEST_F(HelpViewerTest, AFileChangedUnderTheViewerIsNeverRead) {
    const std::string path = pc.PathIn("LEXIVANT.HLP");
    HelpHandle h = kNoHelpFile;
    ASSERT_EQ(OpenHelpFile(ShortString(path), 7, 2, 22, 2, gHelpColours, h), 0);
    const uint16_t count = HelpTopicCount(h);
    ASSERT_GT(count, 0);
    const uint16_t last = HelpTopicNumberAt(h, uint16_t(count - 1));
    const std::string name = std::string(HelpTopicName(h, last).View());
    const std::string line = std::string(HelpTopicText(h, last, 0).View());
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        const std::string junk(fs::file_size(path), 'X');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    fs::resize_file(path, 100);
    EXPECT_EQ(HelpTopicCount(h), count);
    EXPECT_EQ(std::string(HelpTopicName(h, last).View()), name);
    EXPECT_EQ(std::string(HelpTopicText(h, last, 0).View()), line);
    pc.Esc();
    EXPECT_TRUE(ShowTopic(h, last));
    CloseHelpFile(h);
}

}  // namespace
