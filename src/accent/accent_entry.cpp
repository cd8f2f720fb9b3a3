// The Accent pop-up. The user types a plain letter in the host, presses the
// Accent hot key and then the key of the mark; the pair is looked up in the
// accent table and Backspace and the accented character are queued for the
// host. A pair that is not in the table sounds a low tone.
//
// It is no pop-up frame: it borrows row 1, columns 1 to 22 for its prompt
// and writes them back itself, and it leaves hot keys on. That is how it
// works over any prompt line that is being edited (AccentEntryAllowed is
// true there) and how StuffPop may start on top of it while it waits.
//
// The cell before the cursor: the cell left of it on its row; from column 1
// the last cell of the row above. Before row 1, column 1 there is no cell
// at all, so the pop-up takes "no character" (0) there, which no triple
// has: every key but F1 then sounds the tone, and nothing is typed over a
// character that is not there.
//
// While it waits for its key, feeding of an earlier insertion is held:
// otherwise a fed key would land in the keyboard buffer, the wait would take
// it for the mark, and the insertion would lose it while the user's own key
// went to the host. A match replaces the queue anyway; otherwise feeding is
// given back as it was, and the rest of the insertion follows.
#include "accent/accent_entry.h"

#include "accent/accent_table.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "platform/bios_keys.h"
#include "platform/screen_kit.h"
#include "state/popup_state.h"
#include "ui/frames.h"

AccentEntryState gAccentEntry;

void ResetAccentEntry() { gAccentEntry = AccentEntryState{}; }

namespace {

constexpr const char* kAccentPrompt = "(QZ): ACCENT (F1-Help)";  // 22 characters
constexpr uint16_t kToneHz = 400;
constexpr uint16_t kToneMs = 250;

// The character in the cell just before the host's cursor; 0 before row 1,
// column 1.
uint8_t CharacterBeforeCursor() {
    int row = CursorRow();
    int column = CursorColumn() - 1;
    if (column < 1) {
        if (row <= 1) return 0;
        row -= 1;
        column = 80;
    }
    ShortString cell;
    ReadScreenText(1, row, column, cell);
    return cell.Byte(1);
}

void SavePromptCells(AccentEntryState& state) {
    ShortString text, attrs;
    ReadScreenText(kAccentPromptCells, 1, 1, text);
    ReadScreenAttrs(kAccentPromptCells, 1, 1, attrs);
    state.savedText = text;
    state.savedAttrs = attrs;
}

// Each saved character goes back with its own attribute.
void RestorePromptCells(const AccentEntryState& state) {
    for (int i = 1; i <= state.savedText.Length(); ++i) {
        String<1> cell;
        cell.Append(state.savedText.At(i));
        WriteAt(ShortString(cell), 1, i, state.savedAttrs.Byte(i));
    }
}

void SoundTone() {
    ToneOn(kToneHz);
    PauseMs(kToneMs);
    ToneOff();
}

}  // namespace

AccentAction HandleAccentKey(AccentEntryState& state, uint16_t key) {
    if (key == kKeyF1) return AccentAction::Help;
    state.accented = AccentedCharacter(state.letter, CharOf(key));
    return state.accented != 0 ? AccentAction::Type : AccentAction::Tone;
}

void AccentPopup(void*) {
    if (!gPopup.AccentEntryAllowed) return;
    AccentEntryState& state = gAccentEntry;
    state.busyBefore = gPopup.PopupBusy;
    gPopup.PopupBusy = true;
    state.letter = CharacterBeforeCursor();
    SavePromptCells(state);
    WriteAt(kAccentPrompt, 1, 1, gColours.TitleAttr);

    state.feedingBefore = KeyQueue.feeding;
    KeyQueue.feeding = false;
    const uint16_t key = WaitKey();
    KeyQueue.feeding = state.feedingBefore;

    switch (HandleAccentKey(state, key)) {
        case AccentAction::Help:
            // The help viewer may open the message box (a missing help
            // file), which takes a copy of the screen; that copy belongs to
            // this pop-up only.
            state.screenSavedBefore = ScreenSaved;
            ShowContextHelp(AccentsTopic);
            ScreenSaved = state.screenSavedBefore;
            break;
        case AccentAction::Type: {
            const uint16_t keys[2] = {kKeyBackspace, uint16_t(state.accented)};
            QueueKeysInOneStep(keys, 2);
            break;
        }
        case AccentAction::Tone:
            SoundTone();
            break;
    }

    RestorePromptCells(state);
    gPopup.PopupBusy = state.busyBefore;
    StartFeeding();
}
