// Questions and one-line prompts in the message box, built on the
// ScreenKit's line editor and yes/no reader (platform/line_editor.h).
#pragma once

#include <cstdint>

#include "platform/line_editor.h"  // EditLine, ReadYesNo
#include "platform/short_string.h"

extern bool PopupEscaped;  // the user backed out with Esc in this pop-up

bool AskYesNo(const ShortString& title, const ShortString& question, char defaultAnswer);
// Edits text in the message box; the result is limited to N characters.
template <int N>
void PromptForText(const ShortString& title, const ShortString& prompt, String<N>& text,
                   bool& escaped);
void MessageAnyKey(const ShortString& text);

// The prompt's field length: 69 - the prompt's length, 70 for an empty
// prompt, never below 0.
int PromptFieldLength(const ShortString& prompt);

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
