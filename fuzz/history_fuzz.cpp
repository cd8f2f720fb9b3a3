// Fuzz target: a vocabulary log's text through the --history parser, then
// the listing and the Anki deck made of it. Each word the parser keeps has
// its fields; every line is counted, kept or damaged; the listing has a
// line a distinct word, and the deck its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/history.h"

namespace {

std::string NoMeaning(const std::string& verb) { return verb.size() % 2 ? "have" : ""; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int damaged = -1;
    const std::vector<LoggedWord> words = ParseVocabularyLog(text, damaged);
    size_t lines = 0;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = text.find('\n', at);
        const size_t length = (end == std::string::npos ? text.size() : end) - at;
        if (length > 0) ++lines;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (damaged < 0 || words.size() + size_t(damaged) != lines) std::abort();
    for (const LoggedWord& w : words)
        if (w.headword.empty() || (w.source != "es-en" && w.source != "en-es" && w.source != "verb")) std::abort();
    const std::string listing = HistoryListing(words);
    size_t listed = 0;
    for (char c : listing) listed += c == '\n';
    if (listed > words.size()) std::abort();
    std::string leftOut;
    const std::string deck = AnkiDeck(words, NoMeaning, leftOut);
    if (deck.rfind("#separator:tab\n#html:false\n#tags column:", 0) != 0) std::abort();
    return 0;
}
