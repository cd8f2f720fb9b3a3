// The configuration menu in a resident program: the box and its values,
// leaving it, the accent and speed items, the hot-key capture (what it
// takes, what it passes over), the new key live at once, the factory reset
// with the live pop-ups moved, saving from the menu, its help, and the
// foreground run's refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_menu.h"
#include "config/hot_key_capture.h"
#include "platform/bios_keys.h"
#include "platform/resident_service.h"
#include "state/config_block.h"
#include "support/key_moments.h"
#include "support/sim_fixture.h"
#include "ui/frames.h"
#include "ui/option_bar.h"

namespace {

constexpr uint16_t kKeyC = 0x2E63;  // 'c': the main menu's Configure item

std::string Cells(int n, char c) { return std::string(size_t(n), c); }

// The box, rows 4 to 17 from column 38, with the shipped block.
std::vector<std::string> ShippedMenu() {
    const std::string side = "\xB3";
    auto row = [&](const std::string& inside) { return side + inside + Cells(41 - int(inside.size()), ' ') + side; };
    return {
        "\xD5" + Cells(10, '\xCD') + " Configuration Menu " + Cells(11, '\xCD') + "\xB8",
        row(" Main menu             Alt-M"),
        row(" English to Spanish    Alt-E"),
        row(" Spanish to English    Alt-S"),
        row(" Topic Help            Alt-T"),
        row(" Verb Conjugations     Alt-V"),
        row(" Replace Word-For-Word Alt-R"),
        row(" Accents               Alt-A"),
        row(" Enable Accents        ON"),
        row(" Character Insert      NORMAL"),
        row(" Save configuration"),
        row(" Restore to Factory Configuration"),
        row(" General Program Information"),
        "\xD4" + Cells(41, '\xCD') + "\xBE",
    };
}

std::string BlockBytes(const ConfigBlock& b) { return std::string(reinterpret_cast<const char*>(&b), sizeof b); }

class ConfigMenuTest : public ResidentFixture {
protected:
    // The main menu, its Configure item, then the highlight moved to item.
    void OpenAt(int item) {
        pc.HotKey(gConfigBlock.MainMenuKey.Get()).Key(kKeyC).Home();
        for (int i = 1; i < item; ++i) pc.Down();
    }
    // The program started afresh, resident, with the shipped block.
    void Restart() {
        pc.Install();
        ResetSystemState();
        pc.env.erase(kModuleEnvName);
        ASSERT_EQ(Start(), 0) << "resident start-up";
        KeyMoments::Watch(pc);
    }
    static std::vector<std::string> Box(const KeyMoment& m) {
        std::vector<std::string> rows;
        for (int r = 4; r <= 17; ++r) rows.push_back(m.Text(r, 38, 43));
        return rows;
    }
    // The value shown for item i (column 62, 18 cells, trailing blanks off).
    static std::string Value(const KeyMoment& m, int item) {
        std::string v = m.Text(item + 4, 62, 18);
        v.erase(v.find_last_not_of(' ') + 1);
        return v;
    }
    // The moments in which the configuration box was on the screen.
    static std::vector<const KeyMoment*> MenuMoments() {
        std::vector<const KeyMoment*> out;
        for (int i = 0; i < KeyMoments::Count(); ++i)
            if (KeyMoments::At(i).Text(4, 38, 43).find(" Configuration Menu ") != std::string::npos)
                out.push_back(&KeyMoments::At(i));
        return out;
    }
};

// The box as drawn from the shipped block, the highlight on item 1; Esc
// takes it away, the rows below the bar as they were, back on the main menu.
TEST_F(ConfigMenuTest, DrawnFromTheBlockAndTakenAwayWithEsc) {
    OpenAt(1);
    pc.Esc().Esc();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 4);
    const KeyMoment& menu = KeyMoments::At(1);  // Home, the first key the box read
    const auto expected = ShippedMenu();
    const auto shown = Box(menu);
    for (size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(shown[r], expected[r]) << "row " << r + 4;
    for (int c = 38; c <= 80; ++c) {
        const bool inside = c >= 39 && c <= 79;
        EXPECT_EQ(menu.Attr(5, c) == gColours.HighlightAttr, inside) << "item 1, column " << c;
        EXPECT_EQ(menu.Attr(6, c), gColours.TextAttr) << "item 2, column " << c;
    }
    const KeyMoment& bar = KeyMoments::At(3);  // the main menu's Esc
    EXPECT_EQ(bar.Text(2, 57, 11), " Configure ");
    for (int r = 4; r <= 17; ++r)
        EXPECT_EQ(bar.Text(r, 1), KeyMoments::At(0).Text(r, 1)) << "row " << r << " restored";
}

// Item 8 toggles ON and OFF; item 9 cycles SLOW, NORMAL, FAST, SLOW with
// replace mode's interval 15, 10, 5, 15; the highlight stays on the item.
TEST_F(ConfigMenuTest, AccentAndSpeedItemsChangeAtOnce) {
    struct Case {
        int item;
        uint8_t accentsOff, speed;                // before
        std::vector<std::string> shown;           // the value after each Enter
        std::vector<uint8_t> accents, speeds, intervals;  // the block after each
    } cases[] = {
        {8, 0, 1, {"OFF", "ON", "OFF"}, {1, 0, 1}, {1, 1, 1}, {4, 4, 4}},
        {9, 0, 0, {"NORMAL", "FAST", "SLOW", "NORMAL"}, {0, 0, 0, 0}, {1, 2, 0, 1}, {10, 5, 15, 10}},
        {9, 0, 7, {"SLOW", "NORMAL"}, {0, 0}, {0, 1}, {15, 10}},  // a damaged speed starts the cycle again
    };
    for (const auto& c : cases) {
        Restart();
        gConfigBlock.AccentsOff = c.accentsOff;
        gConfigBlock.InsertSpeed = c.speed;
        OpenAt(c.item);
        for (size_t i = 0; i < c.shown.size(); ++i) pc.Enter();
        pc.Esc().Esc();
        pc.Run();
        const auto menus = MenuMoments();
        // One moment per key in the box: Home, the Downs, every Enter, Esc.
        ASSERT_EQ(menus.size(), size_t(c.item) + c.shown.size() + 1) << "item " << c.item;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            const KeyMoment& after = *menus[size_t(c.item) + i + 1];
            EXPECT_EQ(Value(after, c.item), c.shown[i]) << "item " << c.item << " after Enter " << i + 1;
            EXPECT_EQ(after.Attr(c.item + 4, 40), gColours.HighlightAttr) << "item " << c.item;
        }
        EXPECT_EQ(gConfigBlock.AccentsOff, c.accents.back()) << "item " << c.item;
        EXPECT_EQ(gConfigBlock.InsertSpeed, c.speeds.back()) << "item " << c.item;
        EXPECT_EQ(gConfigBlock.ReplaceInterval, c.intervals.back()) << "item " << c.item;
    }
}

