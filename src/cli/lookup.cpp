// The command-line lookups, for people and scripts:
//
//   lexivant --lookup [--json] en|es WORD...  the entry as the lookup window lays it out
//   lexivant --translate [--base] en|es WORD... only the text replace mode would type for WORD,
//                                             in the form of WORD (casas: houses); --base: the
//                                             base form (house)
//
// The words after the language make one word (joined by blanks); the word
// "-" alone reads the words from standard input instead, one a line, and
// answers each in turn, in the same order (--translate: one line per word,
// empty for a word without translation; --lookup: the entries one after
// another, a blank line between them; --json: one JSON object a line). The
// data files are read from the directory of the running executable. Output
// is UTF-8. An inflected form is found as its word: --lookup names the word
// it is a form of and prints that word's entry. When the word is missing,
// --lookup offers the nearest headword by spelling; --translate never
// translates a spelling guess (a script could not tell). Exit codes: 0 found (every
// word, from standard input), 1 not found (also when only a spelling guess
// was found for --lookup), 2 bad arguments (a word longer than the 40
// characters of a headword among them) or unusable data. Blanks around a
// word are dropped, and a "--" before it is skipped (a word may begin with
// '-').
#include "cli/lookup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/output.h"
#include "dict/lookup_window.h"
#include "insert/shaping.h"
#include "platform/cp437.h"
#include "platform/text_ops.h"
#include "state/config_block.h"
#include "store/direction.h"
#include "store/entry_layout.h"
#include "store/inflection.h"
#include "store/part_of_speech.h"
#include "store/store.h"
#include "store/store_fold.h"

