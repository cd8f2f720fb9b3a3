// The main menu: its bar on the screen, every item reached by its letter,
// the menu kept open after a feature that typed nothing and closed as soon
// as keys are queued for the host, the remembered item, and the foreground
// run's Replace message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "insert/key_queue.h"
#include "platform/bios_keys.h"
#include "platform/machine.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "ui/option_bar.h"

namespace {

constexpr int kHostRow = 16;

std::string Cells(int n, char c) { return std::string(size_t(n), c); }

// The menu box as it is drawn, rows 1 to 3 from column 4 (the resident
// banner stays to its left, as the host left the screen).
const std::string kRow1 = "\xD5" + Cells(26, '\xCD') + " Spanish Lexivante " + Cells(27, '\xCD') + "\xB8   ";
const std::string kRow2 =
    "\xB3  Spanish  English  Topics  Verbs  Replace  Accents  Configure  Unload  \xB3   ";
const std::string kRow3 = "\xD4" + Cells(72, '\xCD') + "\xBE   ";

class MainMenuTest : public ResidentFixture {
protected:
    void OpenMenu() { pc.HotKey(gConfigBlock.MainMenuKey.Get()); }
    // The bar's cells painted in HighlightAttr at a moment.
    static std::string Highlighted(const KeyMoment& m) { return InBox(m, 2); }
    // The title on the help window's top line (row 2), without its frame.
    static std::string HelpTitle(const KeyMoment& m) {
        std::string t;
        for (char ch : m.Text(2, 8, 66))
            if (uint8_t(ch) != 0xCD) t += ch;
        return t;
    }
    static std::string InBox(const KeyMoment& m, int row) {
        std::string out;
        for (int c = 4; c <= 77; ++c)
            if (m.Attr(row, c) == gColours.HighlightAttr) out += m.Text(row, c, 1);
        return out;
    }
};

TEST_F(MainMenuTest, OpensAsAFramedBarWithTheTitleOnItsTopLine) {
    pc.SetHostLine("la casa", 8, kHostRow);
    const auto before = pc.Video();
    OpenMenu();
    pc.Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    const KeyMoment& m = KeyMoments::At(0);
    EXPECT_EQ(m.Text(1, 4), kRow1);
    EXPECT_EQ(m.Text(2, 4), kRow2);
    EXPECT_EQ(m.Text(3, 4), kRow3);
    EXPECT_EQ(InBox(m, 1), " Spanish Lexivante ");
    EXPECT_EQ(m.Attr(1, 31), gColours.HighlightAttr);
    EXPECT_EQ(Highlighted(m), " Spanish ");
    EXPECT_EQ(m.Text(kHostRow, 1, 7), "la casa") << "the host's screen below the box";
    EXPECT_FALSE(m.popupsEnabled);
    EXPECT_EQ(pc.Video(), before) << "Esc: the host's screen back as it was";
    EXPECT_EQ(gPopup.PopupMode, kModeIdle);
}

// Each item chosen on the bar, by its letter (either case), by Enter or by
// moving: what the user sees at the next key, and that the menu is still
// open afterwards (the bar shows at the key after the feature was left).
TEST_F(MainMenuTest, EveryItemIsReachedFromTheBar) {
    const struct {
        const char* name;
        std::vector<uint16_t> keys;  // after the hot key; the feature is left with Esc
        const char* shows;           // on row 9 from column 6 at the feature's first key
        const char* highlightedAfter;
    } kCases[] = {
        {"e (lower case) picks English", {KeyCode(0x12, 'e')}, "English word: ", " English "},
        {"Enter picks the highlighted Spanish", {kKeyEnter}, "Spanish word: ", " Spanish "},
        {"S picks Spanish", {KeyCode(0x1F, 'S')}, "Spanish word: ", " Spanish "},
        {"t picks Topics", {KeyCode(0x14, 't')}, "Topic Key: ", " Topics "},
        {"v picks Verbs", {KeyCode(0x2F, 'v')}, "Spanish Verb: ", " Verbs "},
        {"Left on Spanish wraps to Unload", {kKeyLeft, kKeyEnter},
         "Unload LANGUAGE LEXIVANTE from memory? [N]", " Unload "},
        {"u picks Unload", {KeyCode(0x16, 'u')}, "Unload LANGUAGE LEXIVANTE from memory? [N]", " Unload "},
    };
    for (const auto& c : kCases) {
        ResetOptionBarState();
        KeyMoments::Forget();
        OpenMenu();
        for (uint16_t k : c.keys) pc.Key(k);
        pc.Esc().Esc();  // leave the feature, then the menu
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), int(c.keys.size()) + 2) << c.name;
        const KeyMoment& feature = KeyMoments::At(int(c.keys.size()));
        EXPECT_EQ(feature.Text(9, 6, int(std::strlen(c.shows))), c.shows) << c.name;
        EXPECT_EQ(feature.Text(2, 4), kRow2) << c.name << ": the bar stays above the feature";
        const KeyMoment& back = KeyMoments::Last();
        EXPECT_EQ(back.Text(2, 4), kRow2) << c.name << ": the menu is still open";
        EXPECT_EQ(back.Text(9, 6, 10), pc.Text(9, 6, 10)) << c.name << ": the feature's rows restored";
        EXPECT_EQ(Highlighted(back), c.highlightedAfter) << c.name;
        EXPECT_EQ(gPopup.PopupMode, kModeIdle) << c.name;
        EXPECT_FALSE(gPopup.PopupBusy) << c.name;
    }
}

