// helpc: the help compiler. Reads the topic source (one UTF-8 file per
// topic, NNN-slug.txt) and writes LEXIVANT.HLP in the layout of
// src/help/help_format.h.
//
//   helpc --out FILE SOURCE_DIR
//
// A topic file:
//   line 1            @topic N Name          N 1..999, the Name at most 40 characters
//   line 2, optional  @keys word, word, ...  key words that also find the topic
//   '#' in column 1   a comment
//   anything else     a body line, shown as written; blank lines are kept
// Markup in body lines: *text* emphasis (closed on its line), [[N]] a
// cross-reference shown as topic N's name, [[N|text]] one with its own
// text, \* and \[ the characters themselves. A body line is at most 64
// characters wide as shown. Every character must exist in code page 437.
//
// Every fault is reported as FILE:LINE: message, all of them in one run,
// and the exit code is then 1 and no file is written. A missing or empty
// source folder gives a help file without topics. On success one summary
// line is printed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_format.h"
#include "platform/cp437.h"

namespace fs = std::filesystem;
using namespace help_format;

namespace {

struct Topic {
    uint16_t number = 0;
    std::string name;                // code page 437
    std::vector<std::string> keys;   // code page 437
    std::vector<std::string> lines;  // encoded lines
    std::string file;
    int headerLine = 1;
    std::vector<std::pair<int, std::string>> body;  // source line number, UTF-8 text
};

std::vector<std::string> gErrors;

void Fault(const std::string& file, int line, const std::string& message) {
    gErrors.push_back(file + ":" + std::to_string(line) + ": " + message);
}

std::string Utf8Of(char32_t c) {
    char buf[4];
    return std::string(buf, size_t(EncodeUtf8(c, buf)));
}

// One character of UTF-8 text at s[i] into code page 437; false (with the
// fault reported) when it cannot be shown.
bool EncodeChar(const std::string& s, size_t& i, std::string& out, const std::string& file, int line) {
    char32_t c = 0;
    const int n = DecodeUtf8(s.data() + i, s.size() - i, c);
    if (n <= 0) {
        Fault(file, line, "the text is not UTF-8");
        i = s.size();
        return false;
    }
    i += size_t(n);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
    if (c == '\t') {
        Fault(file, line, "a tab character: use blanks");
        return false;
    }
    if (c < 0x20 || c == 0x7F) {
        Fault(file, line, std::string("a control character (") + hex + ")");
        return false;
    }
    uint8_t b = 0;
    if (!UnicodeToCp437(c, b) || b < 0x20) {
        Fault(file, line, std::string("'") + Utf8Of(c) + "' (" + hex + ") is not in code page 437");
        return false;
    }
    out.push_back(char(b));
    return true;
}

// Plain text (a name or a key word) into code page 437.
bool EncodePlain(const std::string& s, std::string& out, const std::string& file, int line) {
    bool ok = true;
    for (size_t i = 0; i < s.size();) ok = EncodeChar(s, i, out, file, line) && ok;
    return ok;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// Characters of a code page 437 text (its bytes).
int Width(const std::string& cp437) { return int(cp437.size()); }

// The first line of a topic file: @topic N Name.
bool ParseHeader(const std::string& text, const std::string& file, Topic& t) {
    const std::string tag = "@topic ";
    size_t i = tag.size();
    if (text.compare(0, tag.size(), tag) != 0) {
        Fault(file, 1, "bad header: the first line must be '@topic N Name'");
        return false;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    size_t digits = i;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == i || digits - i > 3 || (digits < text.size() && text[digits] != ' ')) {
        Fault(file, 1, "bad header: the topic number must be 1 to 999, then a blank and the name");
        return false;
    }
    const int number = std::stoi(text.substr(i, digits - i));
    if (number < 1 || number > kMaxTopicNumber) {
        Fault(file, 1, "bad header: the topic number must be 1 to 999");
        return false;
    }
    t.number = uint16_t(number);
    const std::string name = Trim(text.substr(digits));
    if (name.empty()) {
        Fault(file, 1, "bad header: the topic has no name");
        return false;
    }
    if (!EncodePlain(name, t.name, file, 1)) return false;
    if (Width(t.name) > kMaxName) {
        Fault(file, 1, "the name is " + std::to_string(Width(t.name)) + " characters long, at most " +
                           std::to_string(kMaxName));
        return false;
    }
    return true;
}

void ParseKeys(const std::string& text, const std::string& file, int line, Topic& t) {
    std::stringstream list(text.substr(std::string("@keys").size()));
    std::string word;
    while (std::getline(list, word, ',')) {
        word = Trim(word);
        if (word.empty()) {
            Fault(file, line, "an empty key word");
            continue;
        }
        std::string key;
        if (!EncodePlain(word, key, file, line)) continue;
        if (Width(key) > kMaxKeyWord) {
            Fault(file, line, "the key word '" + word + "' is longer than " + std::to_string(kMaxKeyWord) +
                                  " characters");
            continue;
        }
        t.keys.push_back(key);
    }
}

// A body line with its markup into the stored form.
std::string EncodeLine(const std::string& s, const std::string& file, int line,
                       const std::map<uint16_t, const Topic*>& topics) {
    std::string out;
    int width = 0;
    bool emphasis = false;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '*' || s[i + 1] == '[')) {
            out.push_back(s[i + 1]);
            ++width;
            i += 2;
        } else if (c == '*') {
            emphasis = !emphasis;
            out.push_back(char(kEmphasisMark));
            ++i;
        } else if (c == '[' && i + 1 < s.size() && s[i + 1] == '[') {
            const size_t close = s.find("]]", i + 2);
            if (close == std::string::npos) {
                Fault(file, line, "a cross-reference without its closing ]]");
                return out;
            }
            const std::string inner = s.substr(i + 2, close - i - 2);
            const size_t bar = inner.find('|');
            const std::string numberText = inner.substr(0, bar);
            const bool numeric = !numberText.empty() && numberText.size() <= 3 &&
                                 numberText.find_first_not_of("0123456789") == std::string::npos;
            if (!numeric) {
                Fault(file, line, "a cross-reference must be [[N]] or [[N|text]] with N a topic number");
                i = close + 2;
                continue;
            }
            const auto target = uint16_t(std::stoi(numberText));
            const auto found = topics.find(target);
            if (found == topics.end()) {
                Fault(file, line, "a cross-reference to topic " + numberText + ", which does not exist");
                i = close + 2;
                continue;
            }
            std::string shown;
            if (bar == std::string::npos) {
                shown = found->second->name;
            } else {
                const std::string text = inner.substr(bar + 1);
                if (Trim(text).empty()) Fault(file, line, "a cross-reference with an empty text");
                for (size_t k = 0; k < text.size();) {
                    if (text[k] == '*') {
                        Fault(file, line, "emphasis inside a cross-reference");
                        ++k;
                    } else if (text[k] == '\\' && k + 1 < text.size() && (text[k + 1] == '*' || text[k + 1] == '[')) {
                        shown.push_back(text[k + 1]);
                        k += 2;
                    } else {
                        EncodeChar(text, k, shown, file, line);
                    }
                }
            }
            out.push_back(char(kReferenceMark));
            out.push_back(char(target & 0xFF));
            out.push_back(char(target >> 8));
            out += shown;
            out.push_back(char(kReferenceEnd));
            width += Width(shown);
            i = close + 2;
        } else {
            if (EncodeChar(s, i, out, file, line)) ++width;
        }
    }
    if (emphasis) Fault(file, line, "emphasis not closed on its line (a '*' is missing; \\* is a plain star)");
    if (width > kLineWidth)
        Fault(file, line, "the line is " + std::to_string(width) + " characters wide, at most " +
                              std::to_string(kLineWidth));
    if (out.size() > 255) Fault(file, line, "the line holds too much to store");
    return out;
}

