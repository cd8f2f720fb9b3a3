// The vocabulary log on the command line:
//
//   lexivant --history                the words, most recent first, each once
//                                     with how many times it was looked up
//   lexivant --history --anki         a deck Anki imports as it stands
//   lexivant --history --clear [--yes]  the log emptied, after a question
//
// The words and the deck go to the standard output, everything else
// (questions, what went wrong, what was left out) to the standard error, so
// that either output can go to a pipe. Before anything else, a line the
// resident program could not keep is reported: its reason waits in
// vocabulary.failed beside the log (removed once told), or, inside one
// process, in the log's state. Exit codes: 0 done, 1 the log could not be
// read or emptied, or the question was answered no, 2 bad arguments.
#include "cli/history.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/output.h"
#include "dict/lookup_window.h"
#include "insert/shaping.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "store/direction.h"
#include "store/entry_layout.h"
#include "store/store.h"
#include "vocab/vocabulary_log.h"

namespace {

int Usage() {
    return SayUsage("usage: lexivant --history [--anki | --clear [--yes]]\n");
}

// The whole of a file; false when it is missing or cannot be read. A
// symbolic link in its place is not followed.
bool ReadWhole(const PathText& path, std::string& out) {
    out.clear();
    const int handle = FileOpen(path, FileMode::Read, FileLinks::Refuse);
    if (handle < 0) return false;
    const int32_t size = FileSize(handle);
    bool ok = size >= 0;
    if (ok && size > 0) {
        out.resize(size_t(size));
        const int32_t got = FileRead(handle, out.data(), uint32_t(size));
        ok = got >= 0;
        out.resize(ok ? size_t(got) : 0);
    }
    FileClose(handle);
    return ok;
}

// text cut at each separator; the last piece may be empty.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

}  // namespace

std::vector<LoggedWord> ParseVocabularyLog(const std::string& text, int& damaged) {
    std::vector<LoggedWord> words;
    damaged = 0;
    for (const std::string& line : Split(text, '\n')) {
        if (line.empty()) continue;
        const std::vector<std::string> f = Split(line, '\t');
        const bool known = f.size() >= 6 && (f[1] == "en-es" || f[1] == "es-en" || f[1] == "verb");
        if (!known || f[0].size() < 19 || f[3].empty() || f.size() > 7) {
            ++damaged;
            continue;
        }
        words.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f.size() == 7 ? f[6] : ""});
    }
    return words;
}

