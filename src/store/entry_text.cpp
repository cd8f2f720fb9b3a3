// The editable form of entry texts (see entry_text.h). Both directions work
// in fixed buffers: they run inside pop-ups, where nothing is allocated.
#include "store/entry_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "store/entry_layout.h"
#include "store/part_of_speech.h"
#include "store/store_format.h"

namespace fmt = store_format;

namespace {

constexpr int kLastCode = 31;  // sense codes are 1 to 31
// The codes a stored text may hold (EntryTextIsClean): only their tags are
// read back; the others stand for no part of speech the store knows.
constexpr uint8_t kLastStoredCode = kPosFeminineNoun;
constexpr const char* kUnnamedTag = "-";

bool IsBlank(char c) { return uint8_t(c) <= 32; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

const char* TagOf(uint8_t code) {
    const char* abbrev = PartOfSpeechAbbreviation(code);
    return *abbrev ? abbrev : kUnnamedTag;
}

// A text built in a buffer longer than any ShortString, so that an overflow
// is seen rather than cut.
struct Builder {
    char buf[2 * ShortString::kCapacity + 8];
    size_t n = 0;
    void Add(std::string_view s) {
        for (char c : s)
            if (n < sizeof buf) buf[n++] = c;
    }
    void Add(char c) { Add(std::string_view(&c, 1)); }
    std::string_view View() const { return std::string_view(buf, n); }
};

// The senses of a stored text: the part before the examples mark.
std::string_view SensesOf(std::string_view text) { return text.substr(0, std::min(text.find(fmt::kExamplesMark), text.size())); }

// Whether every piece between separators starts with a code, as ParseEntry
// requires of a text of several senses.
bool CodedSenses(std::string_view senses) {
    if (senses.find(fmt::kSenseSeparator) == std::string_view::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
        if (end == start || uint8_t(senses[start]) < 1 || uint8_t(senses[start]) > kLastCode) return false;
        if (end == senses.size()) return true;
        start = end + 1;
    }
}

// Text with every control byte as a blank.
void AddAsText(Builder& b, std::string_view s) {
    for (char c : s) b.Add(uint8_t(c) < 32 ? ' ' : c);
}

// The editable form with the senses joined by separator.
void BuildEditable(const ShortString& stored, std::string_view separator, Builder& b) {
    const std::string_view text = stored.View();
    const std::string_view senses = SensesOf(text);
    if (CodedSenses(senses)) {
        size_t start = 0;
        for (bool first = true;; first = false) {
            const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
            if (!first) b.Add(separator);
            b.Add(TagOf(uint8_t(senses[start])));
            b.Add(' ');
            AddAsText(b, senses.substr(start + 1, end - start - 1));
            if (end == senses.size()) break;
            start = end + 1;
        }
    } else {
        AddAsText(b, senses);
    }
    AddAsText(b, text.substr(senses.size()));
}

// The code a piece starts with, by its tag and the blank after it (or the
// piece's end); 0 when it starts with none. length: the tag's length.
uint8_t CodeOfTag(std::string_view piece, size_t& length) {
    uint8_t best = 0;
    length = 0;
    auto tagged = [&](const char* tag) {
        const size_t n = std::strlen(tag);
        return n > length && piece.substr(0, n) == tag && (piece.size() == n || IsBlank(piece[n]));
    };
    for (uint8_t code = 1; code <= kLastStoredCode; ++code) {
        const char* abbrev = PartOfSpeechAbbreviation(code);
        if (*abbrev && tagged(abbrev)) {
            best = code;
            length = std::strlen(abbrev);
        }
    }
    return best;
}

}  // namespace

bool EditableEntryText(const ShortString& stored, ShortString& editable) {
    editable.Clear();
    for (std::string_view separator : {" | ", "|"}) {
        Builder b;
        BuildEditable(stored, separator, b);
        if (b.n <= size_t(ShortString::kCapacity)) {
            editable = b.View();
            return true;
        }
    }
    return false;
}

ShortString StoredEntryText(std::string_view editable) {
    const std::string_view senses = SensesOf(editable);
    if (senses.find(fmt::kSenseSeparator) == std::string_view::npos) return ShortString(editable);
    Builder b;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
        const std::string_view piece = Trimmed(senses.substr(start, end - start));
        size_t length = 0;
        const uint8_t code = CodeOfTag(piece, length);
        if (code == 0) return ShortString(editable);  // not every sense is named: plain text
        if (!first) b.Add(fmt::kSenseSeparator);
        b.Add(char(code));
        b.Add(Trimmed(piece.substr(length)));
        if (end == senses.size()) break;
        start = end + 1;
    }
    b.Add(editable.substr(senses.size()));
    return ShortString(b.View());
}