// Reads one topic file's header, key words and raw body.
void ReadTopicFile(const fs::path& path, std::vector<Topic>& topics) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fault(file, 1, "cannot be read");
        return;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) lines[0].erase(0, 3);
    Topic t;
    t.file = file;
    if (lines.empty() || !ParseHeader(lines[0], file, t)) {
        if (lines.empty()) Fault(file, 1, "bad header: the file is empty");
        return;
    }
    const std::string stem = path.filename().string().substr(0, 3);
    if (std::stoi(stem) != t.number)
        Fault(file, 1, "the file name says topic " + stem + ", the header topic " + std::to_string(t.number));
    bool bodyStarted = false;
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        const int lineNo = int(n + 1);
        if (!l.empty() && l[0] == '#') continue;
        if (!bodyStarted && l.compare(0, 5, "@keys") == 0 && (l.size() == 5 || l[5] == ' ')) {
            ParseKeys(l, file, lineNo, t);
            bodyStarted = true;
            continue;
        }
        if (l.compare(0, 6, "@topic") == 0 || (!bodyStarted && !l.empty() && l[0] == '@')) {
            Fault(file, lineNo, "bad header: only line 1 is '@topic' and only the line after it '@keys'");
            bodyStarted = true;
            continue;
        }
        bodyStarted = true;
        t.body.emplace_back(lineNo, l);
    }
    // Blank lines at the very end are no part of the text.
    while (!t.body.empty() && Trim(t.body.back().second).empty()) t.body.pop_back();
    topics.push_back(std::move(t));
}

