// The five frame pop-ups (main menu, the two dictionaries, grammar topics,
// verbs) and the frame they share.
//
// Every frame pop-up refuses to run while a feature is busy (PopupBusy),
// switches hot keys off for its whole length, captures the word under the
// host's cursor into PromptWord, runs its feature, and on the way out puts
// the shared state back: PopupMode 0, PopupBusy false, hot keys on,
// AccentEntryAllowed true, the ordinary underline cursor, ScreenSaved false.
// The dictionary, grammar and verb pop-ups share one stack, so the resident
// service never starts one of them over another; PopupBusy keeps every
// other entry point out while hot keys are on inside a frame.
#include "app/popups.h"

#include "app/main_menu.h"
#include "dict/lookup_window.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "insert/word_capture.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "replace/replace_mode.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/direction.h"
#include "store/store_fold.h"
#include "ui/frames.h"
#include "ui/option_bar.h"
#include "ui/prompts.h"
#include "verbs/verb_screen.h"

namespace {


// The two dictionary pop-ups: a captured word goes straight to the lookup,
// otherwise the user is asked for one.
void DictionaryPopup(uint8_t mode, uint8_t direction, const char* prompt) {
    if (gPopup.PopupBusy || !ScreenFitsWindows()) return;
    gPopup.PopupMode = mode;
    EnterPopup();
    if (gPopup.PromptWord.Empty()) PromptForText("", prompt, gPopup.PromptWord, PopupEscaped);
    if (!PopupEscaped) LookUpWord(direction, gPopup.PromptWord);
    LeavePopup();
}

}  // namespace

void EnterPopup() {
    DisablePopups();
    HideCursor();
    gPopup.PromptWord.Clear();
    // The main menu never replaces a word in the host, so it keeps none.
    if (gStartup.ResidentMode && CaptureWord(false) && gPopup.PopupMode != kModeMainMenu) {
        CapturedWord.captured = true;
    } else {
        CapturedWord.text.Clear();
        CapturedWord.captured = false;
    }
    gPopup.PromptWord = CapturedWord.text;
    PopupEscaped = false;
    gPopup.PopupBusy = true;
    gPopup.AccentEntryAllowed = false;
    gVerbOffer.pending = false;  // only the next pop-up may take it
}

void LeavePopup() {
    gPopup.PopupBusy = false;
    gPopup.PopupMode = kModeIdle;
    EnablePopups();
    gPopup.AccentEntryAllowed = true;
    ShowLineCursor();  // whatever shape the host had given it
    ScreenSaved = false;
}

void MainMenuPopup(void*) {
    // The main-menu key ends replace mode, then opens the menu.
    if (gPopup.ReplaceRunning) ReplaceStop();
    if (gPopup.PopupBusy) return;
    // The colours follow the video mode the host is in now.
    RefreshVideoState();
    ChooseColourScheme();
    gPopup.PopupMode = kModeMainMenu;
    if (!TextScreenReady()) {
        Beep();
        return;
    }
    EnterPopup();
    HideCursor();
    SaveRows(1, 25);
    ScreenSaved = true;
    RunMainMenu();
    RestoreRows(1, 25);
    ScreenSaved = false;
    ShowLineCursor();
    // Mode 8: replace mode was started from the menu and has taken the
    // state over (PopupBusy stays set, hot keys are on), so the frame stays.
    if (gPopup.PopupMode != kModeReplace) LeavePopup();
}

void EnglishPopup(void*) { DictionaryPopup(kModeEnglish, kEnglishToSpanish, "English word: "); }

void ForeignPopup(void*) { DictionaryPopup(kModeSpanish, kSpanishToEnglish, "Spanish word: "); }

void GrammarPopup(void*) {
    if (gPopup.PopupBusy || !ScreenFitsWindows()) return;
    gPopup.PopupMode = kModeGrammar;
    EnterPopup();
    ShowTopicForKey(gPopup.PromptWord);  // no word, or no topic: the index of topics
    LeavePopup();
}

void VerbPopup(void*) {
    if (gPopup.PopupBusy || !ScreenFitsWindows()) return;
    gPopup.PopupMode = kModeVerb;
    // The infinitive the last window typed for an English past (went: ir)
    // opens on the preterite, to choose its person.
    const VerbOffer offer = gVerbOffer;
    EnterPopup();
    // (Its capitals and accents may be the host's: Ir, oir.)
    if (offer.pending && !gPopup.PromptWord.Empty() && CompareFolded(gPopup.PromptWord.View(), offer.verb.View()) == 0)
        gVerbScreen.Tense = offer.tense;
    if (gPopup.PromptWord.Empty()) {
        const auto& field = gConfigBlock.VerbPrompt;
        const ShortString prompt(std::string_view(field.s, field.len <= 15 ? field.len : 15));
        PromptForText("", prompt, gPopup.PromptWord, PopupEscaped);
    }
    if (!PopupEscaped) VerbScreen(gPopup.PromptWord);
    StartFeeding();  // the verb screen may have queued a form
    LeavePopup();
}
