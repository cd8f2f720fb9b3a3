// The main menu: the framed bar across the top of the screen from which
// every feature is reached.
#pragma once

#include "ui/option_bar.h"

// Shows the menu and runs it until Esc, an unload, keys queued for the
// host or replace mode started. Runs inside MainMenuPopup's frame, which
// has saved the whole host screen and restores it afterwards.
void RunMainMenu();

// F1 in the two menus: the main menu's help topic, or the configuration
// menu's. Start-up hands it to the option bar.
void ShowMenuHelp(BarHelp which);
