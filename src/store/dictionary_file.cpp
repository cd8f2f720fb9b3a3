// The store's file: a direction's compiled file (layout in store_format.h)
// read whole into memory reserved at start-up, validated before use and
// read again whenever its stamp on disk changes, so that nothing outside
// what was validated is ever read.
#include "store/store.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "store/store_format.h"
#include "store/store_internal.h"

namespace fmt = store_format;
using namespace store_internal;

namespace {

// Room for a store file's copy: the built files are 1.5 and 3.7 MB, and the
// largest one the format allows (31,000 entries of 300 bytes and their
// forms) stays below it.
constexpr uint32_t kFileCapacity = 24u << 20;

// Reads the file at path into d's copy and validates it; d then describes
// it. On failure d holds nothing.
bool ReadAndValidate(const PathText& path, uint8_t direction, DirectionState& d) {
    Unmap(d);
    if (!ReserveFileCopy(d.file, kFileCapacity) || !ReadFileCopy(path, d.file)) {
        Unmap(d);
        return false;
    }
    // The header and the checksum are checked at every read; the records
    // only when the user's sessions have not checked this file whole
    // before, as stamped and with this checksum: they are most of the cost
    // of reading it (a whole-process look-up's half).
    const uint32_t sum = fmt::FileChecksum(d.file.data, d.file.size);
    char checked[40];
    std::snprintf(checked, sizeof checked, "store%u-%u-%08x", unsigned(fmt::kVersion), unsigned(direction), unsigned(sum));
    if (!ValidateStoreHeader(d.file.data, d.file.size, direction) || sum != fmt::Get32(d.file.data + fmt::kChecksumAt)) {
        Unmap(d);
        return false;
    }
    if (!FileCheckedBefore(d.file, checked)) {
        if (!ValidateStoreRecords(d.file.data, d.file.size)) {
            Unmap(d);
            return false;
        }
        RecordFileChecked(d.file, checked);
    }
    d.valid = true;
    d.entryCount = fmt::Get32(d.file.data + fmt::kEntryCountAt);
    d.formCount = fmt::Get32(d.file.data + fmt::kFormCountAt);
    d.firstVerb = fmt::Get32(d.file.data + fmt::kFirstVerbAt);
    d.lastVerb = fmt::Get32(d.file.data + fmt::kLastVerbAt);
    return true;
}

}  // namespace

// ---- Validation -----------------------------------------------------------------------------

namespace {

// Whether the form-grammar and inflection sections of a store file of size
// bytes whose header and other records were found sound lie inside it,
// with no control character in their records (a form is typed into the
// host). A record's own bounds are checked where it is read (inflection.cpp):
// one that says more than it holds gives no form.
bool ValidateInflections(const uint8_t* data, uint32_t size) {
    const uint32_t records = fmt::Get32(data + fmt::kRecordsAt);
    const uint32_t forms = fmt::Get32(data + fmt::kFormCountAt);
    const uint32_t grammar = fmt::Get32(data + fmt::kFormGrammarAt);
    const uint32_t count = fmt::Get32(data + fmt::kInflectionCountAt);
    const uint32_t index = fmt::Get32(data + fmt::kInflectionIndexAt);
    if (grammar < records || uint64_t(grammar) + forms > index || uint64_t(index) + 4ull * count > size) return false;
    // The records, the file's last section, hold no control character at
    // all (their numbers are biased): one pass over their bytes. Their
    // bounds are checked where they are read.
    const uint32_t first = index + 4 * count;
    return !store_internal::HoldsControlCharacter(data + first, size - first);
}

}  // namespace

bool ValidateStoreHeader(const uint8_t* data, uint32_t size, uint8_t direction) {
    if (!data || size < fmt::kHeaderSize) return false;
    for (int i = 0; i < 8; ++i)
        if (char(data[i]) != fmt::kMagic[i]) return false;
    if (fmt::Get16(data + fmt::kVersionAt) != fmt::kVersion) return false;
    if (data[fmt::kDirectionAt] != direction) return false;
    if (fmt::Get32(data + fmt::kFileSizeAt) != size) return false;
    const uint32_t entries = fmt::Get32(data + fmt::kEntryCountAt);
    const uint32_t forms = fmt::Get32(data + fmt::kFormCountAt);
    if (entries < 1 || entries > fmt::kMaxEntries || forms > size) return false;  // a form record: a byte at least
    const uint32_t entryIndex = fmt::Get32(data + fmt::kEntryIndexAt);
    const uint32_t formIndex = fmt::Get32(data + fmt::kFormIndexAt);
    const uint32_t records = fmt::Get32(data + fmt::kRecordsAt);
    if (entryIndex != fmt::kHeaderSize || formIndex != entryIndex + 4 * entries ||
        uint64_t(records) != uint64_t(formIndex) + 4ull * fmt::FormBlocks(forms) || records > size)
        return false;
    const uint32_t firstVerb = fmt::Get32(data + fmt::kFirstVerbAt);
    const uint32_t lastVerb = fmt::Get32(data + fmt::kLastVerbAt);
    return firstVerb <= lastVerb && lastVerb <= entries && (firstVerb == 0) == (lastVerb == 0);
}

