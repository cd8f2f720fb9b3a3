// The prompt for a data file that cannot be used (see disk_prompt.h):
//
//   ╒═ SPANENG.DIC in ~/.local/lib/lexivante/ is missing or damaged ═╕
//   │ Reinstall it, then press any key; <ESC> to exit.               │
//   ╘════════════════════════════════════════════════════════════════╛
#include "ui/disk_prompt.h"

#include "platform/bios_keys.h"
#include "platform/files.h"
#include "platform/screen_kit.h"
#include "state/program_directory.h"
#include "ui/frames.h"

const char* const kMissingFileLine = "Reinstall it, then press any key; <ESC> to exit.";

namespace {

constexpr int kTitleWidth = 70;  // the message box's top line holds 72, and a line each side stays

// The rows under the message box, kept while it stands over a window.
uint8_t gUnderMessageBox[3 * 160];

void KeepMessageRows() { SaveScreenRect(1, MessageRow, 80, MessageRow + 2, gUnderMessageBox); }
void PutBackMessageRows() { RestoreScreenRect(1, MessageRow, 80, MessageRow + 2, gUnderMessageBox); }

}  // namespace

ShortString MissingFileTitle(const PathText& directory, std::string_view fileName) {
    PathText where = HomeAbbreviated(directory);
    const std::string_view what = FileIsUnreadable(directory + fileName) ? " cannot be read " : " is missing or damaged ";
    const int fixed = int(fileName.size()) + int(sizeof "  in " - 1) + int(what.size());
    const int room = kTitleWidth - fixed;
    if (where.Length() > room && room > 4) {
        // The end of a long directory says more than its start.
        PathText cut("...");
        cut.Append(where.View().substr(size_t(where.Length() - (room - 3))));
        where = cut;
    }
    ShortString title(" ");
    title.Append(fileName);
    title.Append(" in ");
    title.Append(where);
    title.Append(what);
    return title;
}

uint16_t MissingFilePrompt(const PathText& directory, std::string_view fileName) {
    return MessageReadKey(MissingFileTitle(directory, fileName), ShortString(kMissingFileLine));
}

bool RetryDataFile(const PathText& directory, std::string_view fileName, PromptOver over) {
    const bool overWindow = over == PromptOver::Window;
    if (overWindow) KeepMessageRows();
    const uint16_t key = MissingFilePrompt(directory, fileName);
    if (overWindow) PutBackMessageRows();
    if (CharOf(key) == uint8_t(kCharEsc)) return false;
    if (!ReopenOverlayFile(directory)) {
        TimedMessage("Error reading Overlay file", 1000);
        if (overWindow) PutBackMessageRows();
    }
    return true;
}
