// The main menu.
//
// Layout: a box on rows 1 to 3, columns 4 to 77; " " + ProgramTitle + " "
// on its top line, centred, in HighlightAttr; the bar text on row 2 from
// column 5 in TextAttr, its eight words at the places the option bar
// highlights (all of them in ui/menu_layout.h). The box is drawn once: the
// features run from here restore only the rows they cover below it, so the
// bar stays between choices.
//
// The items answer to the letters SETVRACU in bar order. The menu reads no
// keys itself: the option bar turns keys into a choice, RunMainMenuItem
// runs it. The menu ends on Esc, on a finished unload, as soon as a feature
// has queued keys to be typed into the host (they are fed once the pop-up
// has closed), and when replace mode has started (it works once the menu
// has closed).
#include "app/main_menu.h"

#include "app/unload.h"
#include "config/config_menu.h"
#include "dict/lookup_window.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "platform/screen_kit.h"
#include "replace/replace_mode.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/direction.h"
#include "ui/frames.h"
#include "ui/menu_layout.h"
#include "ui/option_bar.h"
#include "ui/prompts.h"
#include "verbs/verb_screen.h"

namespace {

constexpr const char* kMenuHotLetters = "SETVRACU";

// A word asked for with the prompt; false when the user backed out.
bool AskForWord(const ShortString& prompt) {
    PromptForText("", prompt, gPopup.PromptWord, PopupEscaped);
    return !PopupEscaped;
}

void DrawMainMenu() {
    DrawBox("", kMainMenuTop, kMainMenuBottom, kMainMenuLeft, kMainMenuRight);
    const ShortString title(TextOf(gConfigBlock.ProgramTitle));
    WriteAt(" " + title + " ", kMainMenuTop, (80 - title.Length()) / 2, gColours.HighlightAttr);
    WriteAt(TextOf(gConfigBlock.MenuBarText), kMainMenuBarRow, kMainMenuBarColumn, gColours.TextAttr);
}

// Runs the item the bar returned (its hot letter, or 27 for Esc); true when
// the menu is to end.
bool RunMainMenuItem(uint8_t choice) {
    switch (choice) {
        case 'E':
            if (AskForWord("English word: ")) LookUpWord(kEnglishToSpanish, gPopup.PromptWord);
            return false;
        case 'S':
            if (AskForWord("Spanish word: ")) LookUpWord(kSpanishToEnglish, gPopup.PromptWord);
            return false;
        case 'T':
            // An empty key, or one that names no topic, shows the index of topics.
            if (AskForWord("Topic Key: ")) ShowTopicForKey(gPopup.PromptWord);
            return false;
        case 'V':
            if (AskForWord(TextOf(gConfigBlock.VerbPrompt))) VerbScreen(gPopup.PromptWord);
            gPopup.PopupMode = kModeMainMenu;  // the verb screen sets its own
            return false;
        case 'R':
            if (gStartup.ResidentMode) ReplaceFromMainMenu();
            else TimedMessage("Replace only valid if memory-resident...", 1000);
            return false;
        case 'A':
            ShowContextHelp(AccentsTopic);  // the help on accent entry; entry itself is a hot key
            return false;
        case 'C':
            gPopup.PopupMode = kModeConfiguration;  // F1 there shows the configuration help
            RunConfigurationMenu();
            gPopup.PopupMode = kModeMainMenu;
            return false;
        case 'U':
            return UnloadProgram();
        case kBarEscaped:
            return true;
        default:
            return false;
    }
}

}  // namespace

void RunMainMenu() {
    DrawMainMenu();
    bool finished = false;
    do {
        const uint8_t choice = RunOptionBar(false, true, kMainMenuItems, MainMenuIndex, kMenuHotLetters,
                                            HighlightMainMenuItem, false);
        gPopup.PromptWord.Clear();  // the menu's prompts always start empty
        finished = RunMainMenuItem(choice);
    } while (!finished && !KeyQueue.feeding && !gPopup.ReplaceRunning);
}
