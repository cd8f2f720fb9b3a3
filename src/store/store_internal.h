// What the store's files share (store.cpp, dictionary_file.cpp,
// search.cpp, aux_entries.cpp): the state of each direction and the
// records of its file's copy. Not for use outside store/ (but by the
// store's fuzz targets).
//
// Nothing in the store allocates: the files are read into their reserved
// copies and everything else lives in static tables.
#pragma once

#include <cstring>

#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "platform/short_string.h"
#include "store/store.h"
#include "store/store_format.h"

namespace store_internal {

struct AuxEntry {
    String<40> Headword;
    ShortString Text;
};

// A direction's auxiliary entries (600 KB for both): kept apart from the
// rest of its state, which has fields that start as -1 and so lies in the
// program file's initialised data, where reading one field maps the file's
// pages around it. All zero, these tables lie in memory that costs nothing
// until an auxiliary file is read into it.
struct AuxTable {
    AuxEntry entries[kMaxAuxEntries];
    uint16_t order[kMaxAuxEntries] = {};   // entry indices in dictionary order
    uint16_t insert[kMaxAuxEntries] = {};  // by order: main entries before it
};

struct DirectionState {
    FileCopy file;            // the store file's copy (shared by sessions where it can be); size 0 when not in use
    bool valid = false;       // file passed ValidateStoreFile
    uint32_t entryCount = 0;  // main entries
    uint32_t formCount = 0;
    uint32_t firstVerb = 0, lastVerb = 0;  // main entry numbers, 0 none
    AuxEntry* aux;            // the direction's AuxTable's
    int auxCount = 0;
    int32_t auxSize = -1;     // size of the auxiliary file when read; -1 none, -2 to be placed again
    uint16_t* auxOrder;
    uint16_t* auxInsert;
};

// The two directions' state (store.cpp).
extern DirectionState gState[2];
// The directory the files are read from: ends in '/'; empty: the current directory.
extern PathText gDirectory;

// ---- The records of the file's copy (validated: see ValidateStoreFile) -------------------

struct EntryView {
    uint8_t code, extra, rank;
    std::string_view headword, text;
};

inline const uint8_t* EntryRecord(const DirectionState& d, uint32_t index) {
    const uint8_t* index0 = d.file.data + store_format::kHeaderSize;
    return d.file.data + store_format::Get32(index0 + 4 * index);
}

inline EntryView MainEntry(const DirectionState& d, uint32_t index) {
    const uint8_t* r = EntryRecord(d, index);
    EntryView v;
    v.code = r[0];
    v.extra = r[1];
    v.rank = r[2];
    v.headword = std::string_view(reinterpret_cast<const char*>(r + 4), r[3]);
    v.text = std::string_view(reinterpret_cast<const char*>(r + 5 + r[3]), r[4 + r[3]]);
    return v;
}

inline std::string_view MainHeadword(const DirectionState& d, uint32_t index) {
    const uint8_t* r = EntryRecord(d, index);
    return std::string_view(reinterpret_cast<const char*>(r + 4), r[3]);
}

// The record of main entry index (0-based), or of auxiliary entry aux (an
// index into aux), filled in (store.cpp).
void FillMain(const DirectionState& d, uint32_t index, DictionaryRecord& record);
void FillAux(const DirectionState& d, int aux, DictionaryRecord& record);

// ---- The file (dictionary_file.cpp) --------------------------------------------------------

// directory + the direction's file base + extension (".DIC", ".AUX").
PathText FilePath(const PathText& directory, uint8_t direction, const char* extension);
// The size of the file at path; -1 when it cannot be opened.
int32_t SizeOfFile(const PathText& path);
// Reserves both directions' copies (InitDictionaryStore, at start-up).
void ReserveStoreCopies();
// The direction's file forgotten: no copy held, nothing valid.
void Unmap(DirectionState& d);
// Reads and validates a direction's file in the store's directory, unless
// the copy held is of that file as it is on disk now (its stamp). False
// when the file cannot be used.
bool OpenDirection(uint8_t direction);

// ---- The search (search.cpp) ---------------------------------------------------------------

// Form n (0-based, below formCount): its text, which holds until the next
// call, and the main entry number (1-based) it names (0 for none).
std::string_view FormText(const DirectionState& d, uint32_t n, uint16_t& entry);
// The first form record whose text, folded, is not before w.
uint32_t FormLowerBound(const DirectionState& d, std::string_view w);

// First main entry whose headword is not before word (folded comparison
// when folded, else dictionary order).
uint32_t MainLowerBound(const DirectionState& d, std::string_view word, bool folded);

// ---- The auxiliary entries among the main ones (aux_entries.cpp) ---------------------------

// Reads the auxiliary file at path into d's table (none when it is missing).
void ReadAuxFile(DirectionState& d, const PathText& path);

// Whether the records of a store file of size bytes, whose header and
// checksum were found sound, are: each inside the file and clean, and the
// sections after them (dictionary_file.cpp; ValidateStoreFile is all three).
bool ValidateStoreRecords(const uint8_t* data, uint32_t size);
// An auxiliary file's bytes into d's entries, fed in pieces as they are
// read (cut anywhere), then finished at the file's end.
struct AuxLineReader {
    char line[3 + 1024];  // a byte-order mark, then a line of 40 + 255 characters, three bytes each in UTF-8
    int length = 0;
    bool overlong = false;     // the line is longer than the buffer: it is skipped
    bool markChecked = false;  // the first line has been looked at for a byte-order mark
    void Feed(DirectionState& d, const char* bytes, size_t n);
    void Finish(DirectionState& d);
    void EndLine(DirectionState& d);
};
// Sorts the auxiliary entries into dictionary order and finds where each
// stands among the main entries.
void PlaceAuxEntries(DirectionState& d);
// The number of main entry index (0-based).
int MainNumber(const DirectionState& d, uint32_t index);
// The number of the auxiliary entry at position k of auxOrder.
inline int AuxNumber(const DirectionState& d, int k) { return d.auxInsert[k] + k + 1; }
// What entry number n is: an auxiliary entry (aux >= 0, an index into aux)
// or main entry mainIndex; false when there is no entry n.
bool ResolveNumber(const DirectionState& d, int n, int& aux, uint32_t& mainIndex);

// Whether n bytes hold a control character (below 0x20, or 0x7F); eight
// bytes at a time, for the validation of whole files (inline: it runs for
// every record of a file when the file is read).
// A byte below 0x20 borrows into its high bit from w - 0x20.., as a zero
// byte of w ^ 0x7F.. does from it - 0x01.. (a borrow may mark a byte after
// a found one too, which does not change the answer). The last bytes are
// read as a whole word that overlaps the one before, not one at a time:
// most texts are short.
inline bool HoldsControlCharacter(const uint8_t* p, uint32_t n) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto found = [](uint64_t w) {
        const uint64_t del = w ^ (kOnes * 0x7F);
        return ((w - kOnes * 0x20) & ~w & kHigh) | ((del - kOnes) & ~del & kHigh);
    };
    uint64_t any = 0;
    if (n >= 8) {
        uint64_t w;
        for (uint32_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            any |= found(w);
        }
        std::memcpy(&w, p + n - 8, 8);
        return (any | found(w)) != 0;
    }
    if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return found(uint64_t(head) << 32 | tail) != 0;
    }
    for (uint32_t i = 0; i < n; ++i) any |= uint64_t(p[i] < 0x20) | uint64_t(p[i] == 0x7F);
    return any != 0;
}

}  // namespace store_internal
