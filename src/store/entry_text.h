// An entry text as the user reads and edits it, and back to the text as
// stored.
//
// A stored entry of several senses starts each sense with its part-of-speech
// code, a control byte, and separates the senses by '|'. In the editable form
// each code is the abbreviation the layout shows for it (a code without an
// abbreviation, which no stored text holds, is "-"), followed by a blank, and the senses are separated by
// " | ":
//     "\x0Ehouse, home, household|\x03(form of casar) marry"
//     "f. house, home, household | Verb (form of casar) marry"
// Examples (from '#' on) and a single sense stay as they are. The editable
// form holds no control byte, so it can stand in a line of an auxiliary file;
// the store reads such a line back into the stored form, which lays out as
// the entry did.
#pragma once

#include <string_view>

#include "platform/short_string.h"

// The editable form of a stored text; false when it would not fit in 255
// characters (editable is then empty).
bool EditableEntryText(const ShortString& stored, ShortString& editable);
// The stored form of an editable text: when it has two senses or more and
// each starts with the abbreviation of a code a stored text may hold
// (1 to kPosFeminineNoun) and a blank, the codes are put back;
// any other text is returned as it is.
ShortString StoredEntryText(std::string_view editable);
