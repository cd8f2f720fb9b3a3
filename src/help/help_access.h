// Help topics: context help by number and the grammar topic for a key word.
#pragma once

#include <cstdint>

#include "shell/console/short_string.h"

enum : uint8_t {
    AccentsTopic = 70,
    DictionaryTopic = 72,
    ConfigurationTopic = 74,
};

void InitHelpViewer();
void ShowContextHelp(uint8_t topic);
void ShowTopicForKey(const ShortString& key);
void ReleaseHelpFile();
