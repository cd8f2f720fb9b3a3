// Paths: a name made full, its directory and file name, the running
// executable's directory, the home directory written "~".
#include "platform/files.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string_view>

#include "platform/machine.h"

bool ReadProcSelfExe(char* out, size_t size) {
    const ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n <= 0 || size_t(n) >= size - 1) return false;
    out[n] = '\0';
    return true;
}

PathText ExecutableDirectory() {
    char exe[PATH_MAX];
    const bool known = gMachine ? gMachine->ExecutablePath(exe, sizeof exe) : ReadProcSelfExe(exe, sizeof exe);
    if (!known || exe[0] != '/' || std::strlen(exe) >= size_t(kPathCapacity)) return PathText();
    PathText dir = DirectoryOf(PathText(exe));
    if (!dir.Empty() && dir.s[dir.len - 1] != '/') dir.Append('/');
    return dir;
}

PathText HomeAbbreviated(const PathText& path) {
    const char* home = gMachine ? gMachine->GetEnv("HOME") : nullptr;
    if (!home) return path;
    std::string_view h(home);
    while (h.size() > 1 && h.back() == '/') h.remove_suffix(1);
    const std::string_view p = path.View();
    if (h.size() <= 1 || p.size() <= h.size() || p.substr(0, h.size()) != h || p[h.size()] != '/') return path;
    PathText out("~");
    out.Append(p.substr(h.size()));
    return out;
}

PathText FullPath(const PathText& name) {
    if (!name.Empty() && name.s[0] == '/') return name;
    char cwd[PATH_MAX];
    if (!gMachine->CurrentDirectory(cwd, sizeof cwd)) return name;
    PathText out(cwd);
    if (out.Empty() || out.s[out.len - 1] != '/') out.Append('/');
    // "./name" is the name in the current directory.
    std::string_view rest = name.View();
    while (rest.size() >= 2 && rest[0] == '.' && rest[1] == '/') rest.remove_prefix(2);
    // A name that would not fit whole stays as it was rather than be cut
    // into the name of another file.
    if (size_t(out.Length()) + rest.size() > size_t(kPathCapacity)) return name;
    out.Append(rest);
    return out;
}

PathText DirectoryOf(const PathText& path) {
    for (int i = path.len; i >= 1; --i)
        if (path.s[i - 1] == '/') return path.Copy(1, i == 1 ? 1 : i - 1);  // the root keeps its '/'
    return PathText();
}

ShortString FileNameOf(const PathText& path) {
    for (int i = path.len; i >= 1; --i)
        if (path.s[i - 1] == '/') return ShortString(path.Copy(i + 1, path.len - i));
    return ShortString(path);
}
