// The program-file search. The program's own files are those beside the
// running executable, in the directory /proc/self/exe names: neither the
// current directory nor PATH plays a part, so that a folder the user
// happens to stand in (holding some other LEXIVANT.EXE) is never taken for
// the program's. A name with a '/' in it is a path the user gave, taken as
// it stands.
#include "platform/files.h"

bool FindProgramFile(const PathText& name, PathText& found) {
    found = name;
    if (name.Empty()) return false;
    if (name.Contains('/')) {
        found = FullPath(name);
        return FileIsPresent(found);
    }
    const PathText directory = ExecutableDirectory();
    if (directory.Empty() || directory.Length() + name.Length() > kPathCapacity) return false;
    const PathText candidate = directory + name;
    if (!FileIsPresent(candidate)) return false;
    found = candidate;
    return true;
}
