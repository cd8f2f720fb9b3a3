// The help viewer: reads the help file LEXIVANT.HLP (help_format.h) once,
// validates it, and shows its topics in a window of its own over whatever
// is on the screen, or lets the user pick one from the index of all topics.
// The rest of the system reaches it only through help access
// (help_access.h), apart from the initialisation at start-up.
//
// The topic window: frame from column left, rows top to bottom, the text
// margin columns inside the frame (64 columns of text). Keys: Up, Down,
// PgUp, PgDn, Home, End scroll; Tab and Shift+Tab move between the
// cross-references, Enter follows the selected one; F1 follows to the
// topic on using help (kUsingHelpTopic) as a reference would; Backspace or
// Alt+F1 goes back to the topic before; Esc leaves.
// The index: the topics by name (all of them, or those a key names); Up,
// Down, PgUp, PgDn, Home, End move,
// typed letters go to the first name that begins with them (Backspace
// takes the last one back), Enter picks, F1 shows the topic on using help
// and comes back to the index, Esc leaves without a choice.
//
// Colours, the eight bytes of HelpColours in order: 1 frame, 2 text,
// 3 title, 4 the selected reference or index line, 5 the other index
// lines, 6 emphasis, 7 cross-references, 8 the key line on the frame.
// Eight zeros (a display without colours of its own) take the pop-up
// colour scheme instead, so that the window is never black on black.
//
// Nothing here allocates: the file's bytes, the screen under the window and
// the index order live in fixed buffers.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

// The topic F1 shows in the topic window and the index: how to use them.
// A file without it leaves F1 without effect there.
constexpr uint16_t kUsingHelpTopic = 77;

// The viewer's reference to the open help file; kNoHelpFile when none is open.
using HelpHandle = uint8_t;
constexpr HelpHandle kNoHelpFile = 0;

// A match function for FindTopic: FindTopic hands it a topic's name or key
// word first and the key second.
using TopicMatch = bool (*)(const ShortString& first, const ShortString& second);

// Error numbers of OpenHelpFile besides the file services' own (2 not
// found, 5 access denied...).
constexpr uint16_t kHelpFileTooLarge = 8;   // larger than the viewer's buffer
constexpr uint16_t kHelpFileDamaged = 13;   // not a help file, cut short or altered
constexpr uint16_t kHelpFileReadFault = 30;
// What an error number of OpenHelpFile means, in a few words: "missing",
// "not readable (permission denied)", "damaged (not a help file, or cut
// short)".
const char* HelpFileErrorText(uint16_t code);

void InitHelpViewer();
// Opens and validates the help file at path; 0 and handle set on success,
// otherwise an error number (handle empty). left, top, bottom and margin
// place the topic window; colours are the eight bytes of HelpColours.
uint16_t OpenHelpFile(const PathText& path, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin,
                      const uint8_t colours[8], HelpHandle& handle);
// As OpenHelpFile, for a file's image already in memory (copied in).
uint16_t OpenHelpImage(const uint8_t* bytes, uint32_t size, const uint8_t colours[8], HelpHandle& handle);
void CloseHelpFile(HelpHandle& handle);
// Shows topic until the user leaves it; false when it cannot be shown. The
// screen and the cursor are as before when it returns.
bool ShowTopic(HelpHandle handle, uint16_t topic);
// The first topic whose name matches key, else the first whose key word
// does (each in topic order); 0 when none does or the handle is empty.
uint16_t FindTopic(HelpHandle handle, const ShortString& key, TopicMatch match);
// Every topic whose name or one of whose key words matches key, each once
// and in topic order, into topics (at most max of them); how many were
// written, 0 when the handle is empty.
uint16_t FindTopics(HelpHandle handle, const ShortString& key, TopicMatch match, uint16_t* topics, uint16_t max);
// The index window, placed as OpenHelpFile's window is; the topic chosen, 0 when none.
uint16_t PickTopic(HelpHandle handle, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin);
// The index of the count topics numbered in topics only (numbers that name
// no topic left out); the topic chosen, 0 when none.
uint16_t PickTopicAmong(HelpHandle handle, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin,
                        const uint16_t* topics, uint16_t count);
// Around each context topic; the viewer keeps nothing between them.
void BeginContextHelp();
void EndContextHelp();

// ---- Reading the open file (the command-line topics) --------------------------------------
uint16_t HelpTopicCount(HelpHandle handle);
// The number of the topic at index (0-based, in ascending number); 0 outside.
uint16_t HelpTopicNumberAt(HelpHandle handle, uint16_t index);
// The name of topic number; empty when there is none.
ShortString HelpTopicName(HelpHandle handle, uint16_t number);
// The key words of topic number (0-based); empty outside.
uint8_t HelpTopicKeyCount(HelpHandle handle, uint16_t number);
ShortString HelpTopicKey(HelpHandle handle, uint16_t number, uint8_t k);
uint16_t HelpTopicLineCount(HelpHandle handle, uint16_t number);
// Line (0-based) of topic number as it shows, without its marks.
ShortString HelpTopicText(HelpHandle handle, uint16_t number, uint16_t line);

void ResetHelpViewer();  // for tests: no file open
