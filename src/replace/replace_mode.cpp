// Replace mode.
//
// The Replace pop-up shows its start message; on a key other than Esc, F1
// and 'F' it saves the status cells, writes "ALT-X to stop" over them and
// hands the tick handler the state it paces by: ReplaceRunning, PopupMode 8,
// PopupBusy (no feature pop-up opens meanwhile). From then on StuffPop runs
// ReplaceStep every ReplaceInterval + 1 ticks whenever no key waits to be
// fed. A step at a word erases it and types its first translation (or the
// word in brackets, also where the entry's first sense only says what the
// word does: se); a name (a capitalised word within a sentence that the
// dictionary lacks with its capital: Jack) is passed over as it is; a step
// at anything else sends one Right arrow. The
// keys are fed as the host reads them, so the next step sees the host's
// cursor where the host put it.
//
// A step waits while the host has keys of the last one still unread: the
// screen does not show them yet.
//
// Replace mode stops on the stop key, the Replace key, the main-menu key,
// column 80 (unless the host wrapped the row there), a host cursor that the last step's keys did not move, a host
// that leaves them unread, and a word whose insertion the key queue cannot
// hold whole (a word of more than 40 characters among them): that word is
// left as it is, never half erased. On row 25 it stops where its status
// cells begin, and at a word that runs into them: what shows there is its
// own status text, not the host's (a host's cursor is on row 25 whenever
// its screen has filled, as a shell's at the bottom of a large terminal).
#include "replace/replace_mode.h"

#include <cstring>

#include "dict/lookup_window.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "insert/word_capture.h"
#include "platform/bios_keys.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/direction.h"
#include "store/entry_layout.h"
#include "store/inflection.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "ui/frames.h"

ReplaceState gReplace;

