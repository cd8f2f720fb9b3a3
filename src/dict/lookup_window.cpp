// The lookup window.
//
// Layout, with T the pop-up top row (MessageRow, 8) and B = T + LineCount + 2:
//   rows T..B, columns 4..77   the frame, titled with the source label, the
//                              descriptor's Title and "Dictionary "
//   row T + 1, column 6        the word (TitleAttr), a form found as its
//                              headword's entry followed by it ("hablo
//                              (hablar)"); a single-sense entry's part of
//                              speech ends in column 72
//   row T + 1 + i, column 5    entry line i; the selected item is painted
//                              over it in HighlightAttr from column 4 + Column
//   row B + 1, column 4        the key help, 74 characters
// The window covers rows T to B + 1; they are put back from SavedScreen,
// which LookUpWord fills for rows T to 25 before the window opens.
//
// The shape every window that reads keys follows: one run keeps its state in
// one record (LookupWindow); HandleLookupKey turns one key into an action over the
// BIOS key codes; RunLookupWindow is the small loop that draws a view, reads
// keys until one of them ends it, and closes or rebuilds. What survives a run
// is the store's position, the entry last laid out (gParsedEntry, EntryLines,
// LineCount), the keys queued on Enter, a line added to the auxiliary file,
// and, when an entry was shown and the window left with Enter or Esc, a line
// of the vocabulary log: the translation chosen with the entry it was
// chosen from and its sense's part of speech, or without a choice, the word
// looked up with its own entry (never an entry browsed to since).
#include "dict/lookup_window.h"

#include "dict/aux_file.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "insert/word_capture.h"
#include "platform/bios_keys.h"
#include "platform/key_names.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "platform/us_keyboard.h"
#include "state/config_block.h"
#include "state/startup_state.h"
#include "store/direction.h"
#include "store/entry_layout.h"
#include "store/entry_text.h"
#include "store/inflection.h"
#include "store/part_of_speech.h"
#include "store/store_fold.h"
#include "ui/disk_prompt.h"
#include "ui/frames.h"
#include "ui/prompts.h"
#include "vocab/vocabulary_log.h"

ParsedEntry gParsedEntry;
VerbOffer gVerbOffer;

namespace {

constexpr int kTop = MessageRow;      // T: the window's top frame row
constexpr int kLeft = 4;              // the frame's columns
constexpr int kRight = 77;
constexpr int kInteriorLast = kRight - 1;  // the last column inside the frame

// Writes text from column on, cut at the last column inside the frame: an
// entry line can be longer than the window is wide (a long stretch without
// a separator stays on one line), and must not run over the frame or into
// the next row.
void WriteInside(const ShortString& text, int row, int column, uint8_t attr) {
    if (column > kInteriorLast) return;
    ShortString shown(text);
    shown.Truncate(kInteriorLast - column + 1);
    WriteAt(shown, row, column, attr);
}

// The line of item index (1-based), 0 when there is no such item.
int ItemLine(int index) {
    if (index < 1 || index > gParsedEntry.ItemCount) return 0;
    return gParsedEntry.Items[index - 1].Line;
}

// The first item on the next line after line that has items, 0 when none.
int FirstItemAfterLine(int line) {
    for (int i = 1; i <= gParsedEntry.ItemCount; ++i)
        if (ItemLine(i) > line) return i;
    return 0;
}

// The first item of the nearest line before line that has items, 0 when none.
int FirstItemBeforeLine(int line) {
    int last = 0;
    for (int i = 1; i <= gParsedEntry.ItemCount; ++i)
        if (ItemLine(i) < line) last = i;
    if (last == 0) return 0;
    const int target = ItemLine(last);
    for (int i = 1; i <= gParsedEntry.ItemCount; ++i)
        if (ItemLine(i) == target) return i;
    return 0;
}

ShortString WindowTitle(const DictionaryDescriptor& dict, const DictionaryRecord& record) {
    ShortString title(record.Code == 0 ? " Auxiliary" : " Quorvane");
    title.Append(dict.Title);
    title.Append("Dictionary ");
    return title;
}

// The key help; verbOffer: Enter types the infinitive of an English past
// (went: ir), on which the verb key then opens the verb screen on the
// preterite, to choose the person; the help says so, the other keys'
// texts cut to make room.
ShortString KeyHelp(bool found, bool verbOffer) {
    if (found && verbOffer && gStartup.ResidentMode) {
        ShortString help("  <ESC> Exit  <F> Find  <A> Alter  <CR> Insert, then <");
        help.Append(HotKeyName(gConfigBlock.VerbKey.Get()));
        help.Append("> its preterite");
        help.Truncate(kLookupLayoutWidth);
        return PadRight(help, kLookupLayoutWidth);
    }
    ShortString help("  <ESC> Exit  <F> Find word  ");
    if (found) {
        if (gStartup.ResidentMode) help.Append("<CR> Insert Word  ");
        help.Append("<A> Alter Defin.");
    } else {
        help.Append("\x18\x19 Next/Previous  <A> Add to Dict.");
    }
    return PadRight(help, kLookupLayoutWidth);
}

}  // namespace