namespace {

// A text of the code page as the screen shows it, in UTF-8.
std::string ScreenUtf8(std::string_view cp437) {
    std::string out;
    char buf[4];
    for (char c : cp437) out.append(buf, size_t(EncodeUtf8(Cp437Glyph(uint8_t(c)), buf)));
    return out;
}

int Usage() {
    return SayUsage("usage: lexivant --lookup [--json] en|es [--] WORD|-\n"
                    "       lexivant --translate [--base] en|es [--] WORD|-\n"
                    "  en: English to Spanish, es: Spanish to English; -: the words from\n"
                    "  standard input, one a line\n");
}

// The entry laid out as the window lays it out, into EntryLines; whether
// it has one sense.
bool LayOut(const DictionaryRecord& record, ParsedEntry& parsed) {
    ParseEntry(record.Text, parsed);
    const bool single = parsed.SenseCount == 1;
    LayOutEntry(record.Headword, parsed, kLookupLayoutWidth, EntryLines, LineCount);
    return single;
}

// What the heading says after the headword: "auxiliary" for an auxiliary
// entry, else the part of speech and a noun's gender in words ("noun,
// feminine") when the entry has a single sense (several senses name
// theirs in their lines).
std::string Description(const DictionaryRecord& record, bool single) {
    if (record.Code == 0) return "auxiliary";
    if (!single) return "";
    std::string d = PartOfSpeechWord(record.Code);
    if (!d.empty() && *GenderNameOf(record.Code)) d += std::string(", ") + GenderNameOf(record.Code);
    return d;
}

void PrintEntry(const DictionaryRecord& record) {
    ParsedEntry parsed;
    const bool single = LayOut(record, parsed);
    std::string head = ScreenUtf8(record.Headword.View());
    const std::string description = Description(record, single);
    if (!description.empty()) head += "  " + description;
    PrintLine(head);
    for (int i = 1; i <= LineCount; ++i) PrintLine(ScreenUtf8(EntryLines[i].View()));
}

// A sense's code in words: its part of speech and a noun's gender ("m." and
// "f." senses are masculine and feminine nouns).
void SenseWords(uint8_t code, std::string& partOfSpeech, std::string& gender) {
    partOfSpeech = code == kPosMasculineNoun || code == kPosFeminineNoun ? "noun" : PartOfSpeechWord(code);
    gender = code == kPosMasculineNoun ? "masculine" : code == kPosFeminineNoun ? "feminine" : "";
}

// A Spanish word's gender mark in a translation ("casa (f)") in words.
const char* GenderOfMark(std::string_view mark) {
    return mark == "m" ? "masculine" : mark == "f" ? "feminine" : mark == "m/f" ? "masculine or feminine" : nullptr;
}

// A translation of the window as a JSON object: its text as Enter types it
// (remarks and annotations off, the dictionary's accents kept), the gender
// of a Spanish translation, and the remarks in its parentheses.
std::string TranslationJson(const ShortString& item) {
    std::string gender, remarks;
    const std::string_view v = item.View();
    for (size_t open = v.find('('); open != std::string_view::npos; open = v.find('(', open + 1)) {
        const size_t close = v.find(')', open);
        if (close == std::string_view::npos) break;
        const std::string_view inside = v.substr(open + 1, close - open - 1);
        if (const char* g = GenderOfMark(inside)) gender = g;
        else remarks += (remarks.empty() ? "" : "; ") + Cp437ToUtf8(inside);
    }
    ShortString text(item);
    CleanInsertion(text);
    return "{\"text\":" + JsonString(Cp437ToUtf8(text.View())) + ",\"gender\":" + JsonString(gender) +
           ",\"remark\":" + JsonString(remarks) + "}";
}

// An entry line as plain text: the sense marker and the rule of the
// examples, which are screen glyphs, as '-'.
std::string PlainLine(const ShortString& line) {
    ShortString plain(line);
    for (int i = 0; i < plain.len; ++i)
        if (uint8_t(plain.s[i]) == kSenseMarker || uint8_t(plain.s[i]) == 0xC4) plain.s[i] = '-';
    return Cp437ToUtf8(plain.View());
}

// The entry as one JSON object: the word asked, whether it was found, the
// headword of the entry shown, what the word is to it ("headword", "form"
// for an inflected form, "guess" for a spelling guess), the part of speech
// and gender in words of its first sense, its senses (each with its part
// of speech and gender and its translations, their remarks apart), the
// translations as Enter types them for the headword (base forms) in order,
// the examples and the lines, all as plain text.
std::string EntryJson(const String<40>& word, const DictionaryRecord* record, const char* match) {
    std::string j = "{\"word\":" + JsonString(ScreenUtf8(word.View()));
    j += std::string(",\"found\":") + (record && std::strcmp(match, "guess") != 0 ? "true" : "false");
    if (!record) return j + "}";
    ParsedEntry parsed;
    ParseEntry(record->Text, parsed);
    uint8_t lineSenses[kMaxEntryLines + 1];
    LayOutEntry(record->Headword, parsed, kLookupLayoutWidth, EntryLines, LineCount, lineSenses);
    j += ",\"headword\":" + JsonString(ScreenUtf8(record->Headword.View()));
    j += std::string(",\"match\":\"") + match + "\"";
    j += std::string(",\"auxiliary\":") + (record->Code == 0 ? "true" : "false");
    const bool main = record->Code != 0;
    j += ",\"part_of_speech\":" + JsonString(main ? PartOfSpeechWord(record->Code) : "");
    j += ",\"gender\":" + JsonString(main ? GenderNameOf(record->Code) : "");
    // The senses: a block of lines each, its first line headed by its
    // abbreviation; an entry of one sense is one sense of the entry's code.
    j += ",\"senses\":[";
    bool openSense = false, firstItem = true;
    int item = 0;
    for (int line = 1; line <= LineCount; ++line) {
        if (EntryLines[line].Contains(char(0xC4))) break;  // the examples follow
        const uint8_t code = lineSenses[line];
        const bool head = line == 1 || (code != 0 && EntryLines[line].At(3) != ' ');
        if (head) {
            std::string partOfSpeech, gender;
            if (code) SenseWords(code, partOfSpeech, gender);
            else if (main) partOfSpeech = PartOfSpeechWord(record->Code), gender = GenderNameOf(record->Code);
            j += std::string(openSense ? "]}," : "") + "{\"part_of_speech\":" + JsonString(partOfSpeech) +
                 ",\"gender\":" + JsonString(gender) + ",\"translations\":[";
            openSense = true;
            firstItem = true;
        }
        for (; item < parsed.ItemCount && parsed.Items[item].Line == line; ++item) {
            j += (firstItem ? "" : ",") + TranslationJson(TrimBlanks(ItemText(parsed, item + 1, EntryLines, LineCount)));
            firstItem = false;
        }
    }
    j += openSense ? "]}]" : "]";
    j += ",\"translations\":[";
    for (int i = 0; i < parsed.ItemCount; ++i) {
        ShortString text = ItemText(parsed, i + 1, EntryLines, LineCount);
        CleanInsertion(text);
        j += (i ? "," : "") + JsonString(Cp437ToUtf8(text.View()));
    }
    j += "],\"examples\":[";
    bool examples = false, firstExample = true;
    for (int i = 1; i <= LineCount; ++i) {
        if (examples) {
            j += (firstExample ? "" : ",") + JsonString(Cp437ToUtf8(TrimBlanks(EntryLines[i]).View()));
            firstExample = false;
        }
        examples = examples || EntryLines[i].Contains(char(0xC4));
    }
    j += "],\"lines\":[";
    for (int i = 1; i <= LineCount; ++i) j += (i > 1 ? "," : "") + JsonString(PlainLine(EntryLines[i]));
    return j + "]}";
}

// What replace mode would type for word: the first item of the entry's
// first sense in the form of the word (casas: houses), or with base its
// base form (house), shaped for the word's capitalisation; nothing where
// that sense only says what the word does (se, the auxiliary will).
std::string TranslationOf(const DictionaryRecord& record, const String<40>& word, bool base) {
    ParsedEntry parsed;
    ParseEntry(record.Text, parsed);
    uint8_t lineSenses[kMaxEntryLines + 1];
    LayOutEntry(record.Headword, parsed, kLookupLayoutWidth, EntryLines, LineCount, lineSenses);
    ShortString text = FirstSenseItemText(parsed, EntryLines, LineCount);
    if (!text.Empty() && !base) text = TypeItem(word, record, parsed, EntryLines, LineCount, lineSenses, 1).text;
    text.Truncate(kMaxSelectedText);
    return Cp437ToUtf8(ShapeText(text, word, gConfigBlock.AccentsOff != 0).View());
}

// One word looked up and answered; whether it was found.
bool Answer(const String<40>& word, bool translate, bool json, bool base) {
    DictionaryRecord record;
    const bool found = FindWord(word, record);
    String<40> alternative = word;
    if (translate) {
        // A script gets no spelling guess: "would" is not "world".
        const bool known = found || FindInflectedForm(alternative, record);
        const std::string text = known ? TranslationOf(record, word, base) : std::string();
        if (text.empty()) return false;
        PrintLine(text);
        return true;
    }
    const bool viaAlternative = !found && FindAlternative(alternative, record);
    const bool form = found && record.Code != 0 && CompareFolded(record.Headword.View(), word.View()) != 0;
    if (json) {
        const char* match = form ? "form" : found ? "headword" : "guess";
        PrintLine(EntryJson(word, found || viaAlternative ? &record : nullptr, match));
        return found;
    }
    if (found) {
        // An inflected form is its word: which word, then its entry.
        if (form)
            PrintLine(ScreenUtf8(word.View()) + ": a form of " + ScreenUtf8(record.Headword.View()));
        PrintEntry(record);
        return true;
    }
    PrintLine(ScreenUtf8(word.View()) + ": Not in dictionary");
    if (viaAlternative) {
        PrintLine("Did you mean " + ScreenUtf8(alternative.View()) + "? (a different word)");
        PrintEntry(record);
    }
    return false;
}

// A line of standard input as a word: without its line end and the blanks
// around it; false for a word longer than the 40 characters of a headword
// (the word is then empty: it is not cut into another word).
bool WordOfLine(const std::string& line, String<40>& word) {
    word = String<40>();
    const size_t a = line.find_first_not_of(" \t\r\n"), b = line.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return true;
    const std::string text = WordCp437(line.substr(a, b - a + 1));
    if (!FitsHeadword(text)) return false;
    word = String<40>(std::string_view(text));
    return true;
}

// A word of the user's quoted in a message: its first 40 characters, each
// byte that is no printable UTF-8 character as '?', "..." when cut; so a
// line of a megabyte or of binary bytes is never echoed whole.
std::string Quoted(const std::string& utf8) {
    constexpr int kShown = 40;
    std::string out;
    int shown = 0;
    size_t i = 0;
    for (; i < utf8.size() && shown < kShown; ++shown) {
        char32_t c = 0;
        const int n = DecodeUtf8(utf8.data() + i, utf8.size() - i, c);
        if (n <= 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out += '?';
            i += n > 0 ? size_t(n) : 1;
        } else {
            out.append(utf8, i, size_t(n));
            i += size_t(n);
        }
    }
    return i < utf8.size() ? out + "..." : out;
}

void SayTooLong(const std::string& utf8) {
    Say("'%s' is longer than %d characters", Quoted(utf8).c_str(), String<40>::kCapacity);
}

}  // namespace

