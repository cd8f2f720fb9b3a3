// The configuration menu: hot keys, insert speed and accents changed and
// saved into the executable.
#pragma once

// Runs the menu until the user leaves it; the main menu sets PopupMode 7 around it.
void RunConfigurationMenu();
