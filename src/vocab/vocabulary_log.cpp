// The vocabulary log: $XDG_DATA_HOME/lexivante/vocabulary.tsv (by default
// ~/.local/share/lexivante/), the directory made 0700 and the file 0600.
//
// One line a word, UTF-8, fields separated by tabs:
//   time (ISO 8601, local, with its offset)  source (en-es, es-en, verb)
//   word as captured or typed  headword  translation typed (may be empty)
//   part of speech (may be empty)  [the host's line, only with LEXIVANT_LOG=context]
// Tabs, line ends and other control characters inside a field become
// blanks, so that a line always has its fields.
//
// A line is built in a fixed buffer and written with one write on a handle
// opened for appending, as the auxiliary file is written: nothing is
// allocated inside the pop-up, and two programs appending at once never mix
// their lines. The log is a convenience: nothing about it is shown in a
// pop-up. A line that cannot be kept leaves its reason in Failure and, when
// the directory is there, in vocabulary.failed beside the log, which the
// next --history reports (when even the note cannot be written, on a full
// disk, the empty note it leaves still says a line was lost).
//
// The log is the user's own file: a symbolic link planted in its place
// (or in the note's) is refused, never followed into another file, and
// only a regular file is written. Each line is appended whole under the
// file's lock: one that does not fit (a full disk, the file-size limit) is
// taken out again, so the next line never runs into a torn one.
#include "vocab/vocabulary_log.h"

#include <cstring>

#include "insert/shaping.h"
#include "insert/word_capture.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text_ops.h"
#include "store/part_of_speech.h"

VocabularyLogState gVocabularyLog;

namespace {

constexpr char kDirectoryName[] = "lexivante";
constexpr int kMaxLine = 1024;  // longer than any line: the fields' texts are at most 40, 40, 80, 80 characters

// A line being built: UTF-8 bytes, cut at the buffer's end.
struct LineBuffer {
    char bytes[kMaxLine];
    uint32_t length;
    void Add(const char* text, uint32_t n) {
        if (n > kMaxLine - length) n = kMaxLine - length;
        std::memcpy(bytes + length, text, n);
        length += n;
    }
    void Add(const char* text) { Add(text, uint32_t(std::strlen(text))); }
    // A field of the system's own text, from code page 437, a blank for
    // anything that would break the line's fields. Room is kept for the
    // line end.
    void AddField(std::string_view cp437) {
        for (char c : cp437) {
            const uint8_t b = uint8_t(c);
            char utf8[4];
            int n = 1;
            if (b < 0x20 || b == 0x7F) utf8[0] = ' ';
            else n = EncodeUtf8(Cp437ToUnicode(b), utf8);
            if (length + uint32_t(n) + 1 > kMaxLine) return;
            Add(utf8, uint32_t(n));
        }
    }
};

const char* SourceName(VocabularySource source) {
    switch (source) {
        case VocabularySource::EnglishToSpanish: return "en-es";
        case VocabularySource::SpanishToEnglish: return "es-en";
        case VocabularySource::Verb: return "verb";
    }
    return "";
}

// A character of a Spanish word in code page 437: a letter, an accented
// letter (0x80 to 0xA5), an apostrophe or a hyphen.
bool InWord(char c) { return IsWordChar(c) || (uint8_t(c) >= 0x80 && uint8_t(c) <= 0xA5); }

// The gender remark of text starting at the 1-based position from, after
// any blanks: "(m)", "(f)" or "(m/f)"; empty when there is none.
std::string_view RemarkAt(const ShortString& text, int from) {
    while (text.At(from) == ' ') ++from;
    for (std::string_view remark : {"(m/f)", "(m)", "(f)"})
        if (text.View().substr(size_t(from - 1 < 0 ? 0 : from - 1)).substr(0, remark.size()) == remark)
            return remark;
    return {};
}

// Records why a line was not kept, in memory and, where it can, in the note
// beside the log. One write, as for the log.
// What went wrong is the file services' problem of the step that failed,
// read before anything else touches a file.
void NoteFailure(const char* what, const PathText& path, const char* time) {
    ShortString failure(what);
    failure.Append(' ');
    failure.Append(HomeAbbreviated(path));
    failure.Append(": ");
    failure.Append(FileProblemText());
    gVocabularyLog.Failure = failure;

    LineBuffer note{};
    note.Add(time);
    note.Add("\t");
    note.AddField(failure.View());
    note.Add("\n");
    const int handle =
        FileOpenAppend(VocabularyFailurePath(gVocabularyLog.Directory), kVocabularyFileMode, FileLinks::Refuse);
    if (handle < 0) return;
    FileAppendWhole(handle, note.bytes, note.length);
    FileClose(handle);
}

}  // namespace

