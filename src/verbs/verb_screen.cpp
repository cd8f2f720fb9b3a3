// The verb screen: a Spanish verb in fourteen tenses and six persons, and
// the chosen form typed into the host in place of the captured word.
//
// Layout (rows and columns 1-based):
//   rows 16..20, columns 10..47   the key-help box (rows 17..19 its lines)
//   rows 5..16, columns 10..47    the verb box: the headword on row 5, the
//                                 meaning on row 6, person p on row p + 8
//                                 (label at column 12, form at column 21)
//   rows 5..20, columns 47..70    the tense box " Verb Tenses ", tense t on
//                                 row t + 5 from column 49, highlighted over
//                                 22 cells from column 48
// Rows 5 to 20 are put back from SavedScreen whenever the screen is left or
// drawn again.
//
// In tense mode the option-bar chooser moves the tense and hands every other
// key back; in person mode keys are read as characters (so ';' to '?' act as
// F1 to F5, 'H' and 'P' as Up and Down). One key becomes one action in
// HandleVerbKey; the loop in VerbScreen draws, reads and acts.
#include "dict/lookup_window.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "platform/bios_keys.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/startup_state.h"
#include "store/direction.h"
#include "ui/frames.h"
#include "ui/option_bar.h"
#include "ui/prompts.h"
#include "verbs/verb_conjugator.h"
#include "verbs/verb_screen.h"
#include "vocab/vocabulary_log.h"

VerbScreenMemory gVerbScreen;

void ResetVerbScreen() { gVerbScreen = VerbScreenMemory{}; }

