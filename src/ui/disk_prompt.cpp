// The prompt for a data file that cannot be used (see disk_prompt.h):
//
//   ╒═ SPANENG.DIC in ~/.local/lib/lexivante/ is missing or damaged ═╕
//   │ Reinstall it, then press any key; <ESC> to exit.               │
//   ╘════════════════════════════════════════════════════════════════╛
#include "ui/disk_prompt.h"

#include "platform/files.h"
#include "ui/frames.h"

const char* const kMissingFileLine = "Reinstall it, then press any key; <ESC> to exit.";

namespace {

constexpr int kTitleWidth = 70;  // the message box's top line holds 72, and a line each side stays

}  // namespace

ShortString MissingFileTitle(const ShortString& directory, std::string_view fileName) {
    ShortString where = HomeAbbreviated(directory);
    const int fixed = int(fileName.size()) + int(sizeof "  in  is missing or damaged " - 1);
    const int room = kTitleWidth - fixed;
    if (where.Length() > room && room > 4) {
        // The end of a long directory says more than its start.
        ShortString cut("...");
        cut.Append(where.View().substr(size_t(where.Length() - (room - 3))));
        where = cut;
    }
    ShortString title(" ");
    title.Append(fileName);
    title.Append(" in ");
    title.Append(where);
    title.Append(" is missing or damaged ");
    return title;
}

uint16_t MissingFilePrompt(const ShortString& directory, std::string_view fileName) {
    return MessageReadKey(MissingFileTitle(directory, fileName), ShortString(kMissingFileLine));
}
