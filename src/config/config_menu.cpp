// The configuration menu.
//
// The shape of the lookup window: one use keeps its state in one record
// (ConfigMenu, the chooser over the items); HandleConfigMenuKey turns one
// key into an action, the option bar's step moving the highlight (Up, Down,
// Home, End; F1 the menu's help) and Enter choosing, Esc closing; the loop
// in RunConfigurationMenu draws the box from the block, reads keys until
// one chooses or closes, takes the box away again (rows 4 to 17 back from
// the saved host screen) and acts on the item, then draws the box anew with
// the new values and the highlight where it was. Hot keys, the accent
// option and the speed act at once; only items 10 and 11 reach the
// executable.
//
// The factory reset moves the live pop-ups too: the block's keys and the
// keys the resident service fires on stay the same, so the factory keys work
// at once and a later capture starts from the key the pop-up really has.
#include "config/config_menu.h"

#include "config/config_save.h"
#include "config/hot_key_capture.h"
#include "help/help_access.h"
#include "platform/key_names.h"
#include "platform/resident_service.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "state/startup_state.h"
#include "store/store.h"
#include "ui/frames.h"
#include "ui/menu_layout.h"
#include "ui/option_bar.h"
#include "ui/prompts.h"

const ConfigHotKeyItem kConfigHotKeyItems[8] = {
    {nullptr, nullptr},
    {&ConfigBlock::MainMenuKey, "Main menu"},
    {&ConfigBlock::EnglishDictionaryKey, "English dictionary"},
    {&ConfigBlock::SpanishDictionaryKey, nullptr},
    {&ConfigBlock::TopicHelpKey, "Topic Help"},
    {&ConfigBlock::VerbKey, "Verb Conjugations"},
    {&ConfigBlock::ReplaceKey, "Replace Word-For-Word"},
    {&ConfigBlock::AccentKey, "Accents"},
};

namespace {

// The menu's rows: the label of item i (row i + 4); items 2 and 3 show the
// dictionaries' titles from column 39 instead.
constexpr const char* kLabels[kConfigItems + 1] = {
    "", "Main menu", nullptr, nullptr, "Topic Help", "Verb Conjugations", "Replace Word-For-Word",
    "Accents", "Enable Accents", "Character Insert", "Save configuration",
    "Restore to Factory Configuration", "General Program Information",
};

// The speed as the menu shows it; a value no menu writes (a damaged
// executable) is shown as its number.
ShortString SpeedText(uint8_t speed) {
    switch (speed) {
        case kSpeedSlow: return "SLOW  ";
        case kSpeedNormal: return "NORMAL";
        case kSpeedFast: return "FAST  ";
        default: return PadRight(NumberText(speed), 6);
    }
}

// Item 9: SLOW, NORMAL, FAST, SLOW...; replace mode's interval with it. A
// damaged value starts the cycle again at SLOW.
void NextSpeed() {
    ConfigBlock& b = gConfigBlock;
    b.InsertSpeed = b.InsertSpeed >= kSpeedFast ? uint8_t(kSpeedSlow) : uint8_t(b.InsertSpeed + 1);
    b.ReplaceInterval = ReplaceIntervalFor(b.InsertSpeed);
}

void CaptureItem(uint16_t item) {
    const ConfigHotKeyItem& k = kConfigHotKeyItems[item];
    const ShortString label = k.label ? ShortString(k.label) : ShortString(TextOf(gConfigBlock.SpanishDictionaryLabel));
    CaptureHotKey(gConfigBlock.*k.field, label);
}

void ActOn(uint16_t item) {
    if (item >= 1 && item <= 7) {
        CaptureItem(item);
    } else if (item == 8) {
        gConfigBlock.AccentsOff = gConfigBlock.AccentsOff == 0 ? 1 : 0;
    } else if (item == 9) {
        NextSpeed();
    } else if (item == 10) {
        SaveConfiguration();
    } else if (item == 11) {
        RestoreFactoryConfigurationLive();
        SaveConfiguration();
    } else if (item == 12) {
        ShowContextHelp(ConfigHelpTopic);
    }
}

// One use of the menu.
struct ConfigMenu {
    OptionBar bar;  // the chooser over the twelve items, on ConfigIndex
};

// What a key asks of the loop.
enum class ConfigAction : uint8_t {
    kNone,    // the highlight drawn again, the next key read
    kChoose,  // the item at ConfigIndex acts
    kClose,   // the menu ends
};

// One key of the menu into what the loop does next.
ConfigAction HandleConfigMenuKey(const ConfigMenu& m, uint16_t key) {
    const BarStep step = HandleOptionBarKey(m.bar, key);
    if (step.helpTopic != 0) ShowContextHelp(step.helpTopic);
    switch (step.action) {
        case BarAction::Escape: return ConfigAction::kClose;
        case BarAction::Choose: return ConfigAction::kChoose;
        default: return ConfigAction::kNone;
    }
}

// A scan code for parking a pop-up while the others move: one that no hot
// key of the block names, old or new, nor the replace-stop key.
bool ParkedScanFree(uint8_t scan, const uint16_t (&before)[8]) {
    if (scan == (gConfigBlock.ReplaceStopKey.Get() & 0xFF)) return false;
    for (int i = 1; i <= 7; ++i)
        if (scan == (before[i] & 0xFF) || scan == ((gConfigBlock.*kConfigHotKeyItems[i].field).Get() & 0xFF))
            return false;
    return true;
}

}  // namespace

