// The command-line lookups, for people and scripts:
//
//   lexivant --lookup en|es WORD...     the entry as the lookup window lays it out
//   lexivant --translate en|es WORD...  only the text Enter would type for WORD
//
// The words after the language make one word (joined by blanks). The data
// files are read from the directory of the running executable. Output is
// UTF-8. When the word itself is missing, its alternative (an inflected
// form's headword, or the nearest headword by spelling) is offered in both
// directions. An inflected form is found as its word: --lookup names the
// word it is a form of and prints that word's entry. Exit codes: 0 found,
// 1 not found (also when only a spelling guess was found for --lookup), 2
// bad arguments or unusable data.
#include "dict/command_line_lookup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dict/lookup_window.h"
#include "dict/store/entry_layout.h"
#include "dict/store/store.h"
#include "dict/store/store_fold.h"
#include "insert/key_queue.h"
#include "insert/shaping.h"
#include "insert/word_capture.h"
#include "shell/console/cp437.h"
#include "shell/console/files.h"

namespace {

// A text of the code page as the screen shows it, in UTF-8.
std::string ScreenUtf8(std::string_view cp437) {
    std::string out;
    char buf[4];
    for (char c : cp437) out.append(buf, size_t(EncodeUtf8(Cp437Glyph(uint8_t(c)), buf)));
    return out;
}

int Usage() {
    std::fputs("usage: lexivant --lookup en|es WORD\n"
               "       lexivant --translate en|es WORD\n"
               "  en: English to Spanish, es: Spanish to English\n",
               stderr);
    return 2;
}

void PrintEntry(const DictionaryRecord& record) {
    ParsedEntry parsed;
    ParseEntry(record.Text, parsed);
    const bool single = parsed.SenseCount == 1;
    LayOutEntry(record.Headword, parsed, 74, EntryLines, LineCount);
    std::string head = ScreenUtf8(record.Headword.View());
    head += record.Code == 0 ? " (Auxiliary" : " (Quorvane";
    const uint8_t pos = record.Code == 0xFF ? 0 : uint8_t(record.Code & 0x1F);
    if (record.Code != 0 && single && pos && PartOfSpeechNames[pos][0]) {
        head += ", ";
        head += PartOfSpeechNames[pos];
    }
    head += ")";
    std::printf("%s\n", head.c_str());
    for (int i = 1; i <= LineCount; ++i) std::printf("%s\n", ScreenUtf8(EntryLines[i].View()).c_str());
}

// The first item of the entry, shaped as the insertion shapes it for the
// word's capitalisation.
std::string TranslationOf(const DictionaryRecord& record, const String<40>& word) {
    ParsedEntry parsed;
    ParseEntry(record.Text, parsed);
    LayOutEntry(record.Headword, parsed, 74, EntryLines, LineCount);
    if (parsed.ItemCount == 0) return std::string();
    const SelectableItem& item = parsed.Items[0];
    ShortString text = EntryLines[item.Line].Copy(item.Column, item.Length);
    text.Truncate(60);
    CapturedWord.text = word;
    CapturedWord.offset = uint8_t(word.Length() + 1);
    CapturedWord.captured = false;  // nothing on a screen to erase
    ClearKeyQueue();
    ShapeInsertion(text);
    std::string typed;
    for (int i = 1; i <= KeyQueue.count; ++i)
        if ((KeyQueue.keys[i] >> 8) == 0) typed += char(KeyQueue.keys[i] & 0xFF);
    ClearKeyQueue();
    return Cp437ToUtf8(typed);
}

}  // namespace

int RunCommandLineLookup(int argc, char** argv) {
    if (argc < 4) return Usage();
    const bool translate = std::strcmp(argv[1], "--translate") == 0;
    uint8_t direction;
    if (std::strcmp(argv[2], "en") == 0) direction = 0;
    else if (std::strcmp(argv[2], "es") == 0) direction = 1;
    else return Usage();
    std::string joined;
    for (int i = 3; i < argc; ++i) {
        if (i > 3) joined += ' ';
        joined += argv[i];
    }
    String<40> word(std::string_view(Utf8ToCp437(joined)));
    if (word.Empty()) return Usage();

    SetDictionaryDirectory(ExecutableDirectory());
    InitDictionaryStore();
    if (!SelectDictionary(direction)) {
        std::fprintf(stderr, "lexivant: the %s dictionary %s%s.DIC is missing or damaged\n",
                     direction == 0 ? "English-to-Spanish" : "Spanish-to-English",
                     std::string(ExecutableDirectory().View()).c_str(),
                     std::string(gDictionaries[direction].FileBase.View()).c_str());
        return 2;
    }
    DictionaryRecord record;
    bool found = FindWord(word, record);
    String<40> alternative = word;
    const bool viaAlternative = !found && FindAlternative(alternative, record);
    int code = 0;
    if (translate) {
        if (!found && !viaAlternative) return 1;
        const std::string text = TranslationOf(record, word);
        if (text.empty()) code = 1;
        else std::printf("%s\n", text.c_str());
    } else if (found) {
        // An inflected form is its word: which word, then its entry.
        if (record.Code != 0 && CompareFolded(record.Headword.View(), word.View()) != 0)
            std::printf("%s: a form of %s\n", ScreenUtf8(word.View()).c_str(),
                        ScreenUtf8(record.Headword.View()).c_str());
        PrintEntry(record);
    } else {
        std::printf("%s: Not in dictionary\n", ScreenUtf8(word.View()).c_str());
        if (viaAlternative) {
            std::printf("Did you mean %s?\n", ScreenUtf8(alternative.View()).c_str());
            PrintEntry(record);
        }
        code = 1;
    }
    CloseDictionaryStore();
    return code;
}
