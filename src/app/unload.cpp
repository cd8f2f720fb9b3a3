// Unloading. After a yes to the question, a foreground run simply ends; a
// resident program closes its help file and asks the resident service to
// give its interrupt vectors back, which it refuses while a program loaded
// later sits in front of one of them. Once unloaded, nothing of the program
// runs again: the farewell plays inside the pop-up that is still returning,
// and on Linux the process goes on as a plain relay between the user's
// terminal and the host until the host exits.
#include "app/unload.h"

#include "help/help_access.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/startup_state.h"
#include "ui/frames.h"
#include "ui/prompts.h"

namespace {

constexpr int kFarewellMax = 28;
constexpr uint16_t kPictureMs = 30;
constexpr uint16_t kHzPerCharacter = 100;

}  // namespace

ShortString FarewellText(const ShortString& word) {
    ShortString text = word;
    text.Append(".............");  // 13 dots
    text.Truncate(kFarewellMax);
    return text;
}

void PlayFarewell(const ShortString& word) {
    // The pictures run down to the bare word; without a word there would be
    // no end to them, so there is no farewell.
    if (word.Empty()) return;
    ShortString text = FarewellText(word);
    do {
        OpenMessageBox("", text);  // drawn anew: the characters taken off are blank
        text.Truncate(text.Length() - 1);
        ToneOn(uint16_t(text.Length() * kHzPerCharacter));  // 0 Hz is ignored: the last tone goes on
        PauseMs(kPictureMs);
    } while (text.Length() >= word.Length());
    ToneOff();
}

bool UnloadProgram() {
    if (!AskYesNo("", "Unload LANGUAGE LEXIVANTE from memory?", 'N')) return false;
    if (!gStartup.ResidentMode) return true;  // the foreground run ends
    ReleaseHelpFile();  // opened again on the next help request, should we stay
    if (!UnloadResident()) {
        MessageReadKey("", "Unsafe to unload right now.");
        return false;
    }
    PlayFarewell(TextOf(gConfigBlock.FarewellWord));
    return true;
}
