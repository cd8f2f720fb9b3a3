// The whole system's state reset (see system_reset.h), floor by floor from
// the platform up.
#include "app/system_reset.h"

#include "accent/accent_entry.h"
#include "dict/lookup_window.h"
#include "help/help_access.h"
#include "help/help_viewer.h"
#include "insert/key_queue.h"
#include "insert/word_capture.h"
#include "platform/files.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "replace/replace_mode.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/entry_layout.h"
#include "store/store.h"
#include "ui/frames.h"
#include "ui/option_bar.h"
#include "ui/prompts.h"
#include "verbs/verb_screen.h"
#include "vocab/vocabulary_log.h"

void ResetSystemState() {
    // The platform: pop-up table, hot keys and slots; the console. (The
    // simulated PC clears its own file faults when it is installed.)
    ResetResidentService();
    InitScreenKit();
    // The store: no directory, nothing mapped, English to Spanish; no entry laid out.
    SetDictionaryDirectory(ShortString());
    InitDictionaryStore();
    LineCount = 0;
    // The shared state.
    gConfigBlock = ShippedConfigBlock();
    ResetStartupState();
    ResetPopupState();
    // Insertion and the frames.
    ResetKeyQueue();
    gReplaceStep = nullptr;
    ResetReplaceMode();
    CapturedWord = CapturedWordState{};
    ResetFrames();
    ResetOptionBarState();
    PopupEscaped = false;
    // The lookup window's last entry, and no verb screen offered.
    gParsedEntry = ParsedEntry{};
    gVerbOffer = VerbOffer{};
    // The verb screen's tense and variant.
    ResetVerbScreen();
    // Help: no file open.
    ResetHelpViewer();
    ResetHelpAccess();
    // Accent entry.
    ResetAccentEntry();
    // The vocabulary log: off until start-up reads the environment.
    ResetVocabularyLog();
}
