// The prompt for a data file that cannot be used: a dictionary, the help
// file, the verb data. There are no diskettes to ask for; it says which
// file is missing or damaged and where, a key retries and Esc gives up.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"

// Shows the prompt in the message box for fileName in directory and waits
// for a key; returns it (Esc: the caller gives up; any other: it retries).
uint16_t MissingFilePrompt(const PathText& directory, std::string_view fileName);

// What the prompt's box stands over: the host's screen, onto which it
// closes, or a window (help asked for with F1), whose rows under the box
// are kept and put back so that the window stays whole.
enum class PromptOver : uint8_t { HostScreen, Window };
// One turn of the wait for a data file: the prompt; false when the user
// gives up (Esc, or a screen the box cannot be drawn on), true when the
// data files have been opened anew to be looked at again.
bool RetryDataFile(const PathText& directory, std::string_view fileName, PromptOver over);
// The wait for a data file: while available() is false, the prompt for
// fileName in directory; false when the user gives up.
template <typename Available>
bool AwaitDataFile(const PathText& directory, std::string_view fileName, PromptOver over,
                   Available available) {
    while (!available())
        if (!RetryDataFile(directory, fileName, over)) return false;
    return true;
}
// The prompt's two texts: the box's title, naming the file and where it
// should be (the home directory as "~", a directory too long for the title
// cut at its start) and whether it is missing or damaged or cannot be read
// (it is there, but this user may not read it), and its line, saying what
// to do.
ShortString MissingFileTitle(const PathText& directory, std::string_view fileName);
extern const char* const kMissingFileLine;
