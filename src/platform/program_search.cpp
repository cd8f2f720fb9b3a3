// The program-file search: a name as given, then in the directory the
// running program was loaded from, then in each directory of PATH.
#include "platform/files.h"

#include <cstring>
#include <string_view>

#include "platform/machine.h"

namespace {

// Whether name is in directory; found is then its full name. A directory
// whose name with ours would not fit in a text is skipped, rather than cut
// into the name of some other file.
bool FoundIn(std::string_view directory, const ShortString& name, ShortString& found) {
    const size_t slash = !directory.empty() && directory.back() != '/' ? 1 : 0;
    if (directory.empty() || directory.size() + slash + size_t(name.len) > 255) return false;
    ShortString candidate(directory);
    if (slash) candidate.Append('/');
    candidate.Append(name);
    if (!FileIsPresent(candidate)) return false;
    found = candidate;
    return true;
}

}  // namespace

bool FindProgramFile(const ShortString& name, ShortString& found) {
    found = name;
    if (FileIsPresent(name)) return true;
    // The directory the running program was loaded from; a name too long
    // for a text would be cut into that of another directory.
    char exe[512];
    if (gMachine->ExecutablePath(exe, sizeof exe) && std::strlen(exe) <= 255 &&
        FoundIn(DirectoryOf(ShortString(exe)).View(), name, found))
        return true;
    // Each directory of PATH, left to right; empty entries are skipped.
    const char* path = gMachine->GetEnv("PATH");
    if (!path) return false;
    while (*path) {
        const char* end = std::strchr(path, ':');
        const size_t n = end ? size_t(end - path) : std::strlen(path);
        if (FoundIn(std::string_view(path, n), name, found)) return true;
        if (!end) break;
        path = end + 1;
    }
    found = name;
    return false;
}
