// The pop-up entry points and their common frame.
#pragma once

void EnterPopup();
void LeavePopup();
void MainMenuPopup(void*);
void EnglishPopup(void*);
void ForeignPopup(void*);
void GrammarPopup(void*);
void VerbPopup(void*);
