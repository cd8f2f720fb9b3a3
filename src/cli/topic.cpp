// The command-line topics, for people and scripts:
//
//   lexivant --topic WORD...   the topic the words name, as the grammar key
//                              would find it: its name, a blank line, its text;
//                              when several topics share the key, their lines
//                              of the list below
//   lexivant --topic           the list of topics, one a line: its number,
//                              a blank, its name (in the order of numbers)
//
// The words after --topic make one key (joined by blanks). A key that names
// no topic prints "No topic for KEY." on the error output and the list on
// the standard output. The help file is read from the directory of the
// running executable. Output is UTF-8; on a terminal narrower than a line,
// lines are wrapped at blanks (a continuation keeps the line's indent);
// into a pipe or a file they go as they stand. Exit codes: 0 a topic or
// the list asked for, 1 no topic for the key, 2 no usable help file.
#include "cli/topic.h"

#include <cstdio>
#include <string>

#include "help/help_access.h"
#include "help/help_viewer.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {

void PrintWrapped(const std::string& cp437, int width) {
    std::string line = Cp437ToUtf8(cp437);
    if (width <= 0 || int(cp437.size()) <= width) {
        std::printf("%s\n", line.c_str());
        return;
    }
    // Wrapped on the code page's characters (one byte each), then converted.
    size_t indent = 0;
    while (indent < cp437.size() && cp437[indent] == ' ') ++indent;
    if (int(indent) >= width / 2) indent = 0;
    std::string rest = cp437;
    bool first = true;
    while (!rest.empty()) {
        const std::string lead = first ? "" : std::string(indent, ' ');
        const size_t room = size_t(width) - lead.size();
        if (rest.size() <= room) {
            std::printf("%s\n", Cp437ToUtf8(lead + rest).c_str());
            break;
        }
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut <= (first ? indent : 0)) cut = room;
        std::printf("%s\n", Cp437ToUtf8(lead + rest.substr(0, cut)).c_str());
        rest.erase(0, cut);
        while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        first = false;
    }
}

void PrintListLine(HelpHandle h, uint16_t n, int width) {
    PrintWrapped(std::to_string(n) + " " + std::string(HelpTopicName(h, n).View()), width);
}

void PrintList(HelpHandle h, int width) {
    for (uint16_t i = 0; i < HelpTopicCount(h); ++i) PrintListLine(h, HelpTopicNumberAt(h, i), width);
}

// A key typed in UTF-8 as the code page holds it. The capitals that the
// code page lacks count as their small letters: letter case does not matter
// to the match.
std::string KeyOf(std::string utf8) {
    const char* capitals[][2] = {{"\u00c1", "\u00e1"}, {"\u00cd", "\u00ed"}, {"\u00d3", "\u00f3"}, {"\u00da", "\u00fa"}};
    for (const auto& pair : capitals)
        for (size_t at = utf8.find(pair[0]); at != std::string::npos; at = utf8.find(pair[0], at))
            utf8.replace(at, 2, pair[1]);
    return Utf8ToCp437(utf8);
}

}  // namespace

int RunCommandLineTopic(int argc, char** argv) {
    std::string joined;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) joined += ' ';
        joined += argv[i];
    }
    const ShortString path = ExecutableDirectory() + std::string_view("LEXIVANT.HLP");
    HelpHandle h = kNoHelpFile;
    const uint8_t colours[8] = {};
    const uint16_t code = OpenHelpFile(path, 7, 2, 22, 2, colours, h);
    if (code != 0) {
        std::fprintf(stderr, "lexivant: the help file %s is missing or damaged (error %u)\n",
                     std::string(path.View()).c_str(), unsigned(code));
        return 2;
    }
    const int width = OutputColumns();
    int result = 0;
    if (joined.empty()) {
        PrintList(h, width);
    } else {
        const String<40> key(std::string_view(KeyOf(joined)));
        uint16_t found[kMaxTopicsForKey];
        const uint16_t count = TopicsForKey(h, key, found);
        if (count > 1) {
            for (uint16_t i = 0; i < count; ++i) PrintListLine(h, found[i], width);
        } else if (count == 0) {
            std::fflush(stdout);
            std::fprintf(stderr, "No topic for %s.\n", joined.c_str());
            PrintList(h, width);
            result = 1;
        } else {
            const uint16_t topic = found[0];
            PrintWrapped(std::string(HelpTopicName(h, topic).View()), width);
            std::printf("\n");
            for (uint16_t l = 0; l < HelpTopicLineCount(h, topic); ++l)
                PrintWrapped(std::string(HelpTopicText(h, topic, l).View()), width);
        }
    }
    CloseHelpFile(h);
    return result;
}