bool CheckDictionaryFiles(uint8_t direction) {
    ShortString file(gDictionaries[direction].FileBase);
    file.Append(".DIC");
    // On a screen the message box cannot be drawn on the prompt gives up
    // at once, rather than waiting for a disk blind.
    return AwaitDataFile(gStartup.ProgramDirectory, file.View(), PromptOver::HostScreen,
                         [direction] { return SelectDictionary(direction); });
}

void LookUpWord(uint8_t direction, ShortString word) {
    String<40> target(word);  // at most 40 characters
    if (!CheckDictionaryFiles(direction)) return;
    SaveRows(kTop, 25);
    RunLookupWindow(target);
    if (gStartup.ResidentMode) StartFeeding();  // typing starts once the pop-up has closed
}

ShortString HighlightItem(int index) {
    for (int i = 1; i <= LineCount; ++i)
        WriteInside(EntryLines[i], kTop + 1 + i, 5, gColours.TextAttr);
    ShortString text = ItemText(gParsedEntry, index, EntryLines, LineCount);
    if (text.Empty()) return text;
    const SelectableItem& item = gParsedEntry.Items[index - 1];
    text.Truncate(kMaxSelectedText);
    WriteInside(text, kTop + 1 + item.Line, 4 + item.Column, gColours.HighlightAttr);
    return text;
}