void RestoreFactoryConfigurationLive() {
    uint16_t before[8] = {};
    for (int i = 1; i <= 7; ++i) before[i] = (gConfigBlock.*kConfigHotKeyItems[i].field).Get();
    RestoreFactoryConfiguration();
    // First every pop-up whose key changes is parked on a free scan code,
    // so that keys can trade places; then each goes to its factory key. A
    // pop-up that is not registered has nothing to move.
    uint16_t parked[8] = {};
    uint8_t scan = 134;
    for (int i = 1; i <= 7; ++i) {
        const uint16_t factory = (gConfigBlock.*kConfigHotKeyItems[i].field).Get();
        if (factory == before[i]) continue;
        for (; scan >= 1 && !parked[i]; --scan)
            if (ParkedScanFree(scan, before) && ReplaceHotKey(before[i], scan)) parked[i] = scan;
    }
    for (int i = 1; i <= 7; ++i) {
        if (!parked[i]) continue;
        HotKeyField& field = gConfigBlock.*kConfigHotKeyItems[i].field;
        if (ReplaceHotKey(parked[i], field.Get())) continue;
        ReplaceHotKey(parked[i], before[i]);  // back where it was, and the block says so
        field.Set(before[i]);
    }
}

void DrawConfigurationMenu() {
    DrawBox(" Configuration Menu ", kConfigTop, kConfigBottom, kConfigLeft, kConfigRight);
    const uint8_t attr = gColours.TextAttr;
    for (uint16_t item = 1; item <= kConfigItems; ++item) {
        const int row = ConfigItemRow(item);
        if (item == 2 || item == 3) WriteAt(gDictionaries[item - 2].Title, row, kConfigItemColumn, attr);
        else WriteAt(kLabels[item], row, kConfigLabelColumn, attr);
        const int value = kConfigValueColumn;
        if (item <= 7) WriteAt(HotKeyName((gConfigBlock.*kConfigHotKeyItems[item].field).Get()), row, value, attr);
        if (item == 8) WriteAt(gConfigBlock.AccentsOff == 0 ? "ON " : "OFF", row, value, attr);
        if (item == 9) WriteAt(SpeedText(gConfigBlock.InsertSpeed), row, value, attr);
    }
}

void RunConfigurationMenu() {
    if (!gStartup.ResidentMode) {
        MessageAnyKey("Configure only valid if memory-resident");
        return;
    }
    static const ShortString kNoHotLetters;  // the items are chosen with Enter only
    const ConfigMenu m{{true, true, kConfigItems, &ConfigIndex, &kNoHotLetters, false}};
    ConfigAction action;
    do {  // one view of the box per item acted on
        DrawConfigurationMenu();
        if (ConfigIndex < 1 || ConfigIndex > kConfigItems) ConfigIndex = 1;
        do {
            HighlightConfigItem();
            action = HandleConfigMenuKey(m, WaitKey());
        } while (action == ConfigAction::kNone);
        if (action == ConfigAction::kChoose) HighlightConfigItem();
        RestoreRows(kConfigTop, kConfigBottom);
        if (action == ConfigAction::kChoose) ActOn(ConfigIndex);
    } while (action == ConfigAction::kChoose);
}
