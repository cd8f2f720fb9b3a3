// Questions and one-line prompts in the message box (rows 8 to 10,
// columns 4 to 77, its text line row 9 from column 6). Each opens the box,
// asks its one thing and closes the box again.
#include "ui/prompts.h"

#include "state/popup_state.h"
#include "ui/frames.h"

bool PopupEscaped = false;

namespace {

constexpr int kTextRow = MessageRow + 1;  // the message box's text line
constexpr int kTextColumn = 6;
// The longest prompt that leaves the field its one cell inside the box.
constexpr int kLongestPrompt = 69;

}  // namespace

bool AskYesNo(const ShortString& title, const ShortString& question, char defaultAnswer) {
    if (!TextScreenReady()) {
        // Nothing can be asked: the caller must not go on as if the user
        // had agreed, so this counts as backing out.
        PopupEscaped = true;
        return false;
    }
    OpenMessageBox(title, "");
    bool escaped = false;
    const bool yes =
        ReadYesNo(question, kTextRow, kTextColumn, gColours.TextAttr, defaultAnswer, escaped);
    PopupEscaped = escaped;
    CloseMessageBox();
    return yes && !escaped;
}

int PromptFieldLength(const ShortString& prompt) {
    if (prompt.Empty()) return 70;
    const int length = 77 - 5 - (prompt.Length() + 1) - 2;
    return length < 0 ? 0 : length;
}

void PromptForTextLimited(const ShortString& title, const ShortString& prompt,
                          ShortString& text, int capacity, bool& escaped) {
    OpenMessageBox(title, "");
    // A prompt too long for the box is cut so that prompt and field stay
    // inside its frame.
    ShortString shown = prompt;
    shown.Truncate(kLongestPrompt);
    int length = PromptFieldLength(shown);
    if (capacity < 0) capacity = 0;
    if (length > capacity) length = capacity;
    gPopup.AccentEntryAllowed = true;
    const uint8_t attr = gColours.TextAttr;
    EditLine(shown, kTextRow, kTextColumn, length, attr, attr, attr, escaped, text);
    text.Truncate(capacity);
    CloseMessageBox();
    gPopup.AccentEntryAllowed = false;
}

void MessageAnyKey(const ShortString& text) {
    ShortString message = text;
    message.Truncate(80);
    message.Append(". Press any key...");
    message.Truncate(80);
    MessageReadKey("", message);
}
