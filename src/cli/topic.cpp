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
// the standard output; a key of digits is a topic's number. The help file
// is read from the directory of the running executable. Output is UTF-8.
// On a terminal the text fills the terminal's width: the lines of a
// paragraph (lines that begin without a blank, one after another) are
// joined and wrapped again at blanks, and an indented line (a table, an
// example) stands as it is unless it is wider than the terminal, when it
// is wrapped (a continuation keeps the line's indent). Into a pipe or a
// file the lines go as the help window shows them. Exit codes: 0 a topic or
// the list asked for, 1 no topic for the key, 2 no usable help file.
#include "cli/topic.h"

#include <string>
#include <vector>

#include "cli/output.h"
#include "help/help_access.h"
#include "help/help_viewer.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {

void PrintWrapped(const std::string& cp437, int width) {
    std::string line = Cp437ToUtf8(cp437);
    if (width <= 0 || int(cp437.size()) <= width) {
        PrintLine(line);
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
            PrintLine(Cp437ToUtf8(lead + rest));
            break;
        }
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut <= (first ? indent : 0)) cut = room;
        PrintLine(Cp437ToUtf8(lead + rest.substr(0, cut)));
        rest.erase(0, cut);
        while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        first = false;
    }
}

// A topic's lines as a terminal of width shows them: each paragraph one
// line, to be wrapped at the width (see the top of this file).
std::vector<std::string> Reflowed(HelpHandle h, uint16_t topic, int width) {
    std::vector<std::string> lines;
    bool inParagraph = false;
    for (uint16_t l = 0; l < HelpTopicLineCount(h, topic); ++l) {
        const std::string line(HelpTopicText(h, topic, l).View());
        const bool prose = !line.empty() && line[0] != ' ';
        if (width > 0 && prose && inParagraph) lines.back() += " " + line;
        else lines.push_back(line);
        inParagraph = prose;
    }
    return lines;
}

void PrintListLine(HelpHandle h, uint16_t n, int width) {
    PrintWrapped(std::to_string(n) + " " + std::string(HelpTopicName(h, n).View()), width);
}

void PrintList(HelpHandle h, int width) {
    for (uint16_t i = 0; i < HelpTopicCount(h); ++i) PrintListLine(h, HelpTopicNumberAt(h, i), width);
}

}  // namespace

int RunCommandLineTopic(int argc, char** argv) {
    const std::string joined = JoinedWords(2, argc, argv);
    const PathText path = ExecutableDirectory() + std::string_view("LEXIVANT.HLP");
    HelpHandle h = kNoHelpFile;
    const uint8_t colours[8] = {};
    const uint16_t code = OpenHelpFile(path, 7, 2, 22, 2, colours, h);
    if (code != 0) {
        Say("the help file %s is %s", std::string(path.View()).c_str(), HelpFileErrorText(code));
        return 2;
    }
    const int width = OutputColumns();
    int result = 0;
    if (joined.empty()) {
        PrintList(h, width);
    } else {
        // Letter case and accents do not matter to the match (TopicsForKey).
        const String<40> key(std::string_view(WordCp437(joined)));
        uint16_t found[kMaxTopicsForKey];
        const uint16_t count = TopicsForKey(h, key, found);
        if (count > 1) {
            for (uint16_t i = 0; i < count; ++i) PrintListLine(h, found[i], width);
        } else if (count == 0) {
            FlushOutput();
            SayPlain("No topic for %s.\n", joined.c_str());
            PrintList(h, width);
            result = 1;
        } else {
            const uint16_t topic = found[0];
            PrintWrapped(std::string(HelpTopicName(h, topic).View()), width);
            PrintLine("");
            for (const std::string& line : Reflowed(h, topic, width)) PrintWrapped(line, width);
        }
    }
    CloseHelpFile(h);
    return result;
}
