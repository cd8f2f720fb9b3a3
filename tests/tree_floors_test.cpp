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
        {"shell/console/sim/", 1},   // the two machines, over the platform
        {"shell/console/term/", 1},
        {"shell/console/", 0},       // platform
        {"dict/store/", 2},          // store
        {"state/", 3},               // shared state
        {"ui/", 4},                  // ui/insert
        {"insert/", 4},
        {"dict/", 5},                // features
        {"help/", 5},
        {"verbs/", 5},
        {"replace/", 5},
        {"accent/", 5},
        {"config/", 5},
        {"vocab/", 5},
        {"shell/main.cpp", 7},       // main
        {"shell/", 6},               // start-up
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
            // The system knows no machine: only main puts it on the real one,
            // and only tests put it on the simulated one.
            const bool machine = header.rfind("shell/console/sim/", 0) == 0 ||
                                 header.rfind("shell/console/term/", 0) == 0;
            if (machine && FloorOf(file) > 1 && file != "shell/main.cpp")
                upward += file + " -> " + header + " (a machine)\n";
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << src;
    EXPECT_EQ(upward, "") << "includes from a floor above";
}

}  // namespace
