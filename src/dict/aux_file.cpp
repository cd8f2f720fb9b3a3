// The auxiliary dictionary files: ProgramDirectory + FileBase + ".AUX",
// ENGSPAN.AUX and SPANENG.AUX. Plain code page 437 text, one entry a line,
// "word/definition\" CR LF, nothing escaped, no header. Lines are only ever
// added at the end; an alteration adds a new line and leaves the old ones.
//
// A file that an old editor closed with an end-of-file character (0x1A)
// near its end is cut at that character first, so that the new line
// follows the text directly. A line is written with one write; if that
// write fails, the file is cut back to its old length, so that a torn line
// never runs into the next one, and the user is told. A file that exists
// but cannot be opened is left alone rather than created anew (emptied).
#include "dict/aux_file.h"

#include <cstring>

#include "dict/store/store.h"
#include "shell/console/files.h"
#include "state/startup_state.h"
#include "ui/prompts.h"

namespace {

constexpr uint8_t kEndOfFile = 0x1A;
constexpr int32_t kEndOfFileWindow = 128;  // how far back from the end 0x1A is looked for

// Where a new line goes in the open file: its size, or the position of the
// first end-of-file character within its last 128 bytes (the file is cut
// there). -1 when the file cannot be read.
int32_t AppendPosition(int handle) {
    const int32_t size = FileSize(handle);
    if (size <= 0) return size;
    const int32_t start = size > kEndOfFileWindow ? size - kEndOfFileWindow : 0;
    uint8_t tail[kEndOfFileWindow];
    if (!FileSeek(handle, uint32_t(start))) return -1;
    const int32_t got = FileRead(handle, tail, uint32_t(size - start));
    for (int32_t i = 0; i < got; ++i) {
        if (tail[i] == kEndOfFile) {
            FileTruncate(handle, uint32_t(start + i));
            return start + i;
        }
    }
    return size;
}

}  // namespace

void AppendAuxiliaryEntry(const ShortString& word, const ShortString& definition) {
    ShortString path(gStartup.ProgramDirectory);
    path.Append(gDictionaries[CurrentDictionary].FileBase);
    path.Append(".AUX");

    int handle = FileOpen(path, FileMode::ReadWrite);
    int32_t end = 0;
    if (handle >= 0) {
        end = AppendPosition(handle);
        if (end < 0 || !FileSeek(handle, uint32_t(end))) {
            FileClose(handle);
            handle = -1;
        }
    } else if (!FileIsPresent(path)) {
        // Created only when it is really missing: a file that is there but
        // cannot be opened is never emptied by creating it anew.
        handle = FileCreate(path);
        end = 0;
    }
    if (handle < 0) {
        MessageAnyKey("Error creating " + path);
        return;
    }

    // word '/' definition '\' CR LF: at most 40 + 1 + 255 + 1 + 2 bytes.
    char line[2 * 255 + 4];
    uint32_t n = 0;
    std::memcpy(line + n, word.s, size_t(word.Length()));
    n += uint32_t(word.Length());
    line[n++] = '/';
    std::memcpy(line + n, definition.s, size_t(definition.Length()));
    n += uint32_t(definition.Length());
    line[n++] = '\\';
    line[n++] = '\r';
    line[n++] = '\n';

    const bool written = FileWrite(handle, line, n) == int32_t(n);
    if (!written) FileTruncate(handle, uint32_t(end));  // no torn line is left behind
    FileClose(handle);
    if (!written) MessageAnyKey("Error writing " + path);
}
