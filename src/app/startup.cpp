// Start-up: the program's main sequence, from the components' initialisation
// to going resident (or the one foreground run).
//
// Contents: the module identity; the notice line; the banners; the
// verb-data loop; the registrations; RunStartup.
#include "app/startup.h"

#include "accent/accent_entry.h"
#include "app/popups.h"
#include "cli/command_line.h"
#include "cli/version.h"
#include "help/help_access.h"
#include "insert/key_queue.h"
#include "platform/files.h"
#include "platform/key_names.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "replace/replace_mode.h"
#include "state/config_block.h"
#include "state/popup_state.h"
#include "state/program_directory.h"
#include "store/store.h"
#include "ui/disk_prompt.h"
#include "ui/frames.h"
#include "verbs/verb_conjugator.h"
#include "vocab/vocabulary_log.h"

ShortString ModuleId() {
    return ShortString(std::string_view(gConfigBlock.Marker.s, gConfigBlock.Marker.len > 17 ? 17 : gConfigBlock.Marker.len));
}

// ---- The notice line ------------------------------------------------------------------------

namespace {

constexpr int kNoticeLength = 32;

// Each byte is kept shifted up by (position * 7 + 3) mod 13, position
// counting from 0, so that the text does not stand in the file as it shows.
constexpr uint8_t Shift(int position) { return uint8_t((position * 7 + 3) % 13); }

struct ScrambledNotice {
    uint8_t bytes[kNoticeLength];
};

constexpr ScrambledNotice Scramble(const char (&text)[kNoticeLength + 1]) {
    ScrambledNotice out{};
    for (int i = 0; i < kNoticeLength; ++i) out.bytes[i] = uint8_t(uint8_t(text[i]) + Shift(i));
    return out;
}

// The notice line, 32 characters, scrambled while compiling.
ScrambledNotice gNotice = Scramble("(c) 2026 The Lexivante Authors  ");
bool gNoticeReady = false;

ShortString NoticeLine() {
    ShortString out;
    for (int i = 0; i < kNoticeLength; ++i) out.Append(char(gNotice.bytes[i]));
    return out;
}

void UnscrambleNotice() {
    if (gNoticeReady) return;
    for (int i = 0; i < kNoticeLength; ++i) gNotice.bytes[i] = uint8_t(gNotice.bytes[i] - Shift(i));
    gNoticeReady = true;
}

constexpr const char* kCreditLine = "Dictionaries: Apertium, FreeDict, WordNet";  // 41 characters

ShortString BlockTextOf(const BlockText<19>& field) {
    return ShortString(std::string_view(field.s, field.len > 19 ? 19 : field.len));
}

ShortString TitleText() { return BlockTextOf(gConfigBlock.ProgramTitle) + " " + kVersion; }

// ---- Banners ---------------------------------------------------------------------------------

void DrawResidentBanner() {
    ClearScreen();
    const uint8_t attr = gColours.HighlightAttr;
    DrawFrame(1, 1, 43, 15, attr, attr, ShortString());
    ShortString rule;
    for (int i = 0; i < 41; ++i) rule.Append(char(0xCD));
    WriteAt(CentreText(TitleText(), 41), 2, 2, attr);
    WriteAt(CentreText(NoticeLine(), 41), 3, 2, attr);
    WriteAt(rule, 4, 2, attr);
    WriteAt(rule, 13, 2, attr);
    WriteAt("...Loading... ", 6, 15, uint8_t(attr | 0x80));
    MoveCursor(1, 16);
}

void DrawForegroundBanner() {
    ClearScreen();
    BrightText();
    PrintText("\r\n\r\n\r\n\r\n");
    PrintText(TitleText());
    PrintText("\r\n");
    PrintText(NoticeLine());
    PrintText("\r\n");
    PrintLine("");
    NormalText();
}

void DrawHotKeyLines() {
    const uint8_t attr = gColours.HighlightAttr;
    struct Line {
        int row;
        const char* label;
        const HotKeyField* key;
    };
    const Line lines[] = {
        {5, " Main Menu              ", &gConfigBlock.MainMenuKey},
        {7, " Spanish to English ", &gConfigBlock.SpanishDictionaryKey},
        {8, " English to Spanish ", &gConfigBlock.EnglishDictionaryKey},
        {9, " Topics of Grammar      ", &gConfigBlock.TopicHelpKey},
        {10, " Verb Conjugations      ", &gConfigBlock.VerbKey},
        {11, " Replace Word-For-Word  ", &gConfigBlock.ReplaceKey},
        {12, " Accent Entry           ", &gConfigBlock.AccentKey},
    };
    WriteAt(PadRight(ShortString(), 41), 6, 2, attr);
    for (const Line& line : lines) {
        ShortString text = PadRight(ShortString(line.label), 24);
        text.Append(PadRight(HotKeyName(line.key->Get()), 17));
        WriteAt(text, line.row, 2, attr);
    }
    WriteAt(PadRight(ShortString(kCreditLine), 41), 14, 2, attr);
}

// ---- Ending --------------------------------------------------------------------------------------

int End(const ShortString& message) {
    ShortString line = message;
    line.Truncate(80);
    PrintLine(line);
    PresentScreen();
    return 1;
}

// ---- Registrations -------------------------------------------------------------------------------

bool Register(int& failedRow) {
    struct HotKeyRow {
        const HotKeyField* key;
        EntryPoint entry;
        PopupStack* stack;
    };
    const HotKeyRow first[] = {
        {&gConfigBlock.MainMenuKey, MainMenuPopup, &gOwnStack},
        {&gConfigBlock.ReplaceKey, ReplacePopup, &gStackB},
        {&gConfigBlock.SpanishDictionaryKey, ForeignPopup, &gStackA},
        {&gConfigBlock.EnglishDictionaryKey, EnglishPopup, &gStackA},
        {&gConfigBlock.TopicHelpKey, GrammarPopup, &gStackA},
        {&gConfigBlock.VerbKey, VerbPopup, &gStackA},
        {&gConfigBlock.AccentKey, AccentPopup, &gStackB},
    };
    failedRow = 0;
    for (const HotKeyRow& row : first) {
        ++failedRow;
        if (!RegisterHotKeyPopup(row.key->Get(), row.entry, row.stack, true)) return false;
    }
    ++failedRow;  // 8
    if (!RegisterRequestedPopup(gStartup.StuffPopHandle, StuffPop, &gStackC)) return false;
    ++failedRow;  // 9
    if (!InstallTickHandler()) return false;
    ++failedRow;  // 10
    if (!RegisterHotKeyPopup(gConfigBlock.ReplaceStopKey.Get(), StopReplace, &gStackB, true)) return false;
    return true;
}

constexpr const char* kRegistrationLabels[11] = {
    "", "Main ", "Replace ", "Foreign ", "English ", "Grammar ", "Verb ", "Accent ",
    "StuffPop ", "ISR ", "Error in StopReplace ",
};

constexpr const char* kUnableToInstall = "Unable to install LANGUAGE LEXIVANTE.";

}  // namespace

