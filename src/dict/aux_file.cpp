// The auxiliary dictionary files: ProgramDirectory + FileBase + ".AUX",
// ENGSPAN.AUX and SPANENG.AUX. Plain text in UTF-8, as a text editor of
// today shows it (files of old copies, in code page 437, are still read),
// one entry a line, "word/definition\" CR LF, nothing escaped, no header.
// Lines are only ever added at the end; an alteration adds a new line and
// leaves the old ones.
//
// A file that an old editor closed with end-of-file characters (0x1A)
// has them cut off first, so that the new line follows the text directly;
// only a run of 0x1A that ends the file is such a mark (a 0x1A with text
// after it is left, with the lines after it). A file whose last line has no
// line end gets one before the new line, which always stands on its own.
//
// The line is written whole or not at all, under the file's lock, on a
// descriptor opened for appending, so that another program appending at the
// same moment cannot tear it or be torn by it. If the write fails (a full
// disk, the file-size limit), what it added is cut off again (never a line
// another program appended meanwhile), so that a torn line never runs into
// the next one, and the user is told. A file that exists but cannot be
// opened is left alone rather than created anew (emptied), and the user is
// told why it cannot be written.
#include "dict/aux_file.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/files.h"
#include "state/startup_state.h"
#include "store/store.h"
#include "ui/frames.h"
#include "ui/prompts.h"

namespace {

constexpr uint8_t kEndOfFile = 0x1A;
constexpr int32_t kEndOfFileWindow = 128;  // how far back from the end 0x1A is looked for

// Prepares the open file for a new line: cuts a trailing run of
// end-of-file characters (within its last 128 bytes) and reports whether
// the text then ends inside a line. False when the file cannot be read.
bool PrepareEnd(int handle, bool& needsLineEnd) {
    needsLineEnd = false;
    const int32_t size = FileSize(handle);
    if (size < 0) return false;
    if (size == 0) return true;
    const int32_t start = size > kEndOfFileWindow ? size - kEndOfFileWindow : 0;
    uint8_t tail[kEndOfFileWindow];
    if (!FileSeek(handle, uint32_t(start))) return false;
    const int32_t got = FileRead(handle, tail, uint32_t(size - start));
    if (got != size - start) return false;
    int32_t end = got;
    while (end > 0 && tail[end - 1] == kEndOfFile) --end;
    if (end < got && !FileTruncate(handle, uint32_t(start + end))) return false;
    // Before the cut, or for a file of only 0x1A, the byte before decides.
    const bool atStart = start + end == 0;
    uint8_t last = end > 0 ? tail[end - 1] : '\n';
    if (!atStart && end == 0 &&
        (!FileSeek(handle, uint32_t(start - 1)) || FileRead(handle, &last, 1) != 1))
        return false;
    needsLineEnd = !atStart && last != '\n' && last != '\r';  // LF or CR alone end a line too
    return true;
}

// text (code page 437) as UTF-8 at out; the bytes written. The sense codes
// at the start of a definition's senses are ASCII control bytes, the same
// in both.
uint32_t Utf8Into(const ShortString& text, char* out) {
    uint32_t n = 0;
    for (int i = 0; i < text.Length(); ++i) n += uint32_t(EncodeUtf8(Cp437ToUnicode(uint8_t(text[i])), out + n));
    return n;
}

}  // namespace

void AppendAuxiliaryEntry(const ShortString& word, const ShortString& definition) {
    PathText path(gStartup.ProgramDirectory);
    path.Append(gDictionaries[CurrentDictionary].FileBase);
    path.Append(".AUX");

    int handle = FileOpen(path, FileMode::Append);
    bool needsLineEnd = false;
    if (handle >= 0) {
        if (!PrepareEnd(handle, needsLineEnd)) {
            FileClose(handle);
            handle = -1;
        }
    } else {
        const ShortString problem(FileProblemText());
        if (FileIsPresent(path)) {
            // A file that is there but cannot be opened (read-only) is
            // never emptied by creating it anew; the user is told why.
            ShortString file(gDictionaries[CurrentDictionary].FileBase);
            file.Append(".AUX cannot be written: ");
            MessageAnyKey(file + problem);
            return;
        }
        handle = FileCreate(path);
    }
    if (handle < 0) {
        MessageAnyKey("Error creating " + path);
        return;
    }

    // [CR LF] word '/' definition '\' CR LF in UTF-8: at most 2 + 3 x 40 +
    // 1 + 3 x 255 + 1 + 2 bytes.
    char line[2 + 3 * 40 + 1 + 3 * 255 + 3];
    uint32_t n = 0;
    if (needsLineEnd) {
        line[n++] = '\r';
        line[n++] = '\n';
    }
    n += Utf8Into(word, line + n);
    line[n++] = '/';
    n += Utf8Into(definition, line + n);
    line[n++] = '\\';
    line[n++] = '\r';
    line[n++] = '\n';

    const bool shown = AuxiliaryWordShown(CurrentDictionary, word);
    const bool written = FileAppendWhole(handle, line, n);
    FileClose(handle);
    if (!written) {
        MessageAnyKey("Error writing " + path);
    } else if (!shown) {
        static_assert(kMaxAuxEntries == 1000, "the message names the limit");
        MessageReadKey(" Auxiliary dictionary full ",
                       "It holds 1,000 words; this one is saved but not shown. Press any key...");
    }
}