// The capture: the box it asks in, the keys it takes and how it names
// them, and the keys it passes over until Esc.
TEST_F(ConfigMenuTest, CaptureTakesAShiftedKeyTheServiceAccepts) {
    struct Press {
        uint16_t key;
        uint8_t shift;
    };
    struct Case {
        const char* name;
        int item;
        std::vector<Press> keys;  // then Esc, should the capture still wait
        uint16_t expected;        // the item's key afterwards
        const char* shown;        // its name in the menu
    } cases[] = {
        {"a letter alone is passed over", 1, {{0x1071, 0}}, 0x0832, "Alt-M"},
        {"Alt+F1: the F1 key with the Alt mask", 1, {{0x6800, kShiftAlt}}, 0x083B, "Alt-F1"},
        {"left Shift+Enter: Enter's own scan code", 1, {{0x1C0D, kShiftLeft}}, 0x021C, "Shift-Enter"},
        {"Ctrl+A on Alt+A: same scan code, new mask", 7, {{0x1E01, kShiftCtrl}}, 0x041E, "Ctrl-A"},
        {"codes that map to 0 are passed over", 1, {{0x0400, kShiftAlt}, {0xB000, kShiftAlt}}, 0x0832, "Alt-M"},
        {"a scan code another pop-up holds is passed over", 1, {{0x1205, kShiftCtrl}}, 0x0832, "Alt-M"},
        {"passed-over keys, then one that serves", 2, {{0x1071, 0}, {0x3200, kShiftAlt}, {0x1300, kShiftCtrl | kShiftAlt}}, 0x0C13, "Ctrl-Alt-R"},
    };
    for (const auto& c : cases) {
        Restart();
        // Ctrl+Alt+R needs the Replace key's scan code free: move Replace first.
        if (c.item == 2) {
            ASSERT_TRUE(ReplaceHotKey(0x0813, 0x0810)) << c.name;
            gConfigBlock.ReplaceKey.Set(0x0810);
        }
        const uint16_t before = (gConfigBlock.*kConfigHotKeyItems[c.item].field).Get();
        OpenAt(c.item);
        pc.Enter();
        for (const Press& p : c.keys) pc.Key(p.key, p.shift);
        const bool taken = c.expected != before;
        if (!taken) pc.Esc();
        pc.Esc().Esc();
        pc.Run();
        EXPECT_EQ((gConfigBlock.*kConfigHotKeyItems[c.item].field).Get(), c.expected) << c.name;
        const KeyMoment* asking = KeyMoments::Showing("Press new hot key or <ESC> to cancel");
        ASSERT_NE(asking, nullptr) << c.name;
        const std::string title = c.item == 1 ? " New hot key for Main menu " : c.item == 2 ? " New hot key for English dictionary " : " New hot key for Accents ";
        EXPECT_NE(asking->Text(8, 1).find(title), std::string::npos) << c.name << ": " << asking->Text(8, 1);
        const auto menus = MenuMoments();
        ASSERT_FALSE(menus.empty()) << c.name;
        EXPECT_EQ(Value(*menus.back(), c.item), c.shown) << c.name << ": drawn again with the new value";
        EXPECT_EQ(menus.back()->Text(9, 1).find("Press new hot key"), std::string::npos) << c.name << ": box closed";
    }
}

