// What the commands of the command line share: their standard output and
// standard error, the words after an option, the word checks, JSON strings
// and the dictionary opened beside the executable. Standard output and
// standard error are written here alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/short_string.h"

// Standard output, as printf writes it.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard output: text and a line end.
void PrintLine(const std::string& text);
// Everything printed so far handed to the output; false when some of it
// could not be written (a full disk, a closed pipe).
bool FlushOutput();

// Standard error: "lexivant: ", the message as printf makes it, a line end.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard error, as printf writes it, for what is not a message of the
// program's own (a question, a list, a usage text).
void SayPlain(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A command's usage on standard error; returns 2, the exit code of bad
// arguments.
int SayUsage(const char* usage);

// The words argv[first] to argv[argc - 1] joined by single blanks.
std::string JoinedWords(int first, int argc, char** argv);
// A word of the command line or of standard input (UTF-8) in code page
// 437, its decomposed accents composed first ("cancio" and U+0301 is
// canción); characters the code page lacks become '?'.
std::string WordCp437(std::string_view utf8);
// Whether a word (code page 437) fits the 40 characters of a headword. A
// longer word is refused, never cut: cut, it would be another word.
inline bool FitsHeadword(std::string_view word) { return word.size() <= size_t(String<40>::kCapacity); }

// A UTF-8 text as a JSON string, its quotation marks included.
std::string JsonString(std::string_view utf8);

// The dictionary of direction read from the executable's directory and
// made current; false, after saying which file is missing or damaged, when
// it cannot be used.
bool OpenDictionary(uint8_t direction);
