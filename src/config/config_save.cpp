// Saving the configuration block into the executable.
//
// The search reads the file in chunks of the buffer's size and carries the
// last 18 bytes of one chunk to the front of the next, so a marker split
// between two reads is still found; the first place the 18 bytes of the
// marker (its length byte and its 17 characters) occur is the block.
//
// A running executable cannot be opened for writing here, so the block is
// not written into the file itself: under a lock on the file's directory
// (two copies of the program never save at once), the file is copied chunk
// by chunk into a new file beside it with the in-memory block laid over the
// bytes of the old one, the copy gets the file's mode, is flushed and
// renamed over the file, and the directory is flushed. Whatever step fails,
// the file on disk is the old one, whole; only a save that succeeds
// replaces it, in one rename.
//
// The buffer is static: nothing is allocated while a pop-up runs, and the
// memory test of a save (at least 512 bytes free) can never fail.
#include "config/config_save.h"

#include <cstring>

#include "platform/files.h"
#include "platform/short_string.h"
#include "platform/text_ops.h"
#include "state/config_block.h"
#include "ui/frames.h"
#include "ui/prompts.h"

namespace {

constexpr int kMarkerBytes = sizeof(gConfigBlock.Marker);  // 18: length byte and 17 characters
uint8_t gSaveBuffer[kSaveBufferSize];
static_assert(kSaveBufferSize < 0xFFFF, "FindBytes answers offsets below 0xFFFF");

// Looks for the executable by name, then asks for its name until it is
// found; false when the user gave up with Esc. name becomes the full name
// found, as long as the path is, and shortName its file name, cut to 12
// characters.
bool FindExecutable(PathText& name, String<12>& shortName) {
    for (;;) {
        PathText found;
        const bool present = FindProgramFile(name, found);
        if (present) name = found;
        shortName = FileNameOf(name);
        if (present) return true;
        KeepMessageBox = true;  // the message stays until the prompt replaces it
        MessageAnyKey(shortName + " not found");
        KeepMessageBox = false;
        bool escaped = false;
        String<64> typed(name);  // the field starts with the name searched for
        // What is typed keeps its case: a Linux path is spelt exactly.
        PromptForText(" Enter full name of executable file ", "File name: ", typed, escaped);
        if (escaped) return false;
        name = typed;
    }
}

// Searches the open file for the marker; offset is where the block lies.
// False when a read failed; found tells whether the marker is there.
bool SearchMarker(int file, bool& found, uint32_t& offset) {
    // The marker's bytes as they lie in the file: its length byte, then its characters.
    const ShortString marker(std::string_view(reinterpret_cast<const char*>(&gConfigBlock.Marker), kMarkerBytes));
    constexpr uint16_t kNone = 0xFFFF;  // FindBytes: no occurrence
    found = false;
    uint16_t got = 0;
    if (!ReadChunk(file, gSaveBuffer, kSaveBufferSize, got)) return false;
    int n = got;
    uint32_t total = got;
    uint16_t pos = FindBytes(gSaveBuffer, uint32_t(n), marker);
    while (pos == kNone && n >= kMarkerBytes) {
        std::memmove(gSaveBuffer, gSaveBuffer + n - kMarkerBytes, kMarkerBytes);
        if (!ReadChunk(file, gSaveBuffer + kMarkerBytes, kSaveBufferSize - kMarkerBytes, got)) return false;
        total += got;
        if (got == 0) break;  // the end of the file
        n = got + kMarkerBytes;
        pos = FindBytes(gSaveBuffer, uint32_t(n), marker);
    }
    if (pos == kNone) return true;
    found = true;
    offset = total - uint32_t(n) + uint32_t(pos);
    return true;
}

// Writes the file's copy: its bytes from the start, with the in-memory
// block over the 189 bytes at offset, flushed and closed. False when a step
// failed (the copy is then the caller's to discard).
bool WriteCopy(int file, const PathText& name, uint32_t offset) {
    const int copy = FileCreateCopy(name);
    if (copy < 0) return false;
    const auto* block = reinterpret_cast<const uint8_t*>(&gConfigBlock);
    bool ok = FileSeek(file, 0);
    uint32_t at = 0;  // the file offset of the buffer's first byte
    while (ok) {
        uint16_t got = 0, written = 0;
        if (!ReadChunk(file, gSaveBuffer, kSaveBufferSize, got)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        // The part of the block that falls into this chunk.
        const uint32_t from = offset > at ? offset : at;
        const uint32_t to = offset + sizeof gConfigBlock < at + got ? offset + sizeof gConfigBlock : at + got;
        if (from < to) std::memcpy(gSaveBuffer + (from - at), block + (from - offset), to - from);
        ok = WriteChunk(copy, gSaveBuffer, got, written);
        at += got;
    }
    // A file that ends inside the block grows by the block's tail, as a
    // write of the block into the file itself would make it.
    if (ok && at < offset + sizeof gConfigBlock) {
        uint16_t written = 0;
        const uint16_t tail = uint16_t(offset + sizeof gConfigBlock - at);
        ok = WriteChunk(copy, block + (at - offset), tail, written);
    }
    if (ok) ok = FileFlush(copy);
    const bool closed = FileClose(copy);
    return ok && closed;
}

// ExeName := name, the character bytes past its length 0 as shipped.
void SetExeName(std::string_view name) {
    auto& field = gConfigBlock.ExeName;
    std::memset(&field, 0, sizeof field);
    field.len = uint8_t(name.size() < sizeof field.s ? name.size() : sizeof field.s);
    std::memcpy(field.s, name.data(), field.len);
}

}  // namespace

bool ReadChunk(int file, void* buffer, uint16_t count, uint16_t& got) {
    const int32_t n = FileRead(file, buffer, count);
    got = n > 0 ? uint16_t(n) : 0;
    return FileIoStatus() == 0 && n >= 0;
}

bool WriteChunk(int file, const void* buffer, uint16_t count, uint16_t& written) {
    const int32_t n = FileWrite(file, buffer, count);
    written = n > 0 ? uint16_t(n) : 0;
    return FileIoStatus() == 0 && written == count;
}

void SaveConfiguration() {
    PathText file(TextOf(gConfigBlock.ExeName));
    String<12> shortName;
    if (!FindExecutable(file, shortName)) return;  // nothing opened

    bool failed = false, found = false, written = false, busy = false;
    uint32_t offset = 0;
    const int lock = FileLockDirectoryOf(file);
    if (lock < 0) busy = (FileIoStatus() & 0xFF) == kFileLocked;  // another copy is saving
    const int handle = lock < 0 ? -1 : FileOpen(file, FileMode::Read);
    if (handle < 0) failed = true;
    if (!failed && !SearchMarker(handle, found, offset)) failed = true;
    if (!failed && !found) TimedMessage("Configuration data not found. Operation failed.", 1000);
    if (!failed && found) {
        SetExeName(shortName.View());
        if (!WriteCopy(handle, file, offset)) failed = true;
    }
    if (handle >= 0 && !FileClose(handle)) failed = true;
    if (!failed && found) {
        if (FileCommitCopy(file)) written = true;
        else failed = true;
    }
    if (lock >= 0) {
        if (!written) FileDiscardCopy(file);  // only under our own lock: another's copy is theirs
        FileUnlock(lock);
    }
    if (busy) MessageAnyKey("Another copy is saving " + shortName + "; try again");
    else if (failed) MessageAnyKey("Error: Unable to write changes to " + shortName);
    else if (written) TimedMessage("Configuration data saved...", 1000);
}
