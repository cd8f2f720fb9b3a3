// The floors of the tree: every #include in src/ names a header on the
// including file's own floor or one below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Floors from the bottom: the first prefix a path starts with decides.
int FloorOf(const std::string& path) {
    struct { const char* prefix; int floor; } kFloors[] = {
        {"shell/console/", 0},  // platform
        {"dict/store/", 1},     // store
        {"state/", 2},          // shared state
        {"ui/", 3},             // ui/insert
        {"insert/", 3},
        {"dict/", 4},           // features
        {"help/", 4},
        {"verbs/", 4},
        {"replace/", 4},
        {"accent/", 4},
        {"config/", 4},
        {"shell/main.cpp", 6},  // main
        {"shell/", 5},          // start-up
    };
    for (const auto& f : kFloors)
        if (path.rfind(f.prefix, 0) == 0) return f.floor;
    return -1;
}

TEST(Floors, NoFileIncludesAHeaderFromAFloorAbove) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(LEX_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::string upward;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        // The terminal machine still runs the command-line lookups itself
        // (term_pc.cpp includes shell/command_line.h) until main.cpp takes
        // them over.
        if (file == "shell/console/term_pc.cpp") continue;
        ++files;
        const int own = FloorOf(file);
        EXPECT_GE(own, 0) << file << " lies on no floor";
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            const int floor = FloorOf(header);
            EXPECT_GE(floor, 0) << file << " includes " << header << ", on no floor";
            if (floor > own) upward += file + " -> " + header + "\n";
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << src;
    EXPECT_EQ(upward, "") << "includes from a floor above";
}

}  // namespace