namespace {

// Tells what kept lookups out of the log since the last time, once. A note
// that is there but says nothing was left where even the note could not be
// written (a full disk): that a lookup was lost is still told.
void ReportFailures(const PathText& directory) {
    bool told = false;
    std::string note;
    const PathText notePath = VocabularyFailurePath(directory);
    const bool noted = ReadWhole(notePath, note);
    if (noted) {
        for (const std::string& line : Split(note, '\n')) {
            const size_t tab = line.find('\t');
            if (line.empty() || tab == std::string::npos) continue;
            Say("a lookup at %s was not kept in the vocabulary log: %s", line.substr(0, tab).c_str(),
                line.substr(tab + 1).c_str());
            told = true;
        }
        if (!told) {
            Say("a lookup was not kept in the vocabulary log, and why could not be written either (a full disk?)");
            told = true;
        }
    }
    if (noted) FileDelete(notePath);
    if (!told && !gVocabularyLog.Failure.Empty()) {
        const std::string failure(gVocabularyLog.Failure.View());
        Say("a lookup was not kept in the vocabulary log: %s", failure.c_str());
    }
    gVocabularyLog.Failure.Clear();
}

// The width a UTF-8 text takes on a terminal, one column a character.
size_t Columns(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((uint8_t(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string HistoryListing(const std::vector<LoggedWord>& words) {
    // Each word once, where it was last looked up, with its count and the
    // translation last typed for it.
    struct Summary {
        const LoggedWord* last;
        std::string translation;
        int count;
    };
    std::map<std::string, size_t> index;  // source + headword -> position in summaries
    std::vector<Summary> summaries;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        const std::string key = it->source + '\t' + it->headword;
        auto found = index.find(key);
        if (found == index.end()) {
            index.emplace(key, summaries.size());
            summaries.push_back({&*it, it->translation, 1});
        } else {
            Summary& s = summaries[found->second];
            ++s.count;
            if (s.translation.empty()) s.translation = it->translation;
        }
    }
    size_t width = 0;
    for (const Summary& s : summaries) width = std::max(width, Columns(s.last->headword));
    std::string listing;
    for (const Summary& s : summaries) {
        std::string line = s.last->headword;
        line.append(width - Columns(line) + 2, ' ');
        line += s.last->source;
        if (!s.translation.empty()) {
            line.append(7 - s.last->source.size(), ' ');
            line += s.translation;
        }
        char count[16];
        std::snprintf(count, sizeof count, "%4d  ", s.count);
        listing += count + line + "\n";
    }
    return listing;
}

namespace {

// A deck field as Anki reads a tab-separated file: a field holding a
// quotation mark is quoted, its quotation marks doubled.
std::string AnkiField(const std::string& text) {
    if (text.find('"') == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// "noun (f)" into its name, "noun", and its gender remark, "(f)".
void SplitPartOfSpeech(const std::string& text, std::string& name, std::string& gender) {
    const size_t paren = text.find(" (");
    name = text.substr(0, paren);
    gender = paren == std::string::npos ? "" : text.substr(paren + 1);
}

// The English of a Spanish verb, as the dictionary gives it first for its
// verb sense (UTF-8); empty when the dictionary cannot say. The dictionary
// is opened at the first call.
std::string VerbMeaning(const std::string& verb) {
    static int opened = 0;  // 0 not yet, 1 open, -1 not usable
    if (opened == 0) opened = OpenDictionary(kSpanishToEnglish) ? 1 : -1;
    DictionaryRecord record;
    const std::string cp437 = Utf8ToCp437(verb);
    if (opened < 0 || !FitsHeadword(cp437) || !FindWord(ShortString(cp437), record)) return "";
    ParsedEntry parsed;
    ParseEntry(record.Text, parsed);
    uint8_t senses[kMaxEntryLines + 1];
    LayOutEntry(record.Headword, parsed, kLookupLayoutWidth, EntryLines, LineCount, senses);
    for (int i = 1; i <= parsed.ItemCount; ++i) {
        const uint8_t sense = senses[parsed.Items[i - 1].Line];
        if (sense != kPosVerb && !(sense == 0 && IsPartOfSpeech(record.Code, kPosVerb))) continue;
        ShortString text = ItemText(parsed, i, EntryLines, LineCount);
        CleanInsertion(text);
        if (!text.Empty()) return Cp437ToUtf8(text.View());
    }
    return "";
}

}  // namespace

std::string AnkiDeck(const std::vector<LoggedWord>& words, std::string (*verbMeaning)(const std::string& verb),
                     std::string& leftOutNames) {
    // One card a Spanish word, made from its latest line that has an
    // English side: es-en the headword and the translation typed, en-es the
    // other way round. A form typed from the verb screen makes a card of
    // its own, the form with its verb on the front ("tuviésemos (tener)"),
    // the verb's English from the dictionary on the back.
    struct Card {
        std::string front, back, context;
    };
    std::map<std::string, size_t> index;  // the Spanish word -> position in cards
    std::vector<Card> cards;
    std::vector<std::string> leftOut;
    std::map<std::string, bool> seenLeftOut;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        const bool toEnglish = it->source == "es-en", verb = it->source == "verb";
        std::string spanish = toEnglish ? it->headword : it->translation;
        if (verb && !spanish.empty() && spanish != it->headword) spanish += " (" + it->headword + ")";
        const std::string english = toEnglish                ? it->translation
                                    : it->source == "en-es" ? it->headword
                                    : verb && !spanish.empty() ? verbMeaning(it->headword)
                                                               : "";
        if (spanish.empty() || english.empty()) {
            const std::string& name = spanish.empty() ? it->headword : spanish;
            if (!seenLeftOut[name]) leftOut.push_back(name);
            seenLeftOut[name] = true;
            continue;
        }
        if (index.count(spanish)) {
            Card& c = cards[index[spanish]];
            if (c.context.empty()) c.context = it->context;
            continue;
        }
        std::string name, gender;
        SplitPartOfSpeech(it->partOfSpeech, name, gender);
        Card card;
        card.front = gender.empty() ? spanish : spanish + " " + gender;
        card.back = name.empty() ? english : english + " (" + name + ")";
        card.context = it->context;
        index[spanish] = cards.size();
        cards.push_back(card);
    }
    bool withContext = false;
    for (const Card& c : cards) withContext = withContext || !c.context.empty();
    std::string deck = std::string("#separator:tab\n#html:false\n#tags column:") + (withContext ? "4" : "3") + "\n";
    for (const Card& c : cards) {
        std::string line = AnkiField(c.front) + '\t' + AnkiField(c.back);
        if (withContext) line += '\t' + AnkiField(c.context);
        deck += line + "\tlexivante\n";
    }
    // The words without a translation, which make no card.
    leftOutNames.clear();
    for (const std::string& n : leftOut)
        if (!index.count(n)) leftOutNames += (leftOutNames.empty() ? "" : ", ") + n;
    return deck;
}

namespace {

// Asks on the terminal (or whatever the standard input is) whether to go
// on; only y or yes means yes.
bool Confirm(const std::string& question) {
    SayPlain("%s [y/N] ", question.c_str());
    char answer[16];
    if (!std::fgets(answer, sizeof answer, stdin)) {
        SayPlain("\n");
        return false;
    }
    // The answer without its line end (none at the end of the input, CR LF
    // from some terminals), in any case.
    std::string word(answer);
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
    for (char& c : word) c = char(std::tolower(uint8_t(c)));
    return word == "y" || word == "yes";
}

int Clear(const PathText& path, const std::string& shownPath, size_t lines, bool yes) {
    if (lines == 0 && !FileIsPresent(path)) {
        Say("the vocabulary log is empty");
        return 0;
    }
    const std::string question =
        "Empty the vocabulary log " + shownPath + " (" + std::to_string(lines) + (lines == 1 ? " line)?" : " lines)?");
    if (!yes && !Confirm(question)) {
        Say("the vocabulary log is kept");
        return 1;
    }
    // Emptied in place, so that the file keeps its mode; a symbolic link
    // in its place is refused, never followed into the file it names.
    const int handle = FileOpen(path, FileMode::ReadWrite, FileLinks::Refuse);
    const bool emptied = handle >= 0 && FileTruncate(handle, 0);
    const std::string problem = FileProblemText();
    if (handle >= 0) FileClose(handle);
    if (!emptied) {
        Say("cannot empty %s: %s", shownPath.c_str(), problem.c_str());
        return 1;
    }
    Say("the vocabulary log is emptied");
    return 0;
}

}  // namespace

int RunCommandLineHistory(int argc, char** argv) {
    bool anki = false, clear = false, yes = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--anki") == 0) anki = true;
        else if (std::strcmp(argv[i], "--clear") == 0) clear = true;
        else if (std::strcmp(argv[i], "--yes") == 0) yes = true;
        else return Usage();
    }
    if ((anki && clear) || (yes && !clear)) return Usage();

    const PathText directory = VocabularyDirectory();
    if (directory.Empty()) {
        Say("no vocabulary log: neither XDG_DATA_HOME nor HOME names a directory");
        return 1;
    }
    ReportFailures(directory);
    const char* setting = EnvironmentValue("LEXIVANT_LOG");
    if (setting && std::strcmp(setting, "0") == 0)
        Say("LEXIVANT_LOG=0: lookups are not being logged");

    const PathText path = VocabularyLogPath(directory);
    const std::string shownPath(path.View());
    std::string text;
    if (!ReadWhole(path, text)) {
        const uint16_t status = FileIoStatus();
        if ((status & 0xFF) != 2 && (status & 0xFF) != 3) {
            Say("cannot read %s: %s", shownPath.c_str(), FileProblemText());
            return 1;
        }
        // No log yet: say so, and whether one can be kept at all (the
        // directory, or a part of its path, may be a file).
        if (!MakeDirectories(directory, kVocabularyDirectoryMode)) {
            const std::string shownDirectory(directory.View());
            Say("no lookup can be kept: cannot create %s: %s", shownDirectory.c_str(), FileProblemText());
            return 1;
        }
    }
    int damaged = 0;
    const std::vector<LoggedWord> words = ParseVocabularyLog(text, damaged);
    if (damaged > 0)
        Say("%d damaged line%s of %s passed over", damaged, damaged == 1 ? "" : "s", shownPath.c_str());

    if (clear) return Clear(path, shownPath, words.size() + size_t(damaged), yes);
    if (anki) {
        std::string leftOut;
        Print("%s", AnkiDeck(words, VerbMeaning, leftOut).c_str());
        // A word without a translation makes no card; say which, so that
        // none goes missing unnoticed.
        if (!leftOut.empty()) Say("no translation was typed for %s; no card made", leftOut.c_str());
        return 0;
    }
    if (words.empty()) Say("the vocabulary log is empty");
    Print("%s", HistoryListing(words).c_str());
    return 0;
}
