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
    // The program's directory is the running executable's, whatever
    // folder the user stands in. When the file the block names is not
    // there (the program was renamed), the warning says so, and the data
    // files are still those beside the executable.
    PathText directory;
    PathText found;
    if (FindProgramFile(ExeName(), found)) {
        directory = DirectoryOf(FullPath(found));
        FileDiscardStaleCopy(found);  // left by a save that was killed
    } else {
        PrintLine(ShortString("Warning:  ") + ExeName() + " not found.");
    }
    if (directory.Empty()) directory = ExecutableDirectory();
    // FullPath gives an absolute name, so the directory has no blanks of
    // padding; blanks at its end belong to its name (Linux allows them).
    if (directory.Empty() || directory.s[directory.len - 1] != '/') directory.Append('/');
    gStartup.ProgramDirectory = directory;
    SetDictionaryDirectory(directory);
}

bool ReopenOverlayFile(const PathText& directory) {
    // The components are part of the executable; after a disk change only
    // the data files are opened anew, on their next use.
    SetDictionaryDirectory(directory);
    return true;
}
