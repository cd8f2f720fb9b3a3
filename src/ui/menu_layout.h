// Where the main menu and the configuration menu stand on the screen: the
// menus draw themselves at these places (app/main_menu.cpp,
// config/config_menu.cpp) and the option bar's redraw routines highlight
// their items at the same places (ui/option_bar.cpp).
#pragma once

#include <cstdint>

// ---- The main menu ------------------------------------------------------------------------
// A box on rows 1 to 3, columns 4 to 77; the bar text on row 2 from column 5.
constexpr int kMainMenuTop = 1, kMainMenuBottom = 3, kMainMenuLeft = 4, kMainMenuRight = 77;
constexpr int kMainMenuBarRow = 2;
constexpr int kMainMenuBarColumn = 5;
constexpr uint16_t kMainMenuItems = 8;

// Row, column and length of each word on the main menu bar (1 to 8).
struct MenuItemPlace {
    uint8_t Row, Column, Length;
};
inline constexpr MenuItemPlace MainMenuItemPlaces[kMainMenuItems + 1] = {
    {0, 0, 0},
    {kMainMenuBarRow, 7, 7},   // Spanish
    {kMainMenuBarRow, 16, 7},  // English
    {kMainMenuBarRow, 25, 6},  // Topics
    {kMainMenuBarRow, 33, 5},  // Verbs
    {kMainMenuBarRow, 40, 7},  // Replace
    {kMainMenuBarRow, 49, 7},  // Accents
    {kMainMenuBarRow, 58, 9},  // Configure
    {kMainMenuBarRow, 69, 6},  // Unload
};

// ---- The configuration menu ---------------------------------------------------------------
// A box on rows 4 to 17, columns 38 to 80; item i on row i + 4 (rows 5 to
// 16), its highlight the box's whole inside width (columns 39 to 79).
constexpr int kConfigTop = 4, kConfigBottom = 17, kConfigLeft = 38, kConfigRight = 80;
constexpr uint16_t kConfigItems = 12;
constexpr int ConfigItemRow(int item) { return kConfigTop + item; }
constexpr int kConfigItemColumn = kConfigLeft + 1;
constexpr int kConfigItemWidth = kConfigRight - kConfigLeft - 1;
// An item's label, and its value (a hot key, ON or OFF, the speed).
constexpr int kConfigLabelColumn = 40, kConfigValueColumn = 62;
static_assert(ConfigItemRow(kConfigItems) == kConfigBottom - 1, "the items fill the box");
