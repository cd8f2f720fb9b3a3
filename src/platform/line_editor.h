// The ScreenKit's one-line editor and yes/no reader. Both read their keys
// with WaitKey, which dispatches events while it waits, so a pop-up that
// pop-ups allow (accent entry, the feeder) can start over them.
//
// The editor's keys: printable characters (inserted, or typed over in
// overtype mode), Left, Right, Home, End, Backspace, Delete, Insert
// (toggles insert and overtype), Ctrl+Left and Ctrl+Right (by word), Enter
// (keep the edit) and Esc (keep the old text). A character as the very
// first key replaces the old text; any other first key keeps it for
// editing. With gConsoleOptions.UpCaseInput typed letters become capitals.
#pragma once

#include <cstdint>

#include "platform/bios_keys.h"
#include "platform/short_string.h"

// Shows prompt at (row, column) and edits text in a field of maxLength + 1
// cells right after it, keeping the cursor at the edit position. Typing
// never makes the text longer than maxLength; an old text that is longer
// already is kept whole. Nothing is drawn outside the row: a prompt or
// field that would pass column 80 is cut there, and the text scrolls
// sideways inside what is left of the field. On Enter, text := the edit
// without leading and trailing blanks and escaped := false; on Esc,
// text := the old text without them and escaped := true.
void EditLine(const ShortString& prompt, int row, int column, int maxLength,
              uint8_t promptAttr, uint8_t textAttr, uint8_t controlAttr, bool& escaped,
              ShortString& text);

// The yes/no reader: shows the question at (row, column), followed by
// " [D] " and one blank cell when defaultLetter is 'Y' or 'N' (either case),
// otherwise by one blank cell, and waits for Y, N, Esc or (with a default)
// Enter; every other key is ignored and nothing is echoed. True only for Y;
// escaped tells whether the answer was Esc.
bool ReadYesNo(const ShortString& question, int row, int column, uint8_t attr,
               char defaultLetter, bool& escaped);