// ---- The main sequence ---------------------------------------------------------------------------

int RunStartup(int argc, char** argv) {
    // 1. The components. There is no overlay file: they are part of the
    // executable. Then the platform layer, then each component.
    InitScreenKit();
    if (!InitResidentService()) return End("Unable to install TSR manager");
    InitHelpViewer();
    ResetHelpAccess();
    InitDictionaryStore();
    InitVerbConjugator();
    InitVocabularyLog();

    // 2, 3.
    gConsoleOptions.DirectVideo = true;
    ChooseColourScheme();

    // 4. The command line: only the first parameter counts.
    ShortString word = UpCaseText(SwitchWord(argc, argv));
    word.Truncate(50);
    for (int i = 0; i < word.len; ++i) {
        switch (word.s[i]) {
            case 'M': gStartup.SwitchM = true; break;
            case 'F': gStartup.SwitchF = true; break;
            case 'W':
                gStartup.SwitchW = true;
                gConfigBlock.AccentsOff = 1;
                break;
            case 'S': gStartup.ResidentMode = false; break;
            case 'B': gStartup.SwitchB = true; break;
            default: break;
        }
    }

    // 5. A second resident copy.
    if (gStartup.ResidentMode && IsModuleLoaded(ModuleId())) return End(ModuleId() + " already loaded.");

    // 6, 7.
    UnscrambleNotice();
    if (gStartup.ResidentMode) DrawResidentBanner();
    else DrawForegroundBanner();

    // 8. Screen buffer, program directory, display mode.
    gConsoleOptions.HideCursorOnYesNo = true;
    gConsoleOptions.PickByLetters = true;
    ChooseColourScheme();
    AllocateSavedScreen();
    FindProgramDirectory();
    uint8_t displayMode = gVideo.VideoMode;
    if (gVideo.HerculesKind == 3) displayMode = 3;
    if (gStartup.SwitchM) displayMode = 2;
    SetHelpColours(displayMode);

    // 9. The verb data, with the disk prompt. The verb data are the verb
    // entries of the Spanish-to-English file.
    if (!AwaitDataFile(gStartup.ProgramDirectory, "SPANENG.DIC", PromptOver::HostScreen,
                       [] { return VerbDataPresent(gStartup.ProgramDirectory); })) {
        ClearScreen();
        return End("Program terminated at your request");
    }

    // 10.
    ScreenSaved = false;

    // 11. The foreground run.
    if (!gStartup.ResidentMode) {
        MainMenuPopup(nullptr);
        ReleaseHelpFile();
        return End("Program complete.");
    }

    // 12. The registrations, in their order.
    RegisterModule(ModuleId());
    int failedRow = 0;
    if (!Register(failedRow)) return End(ShortString(kRegistrationLabels[failedRow]) + kUnableToInstall);

    // 13, 14.
    EnablePopups();
    DrawHotKeyLines();

    // 15. Going resident with the heap and its reserve.
    const uint16_t paragraphs = uint16_t(ResidentParagraphs() + gConfigBlock.HeapReserve / 16);
    if (!GoResident(paragraphs, 0)) return End(kUnableToInstall);
    // A host that ended while replace mode ran leaves its last screen on
    // the terminal: it shows the host's own status cells, not ours.
    if (gPopup.ReplaceRunning) ReplaceStop();
    return ResidentExitStatus();
}
