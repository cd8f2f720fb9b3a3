// Help access (the topics arrive with the help file; until then a request
// for help shows nothing).
#include "help/help_access.h"

void InitHelpViewer() {}
void ShowContextHelp(uint16_t) {}
void ShowTopicForKey(const ShortString&) {}
void ReleaseHelpFile() {}
