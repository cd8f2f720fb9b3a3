// What the help viewer's three parts share (the interface is help_viewer.h):
// the reader (help_file.cpp) holds the open file and the viewer's state and
// walks the file's records; the topic window (help_topic_window.cpp) and
// the index (help_index.cpp) draw from them, and share the backdrop and the
// key line of their frames. Only these three files include it.
//
// The whole file is copied once into memory (one sealed copy that every
// session of the user shares, where the system offers it: see files.h),
// gHelpBytes points at it, and it is validated before the
// handle is given out: every offset, length and mark is checked there, so
// that the code that walks records does without further bounds tests.
#pragma once

#include <cstdint>

#include "help/help_format.h"
#include "help/help_viewer.h"
#include "platform/short_string.h"

namespace help_viewer_parts {

constexpr int kMaxTopics = help_format::kMaxTopicNumber;

struct WindowPlace {
    uint8_t left, top, bottom, margin;  // frame column, frame rows, columns between frame and text
};

struct HelpViewerState {
    bool open;                   // gHelpBytes holds a validated file
    uint32_t size;               // its size
    uint16_t topicCount;
    uint8_t colours[8];          // the slots of HelpColours
    WindowPlace topicWindow;     // from OpenHelpFile
    uint16_t byName[kMaxTopics]; // topic indexes in the order of their names
};

extern HelpViewerState gViewer;
extern const uint8_t* gHelpBytes;  // the open file's copy

enum Slot { kFrame, kText, kTitle, kSelected, kIndexLine, kEmphasis, kReference, kKeyLine };

inline uint8_t Colour(Slot slot) { return gViewer.colours[slot]; }

inline bool Usable(HelpHandle handle) { return handle != kNoHelpFile && gViewer.open; }

// A window place that fits the screen: given bytes outside it give way to
// the defaults.
WindowPlace Fit(WindowPlace w, int textWidth);
inline int RightOf(const WindowPlace& w, int textWidth) { return w.left + 2 * w.margin + textWidth - 1; }

// ---- The records of the open file (help_file.cpp); index is a table index -------------------
uint16_t NumberAt(uint16_t index);
uint16_t LineCountAt(uint16_t index);
// The table index of topic number, -1 when there is none.
int IndexOf(uint16_t number);
ShortString NameAt(uint16_t index);
// Key word k of a topic.
ShortString KeyWordAt(uint16_t index, int k);
uint8_t KeyWordCount(uint16_t index);
// Line l of a topic: its bytes and length.
const uint8_t* LineAt(uint16_t index, uint16_t line, uint8_t& length);
// Cross-reference r (0-based, in reading order) of a topic: its line and
// target; false when the topic has fewer.
bool ReferenceAt(uint16_t index, int r, uint16_t& line, uint16_t& target);
int ReferenceCount(uint16_t index);

// ---- What both windows use (help_topic_window.cpp) -----------------------------------------
// Saves what a window covers, and the cursor; puts both back.
struct Backdrop {
    int left, top, right, bottom;
    uint16_t cursorPosition, cursorShape;
};
Backdrop SaveBackdrop(int left, int top, int right, int bottom);
void RestoreBackdrop(const Backdrop& b);
// The key line written into the bottom frame line, centred.
void DrawKeyLine(const ShortString& keys, int left, int right, int row);

}  // namespace help_viewer_parts
