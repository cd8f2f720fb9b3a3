// The floors of the tree: every #include in src/ names a header on the
// including file's own floor or one below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Floors from the bottom: the first prefix a path starts with decides. The
// features stand on one another too, in this order: help and the vocabulary
// log under everything that opens them, accent entry over help, the lookup
// window over those, and the verb screen, replace mode and the configuration
// menu over the lookup window.
int FloorOf(const std::string& path) {
    struct { const char* prefix; int floor; } kFloors[] = {
        {"platform/sim/", 1},        // the two machines, over the platform
        {"platform/term/", 1},
        {"platform/", 0},            // platform
        {"store/", 2},               // store
        {"state/", 3},               // shared state
        {"ui/", 4},                  // ui/insert
        {"insert/", 4},
        {"help/", 5},                // features
        {"vocab/", 5},
        {"accent/", 6},
        {"dict/", 7},
        {"verbs/", 8},
        {"replace/", 8},
        {"config/", 8},
        {"cli/", 9},                 // the command line
        {"app/main.cpp", 11},        // main
        {"app/", 10},                // start-up
    };
    for (const auto& f : kFloors)
        if (path.rfind(f.prefix, 0) == 0) return f.floor;
    return -1;
}

// Every quoted include of src/: the including file and the header, both
// relative to src/.
struct Include {
    std::string file, header;
};

std::vector<Include> IncludesOfTheTree(int& files) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(LEX_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<Include> all;
    files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include)) all.push_back({file, m[1]});
    }
    return all;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

TEST(Floors, NoFileIncludesAHeaderFromAFloorAbove) {
    int files = 0;
    std::string upward;
    for (const Include& i : IncludesOfTheTree(files)) {
        const int own = FloorOf(i.file);
        EXPECT_GE(own, 0) << i.file << " lies on no floor";
        const int floor = FloorOf(i.header);
        EXPECT_GE(floor, 0) << i.file << " includes " << i.header << ", on no floor";
        if (floor > own) upward += i.file + " -> " + i.header + "\n";
        // The system knows no machine: only main puts it on the real one,
        // and only tests put it on the simulated one; above the platform
        // nothing reads the machine interface itself.
        const bool machine = i.header.rfind("platform/sim/", 0) == 0 ||
                             i.header.rfind("platform/term/", 0) == 0 ||
                             i.header == "platform/machine.h";
        if (machine && own > 1 && i.file != "app/main.cpp")
            upward += i.file + " -> " + i.header + " (a machine)\n";
    }
    EXPECT_GT(files, 0) << "no sources under src/";
    EXPECT_EQ(upward, "") << "includes from a floor above";
}

// Folders on one floor may use one another, but never both ways round, nor
// round a longer circle: the folders' includes form no cycle.
TEST(Floors, FoldersIncludeOneAnotherInNoCircle) {
    int files = 0;
    std::map<std::string, std::set<std::string>> uses;
    for (const Include& i : IncludesOfTheTree(files)) {
        const std::string from = FolderOf(i.file), to = FolderOf(i.header);
        if (from != to) uses[from].insert(to);
    }
    // Depth first; a folder met again while still on the path closes a circle.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string circle;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : uses[folder]) {
            if (!circle.empty()) break;
            if (state[next] == 1) {
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    circle += *it + " -> ";
                circle += next;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, _] : uses)
        if (state[folder] == 0 && circle.empty()) visit(folder);
    EXPECT_EQ(circle, "") << "folders that include one another round a circle";
}

}  // namespace
