// Help access: the one help file LEXIVANT.HLP in the program directory,
// made available (with the disk prompt), opened once and kept open, and the
// three ways to a topic: by number (context help, F1 in each feature), by
// key word (the grammar-topics pop-up, the main menu's Topics item), and
// from the index of all topics.
#pragma once

#include <cstdint>

#include "help/help_viewer.h"
#include "platform/short_string.h"

// The context topics: F1 in each feature. The tense topics are 1 to 14.
enum : uint16_t {
    AccentsTopic = 70,     // the accent prompt; the main menu's Accents item
    VerbsTopic = 71,       // the verb screen
    DictionaryTopic = 72,  // the lookup window
    MainMenuTopic = 73,    // the main menu bar
    ConfigBarTopic = 74,   // the configuration menu bar
    ReplaceTopic = 75,     // the replace prompt
    ConfigHelpTopic = 76,  // item 12 of the configuration menu
};

struct HelpAccessState {
    HelpHandle Handle;  // the viewer's handle; empty until the file is open
    bool HelpFileOpen;  // OpenHelpFile has succeeded and ReleaseHelpFile not come since
};
extern HelpAccessState gHelpAccess;
void ResetHelpAccess();  // the state at start: nothing open

// True when the help file is present and open; asks for it while it is
// missing, until it is there or the user presses Esc.
bool EnsureHelpFile();
bool ShowHelpTopic(uint16_t topic);
// Context help by number; the result is not used.
void ShowContextHelp(uint16_t topic);
// The index of topics; shows the topic picked.
void ShowTopicIndex();
// The topic key (at most 40 characters) names, the file opened first
// when it is not open yet; the index of the topics it names when there are
// several; the index of all topics when it names none.
void ShowTopicForKey(const ShortString& key);

// How many topics one key can name at most (a key shared by more names
// the first of them).
constexpr uint16_t kMaxTopicsForKey = 16;
// The topics key names in the open file handle: the topic its number
// names when the key is a number (21); else every topic that has it
// as its name or one of its key words (TopicKeyEquals), in topic order;
// only when none has, the first topic whose name, else whose key word, it
// begins (TopicKeyMatches). Into topics (room for kMaxTopicsForKey); how
// many, 0 for none or an empty key.
uint16_t TopicsForKey(HelpHandle handle, const ShortString& key, uint16_t* topics);
// The exact match: second equals first stripped of blanks at both ends,
// letter case and accents aside (the store's fold: Á a, é E, ñ n).
bool TopicKeyEquals(const ShortString& first, const ShortString& second);
// The prefix match: second, letter case aside, begins first stripped of
// blanks at both ends.
bool TopicKeyMatches(const ShortString& first, const ShortString& second);
// Closes the help file (end of a foreground run, before unloading).
void ReleaseHelpFile();
