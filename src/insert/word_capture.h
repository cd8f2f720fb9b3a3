// Capture of the word under, or just before, the host's cursor.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

struct CapturedWordState {
    String<40> text;   // the word as shown on the host's screen
    uint8_t offset;    // the cursor's 1-based position in the word (length + 1: just after)
    bool captured;     // the next insertion erases and replaces it
    String<80> line;   // the host's row the word was taken from, as shown; empty when none was
    uint8_t column;    // the word's first column on that row; 0 when it begins on the row above
};
extern CapturedWordState CapturedWord;

bool IsWordChar(char c);
bool CaptureWord(bool exact);
