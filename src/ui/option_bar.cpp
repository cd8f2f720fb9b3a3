// The option-bar chooser and the redraw routines of the main menu and the
// configuration menu.
//
// One key at a time: HandleOptionBarKey upper-cases the key's character (a to z and
// the accented small letters of code page 437, so that "á" picks the A
// item), looks it up among the hot letters, and otherwise moves the index
// with the cursor keys of the bar's direction; F1 asks for the context help
// of the menu that is open (PopupMode). The loop in RunOptionBar calls the
// caller's redraw before every key and once more before it returns a choice.
#include "ui/option_bar.h"

#include "platform/bios_keys.h"
#include "platform/screen_kit.h"
#include "platform/text_ops.h"
#include "platform/us_keyboard.h"
#include "state/popup_state.h"
#include "ui/frames.h"
#include "ui/menu_layout.h"

uint16_t MainMenuIndex = 1;
uint16_t ConfigIndex = 1;

namespace {

constexpr uint8_t kEnter = 13;

// The item each redraw routine painted last.
struct HighlightState {
    uint16_t mainMenuPrevious;
    uint16_t configPrevious;
};
HighlightState gHighlight = {1, 1};

// Position (1-based) of c's first occurrence in letters, 0 when none.
int HotLetterPosition(const ShortString& letters, char c) {
    for (int i = 1; i <= letters.Length(); ++i)
        if (letters.At(i) == c) return i;
    return 0;
}

void Step(const OptionBar& bar, bool forward) {
    uint16_t& index = *bar.index;
    if (forward) {
        if (index < bar.count) ++index;
        else if (bar.wrap) index = 1;
    } else {
        if (index > 1) --index;
        else if (bar.wrap) index = bar.count;
    }
}

void PaintMainMenuItem(uint16_t item, uint8_t attr) {
    if (item < 1 || item > kMainMenuItems) return;
    const MenuItemPlace& p = MainMenuItemPlaces[item];
    PaintAttrs(p.Length + 2, p.Row, p.Column - 1, attr);
}

void PaintConfigItem(uint16_t item, uint8_t attr) {
    if (item < 1 || item > kConfigItems) return;
    PaintAttrs(kConfigItemWidth, ConfigItemRow(item), kConfigItemColumn, attr);
}

}  // namespace

void (*gOptionBarHelp)(uint16_t topic) = nullptr;

BarStep HandleOptionBarKey(const OptionBar& bar, uint16_t key) {
    uint16_t& index = *bar.index;
    const uint16_t old = index;
    BarStep step{BarAction::Stay, 0, 0};
    // The grey editing keys of an enhanced keyboard carry 0xE0: keys without a character.
    const char c = IsExtendedKey(key) ? '\0' : UpCaseKeyLetter(char(CharOf(key)));

    if (c != '\0') {
        if (const int position = HotLetterPosition(*bar.hotLetters, c); position != 0) {
            index = uint16_t(position);
            step.action = BarAction::Choose;
        } else if (uint8_t(c) == kBarEscaped) {
            step.action = BarAction::Escape;
        } else if (uint8_t(c) == kEnter || bar.returnOnMove) {
            step.action = BarAction::Choose;
        }
        return step;
    }

    const uint8_t scan = ScanOf(key);
    if (scan == kScanF1) {
        // Help belongs to the two menus; in any other list F1 only moves nothing.
        if (bar.vertical && gPopup.PopupMode == kModeConfiguration) step.helpTopic = kConfigBarHelpTopic;
        if (!bar.vertical && gPopup.PopupMode == kModeMainMenu) step.helpTopic = kMainMenuHelpTopic;
    } else if (bar.vertical) {
        switch (scan) {
            case kScanUp: Step(bar, false); break;
            case kScanDown: Step(bar, true); break;
            case kScanHome: index = 1; break;
            case kScanEnd: index = bar.count; break;
            default: break;
        }
    } else {
        switch (scan) {
            case kScanLeft: Step(bar, false); break;
            case kScanRight: Step(bar, true); break;
            default: break;
        }
    }
    if (!bar.returnOnMove) return step;  // a move is redrawn; any other key is spent
    if (index == old) {
        step.action = BarAction::HandBack;
        step.scan = scan;
    } else {
        step.action = BarAction::Choose;
    }
    return step;
}

uint8_t ChosenResult(const OptionBar& bar) {
    const char letter = bar.hotLetters->At(*bar.index);
    if (letter == kNoHotLetter) return kNoLetterResult;
    return letter == '\0' ? kEnter : uint8_t(letter);
}

uint8_t RunOptionBar(bool vertical, bool wrap, uint16_t count, uint16_t& index,
                     const ShortString& hotLetters, void (*redraw)(), bool returnOnMove) {
    if (count == 0) return kBarEscaped;  // nothing to choose from
    if (index < 1 || index > count) index = 1;
    const OptionBar bar{vertical, wrap, count, &index, &hotLetters, returnOnMove};
    for (;;) {
        redraw();
        const BarStep step = HandleOptionBarKey(bar, WaitKey());
        if (step.helpTopic != 0 && gOptionBarHelp) gOptionBarHelp(step.helpTopic);
        switch (step.action) {
            case BarAction::Stay: break;
            case BarAction::Escape: return kBarEscaped;
            case BarAction::HandBack: return step.scan;
            case BarAction::Choose: {
                const uint8_t result = ChosenResult(bar);
                redraw();
                return result;
            }
        }
    }
}

void HighlightMainMenuItem() {
    PaintMainMenuItem(gHighlight.mainMenuPrevious, gColours.TextAttr);
    PaintMainMenuItem(MainMenuIndex, gColours.HighlightAttr);
    gHighlight.mainMenuPrevious = MainMenuIndex;
}

void HighlightConfigItem() {
    PaintConfigItem(gHighlight.configPrevious, gColours.TextAttr);
    PaintConfigItem(ConfigIndex, gColours.HighlightAttr);
    gHighlight.configPrevious = ConfigIndex;
}

void ResetOptionBarState() {
    MainMenuIndex = 1;
    ConfigIndex = 1;
    gHighlight = HighlightState{1, 1};
}