bool IsTopicFileName(const std::string& name) {
    return name.size() > 8 && isdigit(uint8_t(name[0])) && isdigit(uint8_t(name[1])) &&
           isdigit(uint8_t(name[2])) && name[3] == '-' && name.compare(name.size() - 4, 4, ".txt") == 0;
}

std::string BuildFile(const std::vector<Topic>& topics) {
    std::string records;
    std::vector<uint32_t> offsets;
    const uint32_t recordsAt = kHeaderSize + uint32_t(topics.size()) * kTableEntrySize;
    for (const Topic& t : topics) {
        offsets.push_back(recordsAt + uint32_t(records.size()));
        records.push_back(char(t.name.size()));
        records += t.name;
        records.push_back(char(t.keys.size()));
        for (const std::string& k : t.keys) {
            records.push_back(char(k.size()));
            records += k;
        }
        for (const std::string& l : t.lines) {
            records.push_back(char(l.size()));
            records += l;
        }
    }
    std::string file(recordsAt, '\0');
    file += records;
    auto* p = reinterpret_cast<uint8_t*>(file.data());
    for (int i = 0; i < 8; ++i) p[kMagicAt + i] = uint8_t(kMagic[i]);
    Put16(p + kVersionAt, kVersion);
    Put16(p + kTopicCountAt, uint16_t(topics.size()));
    Put32(p + kFileSizeAt, uint32_t(file.size()));
    for (size_t i = 0; i < topics.size(); ++i) {
        uint8_t* e = p + kHeaderSize + i * kTableEntrySize;
        Put16(e, topics[i].number);
        Put16(e + 2, uint16_t(topics[i].lines.size()));
        Put32(e + 4, offsets[i]);
    }
    Put32(p + kChecksumAt, Checksum(p + kHeaderSize, uint32_t(file.size()) - kHeaderSize));
    return file;
}

int Usage() {
    std::fputs("usage: helpc --out FILE SOURCE_DIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "--out") return Usage();
    const fs::path outPath = argv[2];
    const fs::path sourceDir = argv[3];

    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(sourceDir, ec)) {
        for (const auto& entry : fs::directory_iterator(sourceDir, ec)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file()) continue;
            if (IsTopicFileName(name)) files.push_back(entry.path());
            else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
                std::fprintf(stderr, "helpc: %s: not a topic file name (NNN-name.txt), left out\n",
                             entry.path().string().c_str());
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<Topic> topics;
    for (const fs::path& f : files) ReadTopicFile(f, topics);
    std::stable_sort(topics.begin(), topics.end(),
                     [](const Topic& a, const Topic& b) { return a.number < b.number; });

    std::map<uint16_t, const Topic*> byNumber;
    for (const Topic& t : topics) {
        const auto [it, fresh] = byNumber.emplace(t.number, &t);
        if (!fresh)
            Fault(t.file, t.headerLine, "topic " + std::to_string(t.number) + " is also defined in " +
                                            it->second->file);
    }
    for (Topic& t : topics)
        for (const auto& [lineNo, text] : t.body) t.lines.push_back(EncodeLine(text, t.file, lineNo, byNumber));

    if (!gErrors.empty()) {
        for (const std::string& e : gErrors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "helpc: %zu fault(s); %s not written\n", gErrors.size(), outPath.string().c_str());
        return 1;
    }
    const std::string bytes = BuildFile(topics);
    if (bytes.size() > kMaxFileSize) {
        std::fprintf(stderr, "helpc: the help file would be %zu bytes, at most %u\n", bytes.size(), kMaxFileSize);
        return 1;
    }
    const fs::path temp = outPath.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "helpc: cannot write %s\n", temp.string().c_str());
            return 1;
        }
    }
    fs::rename(temp, outPath, ec);
    if (ec) {
        std::fprintf(stderr, "helpc: cannot write %s: %s\n", outPath.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("helpc: %zu topics, %zu bytes in %s\n", topics.size(), bytes.size(), outPath.string().c_str());
    return 0;
}