bool ValidateStoreFile(const uint8_t* data, uint32_t size, uint8_t direction) {
    return ValidateStoreHeader(data, size, direction) &&
           fmt::FileChecksum(data, size) == fmt::Get32(data + fmt::kChecksumAt) && store_internal::ValidateStoreRecords(data, size);
}

bool store_internal::ValidateStoreRecords(const uint8_t* data, uint32_t size) {
    const uint32_t entries = fmt::Get32(data + fmt::kEntryCountAt);
    const uint32_t entryIndex = fmt::Get32(data + fmt::kEntryIndexAt);
    const uint32_t records = fmt::Get32(data + fmt::kRecordsAt);
    // Every entry record inside the file, its headword and text without a
    // control character (a translation is typed into the host: a file
    // made to type a command is refused as damaged, whatever its
    // checksum). Their order is the compiler's, which the checksum vouches for.
    const auto chars = [data](uint32_t at, uint32_t n) { return std::string_view(reinterpret_cast<const char*>(data + at), n); };
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t at = fmt::Get32(data + entryIndex + 4 * i);
        if (at < records || uint64_t(at) + 5 > size) return false;
        const uint8_t hw = data[at + 3];
        if (hw < 1 || hw > fmt::kMaxHeadword || uint64_t(at) + 5 + hw > size) return false;
        const uint8_t text = data[at + 4 + hw];
        if (uint64_t(at) + 5 + hw + text > size) return false;
        if (!WordIsClean(chars(at + 4, hw)) || !EntryTextIsClean(chars(at + 5 + hw, text))) return false;
    }
    // The form records: each block's where the one before it ends, each
    // record well formed (ReadFormRecord: inside the file, a form of
    // 1..kMaxHeadword bytes put together from the form before it), its
    // entry one of the file's, no byte of its suffix a control character
    // (the bytes it keeps were checked in the form before).
    const uint32_t forms = fmt::Get32(data + fmt::kFormCountAt);
    const uint32_t formIndex = fmt::Get32(data + fmt::kFormIndexAt);
    const uint8_t* r = forms ? data + fmt::Get32(data + formIndex) : nullptr;
    if (forms && r < data + records) return false;
    fmt::BlockForm form;
    for (uint32_t i = 0; i < forms; ++i) {
        if (i % fmt::kFormBlock == 0) {
            if (r != data + fmt::Get32(data + formIndex + 4 * (i / fmt::kFormBlock))) return false;
            form = fmt::BlockForm{};
        }
        r = fmt::ReadFormRecord(r, data + size, form);
        if (!r || form.entry < 1 || form.entry > entries ||
            !WordIsClean(std::string_view(form.text + form.kept, form.length - form.kept)))
            return false;
    }
    return ValidateInflections(data, size);
}

bool DictionaryFilePresent(const PathText& directory, uint8_t direction) {
    if (direction > 1) return false;
    // The header and the size only: reading the whole file is left to its
    // first use, which validates it all (this runs before the host starts).
    const int h = FileOpen(FilePath(directory, direction, ".DIC"), FileMode::Read);
    if (h < 0) return false;
    uint8_t header[fmt::kHeaderSize];
    const int32_t size = FileSize(h);
    const bool ok = size >= 0 && FileRead(h, header, sizeof header) == int32_t(sizeof header) &&
                    ValidateStoreHeader(header, uint32_t(size), direction);
    FileClose(h);
    return ok;
}

// ---- The copy -------------------------------------------------------------------------------

namespace store_internal {

PathText FilePath(const PathText& directory, uint8_t direction, const char* extension) {
    PathText path = directory;
    path.Append(gDictionaries[direction].FileBase);
    path.Append(extension);
    return path;
}

int32_t SizeOfFile(const PathText& path) {
    const int h = FileOpen(path, FileMode::Read);
    if (h < 0) return -1;
    const int32_t size = FileSize(h);
    FileClose(h);
    return size;
}

void Unmap(DirectionState& d) {
    ForgetFileCopy(d.file);
    d.valid = false;
    d.entryCount = d.formCount = d.firstVerb = d.lastVerb = 0;
}

// Reads and validates a direction's file in the store's directory, unless
// the copy held is of that file as it is on disk now. A file that has gone
// or changed in any way (replaced, written to, truncated) is read and
// validated again; until then the copy read before is what is used, so
// nothing outside what was validated is ever read.
bool OpenDirection(uint8_t direction) {
    DirectionState& d = gState[direction];
    const PathText path = FilePath(gDirectory, direction, ".DIC");
    FileStamp stamp;
    if (!FileStampOf(path, stamp)) {
        Unmap(d);
        return false;
    }
    if (!d.valid || !(stamp == d.file.stamp)) {
        if (!ReadAndValidate(path, direction, d)) return false;
        d.auxSize = -2;  // place the auxiliary entries again
    }
    return true;
}

// The copies' memory, reserved at start-up, never in a pop-up.
void ReserveStoreCopies() {
    for (DirectionState& d : gState) ReserveFileCopy(d.file, kFileCapacity);
}

}  // namespace store_internal
