// The configuration menu. It arrives with the configuration feature; until
// then choosing Configure in the main menu shows nothing and returns to the bar.
#include "config/config_menu.h"

void RunConfigurationMenu() {}
