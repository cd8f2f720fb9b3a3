// The auxiliary dictionary files: ProgramDirectory + FileBase + ".AUX",
// ENGSPAN.AUX and SPANENG.AUX. Plain code page 437 text, one entry a line,
// "word/definition\" CR LF, nothing escaped, no header. Lines are only ever
// added at the end; an alteration adds a new line and leaves the old ones.
//
// A file that an old editor closed with end-of-file characters (0x1A)
// has them cut off first, so that the new line follows the text directly;
// only a run of 0x1A that ends the file is such a mark (a 0x1A with text
// after it is left, with the lines after it). A file whose last line has no
// line end gets one before the new line, which always stands on its own.
//
// The line is written with one write on a descriptor opened for appending,
// so that another program appending at the same moment cannot tear it or be
// torn by it. If that write fails (a full disk, the file-size limit), the
// file is cut back to the length it had, so that a torn line never runs into
// the next one, and the user is told. A file that exists but cannot be
// opened is left alone rather than created anew (emptied).
#include "dict/aux_file.h"

#include <cstring>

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
    } else if (!FileIsPresent(path)) {
        // Created only when it is really missing: a file that is there but
        // cannot be opened is never emptied by creating it anew.
        handle = FileCreate(path);
    }
    if (handle < 0) {
        MessageAnyKey("Error creating " + path);
        return;
    }

    // [CR LF] word '/' definition '\' CR LF: at most 2 + 40 + 1 + 255 + 1 + 2 bytes.
    char line[2 * 255 + 8];
    uint32_t n = 0;
    if (needsLineEnd) {
        line[n++] = '\r';
        line[n++] = '\n';
    }
    std::memcpy(line + n, word.s, size_t(word.Length()));
    n += uint32_t(word.Length());
    line[n++] = '/';
    std::memcpy(line + n, definition.s, size_t(definition.Length()));
    n += uint32_t(definition.Length());
    line[n++] = '\\';
    line[n++] = '\r';
    line[n++] = '\n';

    const bool shown = AuxiliaryWordShown(CurrentDictionary, word);
    const int32_t before = FileSize(handle);
    const bool written = FileWrite(handle, line, n) == int32_t(n);
    if (!written && before >= 0) FileTruncate(handle, uint32_t(before));  // no torn line is left behind
    FileClose(handle);
    if (!written) {
        MessageAnyKey("Error writing " + path);
    } else if (!shown) {
        static_assert(kMaxAuxEntries == 1000, "the message names the limit");
        MessageReadKey(" Auxiliary dictionary full ",
                       "It holds 1,000 words; this one is saved but not shown. Press any key...");
    }
}