namespace {

constexpr uint8_t kLastColumn = 80;
// Step requests in a row that find keys still waiting for the host; at one
// request a tick at the least, about a second.
constexpr uint8_t kUnreadRequestLimit = 20;

constexpr const char* kTitle = " Replace Word-For-Word ";
constexpr const char* kStartText =
    "If Insert mode is ON, hit any key to begin Replacement, <ESC> to exit";
constexpr const char* kStatusText = "ALT-X to stop";

// Whether status cell i (1-based) shows the status text now.
bool ShowsStatus(int i, const ShortString& chars, const ShortString& attrs) {
    const int n = int(std::strlen(kStatusText));
    return i <= n && chars.Byte(i) == uint8_t(kStatusText[i - 1]) && attrs.Byte(i) == gColours.TitleAttr;
}

// The status text, over the cells it covers. A status cell that does not
// show it now has been written by the host since (or is beyond the text):
// what it shows is what to put back at the end, not what was there when
// replace mode began.
void WriteStatus() {
    ShortString chars, attrs;
    ReadScreenText(kStatusCells, kStatusRow, kStatusColumn, chars);
    ReadScreenAttrs(kStatusCells, kStatusRow, kStatusColumn, attrs);
    for (int i = 1; i <= gReplace.savedCount && i <= chars.Length() && i <= attrs.Length(); ++i)
        if (!ShowsStatus(i, chars, attrs)) {
            gReplace.savedChars[i - 1] = chars.Byte(i);
            gReplace.savedAttrs[i - 1] = attrs.Byte(i);
        }
    WriteAt(kStatusText, kStatusRow, kStatusColumn, gColours.TitleAttr);
}

void SaveStatusCells() {
    ShortString chars, attrs;
    ReadScreenText(kStatusCells, kStatusRow, kStatusColumn, chars);
    ReadScreenAttrs(kStatusCells, kStatusRow, kStatusColumn, attrs);
    gReplace.savedCount = 0;
    for (int i = 1; i <= kStatusCells && i <= chars.Length() && i <= attrs.Length(); ++i) {
        gReplace.savedChars[i - 1] = chars.Byte(i);
        gReplace.savedAttrs[i - 1] = attrs.Byte(i);
        gReplace.savedCount = uint8_t(i);
    }
}

// The cells the status text still covers get back what was under it; the
// others show what the host has written there since, and keep it.
void RestoreStatusCells() {
    ShortString chars, attrs;
    ReadScreenText(kStatusCells, kStatusRow, kStatusColumn, chars);
    ReadScreenAttrs(kStatusCells, kStatusRow, kStatusColumn, attrs);
    for (int i = 1; i <= gReplace.savedCount; ++i) {
        if (i <= chars.Length() && i <= attrs.Length() && !ShowsStatus(i, chars, attrs)) continue;
        ShortString cell;
        cell.Append(char(gReplace.savedChars[i - 1]));
        WriteAt(cell, kStatusRow, kStatusColumn - 1 + i, gReplace.savedAttrs[i - 1]);
    }
    gReplace.savedCount = 0;
}

// Whether the word just captured at (row, column) runs into the status
// cells (a word of the capture's full length may run on beyond what it kept).
bool ReachesStatusCells(int row, int column) {
    if (row != kStatusRow) return false;
    const int length = CapturedWord.text.Length();
    return length >= 40 || column - CapturedWord.offset + length >= kStatusColumn;
}

// The start message given up (Esc, or Esc at the disk prompt).
void LeaveWithoutStarting(bool fromMenu) {
    if (!fromMenu) {
        ShowLineCursor();
        ScreenSaved = false;
    }
    EnablePopups();
}

// The text a found entry gives: its first item laid out 73 columns wide,
// when that item is its first sense's, in the form of the captured word
// (casas: houses; comen: eat; habló: spoke) unless the B switch asks for
// base forms; empty when the layout has no item or the first sense only
// says what the word does (se, the auxiliary will: no word of the other
// language would be right).
ShortString FirstTranslation(const DictionaryRecord& record) {
    uint8_t lineSenses[kMaxEntryLines + 1];
    ParseEntry(record.Text, gParsedEntry);
    LayOutEntry(record.Headword, gParsedEntry, kReplaceLayoutWidth, EntryLines, LineCount, lineSenses);
    const ShortString first = FirstSenseItemText(gParsedEntry, EntryLines, LineCount);
    if (first.Empty() || gStartup.SwitchB) return first;
    return TypeItem(CapturedWord.text, record, gParsedEntry, EntryLines, LineCount, lineSenses, 1).text;
}

// Whether the captured word begins a sentence: before it on its row there
// are only blanks and opening marks, or a full stop, a question or an
// exclamation mark or a colon before those. A row's first word counts as
// one (the row above may be anything: a prompt, a heading).
bool StartsSentence() {
    const ShortString& row = CapturedWord.line;
    for (int c = CapturedWord.column - 1; c >= 1; --c) {
        const uint8_t ch = uint8_t(row.At(c));
        // Blanks, quotes, brackets, dashes, and Spanish's opening marks.
        if (ch == ' ' || ch == '"' || ch == '\'' || ch == '(' || ch == '[' || ch == '-' || ch == 0xA8 || ch == 0xAD ||
            ch == 0xAE)
            continue;
        return ch == '.' || ch == '!' || ch == '?' || ch == ':';
    }
    return true;
}

// A capitalised word within a sentence that the dictionary does not have
// with its capital (Jack, Guy; not English, Madrid) is a name. A word in
// capitals throughout is emphasis or a heading, no name.
bool IsName() {
    const String<40>& word = CapturedWord.text;
    auto capital = [](char c) { return LowerChar(uint8_t(c)) != uint8_t(c); };
    if (!capital(word.At(1)) || (word.Length() >= 2 && capital(word.At(2)))) return false;
    return !StartsSentence() && !KnownAsSpelt(word);
}

// Queues the translation of the captured word; false when the queue could
// not hold it whole (nothing is left queued then). moves: the columns the
// host's cursor goes right once the keys are typed (the text's length less
// the word's letters before the cursor).
bool QueueTranslation(int& moves) {
    CapturedWord.captured = true;
    gConfigBlock.ReplaceInterval = ReplaceIntervalFor(gConfigBlock.InsertSpeed);
    moves = 0;

    // An inflected form finds its headword, but no spelling guess is taken:
    // nobody is asked here whether the guess is meant, and a guess typed
    // into the host would be a wrong translation ('Xyz' is not 'y').
    gPopup.PromptWord = CapturedWord.text;
    // A name is left as it is: the cursor goes past it.
    if (IsName()) {
        for (int i = CapturedWord.offset; i <= CapturedWord.text.Length(); ++i) PushKey(kKeyRight);
        moves = CapturedWord.text.Length() - (CapturedWord.offset - 1);
        return true;
    }
    DictionaryRecord record;
    const bool found = FindWord(gPopup.PromptWord, record) ||
                       FindInflectedForm(gPopup.PromptWord, record);
    const ShortString bracketed = "[" + CapturedWord.text + "]";
    ShortString text = found ? FirstTranslation(record) : bracketed;
    if (text.Empty()) text = bracketed;
    ShapeInsertion(text);
    if (text.Empty()) {
        // Only annotations: the word would be erased with nothing in its place.
        ClearKeyQueue();
        text = bracketed;
        ShapeInsertion(text);
    }
    // Typed in part, the insertion would leave the host's text corrupt. A
    // word of more than the 40 characters a capture holds never fits: its
    // erase keys and its bracketed form alone need 83 keys or more.
    if (InsertionKeyCount(text) > kKeyQueueSize) {
        ClearKeyQueue();
        return false;
    }
    moves = text.Length() - (CapturedWord.offset - 1);
    return true;
}

// The start message: one record, one key at a time into what the loop does.
struct StartMessage {
    ShortString text;  // the message shown; 'F' changes it
};

enum class StartAction : uint8_t {
    kAgain,  // show the message again and read the next key
    kBegin,  // replace mode starts
    kLeave,  // nothing starts
};

StartAction HandleStartMessageKey(StartMessage& m, uint16_t key) {
    const char ch = char(CharOf(key));
    if (ch == kCharEsc) return StartAction::kLeave;
    if (key == kKeyF1) {
        ShowContextHelp(ReplaceTopic);
        return StartAction::kAgain;
    }
    if (ch == 'F' || ch == 'f') {
        // Spanish to English; given up at its disk prompt, nothing starts.
        if (!CheckDictionaryFiles(kSpanishToEnglish)) return StartAction::kLeave;
        m.text = "Press any key to begin";
        m.text.Append(gDictionaries[kSpanishToEnglish].Title);
        m.text.Append("replacement");
        return StartAction::kAgain;
    }
    return StartAction::kBegin;
}

}  // namespace

