// The main menu: the framed bar across the top of the screen from which
// every feature is reached.
#pragma once

// Shows the menu and runs it until Esc, an unload, keys queued for the
// host or replace mode started. Runs inside MainMenuPopup's frame, which
// has saved the whole host screen and restores it afterwards.
void RunMainMenu();
