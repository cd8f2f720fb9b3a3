// The option-bar chooser: keys in, the index moved, the result returned and
// the caller's redraw called before each key and once before a choice is
// returned; and the two menus' redraw routines on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_access.h"
#include "platform/bios_keys.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "ui/option_bar.h"

namespace {

// The index each call of the redraw routine found, as "1 8 8".
uint16_t* gWatched = nullptr;
std::string gRedraws;
void RecordRedraw() {
    if (!gRedraws.empty()) gRedraws += ' ';
    gRedraws += std::to_string(*gWatched);
}

struct Chooser {
    const char* name;
    bool vertical, wrap;
    uint16_t count;
    const char* hotLetters;
    bool returnOnMove;
};
const Chooser kMainBar = {"main menu bar", false, true, 8, "SETVRACU", false};
const Chooser kConfigList = {"configuration list", true, true, 12, "", false};
const Chooser kPlainList = {"list without wrap", true, false, 5, "", false};
const Chooser kTenseList = {"tense list", true, true, 14, "``````````````", true};

constexpr uint16_t kKeyA_acute = 0x00A0;  // á typed on the keypad: no scan code
constexpr uint16_t kGreyLeft = 0x4BE0;    // Left on the grey block of an enhanced keyboard

struct Case {
    const char* name;
    const Chooser* chooser;
    uint16_t start;
    std::vector<uint16_t> keys;  // BIOS key codes
    int result;
    uint16_t index;
    const char* redraws;
};

uint16_t Letter(char c) { return KeyCode(0, uint8_t(c)); }

class OptionBarTest : public SimFixture {
protected:
    int Run(const Chooser& c, uint16_t& index, const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys) pc.Key(k);
        gWatched = &index;
        gRedraws.clear();
        return RunOptionBar(c.vertical, c.wrap, c.count, index, c.hotLetters, RecordRedraw,
                            c.returnOnMove);
    }
};

TEST_F(OptionBarTest, KeysMoveChooseAndEscape) {
    const Case kCases[] = {
        {"Left on Spanish wraps to Unload", &kMainBar, 1, {kKeyLeft, kKeyEnter}, 'U', 8, "1 8 8"},
        {"Right on Unload wraps to Spanish", &kMainBar, 8, {kKeyRight, kKeyEnter}, 'S', 1, "8 1 1"},
        {"Enter picks the highlighted item", &kMainBar, 3, {kKeyEnter}, 'T', 3, "3 3"},
        {"v picks Verbs at once", &kMainBar, 1, {Letter('v')}, 'V', 4, "1 4"},
        {"V picks Verbs at once", &kMainBar, 7, {Letter('V')}, 'V', 4, "7 4"},
        {"a with an acute picks Accents", &kMainBar, 1, {kKeyA_acute}, 'A', 6, "1 6"},
        {"a letter without an item is spent", &kMainBar, 2, {Letter('x'), kKeyEnter}, 'E', 2, "2 2 2"},
        {"Up, Down, Home and End do nothing on a bar", &kMainBar, 3,
         {kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyEnter}, 'T', 3, "3 3 3 3 3 3"},
        {"the grey Left moves a bar", &kMainBar, 1, {kGreyLeft, kKeyEnter}, 'U', 8, "1 8 8"},
        {"Esc after a move: no last redraw", &kMainBar, 1, {kKeyLeft, kKeyEsc}, 27, 8, "1 8"},
        {"letters do nothing without hot letters", &kConfigList, 5, {Letter('a'), kKeyEsc}, 27, 5,
         "5 5"},
        {"Home goes to the first item", &kConfigList, 7, {kKeyHome, kKeyEsc}, 27, 1, "7 1"},
        {"End goes to the last item", &kConfigList, 2, {kKeyEnd, kKeyEsc}, 27, 12, "2 12"},
        {"Up on the first item wraps", &kConfigList, 1, {kKeyUp, kKeyEsc}, 27, 12, "1 12"},
        {"Down on the last item wraps", &kConfigList, 12, {kKeyDown, kKeyEsc}, 27, 1, "12 1"},
        {"Left and Right do nothing in a list", &kConfigList, 4, {kKeyLeft, kKeyRight, kKeyEsc}, 27, 4,
         "4 4 4"},
        {"Enter on an item without a letter", &kConfigList, 9, {kKeyEnter}, 13, 9, "9 9"},
        {"no wrap: Up on the first item stays", &kPlainList, 1, {kKeyUp, kKeyEsc}, 27, 1, "1 1"},
        {"no wrap: Down on the last item stays", &kPlainList, 5, {kKeyDown, kKeyEsc}, 27, 5, "5 5"},
        {"a move returns 2, index moved and redrawn", &kTenseList, 3, {kKeyDown}, 2, 4, "3 4"},
        {"Up on the first tense wraps and returns", &kTenseList, 1, {kKeyUp}, 2, 14, "1 14"},
        {"F1 returns its scan code, unmoved, no redraw", &kTenseList, 3, {kKeyF1}, 0x3B, 3, "3"},
        {"PgDn returns its scan code", &kTenseList, 3, {kKeyPgDn}, 0x51, 3, "3"},
        {"a backquote picks the first tense", &kTenseList, 6, {Letter('`')}, 2, 1, "6 1"},
        {"an ordinary key returns the current tense", &kTenseList, 6, {Letter('x')}, 2, 6, "6 6"},
        {"Esc in the tense list", &kTenseList, 6, {kKeyEsc}, 27, 6, "6"},
    };
    for (const Case& c : kCases) {
        uint16_t index = c.start;
        const int result = Run(*c.chooser, index, c.keys);
        const std::string what = std::string(c.chooser->name) + ": " + c.name;
        EXPECT_EQ(result, c.result) << what;
        EXPECT_EQ(index, c.index) << what;
        EXPECT_EQ(gRedraws, c.redraws) << what;
        EXPECT_EQ(pc.ScriptLeft(), 0u) << what << ": every key read";
    }
}

