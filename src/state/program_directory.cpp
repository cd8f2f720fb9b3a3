// The program directory (see program_directory.h).
#include "state/program_directory.h"

#include "platform/files.h"
#include "platform/screen_kit.h"
#include "state/config_block.h"
#include "state/startup_state.h"
#include "store/store.h"

namespace {

ShortString ExeName() {
    return ShortString(std::string_view(gConfigBlock.ExeName.s, gConfigBlock.ExeName.len > 12 ? 12 : gConfigBlock.ExeName.len));
}

}  // namespace

void FindProgramDirectory() {
    ShortString directory;
    ShortString found;
    if (FindProgramFile(ExeName(), found)) {
        ShortString full = FullPath(found);
        full.Truncate(kProgramDirectoryCapacity);
        directory = DirectoryOf(full);
        directory.Truncate(kProgramDirectoryCapacity);
    } else {
        PrintLine(ShortString("Warning:  ") + ExeName() + " not found.");
    }
    // FullPath gives an absolute name, so the directory has no blanks of
    // padding; blanks at its end belong to its name (Linux allows them).
    if (directory.Empty() || directory.s[directory.len - 1] != '/') directory.Append('/');
    directory.Truncate(kProgramDirectoryCapacity);
    gStartup.ProgramDirectory = directory;
    SetDictionaryDirectory(directory);
}

bool ReopenOverlayFile(const ShortString& directory) {
    // The components are part of the executable; after a disk change only
    // the data files are opened anew, on their next use.
    SetDictionaryDirectory(directory);
    return true;
}
