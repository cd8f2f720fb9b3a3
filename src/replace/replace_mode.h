// Replace mode: the host's text overtyped word by word with its translation.
#pragma once

void ReplacePopup(void*);
void StopReplace(void*);
void ReplaceStop();
