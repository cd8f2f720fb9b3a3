// The lookup window.
//
// Layout, with T the pop-up top row (MessageRow, 8) and B = T + LineCount + 2:
//   rows T..B, columns 4..77   the frame, titled with the source label, the
//                              descriptor's Title and "Dictionary "
//   row T + 1, column 6        the word (TitleAttr); a single-sense entry's
//                              part of speech ends in column 72
//   row T + 1 + i, column 5    entry line i; the selected item is painted
//                              over it in HighlightAttr from column 4 + Column
//   row B + 1, column 4        the key help, 74 characters
// The window covers rows T to B + 1; they are put back from SavedScreen,
// which LookUpWord fills for rows T to 25 before the window opens.
//
// One run of the window keeps its state in locals (word, record, found,
// selected, moved, cancelled); what survives it is the store's position,
// the entry last laid out (gParsedEntry, EntryLines, LineCount), the keys
// queued on Enter and a line added to the auxiliary file.
#include "dict/lookup_window.h"

#include "dict/aux_file.h"
#include "dict/store/entry_layout.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "shell/console/bios_keys.h"
#include "shell/console/resident_service.h"
#include "shell/console/screen_kit.h"
#include "shell/console/text_ops.h"
#include "shell/console/us_keyboard.h"
#include "state/program_directory.h"
#include "state/startup_state.h"
#include "ui/frames.h"
#include "ui/prompts.h"

const char* const PartOfSpeechNames[32] = {
    "",           "Noun",       "Pronoun",    "Verb",       "Adjective",  "Adverb",
    "Prep.",      "Conj.",      "Interjecti", "Article",    "Contractio", "Phrase",
    "Abbreviati", "Masculine",  "Feminine",   "Neuter",     "Intransiti", "Transitive",
    "Singular",   "Plural",     "Masculine",  "Article",    "",           "",
    "",           "",           "",           "Demonst. P", "Rel. Pro.",  "",
    "Def. Art.",  "InDef. Art",
};

ParsedEntry gParsedEntry;

namespace {

constexpr int kTop = MessageRow;      // T: the window's top frame row
constexpr int kLeft = 4;              // the frame's columns
constexpr int kRight = 77;
constexpr int kLayoutWidth = 74;      // the width the entry is laid out for
constexpr int kInteriorLast = kRight - 1;  // the last column inside the frame
constexpr int kMaxSelectedText = 60;

constexpr char kEsc = 27;
constexpr char kEnter = 13;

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

ShortString KeyHelp(bool found) {
    ShortString help("  <ESC> Exit  <F> Find word  ");
    if (found) {
        if (gStartup.ResidentMode) help.Append("<CR> Insert Word  ");
        help.Append("<A> Alter Defin.");
    } else {
        help.Append("\x18\x19 Next/Previous  <A> Add to Dict.");
    }
    return PadRight(help, kLayoutWidth);
}

}  // namespace

bool CheckDictionaryFiles(uint8_t direction) {
    bool retry = true;
    while (!SelectDictionary(direction) && retry) {
        // Nothing can be asked on a screen the message box cannot be drawn
        // on; the lookup is given up rather than waiting for a disk blind.
        if (!TextScreenReady()) return false;
        const ShortString& dir = gStartup.ProgramDirectory;
        ShortString text("Hit any key when DISK ");
        text.Append(NumberText(2 - direction));
        text.Append(" is in drive ");
        if (!dir.Empty()) text.Append(dir.At(1));
        text.Append(", <ESC> to exit.");
        const uint16_t key = MessageReadKey("", text);
        if (char(key & 0xFF) == kEsc) return false;
        retry = ReopenOverlayFile(dir);
    }
    return true;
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
    if (index < 1 || index > gParsedEntry.ItemCount) return ShortString();
    const SelectableItem& item = gParsedEntry.Items[index - 1];
    if (item.Line < 1 || item.Line > LineCount) return ShortString();
    ShortString text = EntryLines[item.Line].Copy(item.Column, item.Length);
    text.Truncate(kMaxSelectedText);
    WriteInside(text, kTop + 1 + item.Line, 4 + item.Column, gColours.HighlightAttr);
    return text;
}