int RunCommandLineLookup(int argc, char** argv) {
    const bool translate = std::strcmp(argv[1], "--translate") == 0;
    int next = 2;
    const bool json = !translate && next < argc && std::strcmp(argv[next], "--json") == 0;
    if (json) ++next;
    const bool base = translate && next < argc && std::strcmp(argv[next], "--base") == 0;
    if (base) ++next;
    if (argc < next + 2) return Usage();
    uint8_t direction;
    const char* language = argv[next];
    if (std::strcmp(argv[next], "en") == 0) direction = kEnglishToSpanish;
    else if (std::strcmp(argv[next], "es") == 0) direction = kSpanishToEnglish;
    else return Usage();
    ++next;
    const bool dashes = next < argc && std::strcmp(argv[next], "--") == 0;
    if (dashes) ++next;
    const bool fromInput = !dashes && argc == next + 1 && std::strcmp(argv[next], "-") == 0;
    const std::string joined = JoinedWords(next, argc, argv);
    const ShortString trimmed = TrimBlanks(ShortString(std::string_view(WordCp437(joined))));
    if (!fromInput && !FitsHeadword(trimmed.View())) {
        // Cut silently, it would be another word looked up.
        SayTooLong(joined);
        return 2;
    }
    String<40> word(trimmed.View());
    if (!fromInput && word.Empty()) return Usage();

    if (!OpenDictionary(direction)) return 2;
    bool all = true;
    if (fromInput) {
        char buf[1024];
        bool first = true;
        std::string line;
        while (std::fgets(buf, sizeof buf, stdin)) {
            line += buf;
            if (line.back() != '\n' && !std::feof(stdin)) continue;  // a longer line: read on
            if (!translate && !json && !first) PrintLine("");
            first = false;
            String<40> w;
            if (!WordOfLine(line, w)) SayTooLong(line.substr(0, line.find_last_not_of(" \t\r\n") + 1));
            line.clear();
            if (w.Empty()) {
                // An empty line keeps its place in the answers.
                if (translate) PrintLine("");
                else if (json) PrintLine("{\"word\":\"\",\"found\":false}");
                all = false;
                continue;
            }
            if (!Answer(w, translate, json, base)) {
                if (translate) PrintLine("");
                all = false;
            }
            FlushOutput();
        }
    } else {
        all = Answer(word, translate, json, base);
        // --translate prints nothing for a word it cannot translate; the
        // standard error says so. Several words are one phrase.
        if (!all && translate) {
            const std::string hint = " (the words make one phrase; to translate each word: printf '%s\\n' " +
                                     Quoted(joined) + " | lexivant --translate " + language + " -)";
            Say("no translation of '%s' in the %s dictionary%s", Quoted(joined).c_str(),
                direction == kEnglishToSpanish ? "English-to-Spanish" : "Spanish-to-English",
                word.Contains(' ') ? hint.c_str() : "");
        }
    }
    CloseDictionaryStore();
    return all ? 0 : 1;
}
