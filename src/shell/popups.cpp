// The pop-up entry points (placeholder until the frame lands).
#include "shell/popups.h"

void EnterPopup() {}
void LeavePopup() {}
void MainMenuPopup(void*) {}
void EnglishPopup(void*) {}
void ForeignPopup(void*) {}
void GrammarPopup(void*) {}
void VerbPopup(void*) {}
