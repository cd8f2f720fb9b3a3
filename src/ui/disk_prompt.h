// The prompt for a data file that cannot be used: a dictionary, the help
// file, the verb data. There are no diskettes to ask for; it says which
// file is missing or damaged and where, a key retries and Esc gives up.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"

// Shows the prompt in the message box for fileName in directory and waits
// for a key; returns it (Esc: the caller gives up; any other: it retries).
uint16_t MissingFilePrompt(const ShortString& directory, std::string_view fileName);
// The prompt's two texts: the box's title, naming the file and where it
// should be (the home directory as "~", a directory too long for the title
// cut at its start), and its line, saying what to do.
ShortString MissingFileTitle(const ShortString& directory, std::string_view fileName);
extern const char* const kMissingFileLine;