void RunLookupWindow(String<40>& word) {
    DictionaryRecord record{};
    bool found = false;
    char ch = 0;
    bool cancelled = false;

    // An empty word shows the entry where the dictionary stands.
    if (word.Empty() && ReadEntry(gDictionaries[CurrentDictionary].CurrentEntry, record)) {
        word = record.Headword;
        found = true;
    }

    do {  // the window: one entry shown per pass
        const DictionaryDescriptor& dict = gDictionaries[CurrentDictionary];
        cancelled = false;

        if (!found) {
            OpenMessageBox("", "Searching for " + word);  // stays until the window covers it
            const String<40> kept(word);
            found = FindWord(word, record);
            if (!found && CurrentDictionary == 0) {
                OpenMessageBox("", "Searching for alternatives to " + word);
                found = FindAlternative(word, record);
                if (found) {
                    ShortString question("Found the word ");
                    question.Append(UpCaseText(word));
                    question.Append(". Use it?");
                    if (AskYesNo("", question, 'Y')) {
                        word = record.Headword;
                    } else {
                        found = false;
                        word = kept;
                    }
                }
            }
        }
        if (!found) {
            record.Text = "Not in dictionary";
            record.Code = 0;
        }

        ParseEntry(record.Text, gParsedEntry);
        const uint8_t senseCount = gParsedEntry.SenseCount;  // the layout consumes the senses
        LayOutEntry(record.Headword, gParsedEntry, kLayoutWidth, EntryLines, LineCount);
        if (LineCount > kMaxEntryLines) LineCount = kMaxEntryLines;

        const int bottom = kTop + LineCount + 2;
        DrawBox(WindowTitle(dict, record), kTop, bottom, kLeft, kRight);
        WriteAt(word, kTop + 1, 6, gColours.TitleAttr);
        if (found && senseCount == 1 && record.Code != 0xFF && (record.Code & 0x1F) != 0) {
            const ShortString name(PartOfSpeechNames[record.Code & 0x1F]);
            if (!name.Empty()) WriteAt(name, kTop + 1, 73 - name.Length(), gColours.TextAttr);
        }
        ShortString selectedText = HighlightItem(1);
        WriteAt(KeyHelp(found), bottom + 1, 4, gColours.TextAttr);

        int selected = 1;
        bool moved = false;
        auto readEntry = [&](int number) {
            ReadEntry(number, record);  // a failed read shows whatever the record holds
            selected = 1;
            found = true;
            moved = true;
        };

        do {  // the keys, until one of them ends this view of the entry
            const uint16_t key = WaitKey();
            const uint8_t scan = uint8_t(key >> 8);
            char low = char(key & 0xFF);
            if (IsExtendedKey(key)) low = 0;  // an enhanced keyboard's grey keys carry 0xE0
            ch = UpCaseChar(low);
            const int items = gParsedEntry.ItemCount;
            const int current = dict.CurrentEntry;

            if (ch == 0) {
                switch (scan) {
                    case kScanF1:
                        ShowContextHelp(DictionaryTopic);
                        break;
                    case kScanLeft:
                        if (found) selected = selected <= 1 ? items : selected - 1;
                        break;
                    case kScanRight:
                        if (found) selected = selected >= items ? 1 : selected + 1;
                        break;
                    case kScanHome:
                        selected = 1;
                        break;
                    case kScanEnd:
                        selected = items;
                        break;
                    case kScanDown:
                        if (!found) {
                            readEntry(current);
                        } else if (const int next = FirstItemAfterLine(ItemLine(selected));
                                   next != 0) {
                            selected = next;
                        } else if (current > 0 && current < dict.EntryCount) {
                            readEntry(current + 1);
                        }
                        break;
                    case kScanUp:
                        if (!found) {
                            readEntry(current);
                        } else if (const int previous = FirstItemBeforeLine(ItemLine(selected));
                                   previous != 0) {
                            selected = previous;
                        } else if (current > 1) {
                            readEntry(current - 1);
                        }
                        break;
                    case kScanPgUp:
                        readEntry(current - 20 > 1 ? current - 20 : 1);
                        break;
                    case kScanPgDn:
                        readEntry(current + 20 < dict.EntryCount ? current + 20 : dict.EntryCount);
                        break;
                    default:
                        break;
                }
                selectedText = HighlightItem(selected);
            } else if (ch == 'A') {
                // Add or alter a definition. Hot keys are on around the prompt
                // so that accent entry can act on the text being typed.
                RestoreRows(kTop, bottom + 1);
                if (!found) record.Text.Clear();
                EnablePopups();
                PromptForText(" Adding to Auxiliary Dictionary ", word + ": ", record.Text,
                              cancelled);
                DisablePopups();
                if (!cancelled && !record.Text.Empty()) AppendAuxiliaryEntry(word, record.Text);
                ch = kEsc;
            } else if (ch == 'F') {
                // Find another word; after a failed search the prompt starts
                // with the word not found, ready for correction.
                if (found) word.Clear();
                RestoreRows(kTop, bottom + 1);
                PromptForText("", dict.WordPrompt, word, cancelled);
                found = false;
            } else if (ch == kEnter && found) {
                ClearKeyQueue();
                ShapeInsertion(selectedText);
            }
            if (found) word = record.Headword;
        } while (ch != kEnter && ch != kEsc && ch != 'A' && ch != 'F' && !word.Empty() && !moved);

        RestoreRows(kTop, bottom + 1);
    } while (ch != kEnter && ch != kEsc && !cancelled);
}