void ResetReplaceMode() { gReplace = ReplaceState{}; }

namespace {

// The start message and, on a key other than Esc, F1 and 'F', the start;
// fromMenu: inside the main menu's frame, which keeps its own screen copy.
void OfferReplace(bool fromMenu) {
    if (!fromMenu && !ScreenFitsWindows()) return;
    if (!CheckDictionaryFiles(kEnglishToSpanish)) {
        // The disk prompt drew over the host: its copy is of no later use.
        if (!fromMenu) ScreenSaved = false;
        return;
    }

    DisablePopups();
    StartMessage m{ShortString(kStartText)};
    HideCursor();
    StartAction action;
    do {
        action = HandleStartMessageKey(m, MessageReadKey(kTitle, m.text));
    } while (action == StartAction::kAgain);
    if (action == StartAction::kLeave) {
        LeaveWithoutStarting(fromMenu);
        return;
    }
    EnablePopups();
    ShowLineCursor();

    SaveStatusCells();
    WriteStatus();
    gReplaceStep = ReplaceStep;
    gPopup.PopupMode = kModeReplace;
    gPopup.ReplaceRunning = true;
    gPopup.PopupBusy = true;
    gPopup.AccentEntryAllowed = false;
}

}  // namespace

void ReplacePopup(void*) {
    if (gPopup.ReplaceRunning) {  // the Replace key toggles
        ReplaceStop();
        return;
    }
    // Over an open frame (the main menu's included, whose hot keys are on
    // once its Replace item was given up) the key does nothing.
    if (gPopup.PopupBusy) return;
    OfferReplace(false);
}

void ReplaceFromMainMenu() {
    if (gPopup.ReplaceRunning) return;  // the menu's frame never opens over replace mode
    OfferReplace(true);
}

void ReplaceStep() {
    if (KeyWaiting()) {
        // The host has not read every key of the last step: its screen does
        // not show them yet. A host that leaves them unread this long has
        // stopped reading.
        gReplace.unreadRequests = uint8_t(gReplace.unreadRequests + 1);
        if (gReplace.unreadRequests >= kUnreadRequestLimit) ReplaceStop();
        return;
    }
    gReplace.unreadRequests = 0;
    gPopup.PopupMode = kModeIdle;  // the tick handler counts no ticks meanwhile
    const uint8_t column = CursorColumn();
    const uint8_t row = CursorRow();
    if (column == gReplace.rememberedColumn && row == gReplace.rememberedRow) {
        ReplaceStop();  // the host did not move its cursor as the last step asked
        return;
    }
    if (row == kStatusRow && column >= kStatusColumn) {
        ReplaceStop();  // the status cells: what is there is the status text, not the host's
        return;
    }
    ClearKeyQueue();
    KeyQueue.feeding = false;

    const bool word = CaptureWord(true);
    if (word && ReachesStatusCells(row, column)) {
        ReplaceStop();  // a word that runs into the status cells is not the host's alone
        return;
    }
    if (word) {
        int moves = 0;
        if (!QueueTranslation(moves)) {
            ReplaceStop();
            return;
        }
        // A host that takes none of the keys (its cursor stays) is caught
        // by the next step, as after a Right arrow.
        if (moves != 0) {
            gReplace.rememberedColumn = column;
            gReplace.rememberedRow = row;
        }
    } else {
        WriteStatus();  // the host may have written over it
        gReplace.rememberedColumn = column;
        gReplace.rememberedRow = row;
        PushKey(kKeyRight);
        // Columns without a word are crossed faster and faster.
        if (gConfigBlock.ReplaceInterval > 0)
            gConfigBlock.ReplaceInterval = uint8_t(gConfigBlock.ReplaceInterval - 1);
    }

    // Column 80 ends the walk, unless the host wrapped the row there: the
    // text carries on in the next row, and so does the walk.
    if (CursorColumn() >= kLastColumn && !RowContinuesAbove(CursorRow() + 1)) {
        ReplaceStop();  // what this step queued is not typed
        return;
    }
    StartFeeding();
    gPopup.PopupMode = kModeReplace;
}

void ReplaceStop() {
    KeyQueue.feeding = false;
    gPopup.PopupMode = kModeIdle;
    ScreenSaved = false;
    gPopup.ReplaceRunning = false;
    gReplace.rememberedColumn = 0;
    gReplace.unreadRequests = 0;
    ClearKeyQueue();
    RestoreStatusCells();
    gPopup.PopupBusy = false;
    // Every end of replace mode leaves the same state, whichever way it
    // came: by a key, or by itself at the end of the host's text.
    gPopup.AccentEntryAllowed = true;
}

void StopReplace(void*) {
    if (gPopup.ReplaceRunning) ReplaceStop();
}