namespace {

constexpr int kTop = 5, kBottom = 20;
constexpr int kBoxLeft = 10, kBoxRight = 47, kTenseLeft = 47, kTenseRight = 70;
constexpr int kMeaningWidth = 35;
constexpr char kEnter = 13;

// One use of the screen.
struct VerbScreenState {
    DictionaryRecord record;  // the verb entry shown
    bool found;               // the last find succeeded
    String<40> asked;         // the word as captured or typed (the vocabulary log's word)
    uint8_t person;           // 0 tense mode, 1..6 the highlighted form
    verbs::VerbForm forms[verbs::kPersonCount];
};

enum class VerbAction : uint8_t {
    Stay,    // back to the forms (step 10)
    Redraw,  // the whole screen again, for the entry at hand
    Insert,  // a form was queued; leave
    Exit,    // leave
};

bool IsVerbEntry(const DictionaryRecord& r) { return IsPartOfSpeech(r.Code, kPosVerb); }

void HighlightTense() {
    PaintAttrs(22, gVerbScreen.PreviousTense + 5, 48, gColours.TextAttr);
    PaintAttrs(22, gVerbScreen.Tense + 5, 48, gColours.HighlightAttr);
    gVerbScreen.PreviousTense = gVerbScreen.Tense;
}

void TenseList() {
    DrawBox(" Verb Tenses ", kTop, kBottom, kTenseLeft, kTenseRight);
    for (int t = 1; t <= verbs::kTenseCount; ++t) {
        ShortString name(TenseNames[t]);
        name.Truncate(20);
        WriteAt(name, t + 5, 49, gColours.TextAttr);
    }
}

// The meaning line: the verb sense, else the examples, cut to 35 characters.
ShortString MeaningLine(const DictionaryRecord& r) {
    ParsedEntry parsed;
    ParseEntry(r.Text, parsed);
    ShortString line;
    if (parsed.SenseCount > 1) {
        int chosen = 0;  // none carries the verb code: the first sense
        for (int i = 0; i < parsed.SenseCount; ++i)
            if (parsed.Senses[i].Byte(1) == kPosVerb) {
                chosen = i;
                break;
            }
        line = parsed.Senses[chosen].View().substr(parsed.Senses[chosen].Empty() ? 0 : 1);
        line.Truncate(80);
    } else if (parsed.SenseCount == 1) {
        line = parsed.Senses[0];
    }
    if (line.Empty()) {
        for (int i = 1; i <= parsed.Examples.Length(); ++i) {
            if (parsed.Examples.At(i) == '~') line.Append(r.Headword);
            else line.Append(parsed.Examples.At(i));
        }
    }
    if (line.Length() > kMeaningWidth) {
        line.Truncate(33);
        int end = line.Length();
        while (end > 0 && line.At(end) != ' ' && line.At(end) != ',' && line.At(end) != ';') --end;
        // No separator in the first 33 characters: cut the word itself.
        line.Truncate(end > 0 ? end - 1 : 32);
        line.Append("...");
    }
    return line;
}

void DrawScreen(const VerbScreenState& s) {
    DrawBox("", 16, kBottom, kBoxLeft, kBoxRight);
    DrawBox("", kTop, 16, kBoxLeft, kBoxRight);
    ShortString head(" ");
    head.Append(s.record.Headword);
    head.Append(' ');
    WriteAt(head, kTop, (55 - s.record.Headword.Length()) / 2, gColours.HighlightAttr);
    const ShortString meaning = MeaningLine(s.record);
    WriteAt(meaning, 6, (55 - meaning.Length()) / 2 + 1, gColours.TextAttr);
    TenseList();
    HighlightTense();
    WriteAt("  <F1> Help    <F3> Tense Help    ", 17, 11, gColours.TextAttr);
}

void DrawForms(VerbScreenState& s) {
    ConjugateVerb(s.record, s.record.Code, s.record.ExtraCode, gVerbScreen.Tense,
                  gVerbScreen.RaVariant ? 1 : 0, s.forms);
    for (int p = 1; p <= verbs::kPersonCount; ++p) {
        WriteAt(PersonLabels[p - 1], p + 8, 12, gColours.TextAttr);
        WriteAt(PadRight(ShortString(s.forms[p - 1]), 26), p + 8, 21,
                p == s.person ? gColours.HighlightAttr : gColours.TextAttr);
    }
}

void DrawKeyHelp(bool personMode) {
    WriteAt(personMode ? "  <CR> Insert  <F4> Another Verb  " : "  <F2> Select  <F4> Another Verb  ", 18, 11,
            gColours.TextAttr);
    ShortString row19(" <ESC> Exit     \x18\x19");
    row19.Append(personMode ? "  Select Person " : "  Select Tense  ");
    WriteAt(row19, 19, 11, gColours.TextAttr);
}

// The next or previous verb entry from the current one (the scan ends at
// the last or first verb entry, both verb entries).
void StepToVerb(VerbScreenState& s, int step) {
    const DictionaryDescriptor& d = gDictionaries[CurrentDictionary];
    int n = d.CurrentEntry;
    do {
        n += step;
        if (!ReadEntry(n, s.record)) break;
    } while (!IsVerbEntry(s.record) && n > d.FirstVerbEntry && n < d.LastVerbEntry);
}

// F4: another verb, asked for in the message box.
void AnotherVerb(VerbScreenState& s, String<40>& verb) {
    verb.Clear();
    PromptForText("", TextOf(gConfigBlock.VerbPrompt), verb, PopupEscaped);
    if (PopupEscaped || verb.Empty()) {
        PopupEscaped = false;  // Esc here backs out of the prompt, not the pop-up
        verb = s.record.Headword;
        s.found = true;
    } else {
        // As the first lookup: a word that is no verb shows the nearest verb
        // entry at or before it (an inflected form, its verb).
        s.asked = verb;
        s.found = FindWord(verb, s.record);
    }
    s.person = 0;
}

VerbAction HandleVerbKey(VerbScreenState& s, uint8_t key, String<40>& verb) {
    const bool personMode = s.person != 0;
    const DictionaryDescriptor& d = gDictionaries[CurrentDictionary];
    switch (key) {
        case kScanF1:
            ShowContextHelp(VerbsTopic);
            return VerbAction::Stay;
        case kScanF2:
            s.person = 1;
            return VerbAction::Stay;
        case kScanUp:
            if (personMode) s.person = s.person == 1 ? 6 : uint8_t(s.person - 1);
            return VerbAction::Stay;
        case kScanDown:
            if (personMode) s.person = s.person == 6 ? 1 : uint8_t(s.person + 1);
            return VerbAction::Stay;
        case kEnter:
            if (!personMode) return VerbAction::Stay;
            ClearKeyQueue();
            {
                ShortString form(s.forms[s.person - 1]);
                LogLookup(VocabularySource::Verb, s.asked, s.record, form);  // before accents and capitals
                ShapeInsertion(form);
            }
            return VerbAction::Insert;
        case kScanF3:
            ShowContextHelp(gVerbScreen.Tense);
            return VerbAction::Redraw;
        case kScanF4:
            AnotherVerb(s, verb);
            return VerbAction::Redraw;
        case kScanF5:
            gVerbScreen.RaVariant = !gVerbScreen.RaVariant;
            return VerbAction::Redraw;
        case kScanRight:
            if (personMode) return VerbAction::Stay;
            if (d.CurrentEntry > 0 && d.CurrentEntry < d.LastVerbEntry) StepToVerb(s, +1);
            else Beep();
            return VerbAction::Redraw;
        case kScanLeft:
            if (personMode) return VerbAction::Stay;
            if (d.CurrentEntry > d.FirstVerbEntry) StepToVerb(s, -1);
            else Beep();
            return VerbAction::Redraw;
        case kCharEsc:
            if (!personMode) return VerbAction::Exit;
            s.person = 0;
            return VerbAction::Stay;
        default:
            return VerbAction::Stay;
    }
}

}  // namespace

