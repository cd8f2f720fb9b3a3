// Accent entry: the letter before the host's cursor turned into its accented form.
#pragma once

void AccentPopup(void*);