PathText VocabularyDirectory() {
    PathText dir;
    const char* data = EnvironmentValue("XDG_DATA_HOME");
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    if (data && data[0] == '/') {
        dir = data;
    } else {
        const char* home = EnvironmentValue("HOME");
        if (!home || home[0] != '/') return PathText();
        dir = home;
        while (dir.Length() > 1 && dir.At(dir.Length()) == '/') dir.Truncate(dir.Length() - 1);
        dir.Append("/.local/share");
    }
    while (dir.Length() > 1 && dir.At(dir.Length()) == '/') dir.Truncate(dir.Length() - 1);
    if (dir.Length() > 1) dir.Append('/');
    dir.Append(kDirectoryName);
    // A name cut short would be some other directory.
    if (dir.Length() > kPathCapacity - 20) return PathText();
    return dir;
}

PathText VocabularyLogPath(const PathText& directory) { return directory + "/vocabulary.tsv"; }
PathText VocabularyFailurePath(const PathText& directory) { return directory + "/vocabulary.failed"; }

void ResetVocabularyLog() { gVocabularyLog = VocabularyLogState{}; }

void InitVocabularyLog() {
    ResetVocabularyLog();
    const char* setting = EnvironmentValue("LEXIVANT_LOG");
    const std::string_view mode = setting ? setting : "";
    gVocabularyLog.Directory = VocabularyDirectory();
    gVocabularyLog.Enabled = mode != "0" && !gVocabularyLog.Directory.Empty();
    gVocabularyLog.KeepContext = mode == "context";
    if (gVocabularyLog.Enabled) PrepareLocalTime();
}

ShortString PartOfSpeechText(VocabularySource source, const DictionaryRecord& entry,
                             const ShortString& translation, uint8_t senseCode) {
    // A sense of a masculine or feminine noun is a noun with that gender.
    const bool genderedSense = senseCode == kPosMasculineNoun || senseCode == kPosFeminineNoun;
    const uint8_t code = senseCode == 0 ? entry.Code : genderedSense ? uint8_t(kPosNoun) : senseCode;
    const uint8_t part = code == 0xFF ? 0 : uint8_t(code & 0x1F);
    ShortString text(PartOfSpeechWord(code));
    if (part != kPosNoun) return text;
    std::string_view remark;
    if (source == VocabularySource::SpanishToEnglish) {
        // The headword's gender: its sense's, else the one in its code.
        remark = senseCode == kPosMasculineNoun ? "(m)"
                 : senseCode == kPosFeminineNoun ? "(f)"
                 : senseCode == 0                ? GenderRemarkOf(entry.Code)
                                                 : "";
    } else if (source == VocabularySource::EnglishToSpanish && !translation.Empty()) {
        // The translation as a whole item of the text, not inside a longer
        // word: "casa" in "casamiento (m); casa (f)" is the second.
        const int n = translation.Length();
        for (int at = entry.Text.Find(translation.View()); at != 0; at = entry.Text.Find(translation.View(), at + 1)) {
            if (InWord(entry.Text.At(at - 1)) || InWord(entry.Text.At(at + n))) continue;
            remark = RemarkAt(entry.Text, at + n);
            break;
        }
    }
    if (!remark.empty()) {
        text.Append(' ');
        text.Append(remark);
    }
    return text;
}

void LogLookup(VocabularySource source, const ShortString& word, const DictionaryRecord& entry,
               const ShortString& translation, uint8_t senseCode) {
    if (!gVocabularyLog.Enabled) return;
    // The translation without the entry's annotations, as it is inserted
    // but with the dictionary's accents and capitals.
    ShortString chosen(translation);
    CleanInsertion(chosen);
    char time[kLocalTimeChars + 1];
    if (!LocalTimeText(time)) std::memcpy(time, "0000-00-00T00:00:00+00:00", sizeof time);

    LineBuffer line{};
    line.Add(time);
    line.Add("\t");
    line.Add(SourceName(source));
    line.Add("\t");
    line.AddField(word.View());
    line.Add("\t");
    line.AddField(entry.Headword.View());
    line.Add("\t");
    line.AddField(chosen.View());
    line.Add("\t");
    line.AddField(PartOfSpeechText(source, entry, chosen, senseCode).View());
    if (gVocabularyLog.KeepContext) {
        // The line the word came from, when the word logged is the one captured.
        line.Add("\t");
        if (CapturedWord.text == word) line.AddField(TrimBlanks(CapturedWord.line).View());
    }
    line.Add("\n");

    const PathText& dir = gVocabularyLog.Directory;
    if (!MakeDirectories(dir, kVocabularyDirectoryMode)) {
        NoteFailure("cannot create", dir, time);
        return;
    }
    const PathText path = VocabularyLogPath(dir);
    const int handle = FileOpenAppend(path, kVocabularyFileMode, FileLinks::Refuse);
    if (handle < 0) {
        NoteFailure("cannot open", path, time);
        return;
    }
    const bool written = FileAppendWhole(handle, line.bytes, line.length);
    if (!written) NoteFailure("cannot write to", path, time);
    FileClose(handle);
}
