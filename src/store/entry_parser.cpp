// An entry's text: its senses and examples (ParseEntry), its part of
// speech (IsPartOfSpeech), its accents stripped (StripAccents).
#include "store/store.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "store/store_fold.h"
#include "store/store_format.h"
#include "store/store_internal.h"

namespace fmt = store_format;

namespace {

bool AnyControl(std::string_view s) {
    return store_internal::HoldsControlCharacter(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()));
}

}  // namespace

bool WordIsClean(std::string_view word) { return !AnyControl(word); }

// The senses end at the examples mark, as ParseEntry reads them; they are
// coded when there are two or more and each starts with a code. A control
// character may stand only at the start of a coded sense, as a sense code
// of the store's (1 to kPosFeminineNoun). Most texts hold none, and are
// clean at once.
bool EntryTextIsClean(std::string_view text) {
    if (!AnyControl(text)) return true;
    const size_t mark = std::min(text.find(fmt::kExamplesMark), text.size());
    const std::string_view senses = text.substr(0, mark);
    if (AnyControl(text.substr(mark))) return false;
    if (senses.find(fmt::kSenseSeparator) == std::string_view::npos) return false;
    for (size_t start = 0;;) {
        const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
        if (end == start) return false;  // an empty piece has no code
        const uint8_t code = uint8_t(senses[start]);
        if (code < 1 || code > kPosFeminineNoun || AnyControl(senses.substr(start + 1, end - start - 1))) return false;
        if (end == senses.size()) return true;
        start = end + 1;
    }
}

void ParseEntry(const ShortString& text, ParsedEntry& parsed) {
    parsed.SenseCount = 0;
    parsed.Examples.Clear();
    parsed.ItemCount = 0;
    for (auto& s : parsed.Senses) s.Clear();
    const int mark = text.Find(fmt::kExamplesMark);
    const int sensesEnd = mark ? mark - 1 : text.Length();
    if (mark) parsed.Examples = text.View().substr(size_t(mark));
    if (sensesEnd == 0) return;
    const std::string_view senses = text.View().substr(0, size_t(sensesEnd));
    // Several senses only when every piece starts with its code; otherwise
    // the whole text is one sense.
    int pieces = 1;
    bool coded = true;
    for (size_t i = 0; i < senses.size(); ++i)
        if (senses[i] == fmt::kSenseSeparator) ++pieces;
    if (pieces > 1) {
        size_t start = 0;
        for (int p = 0; p < pieces; ++p) {
            const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
            if (end == start || uint8_t(senses[start]) < 1 || uint8_t(senses[start]) > 31) coded = false;
            start = end + 1;
        }
    }
    if (pieces == 1 || !coded) {
        parsed.SenseCount = 1;
        parsed.Senses[0] = senses;
        return;
    }
    size_t start = 0;
    for (int p = 0; p < pieces && p < kMaxSenses; ++p) {
        const size_t end = std::min(senses.find(fmt::kSenseSeparator, start), senses.size());
        parsed.Senses[p] = senses.substr(start, end - start);
        ++parsed.SenseCount;
        start = end + 1;
    }
}

bool IsPartOfSpeech(uint8_t code, uint8_t partOfSpeech) {
    if (code == 0 || code == 0xFF) return false;
    if ((code & 0x1F) == partOfSpeech) return true;
    return partOfSpeech == kPosVerb && (code & fmt::kVerbFlag) != 0;
}

ShortString StripAccents(const ShortString& text, int) {
    ShortString out = text;
    for (int i = 0; i < out.len; ++i) out.s[i] = char(PlainChar(uint8_t(out.s[i])));
    return out;
}
