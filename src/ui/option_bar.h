// The option-bar chooser: a highlight moved over a fixed set of items that
// the caller has drawn, picked with Enter or with the item's hot letter.
// The main menu bar, the configuration menu and the verb-tense list use it.
//
// Items are numbered 1 to count; the current index belongs to the caller
// (a global that is never reset, so each menu reopens on its last item).
// The chooser never draws text: it calls the caller's redraw routine, which
// repaints the previously highlighted item in TextAttr and the current one
// in HighlightAttr and records the current one as the previous.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

// Hot letter of an item without a letter of its own; reported as kNoLetterResult.
constexpr char kNoHotLetter = '`';
constexpr uint8_t kNoLetterResult = 2;
constexpr uint8_t kBarEscaped = 27;

// F1's context help. The help viewer lives on the features' floor, above
// this one, so the chooser reaches it through this hook, empty until help
// access installs itself (ResetHelpAccess, at start-up and at every reset),
// and names its two topics itself (help/help_access.h's MainMenuTopic and
// ConfigBarTopic check they agree).
extern void (*gOptionBarHelp)(uint16_t topic);
constexpr uint16_t kMainMenuHelpTopic = 73;
constexpr uint16_t kConfigBarHelpTopic = 74;

// Reads keys until Esc (27), Enter or a hot letter (the item's letter, 2
// for a backquote); with returnOnMove also after every other key: the new
// item's letter after a move, or the scan code of an extended key that did
// not move the highlight.
uint8_t RunOptionBar(bool vertical, bool wrap, uint16_t count, uint16_t& index,
                     const ShortString& hotLetters, void (*redraw)(), bool returnOnMove);

// ---- One key of the chooser ---------------------------------------------------------------
// The chooser's state while it runs: the caller's arguments and the index.
struct OptionBar {
    bool vertical;                  // Up, Down, Home, End; else Left and Right
    bool wrap;                      // past the last item to the first and back
    uint16_t count;                 // items 1 to count
    uint16_t* index;                // the caller's current item
    const ShortString* hotLetters;  // letter of item i at position i
    bool returnOnMove;              // hand every key back to the caller
};

enum class BarAction : uint8_t {
    Stay,    // read the next key (after a redraw)
    Choose,  // return the current item's letter (after a redraw)
    Escape,  // return 27, no redraw
    HandBack,  // return the scan code of a key that did not move, no redraw
};

struct BarStep {
    BarAction action;
    uint8_t scan;        // for HandBack
    uint16_t helpTopic;  // context help to show first, 0 none
};

// Turns one BIOS key code into the chooser's action, moving the index.
BarStep HandleOptionBarKey(const OptionBar& bar, uint16_t key);
// What the chooser returns for the current item: its hot letter, 2 for a
// backquote, Enter (13) for an item without a letter.
uint8_t ChosenResult(const OptionBar& bar);

// ---- The two menus' redraw routines and their remembered items --------------------------------
extern uint16_t MainMenuIndex;  // the main menu's item, 1 to 8
extern uint16_t ConfigIndex;    // the configuration menu's item, 1 to 12

// The main menu bar (row 2): the previous item and then the current one
// repainted with a blank either side of its word (ui/menu_layout.h's
// MainMenuItemPlaces).
void HighlightMainMenuItem();
// The configuration menu: item i is the 41 cells of row i + 4 from column 39.
void HighlightConfigItem();

// The menus' items back to 1, as when the program starts (tests).
void ResetOptionBarState();
