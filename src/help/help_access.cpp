// Help access (see help_access.h). The file's presence is tested on every
// request, also once it is open; it is opened at the first request that
// finds it and stays open for the rest of the run, so that a resident copy
// shares it between pop-ups. An open that fails leaves it closed, and the
// next request tries again.
//
// The disk prompt keeps the words of the other disk prompts (there are no
// diskettes; a key looks again, Esc gives the request up).
#include "help/help_access.h"

#include "platform/files.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "state/config_block.h"
#include "state/startup_state.h"
#include "store/store_fold.h"
#include "ui/disk_prompt.h"
#include "ui/frames.h"
#include "ui/option_bar.h"

HelpAccessState gHelpAccess = {kNoHelpFile, false};

static_assert(kMainMenuHelpTopic == MainMenuTopic && kConfigBarHelpTopic == ConfigBarTopic,
              "the chooser's help topics are the help viewer's");

void ResetHelpAccess() {
    gHelpAccess = HelpAccessState{kNoHelpFile, false};
    gOptionBarHelp = ShowContextHelp;  // the chooser's F1
}

namespace {

// The four bytes that place the viewer's windows.
constexpr uint8_t kTopicLeft = 7, kTopicTop = 2, kTopicBottom = 22, kTopicMargin = 2;
constexpr uint8_t kIndexLeft = 8, kIndexTop = 2, kIndexBottom = 20, kIndexMargin = 2;

PathText HelpFilePath() { return gStartup.ProgramDirectory + std::string_view("LEXIVANT.HLP"); }

// A line on the console at its cursor; the cursor is then put back where
// the host had it, so that the host's next keys land where it expects.
void PrintLineKeepingCursor(const ShortString& text) {
    uint16_t position, shape;
    GetCursorState(position, shape);
    PrintLine(text);
    SetCursorState(position, shape);
}

}  // namespace

bool EnsureHelpFile() {
    // A help request made from inside a window (F1) must leave that window
    // whole: the prompt stands over it.
    if (!AwaitDataFile(gStartup.ProgramDirectory, "LEXIVANT.HLP", PromptOver::Window,
                       [] { return FileIsPresent(HelpFilePath()); }))
        return false;
    const PathText path = HelpFilePath();
    if (!gHelpAccess.HelpFileOpen) {
        const uint16_t code = OpenHelpFile(path, kTopicLeft, kTopicTop, kTopicBottom, kTopicMargin,
                                           gHelpColours, gHelpAccess.Handle);
        gHelpAccess.HelpFileOpen = code == 0;
        if (code != 0)
            PrintLineKeepingCursor("Error " + NumberText(code) + " opening help file: " + HelpFileErrorText(code) + ".");
    }
    return gHelpAccess.HelpFileOpen;
}

bool ShowHelpTopic(uint16_t topic) {
    if (!EnsureHelpFile()) return false;
    return ShowTopic(gHelpAccess.Handle, topic);
}

void ShowContextHelp(uint16_t topic) {
    BeginContextHelp();
    ShowHelpTopic(topic);
    EndContextHelp();
}

namespace {

// A topic chosen from an index, shown.
void ShowPicked(uint16_t t) {
    if (t == 0) return;
    if (!ShowHelpTopic(t)) PrintLineKeepingCursor("Unable to display help topic " + NumberText(t));
}

}  // namespace

void ShowTopicIndex() {
    if (!EnsureHelpFile()) return;
    ShowPicked(PickTopic(gHelpAccess.Handle, kIndexLeft, kIndexTop, kIndexBottom, kIndexMargin));
}

void ShowTopicForKey(const ShortString& key) {
    String<40> word(key);
    // The file is opened first, so that the first request of a run finds
    // its topic as every later one does; Esc at the disk prompt gives the
    // request up.
    if (!word.Empty() && !EnsureHelpFile()) return;
    uint16_t found[kMaxTopicsForKey];
    const uint16_t count = TopicsForKey(gHelpAccess.Handle, word, found);
    if (count == 1) {
        ShowHelpTopic(found[0]);
    } else if (count > 1) {
        if (!EnsureHelpFile()) return;
        ShowPicked(PickTopicAmong(gHelpAccess.Handle, kIndexLeft, kIndexTop, kIndexBottom, kIndexMargin, found, count));
    } else {
        ShowTopicIndex();
    }
}

namespace {

// The topic a key of digits alone (blanks aside) numbers; 0 for any other
// key, and for a number no topic has.
uint16_t NumberedTopic(HelpHandle handle, const ShortString& key) {
    const ShortString digits = TrimBlanks(key);
    if (digits.Empty() || digits.Length() > 3) return 0;
    uint16_t number = 0;
    for (int i = 1; i <= digits.Length(); ++i) {
        const char c = digits.At(i);
        if (c < '0' || c > '9') return 0;
        number = uint16_t(number * 10 + (c - '0'));
    }
    return number > 0 && !HelpTopicName(handle, number).Empty() ? number : 0;
}

}  // namespace

uint16_t TopicsForKey(HelpHandle handle, const ShortString& key, uint16_t* topics) {
    if (key.Empty()) return 0;
    topics[0] = NumberedTopic(handle, key);
    if (topics[0] > 0) return 1;
    const uint16_t exact = FindTopics(handle, key, TopicKeyEquals, topics, kMaxTopicsForKey);
    if (exact > 0) return exact;
    topics[0] = FindTopic(handle, key, TopicKeyMatches);
    return topics[0] > 0 ? 1 : 0;
}

bool TopicKeyEquals(const ShortString& first, const ShortString& second) {
    const ShortString trimmed = TrimBlanks(first);
    return !trimmed.Empty() && CompareFolded(trimmed.View(), second.View()) == 0;
}

bool TopicKeyMatches(const ShortString& first, const ShortString& second) {
    const ShortString trimmed = TrimBlanks(first);
    if (trimmed.Empty()) return false;
    if (second.Empty()) return true;
    return UpCaseText(trimmed).Find(UpCaseText(second).View()) == 1;
}

void ReleaseHelpFile() {
    CloseHelpFile(gHelpAccess.Handle);
    gHelpAccess.HelpFileOpen = false;
}