namespace {

// One run of the window.
struct LookupWindow {
    String<40> word;           // looked up; the headword of each entry shown
    String<40> asked;          // the word as captured or typed, before a search changed it
    bool fromHost;             // the word is the one captured on the host's row (a phrase may follow it)
    DictionaryRecord record;   // the entry on display
    bool found;                // record holds an entry (false: "Not in dictionary")
    int selected;              // the highlighted item, 1-based; 0 or past the last selects nothing
    ShortString selectedText;  // its text, what Enter types
    int bottom;                // the row of the frame's lower line
    uint8_t lineSenses[kMaxEntryLines + 1];  // the sense code of each entry line (LayOutEntry)
    DictionaryRecord askedRecord;  // the entry found for asked (the vocabulary log's)
    bool askedFound;               // asked was found
    int askedEntry;                // its entry number, to tell it from an entry browsed to
    String<40> headed;             // the word the view was built for, as its heading shows it
    TypedItem typed;               // what Enter types for the highlighted item, in the form of headed
};

// What a key asks of the loop.
enum class LookupAction : uint8_t {
    kNone,       // nothing to draw
    kHighlight,  // the selection may have moved: redraw the lines and the highlight
    kRebuild,    // another entry or word: leave this view and build the next
    kClose,      // the window ends
};

// The entry on display is the one found for the word asked.
void RememberAsked(LookupWindow& w) {
    w.askedFound = true;
    w.askedRecord = w.record;
    w.askedEntry = gDictionaries[CurrentDictionary].CurrentEntry;
}

constexpr int kLongestPhrase = 6;  // words of a phrase headword looked for on the host's row

// The longest phrase headword that the host's row spells from the
// captured word on (tomar el pelo from tomar; from its headword when the
// word is a form of it: tomó el pelo); record receives its entry, onRow
// the text it covers on the row, to be replaced whole. The dictionary
// stands where it stood.
bool PhraseOnRow(const String<40>& first, DictionaryRecord& record, String<40>& onRow) {
    if (CapturedWord.column == 0) return false;  // the word began on the row above
    const ShortString& row = CapturedWord.line;
    int ends[kLongestPhrase];  // the last column of each following word
    int words = 0;
    int c = CapturedWord.column + CapturedWord.text.Length();
    while (words < kLongestPhrase - 1 && row.At(c) == ' ') {
        int e = c;
        while (row.At(e) == ' ') ++e;
        if (!IsWordChar(char(PlainChar(uint8_t(row.At(e)))))) break;
        while (IsWordChar(char(PlainChar(uint8_t(row.At(e)))))) ++e;
        ends[words++] = e - 1;
        c = e;
    }
    DictionaryDescriptor& dict = gDictionaries[CurrentDictionary];
    const int16_t stood = dict.CurrentEntry;
    bool found = false;
    for (int k = words; k >= 1 && !found; --k) {
        // The words as typed, one blank between them, after the first.
        ShortString phrase(first);
        int at = CapturedWord.column + CapturedWord.text.Length();
        for (int i = 0; i < k; ++i) {
            while (row.At(at) == ' ') ++at;
            phrase.Append(' ');
            phrase.Append(row.View().substr(size_t(at - 1), size_t(ends[i] - at + 1)));
            at = ends[i] + 1;
        }
        const int span = ends[k - 1] - CapturedWord.column + 1;
        if (phrase.Length() > 40 || span > 40) continue;
        found = FindWord(phrase, record) && CompareFolded(record.Headword.View(), phrase.View()) == 0;
        if (found) onRow = row.Copy(CapturedWord.column, span);
    }
    dict.CurrentEntry = stood;
    return found;
}

// A phrase the captured word begins on the host's row, offered: accepted,
// the window shows it and Enter replaces the whole of it.
void OfferPhrase(LookupWindow& w) {
    DictionaryRecord phrase;
    String<40> onRow;
    bool offered = PhraseOnRow(w.asked, phrase, onRow);
    // A form of a word: its headword may begin the phrase (tomó el pelo).
    if (!offered && w.found && !EqualIgnoringCase(w.record.Headword.View(), w.asked.View()))
        offered = PhraseOnRow(w.record.Headword, phrase, onRow);
    if (!offered) return;
    ShortString question("Found the phrase ");
    question.Append(UpCaseText(phrase.Headword));
    question.Append(". Use it?");
    if (!AskYesNo("", question, 'Y')) return;
    FindWord(phrase.Headword, w.record);  // the dictionary stands at the phrase
    w.word = w.record.Headword;
    w.found = true;
    CapturedWord.text = onRow;
}

// Searches the word when the record holds no entry: the word itself, then
// the nearest word by spelling, which the user is asked about as the
// different word it is (maleta for maleza is no spelling of it). Declined,
// the neighbours shown below "Not in dictionary" are the typed word's.
// Nothing found leaves "Not in dictionary" in the record.
void SearchWord(LookupWindow& w) {
    if (!w.found) {
        OpenMessageBox("", "Searching for " + w.word);  // stays until the window covers it
        const String<40> kept(w.word);
        w.asked = w.word;
        w.askedFound = false;
        w.found = FindWord(w.word, w.record);
        if (w.fromHost) {
            w.fromHost = false;  // once, for the word the pop-up captured
            OfferPhrase(w);
        }
        if (!w.found) {
            DictionaryDescriptor& dict = gDictionaries[CurrentDictionary];
            const int16_t where = dict.CurrentEntry;  // where the word would stand
            OpenMessageBox("", "Searching for alternatives to " + w.word);
            w.found = FindAlternative(w.word, w.record);
            if (w.found) {
                ShortString question("Not found; a different word: ");
                question.Append(UpCaseText(w.word));
                question.Append(". Use it?");
                if (AskYesNo("", question, 'Y')) {
                    w.word = w.record.Headword;
                } else {
                    w.found = false;
                    w.word = kept;
                    dict.CurrentEntry = where;
                }
            }
        }
    }
    if (!w.found) {
        w.record.Text = "Not in dictionary";
        w.record.Code = 0;
    } else if (!w.askedFound) {
        RememberAsked(w);
    }
}

// What Enter types for the highlighted item: in the form of the word the
// view was built for (casas: houses; an entry browsed to is its own
// headword's, typed as it is), and with the B switch always as it is.
void TypeSelected(LookupWindow& w) {
    w.typed = TypedItem{};
    if (!w.found || gStartup.SwitchB || w.selected < 1 || w.selected > gParsedEntry.ItemCount) return;
    w.typed = TypeItem(w.headed, w.record, gParsedEntry, EntryLines, LineCount, w.lineSenses, w.selected);
}

// The word as the window heads it: an inflected form found as its
// headword's entry is followed by that headword ("hablo (hablar)"), or by
// what it is of the verb where the highlighted translation is typed as
// the infinitive for want of its person ("went (past of go)"); a word typed
// without its accents is headed as the dictionary spells it (cancion:
// canción). A translation typed in the word's form follows ("casas (casa)
// -> houses"). Cut to end before the part of speech.
ShortString ShownWord(const LookupWindow& w) {
    ShortString shown(w.headed);
    const std::string_view headword = w.record.Headword.View();
    if (w.found && CompareFolded(w.headed.View(), headword) == 0 && !EqualIgnoringCase(w.headed.View(), headword))
        shown = w.record.Headword;
    if (w.found && w.record.Code != 0 && CompareFolded(w.headed.View(), headword) != 0) {
        shown.Append(" (");
        if (w.typed.pastOfVerb && w.typed.verb.View() == headword) shown.Append("past of ");
        shown.Append(w.record.Headword);
        shown.Append(")");
    }
    if (w.typed.inflected) {
        shown.Append(" \x1A ");
        shown.Append(w.typed.text);
    }
    shown.Truncate(56);
    return shown;
}

// The heading row: the word, and a single-sense entry's part of speech
// ending in column 72. Drawn again when the highlight moves, since what
// the word types follows the highlighted translation.
void DrawHeading(const LookupWindow& w, uint8_t senseCount) {
    WriteAt(PadRight(ShortString(), kInteriorLast - kLeft), kTop + 1, kLeft + 1, gColours.TextAttr);
    WriteAt(ShownWord(w), kTop + 1, 6, gColours.TitleAttr);
    const uint8_t code = w.record.Code;
    if (w.found && senseCount == 1 && code != 0xFF && (code & 0x1F) != 0) {
        // A Spanish noun's gender follows its name: "Noun (f)", at most
        // the ten characters of a name.
        ShortString name(PartOfSpeechName(code));
        if (!name.Empty() && *GenderRemarkOf(code)) {
            name.Append(' ');
            name.Append(GenderRemarkOf(code));
        }
        if (!name.Empty()) WriteAt(name, kTop + 1, 73 - name.Length(), gColours.TextAttr);
    }
}

// The selection's translation as Enter types it, the heading and the key
// help that depend on it.
void ShowSelection(LookupWindow& w) {
    TypeSelected(w);
    DrawHeading(w, gParsedEntry.SenseCount);
    WriteAt(KeyHelp(w.found, w.typed.pastOfVerb), w.bottom + 1, 4, gColours.TextAttr);
}

// Lays the record's entry out and draws the window with its first item
// highlighted.
void DrawWindow(LookupWindow& w) {
    ParseEntry(w.record.Text, gParsedEntry);
    LayOutEntry(w.record.Headword, gParsedEntry, kLookupLayoutWidth, EntryLines, LineCount, w.lineSenses);
    if (LineCount > kMaxEntryLines) LineCount = kMaxEntryLines;

    w.bottom = kTop + LineCount + 2;
    w.headed = w.word;
    DrawBox(WindowTitle(gDictionaries[CurrentDictionary], w.record), kTop, w.bottom, kLeft, kRight);
    w.selectedText = HighlightItem(1);
    w.selected = 1;
    ShowSelection(w);
}

// Shows entry number of the dictionary as a found entry, its first item
// selected; a failed read shows whatever the record holds.
LookupAction ReadAnother(LookupWindow& w, int number) {
    ReadEntry(number, w.record);
    w.selected = 1;
    w.found = true;
    return LookupAction::kRebuild;
}

// A key without a character: help, moving the highlight, browsing.
LookupAction HandleMoveKey(LookupWindow& w, uint8_t scan) {
    const DictionaryDescriptor& dict = gDictionaries[CurrentDictionary];
    const int items = gParsedEntry.ItemCount;
    const int current = dict.CurrentEntry;
    switch (scan) {
        case kScanF1:
            ShowContextHelp(DictionaryTopic);
            break;
        case kScanLeft:
            if (w.found) w.selected = w.selected <= 1 ? items : w.selected - 1;
            break;
        case kScanRight:
            if (w.found) w.selected = w.selected >= items ? 1 : w.selected + 1;
            break;
        case kScanHome:
            w.selected = 1;
            break;
        case kScanEnd:
            w.selected = items;
            break;
        case kScanDown:
            if (!w.found) return ReadAnother(w, current);
            if (const int next = FirstItemAfterLine(ItemLine(w.selected)); next != 0) {
                w.selected = next;
            } else if (current > 0 && current < dict.EntryCount) {
                return ReadAnother(w, current + 1);
            }
            break;
        case kScanUp:
            if (!w.found) return ReadAnother(w, current);
            if (const int previous = FirstItemBeforeLine(ItemLine(w.selected)); previous != 0) {
                w.selected = previous;
            } else if (current > 1) {
                return ReadAnother(w, current - 1);
            }
            break;
        case kScanPgUp:
            return ReadAnother(w, current - 20 > 1 ? current - 20 : 1);
        case kScanPgDn:
            return ReadAnother(w, current + 20 < dict.EntryCount ? current + 20 : dict.EntryCount);
        default:
            break;
    }
    return LookupAction::kHighlight;
}

// 'A': the window gives way to a prompt for the definition, filled with the
// entry's text as the user reads it, its senses named by their abbreviations
// (empty when nothing was found). What is accepted is written as such a text,
// which the store reads back into an entry laid out as this one was; no
// control byte goes into the file. Hot keys are on around the prompt so that
// accent entry can act on the text being typed.
void AddDefinition(LookupWindow& w) {
    RestoreRows(kTop, w.bottom + 1);
    ShortString text;
    if (w.found && !EditableEntryText(w.record.Text, text)) {
        MessageAnyKey("The entry is too long to alter");
        return;
    }
    bool cancelled = false;
    // A found entry's line is for its headword as the dictionary spells it
    // (Perro captured at a sentence's start, or perros, alters perro).
    const String<40> headword = w.found ? w.record.Headword : w.word;
    EnablePopups();
    PromptForText(" Adding to Auxiliary Dictionary ", headword + ": ", text, cancelled);
    DisablePopups();
    if (!cancelled && !text.Empty()) AppendAuxiliaryEntry(headword, text);
}

// 'F': another word to search; after a failed search the prompt starts with
// the word not found, ready for correction. False when the user left the
// prompt with Esc.
bool FindAnotherWord(LookupWindow& w) {
    if (w.found) w.word.Clear();
    RestoreRows(kTop, w.bottom + 1);
    bool cancelled = false;
    PromptForText("", gDictionaries[CurrentDictionary].WordPrompt, w.word, cancelled);
    w.found = false;
    return !cancelled;
}

// The vocabulary log's name for the direction in use.
VocabularySource LogSource() {
    return CurrentDictionary == kEnglishToSpanish ? VocabularySource::EnglishToSpanish : VocabularySource::SpanishToEnglish;
}

// The window left without a translation typed: the word looked up, with its
// own entry.
void LogWordLookedUp(const LookupWindow& w) {
    if (w.askedFound) LogLookup(LogSource(), w.asked, w.askedRecord, ShortString());
}

// Enter on a translation: what was chosen, from the entry on display (the
// word asked when it is that word's entry, else the headword browsed to),
// with the part of speech of the sense it stands in. Logged as the
// dictionary has it, before the host's accents and capitals are applied.
void LogTranslationChosen(const LookupWindow& w) {
    const bool ownEntry = w.askedFound && gDictionaries[CurrentDictionary].CurrentEntry == w.askedEntry;
    const int line = ItemLine(w.selected);
    const uint8_t sense = line >= 1 && line <= kMaxEntryLines ? w.lineSenses[line] : 0;
    LogLookup(LogSource(), ownEntry ? w.asked : String<40>(w.record.Headword), w.record, w.selectedText, sense);
}

// Enter on a found entry: the selected translation typed in place of the
// captured word. With nothing to type (no item, or only a remark) the word
// is left as it is. An insertion the key queue cannot hold whole is not
// started: typed in part it would leave the word half erased; the window
// says why and stays for another choice.
LookupAction InsertSelected(LookupWindow& w) {
    // The translation in the word's form where it has one (casas: houses).
    ShortString typed(w.typed.inflected ? w.typed.text : w.selectedText);
    typed.Truncate(kMaxSelectedText);
    ShortString text(typed);
    CleanInsertion(text);
    if (text.Empty()) {
        LogWordLookedUp(w);
        return LookupAction::kClose;
    }
    if (InsertionKeyCount(typed) > kKeyQueueSize) {
        const int atTheEnd = CapturedWord.text.Length() + text.Length();
        MessageAnyKey(atTheEnd <= kKeyQueueSize ? "Too long to type; put the cursor after the word"
                                                : "Too long to type in place of the word");
        const int selected = w.selected;
        DrawWindow(w);  // the message box covered its top rows
        w.selected = selected;
        return LookupAction::kHighlight;
    }
    ClearKeyQueue();
    LogTranslationChosen(w);
    ShapeInsertion(typed);
    // An English past typed as the infinitive (went: ir): the verb key on
    // it next opens the verb screen on its preterite, to choose the person.
    if (w.typed.pastOfVerb && text.Length() <= 40) {
        gVerbOffer.pending = true;
        gVerbOffer.verb = text;
        gVerbOffer.tense = kPreteriteTense;
    }
    return LookupAction::kClose;
}

// One key of the window into what the loop does next.
LookupAction HandleLookupKey(LookupWindow& w, uint16_t key) {
    // An enhanced keyboard's grey keys carry 0xE0 where other keys without
    // a character carry 0.
    const char ch = IsExtendedKey(key) ? 0 : UpCaseKeyLetter(char(CharOf(key)));
    LookupAction action = LookupAction::kNone;
    if (ch == 0) {
        action = HandleMoveKey(w, ScanOf(key));
    } else if (ch == 'A') {
        // The word was looked up, though no translation is typed from it.
        LogWordLookedUp(w);
        AddDefinition(w);
        action = LookupAction::kClose;
    } else if (ch == 'F') {
        LogWordLookedUp(w);
        action = FindAnotherWord(w) ? LookupAction::kRebuild : LookupAction::kClose;
    } else if (ch == kCharEnter) {
        action = w.found ? InsertSelected(w) : LookupAction::kClose;
    } else if (ch == kCharEsc) {
        LogWordLookedUp(w);
        action = LookupAction::kClose;
    }
    if (w.found) w.word = w.record.Headword;
    // A view without a word is built again (and its word searched again).
    if (w.word.Empty() && action != LookupAction::kClose) action = LookupAction::kRebuild;
    return action;
}

}  // namespace

void RunLookupWindow(String<40>& word) {
    static LookupWindow w;  // one window at a time; no big stack frame
    w = LookupWindow{};
    w.word = word;
    w.fromHost = CapturedWord.captured && !word.Empty() && word.View() == CapturedWord.text.View();
    // An empty word shows the entry where the dictionary stands.
    if (w.word.Empty() && ReadEntry(gDictionaries[CurrentDictionary].CurrentEntry, w.record)) {
        w.word = w.record.Headword;
        w.asked = w.word;
        w.found = true;
        RememberAsked(w);
    }
    LookupAction action;
    do {  // one view of an entry per pass
        SearchWord(w);
        DrawWindow(w);
        do {
            action = HandleLookupKey(w, WaitKey());
            if (action == LookupAction::kHighlight) {
                w.selectedText = HighlightItem(w.selected);
                ShowSelection(w);
            }
        } while (action == LookupAction::kNone || action == LookupAction::kHighlight);
        RestoreRows(kTop, w.bottom + 1);
    } while (action == LookupAction::kRebuild);
    word = w.word;
}