// Help from the bar: F1 shows the main menu's topic, Accents the topic on
// accent entry (the menu does not start accent entry itself); Esc from the
// help comes back to the bar as it was.
TEST_F(MainMenuTest, F1AndAccentsShowTheirHelpAndReturnToTheBar) {
    const struct {
        const char* name;
        uint16_t key;
        const char* title;
        const char* highlighted;
    } kCases[] = {
        {"F1 on the bar", kKeyF1, " Main menu ", " Spanish "},
        {"a: the accent help", KeyCode(0x1E, 'a'), " Accent entry ", " Accents "},
    };
    for (const auto& c : kCases) {
        ResetOptionBarState();
        KeyMoments::Forget();
        OpenMenu();
        pc.Key(c.key).Esc().Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 3) << c.name;
        EXPECT_EQ(HelpTitle(KeyMoments::At(1)), c.title) << c.name;
        EXPECT_EQ(KeyMoments::At(2).Text(2, 4), kRow2) << c.name << ": back on the bar";
        EXPECT_EQ(Highlighted(KeyMoments::At(2)), c.highlighted) << c.name;
        EXPECT_EQ(KeyMoments::At(2).Text(4, 1), KeyMoments::At(0).Text(4, 1)) << c.name << ": the help is gone";
    }
}

// Replace given up at its start message keeps the menu open.
TEST_F(MainMenuTest, ReplaceGivenUpReturnsToTheBar) {
    // Replace opens its start message first; Esc there gives it up.
    const struct {
        const char* name;
        uint16_t key;
        int escapes;  // Esc keys until the bar reads keys again
        const char* highlighted;
    } kCases[] = {
        {"r: replace mode given up at its message", KeyCode(0x13, 'r'), 1, " Replace "},
    };
    for (const auto& c : kCases) {
        KeyMoments::Forget();
        OpenMenu();
        pc.Key(c.key);
        for (int i = 0; i < c.escapes; ++i) pc.Esc();
        pc.Esc();
        pc.Run();
        ASSERT_EQ(KeyMoments::Count(), 2 + c.escapes) << c.name;
        EXPECT_EQ(KeyMoments::Last().Text(2, 4), kRow2) << c.name;
        EXPECT_EQ(Highlighted(KeyMoments::Last()), c.highlighted) << c.name;
        EXPECT_FALSE(gPopup.ReplaceRunning) << c.name;
    }
}

// Once the Replace item has been given up, hot keys are on while the menu
// stays open; the Replace key then opens nothing over the menu (nor does any
// other frame pop-up), and the menu's keys stay the menu's.
TEST_F(MainMenuTest, TheReplaceKeyOverTheMenuDoesNothing) {
    const auto before = pc.Video();
    OpenMenu();
    pc.Key(KeyCode(0x13, 'r')).Esc();
    pc.HotKey(gConfigBlock.ReplaceKey.Get()).Type("f ");
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get());
    pc.Right().Esc();
    pc.Run();
    EXPECT_FALSE(pc.Starved());
    EXPECT_FALSE(gPopup.ReplaceRunning);
    // r, Esc, Alt+R, f, blank, Alt+S, Right, Esc: every one taken with the menu alone on the screen.
    ASSERT_EQ(KeyMoments::Count(), 8);
    for (int i = 2; i < 8; ++i) {
        EXPECT_FALSE(KeyMoments::At(i).Shows("hit any key to begin Replacement")) << "key " << i;
        EXPECT_FALSE(KeyMoments::At(i).Shows("Spanish word:")) << "key " << i;
        EXPECT_EQ(KeyMoments::At(i).Text(2, 4), kRow2) << "key " << i;
    }
    EXPECT_EQ(Highlighted(KeyMoments::At(7)), " Accents ") << "Right moved the bar from Replace";
    EXPECT_EQ(pc.Video(), before) << "the menu's rows are the host's again";
    ExpectIdle("after the menu");
}

TEST_F(MainMenuTest, ReopensOnTheItemLastChosen) {
    OpenMenu();
    pc.Key(KeyCode(0x2F, 'v')).Esc().Esc();
    pc.Run();
    KeyMoments::Forget();
    OpenMenu();
    pc.Right().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(Highlighted(KeyMoments::At(0)), " Verbs ");
    EXPECT_EQ(Highlighted(KeyMoments::At(1)), " Replace ");
    KeyMoments::Forget();
    OpenMenu();
    pc.Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_EQ(Highlighted(KeyMoments::At(0)), " Replace ") << "a move counts, Esc keeps it";
}

