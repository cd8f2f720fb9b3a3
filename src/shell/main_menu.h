// The main menu: the framed bar across the top of the screen from which
// every feature is reached.
#pragma once

#include <cstdint>

// Shows the menu and runs it until Esc, an unload, keys queued for the
// host or replace mode started. Runs inside MainMenuPopup's frame, which
// has saved the whole host screen and restores it afterwards.
void RunMainMenu();

// Runs the item the bar returned (its hot letter, or 27 for Esc); true when
// the menu is to end.
bool RunMainMenuItem(uint8_t choice);
