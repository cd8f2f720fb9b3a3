// Unloading: the main menu's Unload item.
#pragma once

#include "platform/short_string.h"

// Asks the user, then removes the resident program (with its farewell)
// unless a program loaded later holds one of its interrupt vectors. True
// when the main menu is to end: the program is gone, or a foreground run
// is to finish.
bool UnloadProgram();

// The farewell text: the word followed by 13 dots, at most 28 characters.
ShortString FarewellText(const ShortString& word);
// The farewell: the text in the message box with one character fewer each
// 30 ms, a falling tone of (length left) x 100 Hz with each picture, until
// only the word is left. An empty word has no farewell.
void PlayFarewell(const ShortString& word);
