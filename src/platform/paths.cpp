// Paths: a name made full, its directory and file name, the running
// executable's directory, the home directory written "~".
#include "platform/files.h"

#include <unistd.h>

#include <cstring>
#include <string_view>

#include "platform/machine.h"

bool ReadProcSelfExe(char* out, size_t size) {
    const ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n <= 0 || size_t(n) >= size - 1) return false;
    out[n] = '\0';
    return true;
}

ShortString ExecutableDirectory() {
    char exe[512];
    const bool known = gMachine ? gMachine->ExecutablePath(exe, sizeof exe) : ReadProcSelfExe(exe, sizeof exe);
    if (!known || std::strlen(exe) >= 250) return ShortString();
    ShortString dir = DirectoryOf(ShortString(exe));
    if (!dir.Empty() && dir.s[dir.len - 1] != '/') dir.Append('/');
    return dir;
}

ShortString HomeAbbreviated(const ShortString& path) {
    const char* home = gMachine ? gMachine->GetEnv("HOME") : nullptr;
    if (!home) return path;
    std::string_view h(home);
    while (h.size() > 1 && h.back() == '/') h.remove_suffix(1);
    const std::string_view p = path.View();
    if (h.size() <= 1 || p.size() <= h.size() || p.substr(0, h.size()) != h || p[h.size()] != '/') return path;
    ShortString out("~");
    out.Append(p.substr(h.size()));
    return out;
}

ShortString FullPath(const ShortString& name) {
    if (!name.Empty() && name.s[0] == '/') return name;
    char cwd[256];
    if (!gMachine->CurrentDirectory(cwd, sizeof cwd)) return name;
    ShortString out(cwd);
    if (out.Empty() || out.s[out.len - 1] != '/') out.Append('/');
    // "./name" is the name in the current directory.
    std::string_view rest = name.View();
    while (rest.size() >= 2 && rest[0] == '.' && rest[1] == '/') rest.remove_prefix(2);
    out.Append(rest);
    return out;
}

ShortString DirectoryOf(const ShortString& path) {
    for (int i = path.len; i >= 1; --i)
        if (path.s[i - 1] == '/') return path.Copy(1, i == 1 ? 1 : i - 1);  // the root keeps its '/'
    return ShortString();
}

ShortString FileNameOf(const ShortString& path) {
    for (int i = path.len; i >= 1; --i)
        if (path.s[i - 1] == '/') return path.Copy(i + 1, path.len - i);
    return path;
}
