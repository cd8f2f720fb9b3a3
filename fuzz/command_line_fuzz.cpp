// Fuzz target: a command line (the input's words, cut at each NUL byte)
// through the switch word, the host command and the refusals. The switch
// word is the first word exactly when it is made of switch letters; the host
// command starts at the first word when that is neither "--" nor a switch
// word. The options of the table that answer from the data files are not
// run here (their own targets and tests cover them); --help, --version and
// every refusal are, their output going to /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/option_table.h"

namespace {

// Runs f with the standard output and error going to /dev/null.
template <typename F>
void Silently(F f) {
    std::fflush(stdout);
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int out = dup(1), err = dup(2);
    dup2(null, 1);
    dup2(null, 2);
    f();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    close(null);
}

bool Harmless(const char* first) {
    const CommandLineOption* option = FindCommandLineOption(first);
    if (!option) return true;
    return std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0 || std::strcmp(first, "--version") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"lexivant"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 16; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (!word.empty() && words.size() < 16) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());

    const ShortString switches = SwitchWord(argc, argv.data());
    const bool isSwitches = argc >= 2 && IsSwitchWord(argv[1]);
    if (!switches.Empty() != isSwitches) std::abort();
    const int host = HostCommandIndex(argc, argv.data());
    if (host < 1 || host > argc) std::abort();
    const bool dashes = argc >= 2 && std::strcmp(argv[1], "--") == 0;
    if (argc >= 2 && (host == 1) != (!dashes && !isSwitches)) std::abort();
    if (isSwitches && host != argc && host != 3) std::abort();

    if (argc < 2 || Harmless(argv[1])) {
        Silently([&] {
            int code = -1;
            if (HandleInformationalOptions(argc, argv.data(), code) && (code < 0 || code > 2)) std::abort();
        });
    }
    return 0;
}
