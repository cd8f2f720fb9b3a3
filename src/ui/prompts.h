// Questions and one-line prompts in the message box, and the line editor
// and yes/no reader they stand on.
#pragma once

#include <cstdint>

#include "shell/console/short_string.h"

extern bool PopupEscaped;  // the user backed out with Esc in this pop-up

bool AskYesNo(const ShortString& title, const ShortString& question, char defaultAnswer);
// Edits text in the message box; the result is limited to N characters.
template <int N>
void PromptForText(const ShortString& title, const ShortString& prompt, String<N>& text,
                   bool& escaped);
void MessageAnyKey(const ShortString& text);

// The ScreenKit's one-line editor: shows prompt at (row, column) and edits
// text in a field of maxLength + 1 cells right after it.
void EditLine(const ShortString& prompt, int row, int column, int maxLength,
              uint8_t promptAttr, uint8_t textAttr, uint8_t controlAttr, bool& escaped,
              ShortString& text);
// The yes/no reader; defaultLetter 'Y' or 'N' (or another: no default).
bool ReadYesNo(const ShortString& question, int row, int column, uint8_t attr,
               char defaultLetter, bool& escaped);

// The untemplated body of PromptForText: capacity is what the caller's
// string holds.
void PromptForTextLimited(const ShortString& title, const ShortString& prompt,
                          ShortString& text, int capacity, bool& escaped);

template <int N>
void PromptForText(const ShortString& title, const ShortString& prompt, String<N>& text,
                   bool& escaped) {
    ShortString edited(text);
    PromptForTextLimited(title, prompt, edited, N, escaped);
    text = edited;
}
