// What the commands of the command line share (see output.h).
#include "cli/output.h"

#include <cstdarg>
#include <cstdio>

#include "platform/compose.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "store/direction.h"
#include "store/store.h"

void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void PrintLine(const std::string& text) { std::printf("%s\n", text.c_str()); }

bool FlushOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

void Say(const char* format, ...) {
    std::fputs("lexivant: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void SayPlain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

int SayUsage(const char* usage) {
    std::fputs(usage, stderr);
    return 2;
}

std::string JoinedWords(int first, int argc, char** argv) {
    std::string joined;
    for (int i = first; i < argc; ++i) {
        if (i > first) joined += ' ';
        joined += argv[i];
    }
    return joined;
}

std::string WordCp437(std::string_view utf8) { return Utf8ToCp437(ComposedUtf8(utf8)); }

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = uint8_t(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool OpenDictionary(uint8_t direction) {
    SetDictionaryDirectory(ExecutableDirectory());
    InitDictionaryStore();
    if (SelectDictionary(direction)) return true;
    const PathText path = ExecutableDirectory() + gDictionaries[direction].FileBase + std::string_view(".DIC");
    Say("the %s dictionary %s %s", direction == kEnglishToSpanish ? "English-to-Spanish" : "Spanish-to-English",
        std::string(path.View()).c_str(), FileIsUnreadable(path) ? "cannot be read (permission denied)" : "is missing or damaged");
    return false;
}