// A translation chosen with Enter: the menu closes at once and the keys are
// typed into the host after it. The word under the host's cursor is not
// taken: the prompt starts empty and no word of the host is replaced.
TEST_F(MainMenuTest, ATranslationChosenClosesTheMenuAndIsTypedIntoTheHost) {
    pc.SetHostLine("el gato", 8, kHostRow);
    const auto before = pc.Video();
    OpenMenu();
    pc.Key(KeyCode(0x1F, 's')).Type("casa").Enter().Enter();
    pc.Run();
    const KeyMoment* prompt = KeyMoments::Showing("Spanish word: ");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Text(9, 6, 20), "Spanish word:       ") << "the prompt starts empty";
    EXPECT_TRUE(KeyMoments::Showing(" Spanish to English Dictionary ")) << "the lookup window";
    EXPECT_EQ(pc.ScriptLeft(), 0u);
    EXPECT_FALSE(pc.Starved()) << "no key was waited for after Enter: the menu closed";
    EXPECT_EQ(pc.Video(), before) << "the host's screen is back before anything is typed";
    EXPECT_TRUE(KeyQueue.feeding);
    EXPECT_EQ(gPopup.PopupMode, kModeIdle);
    pc.RunTicks(20);
    EXPECT_EQ(pc.host.text, "el gatohouse");
    EXPECT_FALSE(KeyQueue.feeding);
}

// A lookup left with Esc: the menu stays open on the same item, and the
// next prompt starts empty again.
TEST_F(MainMenuTest, ALookupLeftWithEscKeepsTheMenuAndTheNextPromptStartsEmpty) {
    OpenMenu();
    pc.Key(KeyCode(0x1F, 's')).Type("casa").Enter().Esc();
    pc.Key(KeyCode(0x1F, 's')).Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 10);
    EXPECT_TRUE(KeyMoments::At(6).Shows(" Spanish to English Dictionary ")) << "Esc taken by the window";
    const KeyMoment& bar = KeyMoments::At(7);
    EXPECT_EQ(bar.Text(2, 4), kRow2);
    EXPECT_EQ(Highlighted(bar), " Spanish ");
    EXPECT_FALSE(bar.Shows("Dictionary"));
    EXPECT_EQ(KeyMoments::At(8).Text(9, 6, 20), "Spanish word:       ") << "the second prompt is empty";
    EXPECT_EQ(KeyQueue.count, 0);
}

// ---- The foreground run -------------------------------------------------------------------------

class ForegroundMenuTest : public SimFixture {};

// A tick hook put in front of the machine's timer: it keeps row 9 of the
// screen as each tick of a pause sees it.
char gRow9AtTick[81];
InterruptHandler gTimerBelow = nullptr;
void KeepRow9() {
    for (int c = 0; c < 80; ++c) gRow9AtTick[c] = char(gMachine->video[(8 * 80 + c) * 2]);
    if (gTimerBelow) gTimerBelow();
}

TEST_F(ForegroundMenuTest, ReplaceIsRefusedWithAMessageAndTheMenuStaysOpen) {
    InstallProgramFiles();
    std::memset(gRow9AtTick, 0, sizeof gRow9AtTick);
    gTimerBelow = pc.machine.vectors[0x08];
    pc.machine.vectors[0x08] = KeepRow9;
    KeyMoments::Watch(pc, true);
    pc.Key(KeyCode(0x13, 'r')).Esc();
    EXPECT_EQ(Start({"/s"}), 1);
    ASSERT_EQ(KeyMoments::Count(), 2);
    EXPECT_EQ(std::string(gRow9AtTick, 80).substr(3, 74),
              "\xB3 Replace only valid if memory-resident..." + Cells(31, ' ') + "\xB3");
    EXPECT_EQ(pc.elapsedMs, 1000u) << "shown for a second";
    EXPECT_EQ(KeyMoments::Last().Text(2, 4), kRow2) << "the menu stays open";
    EXPECT_EQ(KeyMoments::Last().Text(9, 1), KeyMoments::At(0).Text(9, 1)) << "the message is gone";
    EXPECT_NE(Screen().find("Program complete."), std::string::npos);
}

// In a foreground run nothing is typed: after a translation is chosen the
// menu stays open.
TEST_F(ForegroundMenuTest, ALookupLeavesTheMenuOpen) {
    InstallProgramFiles();
    KeyMoments::Watch(pc, true);
    pc.Key(KeyCode(0x1F, 's')).Type("casa").Enter().Enter().Esc();
    EXPECT_EQ(Start({"/s"}), 1);
    EXPECT_TRUE(KeyMoments::Showing(" Spanish to English Dictionary "));
    EXPECT_EQ(KeyMoments::Last().key, kKeyEsc);
    EXPECT_EQ(KeyMoments::Last().Text(2, 4), kRow2) << "the bar took the last key";
    EXPECT_FALSE(KeyMoments::Last().Shows("Dictionary")) << "the window is gone";
    EXPECT_FALSE(pc.Starved());
    EXPECT_FALSE(KeyQueue.feeding);
    EXPECT_NE(Screen().find("Program complete."), std::string::npos);
}

}  // namespace
