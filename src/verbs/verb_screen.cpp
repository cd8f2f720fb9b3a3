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
// The shape of the lookup window: one use keeps its state in one record
// (VerbScreenState); HandleVerbKey turns one BIOS key code into an action;
// the loop in VerbScreen draws, reads a key and acts. In tense mode the key
// comes from the option-bar chooser, which moves the tense itself and hands
// back Esc or the scan code of a key it did not use; in person mode it is
// read straight from the keyboard. Either way the screen acts on a key's
// character, or on its scan code when it has none, so that in person mode
// ';' to '?' act as F1 to F5, 'H' and 'P' as Up and Down.
#include <algorithm>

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
#include "verbs/verb_lookup.h"
#include "insert/word_capture.h"
#include "verbs/verb_screen.h"
#include "vocab/vocabulary_log.h"

VerbScreenMemory gVerbScreen;

void ResetVerbScreen() { gVerbScreen = VerbScreenMemory{}; }

namespace {

constexpr int kTop = 5, kBottom = 20, kTenseBottom = 22;  // the tense box holds sixteen tenses
constexpr int kBoxLeft = 10, kBoxRight = 47, kTenseLeft = 47, kTenseRight = 70;
constexpr int kMeaningWidth = 35;

// One use of the screen.
struct VerbScreenState {
    DictionaryRecord record;  // the verb entry shown
    bool found;               // the last find succeeded
    String<40> asked;         // the word as captured or typed (the vocabulary log's word)
    uint8_t person;           // 0 tense mode, 1..6 the highlighted form
    verbs::VerbForm forms[verbs::kPersonCount];
    VerbReading readings[kMaxVerbReadings];  // the verbs the word is a form of (fui: ser, ir)
    int readingCount;         // how many; F6 shows the next
    int reading;              // the one shown
    bool notAVerb;            // the word is no verb's form: the nearest verb is shown
    bool fromEnglish;         // the word is an English verb: its first translation is shown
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
    DrawBox(" Verb Tenses ", kTop, kTenseBottom, kTenseLeft, kTenseRight);
    for (int t = 1; t <= verbs::kAllTenseCount; ++t) {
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
    // What the window has to say about the word: no verb's form, or a
    // form of more than one verb (F6 the next).
    ShortString note;
    if (s.notAVerb) {
        note.Append(s.asked);
        note.Append(": no verb form; nearest verb:");
    } else if (s.fromEnglish) {
        note.Append(s.asked);
        note.Append(": English; in Spanish:");
    } else if (s.readingCount > 1) {
        DictionaryRecord other;
        note.Append("<F6> also ");
        for (int k = 1; k < s.readingCount; ++k) {
            if (!ReadEntry(s.readings[(s.reading + k) % s.readingCount].entry, other)) continue;
            if (k > 1) note.Append(", ");
            note.Append(other.Headword);
        }
        ReadEntry(s.readings[s.reading].entry, other);  // the entry at hand again
    } else if (const char* use = verbs::UsageNote(s.record.Headword.View(), s.record.ExtraCode)) {
        note.Append(use);
    }
    note.Truncate(kMeaningWidth);
    if (!note.Empty()) WriteAt(note, s.notAVerb ? 7 : 15, (55 - note.Length()) / 2 + 1, gColours.TextAttr);
    TenseList();
    HighlightTense();
    WriteAt("  <F1> Help    <F3> Tense Help    ", 17, 11, gColours.TextAttr);
}

// A dimmed attribute for forms not in use: the text's background, grey.
uint8_t DimAttr() {
    const uint8_t a = gColours.TextAttr;
    const uint8_t dim = uint8_t((a & 0xF0) | 0x08);
    return dim == a ? uint8_t(a ^ 0x07) : dim;
}

// The tense's variant as the conjugator takes it: the -ra forms, or in
// the imperative the affirmative.
uint8_t Variant() {
    return gVerbScreen.Tense == verbs::kImperative ? (gVerbScreen.Negative ? 0 : 1) : (gVerbScreen.RaVariant ? 1 : 0);
}

void ShowReading(VerbScreenState& s);

void DrawForms(VerbScreenState& s) {
    const uint16_t t = gVerbScreen.Tense;
    ConjugateVerb(s.record, s.record.Code, s.record.ExtraCode, t, Variant(), s.forms);
    verbs::VerbForm second[verbs::kPersonCount], third[verbs::kPersonCount];
    verbs::ConjugateOtherForms(s.record.Headword.View(), s.record.ExtraCode, t, Variant() != 0, 1, second);
    verbs::ConjugateOtherForms(s.record.Headword.View(), s.record.ExtraCode, t, Variant() != 0, 2, third);
    const uint8_t inUse = verbs::FormsInUse(s.record.Headword.View(), s.record.ExtraCode, t);
    for (int p = 1; p <= verbs::kPersonCount; ++p) {
        WriteAt(PersonLabel(t, p - 1), p + 8, 12, gColours.TextAttr);
        // Forms accepted side by side stand in one cell: "yergo / irgo".
        ShortString cell(s.forms[p - 1]);
        for (const verbs::VerbForm* other : {&second[p - 1], &third[p - 1]})
            if (!other->Empty()) {
                cell.Append(" / ");
                cell.Append(other->View());
            }
        const uint8_t attr = p == s.person              ? gColours.HighlightAttr
                             : (inUse & (1u << (p - 1))) ? gColours.TextAttr
                                                        : DimAttr();
        WriteAt(PadRight(cell, 26), p + 8, 21, attr);
    }
}

// The first translation of an English verb or of a form of one (spoke,
// went, speaks: its entry's verb sense, the first item, without remarks),
// from the English-to-Spanish dictionary; empty when the word is no
// English verb. The Spanish-to-English dictionary is selected again after,
// and the English one stays where it stood.
ShortString FirstTranslationOfEnglishVerb(const String<40>& word) {
    ShortString out;
    DictionaryDescriptor& english = gDictionaries[kEnglishToSpanish];
    const int16_t stood = english.CurrentEntry;
    static DictionaryRecord r;
    static ParsedEntry parsed;
    if (SelectDictionary(kEnglishToSpanish) && FindWord(ShortString(word), r)) {
        ParseEntry(r.Text, parsed);
        if (parsed.SenseCount > 1) {
            for (int i = 0; i < parsed.SenseCount && out.Empty(); ++i)
                if (parsed.Senses[i].Byte(1) == kPosVerb) out = parsed.Senses[i].View().substr(1);
        } else if (parsed.SenseCount == 1 && IsPartOfSpeech(r.Code, kPosVerb)) {
            out = parsed.Senses[0];
        }
    }
    english.CurrentEntry = stood;
    SelectDictionary(kSpanishToEnglish);
    // The first item: up to its comma or semicolon, without a remark in
    // parentheses before or after it ("(fam.) molar", "ir (a)").
    std::string_view v = out.View();
    v = v.substr(0, std::min(v.find(','), v.find(';')));
    while (!v.empty() && v.front() == '(') {
        const size_t close = v.find(')');
        v = close == std::string_view::npos ? std::string_view() : v.substr(close + 1);
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    }
    v = v.substr(0, v.find('('));
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return ShortString(v);
}

// The word's readings looked up, the first shown: its entry, and the
// tense and variant of the form (fui: the preterite; hablase: -se). A word
// no Spanish verb reads may be an English verb (spoke): the verb of its
// first translation (hablar) is shown.
void FindVerbOf(VerbScreenState& s, const String<40>& word) {
    s.reading = 0;
    s.fromEnglish = false;
    s.readingCount = FindVerbReadings(ShortString(word), s.readings);
    if (s.readingCount == 0) {
        const ShortString spanish = FirstTranslationOfEnglishVerb(word);
        s.readingCount = spanish.Empty() ? 0 : FindVerbReadings(spanish, s.readings);
        s.fromEnglish = s.readingCount > 0;
    }
    s.notAVerb = s.readingCount == 0;
    if (s.notAVerb) {
        s.found = FindWord(ShortString(word), s.record) && IsVerbEntry(s.record);
        s.notAVerb = !s.found;
        return;
    }
    ShowReading(s);
}

// Reading s.reading made the entry at hand, on its tense and variant.
void ShowReading(VerbScreenState& s) {
    const VerbReading& r = s.readings[s.reading];
    s.found = ReadEntry(r.entry, s.record);
    if (r.tense >= 1 && r.tense <= verbs::kAllTenseCount) {
        gVerbScreen.Tense = r.tense;
        if (r.tense == verbs::kImperative) gVerbScreen.Negative = !r.raVariant;
        else if (r.tense == verbs::kPastSubjunctive || r.tense == verbs::kPastPerfectSubjunctive)
            gVerbScreen.RaVariant = r.raVariant;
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
    s.readingCount = s.reading = 0;  // another verb: the word's readings no longer apply
    s.notAVerb = s.fromEnglish = false;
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
        s.notAVerb = s.fromEnglish = false;
    } else {
        // As the first lookup: a word that is no verb shows the nearest verb
        // entry at or before it (an inflected form, its verb).
        s.asked = verb;
        FindVerbOf(s, verb);
    }
    s.person = 0;
}

// What the screen acts on in a key: its character, or the scan code of a
// key without one (0 or 0xE0 in the character byte).
uint8_t KeyActedOn(uint16_t key) {
    const uint8_t ch = CharOf(key);
    return ch == 0 || ch == 0xE0 ? ScanOf(key) : ch;
}

// The key the chooser's result stands for: Esc, or a key with that scan
// code and no character.
uint16_t ChooserKey(uint8_t result) { return result == kBarEscaped ? kKeyEsc : KeyCode(result); }

// One BIOS key code of the screen into what the loop does next.
VerbAction HandleVerbKey(VerbScreenState& s, uint16_t key, String<40>& verb) {
    const bool personMode = s.person != 0;
    const DictionaryDescriptor& d = gDictionaries[CurrentDictionary];
    switch (KeyActedOn(key)) {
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
        case kCharEnter:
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
            if (gVerbScreen.Tense == verbs::kImperative) gVerbScreen.Negative = !gVerbScreen.Negative;
            else gVerbScreen.RaVariant = !gVerbScreen.RaVariant;
            return VerbAction::Redraw;
        case kScanF6:
            // The word's next reading (fui: ser, then ir).
            if (s.readingCount > 1) {
                s.reading = (s.reading + 1) % s.readingCount;
                ShowReading(s);
            } else {
                Beep();
            }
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

// A reflexive pronoun just before the captured word on the host's row
// (me levanto) joins the word: it chooses the pronominal verb, and the
// form typed replaces it too.
void WithPronounBefore(String<40>& verb) {
    if (!CapturedWord.captured || CapturedWord.text.View() != verb.View() || CapturedWord.line.Empty()) return;
    const int start = int(CursorColumn()) - (CapturedWord.offset - 1);  // the word's first column
    const std::string_view row = CapturedWord.line.View();
    int end = start - 1;  // 1-based column before the word
    if (end < 2 || end > int(row.size()) || row[size_t(end - 1)] != ' ') return;
    int from = end - 1;
    while (from >= 1 && row[size_t(from - 1)] != ' ') --from;
    const std::string_view before = row.substr(size_t(from), size_t(end - 1 - from));
    static const std::string_view kReflexives[] = {"me", "te", "se", "nos", "os", "Me", "Te", "Se", "Nos", "Os"};
    bool reflexive = false;
    for (std::string_view r : kReflexives) reflexive |= before == r;
    if (!reflexive || before.size() + 1 + size_t(verb.Length()) > 40) return;
    String<40> joined(before);
    joined.Append(' ');
    joined.Append(verb.View());
    CapturedWord.text = joined;
    CapturedWord.offset = uint8_t(CapturedWord.offset + before.size() + 1);
    verb = joined;
}

}  // namespace

void VerbScreen(String<40>& verb) {
    static VerbScreenState s;  // one screen at a time; no heap, no big stack frame
    gPopup.PopupMode = kModeVerb;
    SaveRows(kTop, kTenseBottom);
    if (!CheckDictionaryFiles(kSpanishToEnglish)) return;
    uint16_t cursorPosition, cursorShape;
    GetCursorState(cursorPosition, cursorShape);
    HideCursor();
    s.person = 0;
    s.readingCount = s.reading = 0;
    s.notAVerb = s.fromEnglish = false;
    const DictionaryDescriptor& d = gDictionaries[CurrentDictionary];
    if (verb.Empty()) {
        s.found = ReadEntry(d.CurrentEntry, s.record) && IsVerbEntry(s.record);
        if (!s.found) s.found = ReadEntry(d.FirstVerbEntry, s.record);
        if (s.found) verb = s.record.Headword;
        s.asked = verb;
    } else {
        s.asked = verb;
        WithPronounBefore(verb);
        FindVerbOf(s, verb);
    }
    static const ShortString kTenseHotLetters("````````````````");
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
            uint16_t key;
            if (s.person == 0) {
                DrawKeyHelp(false);
                key = ChooserKey(RunOptionBar(true, true, verbs::kAllTenseCount, gVerbScreen.Tense, kTenseHotLetters,
                                              HighlightTense, true));
            } else {
                DrawKeyHelp(true);
                key = WaitKey();
            }
            if (gVerbScreen.Tense != shownTense) continue;
            action = HandleVerbKey(s, key, verb);
        }
        RestoreRows(kTop, kTenseBottom);
    }
    ShowLineCursor();
    SetCursorState(cursorPosition, cursorShape);
    if (gStartup.ResidentMode) StartFeeding();
}