void VerbScreen(String<40>& verb) {
    static VerbScreenState s;  // one screen at a time; no heap, no big stack frame
    gPopup.PopupMode = kModeVerb;
    SaveRows(kTop, kBottom);
    if (!CheckDictionaryFiles(kSpanishToEnglish)) return;
    uint16_t cursorPosition, cursorShape;
    GetCursorState(cursorPosition, cursorShape);
    HideCursor();
    s.person = 0;
    const DictionaryDescriptor& d = gDictionaries[CurrentDictionary];
    if (verb.Empty()) {
        s.found = ReadEntry(d.CurrentEntry, s.record) && IsVerbEntry(s.record);
        if (!s.found) s.found = ReadEntry(d.FirstVerbEntry, s.record);
        if (s.found) verb = s.record.Headword;
    } else {
        s.found = FindWord(verb, s.record);
    }
    s.asked = verb;
    static const ShortString kTenseHotLetters("``````````````");
    VerbAction action = VerbAction::Redraw;
    while (action == VerbAction::Redraw && !verb.Empty()) {
        if (!s.found || !IsVerbEntry(s.record)) {
            if (!ReadNearestVerbEntry(s.record)) break;
            s.found = true;
        }
        verb = s.record.Headword;
        DrawScreen(s);
        action = VerbAction::Stay;
        while (action == VerbAction::Stay) {
            DrawForms(s);
            const uint16_t shownTense = gVerbScreen.Tense;
            uint8_t key;
            if (s.person == 0) {
                DrawKeyHelp(false);
                key = RunOptionBar(true, true, verbs::kTenseCount, gVerbScreen.Tense, kTenseHotLetters,
                                   HighlightTense, true);
            } else {
                DrawKeyHelp(true);
                key = uint8_t(ReadKeyChar());
                if (key == 0) key = uint8_t(ReadKeyChar());
            }
            if (gVerbScreen.Tense != shownTense) continue;
            action = HandleVerbKey(s, key, verb);
        }
        RestoreRows(kTop, kBottom);
    }
    ShowLineCursor();
    SetCursorState(cursorPosition, cursorShape);
    if (gStartup.ResidentMode) StartFeeding();
}
