// The configuration menu: the seven pop-up hot keys, the accent option and
// the insert speed, changed at once in the running copy and saved into the
// executable; the factory configuration; the program information page.
#pragma once

#include <cstdint>

#include "state/config_block.h"

// Runs the menu until the user leaves it with Esc; the main menu sets
// PopupMode 7 around it. Outside a resident run it only says so.
void RunConfigurationMenu();
// The box on rows 4 to 17, columns 38 to 80, and its twelve rows from the
// current block values.
void DrawConfigurationMenu();

// Items 1 to 7: the hot-key field each changes and its name in the capture box.
struct ConfigHotKeyItem {
    HotKeyField ConfigBlock::*field;
    const char* label;  // nullptr: SpanishDictionaryLabel of the block
};
extern const ConfigHotKeyItem kConfigHotKeyItems[8];  // 1 to 7

// The factory configuration, and the live pop-ups moved onto its keys so
// that block and resident service stay in step; a pop-up that cannot be
// moved keeps its key, in the block too.
void RestoreFactoryConfigurationLive();
