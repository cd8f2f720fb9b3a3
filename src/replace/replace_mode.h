// Replace mode: the host's text overtyped word by word with its translation.
#pragma once

void ReplacePopup(void*);
// StopReplace is the stop hot key's entry point (Alt-X); ReplaceStop, called by
// it, by ReplacePopup and by a pop-up frame opening over replace mode, ends it.
void StopReplace(void*);
void ReplaceStop();