// Alt+E, the English dictionary's key, pressed in the capture is the
// service's: the dictionary does not open over the capture, which goes on
// waiting; Esc leaves the key as it was.
TEST_F(ConfigMenuTest, AnotherPopupsHotKeyDoesNothingInTheCapture) {
    OpenAt(1);
    pc.Enter().HotKey(0x0812).Key(0x1071, 0).Esc().Esc().Esc();
    pc.Run();
    EXPECT_EQ(gConfigBlock.MainMenuKey.Get(), 0x0832);
    EXPECT_EQ(gConfigBlock.EnglishDictionaryKey.Get(), 0x0812);
    const KeyMoment* afterAltE = nullptr;
    for (int i = 0; i < KeyMoments::Count(); ++i)
        if (KeyMoments::At(i).key == 0x1071) afterAltE = &KeyMoments::At(i);
    ASSERT_NE(afterAltE, nullptr) << "the capture read the key after Alt+E";
    EXPECT_TRUE(afterAltE->Shows("Press new hot key or <ESC> to cancel"));
    EXPECT_FALSE(afterAltE->Shows(" English to Spanish \xCD")) << "no dictionary window";
}

// A key moved in the menu is live at once: it opens its pop-up from the
// next key press, and the old one reaches the host.
TEST_F(ConfigMenuTest, NewKeyIsLiveAndTheOldOneReachesTheHost) {
    OpenAt(1);
    pc.Enter().Key(0x6800, kShiftAlt).Esc().Esc();
    pc.Run();
    ASSERT_EQ(gConfigBlock.MainMenuKey.Get(), 0x083B);
    KeyMoments::Forget();
    pc.host.keysRead.clear();
    pc.Key(0x3200, kShiftAlt);  // the old Alt+M
    pc.Key(0x6800, kShiftAlt).Esc();  // the new Alt+F1, then out of the menu
    pc.Run();
    pc.RunHostUntilEmpty();
    EXPECT_EQ(pc.host.keysRead, std::vector<uint16_t>{0x3200}) << "the old key reached the host";
    ASSERT_EQ(KeyMoments::Count(), 1) << "the main menu opened on Alt+F1";
    EXPECT_NE(KeyMoments::At(0).Text(2, 1).find("Configure"), std::string::npos);
}

