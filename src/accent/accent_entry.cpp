// Accent entry (arrives with the accent feature).
#include "accent/accent_entry.h"

void AccentPopup(void*) {}