// F1 asks for help only in the menu that is open: the main menu's bar in
// PopupMode 1, the configuration list in PopupMode 7.
TEST_F(OptionBarTest, F1AsksForTheHelpOfTheMenuThatIsOpen) {
    const struct {
        const Chooser* chooser;
        uint8_t mode;
        uint16_t topic;
    } kCases[] = {
        {&kMainBar, kModeMainMenu, MainMenuTopic},  {&kMainBar, kModeConfiguration, 0},
        {&kMainBar, kModeVerb, 0},                  {&kConfigList, kModeConfiguration, ConfigBarTopic},
        {&kConfigList, kModeMainMenu, 0},           {&kTenseList, kModeVerb, 0},
    };
    for (const auto& c : kCases) {
        const ShortString letters(c.chooser->hotLetters);
        uint16_t index = 2;
        const OptionBar bar{c.chooser->vertical, c.chooser->wrap, c.chooser->count, &index, &letters,
                            c.chooser->returnOnMove};
        gPopup.PopupMode = c.mode;
        const BarStep step = HandleOptionBarKey(bar, kKeyF1);
        const std::string what = std::string(c.chooser->name) + " in mode " + std::to_string(c.mode);
        EXPECT_EQ(step.helpTopic, c.topic) << what;
        EXPECT_EQ(index, 2) << what << ": F1 moves nothing";
    }
}

// The main menu bar's highlight: a blank either side of the word, only
// attributes changed, the previous item given back its colour.
TEST_F(OptionBarTest, MainMenuHighlightCoversTheWordAndABlankEitherSide) {
    const ShortString bar(TextOf(gConfigBlock.MenuBarText));
    WriteAt(bar, 2, 5, gColours.TextAttr);
    const std::string text = pc.Row(2);
    const char* kWords[] = {"", " Spanish ", " English ", " Topics ", " Verbs ",
                            " Replace ", " Accents ", " Configure ", " Unload "};
    for (uint16_t item : {1, 8, 4, 5, 2, 7, 3, 6}) {
        MainMenuIndex = item;
        HighlightMainMenuItem();
        std::string highlighted;
        for (int c = 1; c <= 80; ++c)
            if (pc.Attr(2, c) == gColours.HighlightAttr) highlighted += char(pc.Char(2, c));
        EXPECT_EQ(highlighted, kWords[item]) << "item " << item;
        EXPECT_EQ(pc.Row(2), text) << "item " << item << ": no character changed";
    }
}

// The configuration menu's highlight: columns 39 to 79 of row item + 4,
// nothing beside them, the previous row given back its colour.
TEST_F(OptionBarTest, ConfigHighlightIsTheWholeInsideWidthOfItsRow) {
    for (int r = 5; r <= 16; ++r) WriteAt(ShortString("item line"), r, 40, gColours.TextAttr);
    const std::string text = pc.Screen();
    for (uint16_t item : {1, 12, 6}) {
        ConfigIndex = item;
        HighlightConfigItem();
        for (int r = 1; r <= 25; ++r) {
            std::string lit;  // columns painted in HighlightAttr, as "39-79"
            for (int c = 1; c <= 80; ++c) {
                if (pc.Attr(r, c) != gColours.HighlightAttr) continue;
                if (lit.empty() || pc.Attr(r, c - 1) != gColours.HighlightAttr) {
                    if (!lit.empty()) lit += ' ';
                    lit += std::to_string(c) + "-";
                }
                if (c == 80 || pc.Attr(r, c + 1) != gColours.HighlightAttr) lit += std::to_string(c);
            }
            EXPECT_EQ(lit, r == item + 4 ? "39-79" : "") << "item " << item << ", row " << r;
        }
        EXPECT_EQ(pc.Screen(), text) << "item " << item << ": no character changed";
    }
}

}  // namespace