// The factory reset moves the live pop-ups onto the factory keys (here two
// that have traded scan codes), saves, and the capture works from them.
TEST_F(ConfigMenuTest, FactoryResetMovesTheLivePopupsAndSaves) {
    const std::string head(3000, 'x');
    pc.WriteFile(pc.exePath, head + BlockBytes(ShippedConfigBlock()) + "end");
    // The main menu onto Alt+Q, then the English dictionary onto Alt+M.
    OpenAt(1);
    pc.Enter().Key(0x1000, kShiftAlt);
    pc.Down().Enter().Key(0x3200, kShiftAlt);
    pc.Esc().Esc();
    pc.Run();
    ASSERT_EQ(gConfigBlock.MainMenuKey.Get(), 0x0810);
    ASSERT_EQ(gConfigBlock.EnglishDictionaryKey.Get(), 0x0832);

    OpenAt(11);  // on Alt+Q, the main menu's key until the reset
    pc.Enter();  // restore and save
    pc.Home().Enter().Key(0x5F00, kShiftCtrl);  // a capture from the factory Alt+M: Ctrl+F2
    pc.Esc().Esc();
    pc.Run();
    EXPECT_EQ(gConfigBlock.EnglishDictionaryKey.Get(), 0x0812);
    EXPECT_EQ(gConfigBlock.AccentKey.Get(), 0x081E) << "accent entry stays on Alt-A";
    EXPECT_EQ(gConfigBlock.MainMenuKey.Get(), 0x043C) << "the capture after the reset moved the main menu";
    const std::string file = pc.ReadFile(pc.exePath);
    ConfigBlock saved;
    std::memcpy(&saved, file.data() + head.size(), sizeof saved);
    EXPECT_EQ(saved.MainMenuKey.Get(), 0x0832) << "saved as the factory left it";
    EXPECT_EQ(saved.EnglishDictionaryKey.Get(), 0x0812);
    EXPECT_EQ(saved.AccentKey.Get(), 0x081E);
    EXPECT_EQ(saved.ReplaceInterval, 4);

    // Live: Alt+E opens the English dictionary, Alt+Q reaches the host.
    KeyMoments::Forget();
    pc.host.keysRead.clear();
    pc.Key(0x1000, kShiftAlt);
    pc.HotKey(0x0812).Esc();
    pc.Run();
    pc.RunHostUntilEmpty();
    EXPECT_EQ(pc.host.keysRead, std::vector<uint16_t>{0x1000});
    ASSERT_GE(KeyMoments::Count(), 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows("English word:")) << "the English dictionary on Alt+E";
}

// Item 10 saves from the menu: the message, then the box again.
TEST_F(ConfigMenuTest, SaveItemWritesTheBlock) {
    const std::string head(500, 'y');
    pc.WriteFile(pc.exePath, head + BlockBytes(ShippedConfigBlock()));
    OpenAt(9);
    pc.Enter().Down().Enter().Esc().Esc();
    pc.Run();
    ConfigBlock saved;
    std::memcpy(&saved, pc.ReadFile(pc.exePath).data() + head.size(), sizeof saved);
    EXPECT_EQ(saved.InsertSpeed, kSpeedFast);
    EXPECT_EQ(saved.ReplaceInterval, 5);
    const auto menus = MenuMoments();
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back()->Attr(14, 40), gColours.HighlightAttr) << "the highlight on the item just used";
}

// F1 in the menu and in the capture box shows the menu's help (which says
// what a terminal may not send); item 12 the program information. The
// capture goes on waiting after the help.
TEST_F(ConfigMenuTest, HelpFromTheMenu) {
    struct Case {
        const char* name;
        int item;
        std::vector<uint16_t> keys;
        const char* shown;
    } cases[] = {
        {"F1 in the menu", 1, {kKeyF1}, "Configuration menu"},
        {"F1 in the capture box", 1, {kKeyEnter, kKeyF1}, "Configuration menu"},
        {"item 12", 12, {kKeyEnter}, "General program information"},
    };
    for (const auto& c : cases) {
        Restart();
        OpenAt(c.item);
        for (uint16_t k : c.keys) pc.Key(k);
        pc.Esc().Key(0x1000, kShiftAlt).Esc().Esc();
        pc.Run();
        EXPECT_NE(KeyMoments::Showing(c.shown), nullptr) << c.name;
        const uint16_t expected = c.keys.size() == 2 ? 0x0810 : 0x0832;
        EXPECT_EQ(gConfigBlock.MainMenuKey.Get(), expected) << c.name << ": Alt+Q after the help";
    }
}

// In a foreground run (the S switch) the menu only says it needs a
// resident program; the main menu stays open.
class ConfigMenuForeground : public SimFixture {};
TEST_F(ConfigMenuForeground, ConfigureOnlyWhenResident) {
    InstallProgramFiles();
    KeyMoments::Watch(pc, true);
    pc.Key(kKeyC).Key(kKeyEnter).Esc();
    EXPECT_EQ(Start({"/s"}), 1);
    ASSERT_EQ(KeyMoments::Count(), 3);
    const KeyMoment& message = KeyMoments::At(1);
    EXPECT_EQ(message.Text(9, 4, 74), "\xB3 Configure only valid if memory-resident. Press any key..." + Cells(14, ' ') + "\xB3");
    EXPECT_EQ(message.Text(5, 38, 43), KeyMoments::At(0).Text(5, 38, 43)) << "no configuration menu drawn";
    EXPECT_NE(KeyMoments::At(2).Text(2, 1).find("Configure  Unload"), std::string::npos) << "back on the bar";
    EXPECT_EQ(TextOf(gConfigBlock.ExeName), "LEXIVANT.EXE");
}

}  // namespace
