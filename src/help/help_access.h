// Help topics: context help by number and the grammar topic for a key word.
#pragma once

#include <cstdint>

#include "shell/console/short_string.h"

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

void InitHelpViewer();
void ShowContextHelp(uint16_t topic);
void ShowTopicForKey(const ShortString& key);
void ReleaseHelpFile();
