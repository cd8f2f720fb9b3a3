// The dictionary store's interface (see store.h): the descriptors of the
// two directions, a direction selected (its file read and validated, its
// auxiliary entries read and placed), entries read by number.
//
// The parts: the file's copy, read, validated and watched by its stamp
// (dictionary_file.cpp); the search by spelling, by inflected form and by
// likeness (search.cpp); the auxiliary entries and their numbering among
// the main ones (aux_entries.cpp); an entry's text parsed into senses
// (entry_parser.cpp). What they share: store_internal.h.
#include "store/store.h"

#include "store/store_internal.h"

using namespace store_internal;

DictionaryDescriptor gDictionaries[2] = {
    {"ENGSPAN", " English to Spanish ", "English word: ", -1, -1, -1, -1},
    {"SPANENG", " Spanish to English ", "Spanish word: ", -1, -1, -1, -1},
};
uint8_t CurrentDictionary = 0;

namespace store_internal {

namespace {
constinit AuxTable gAuxTables[2];
}

constinit DirectionState gState[2] = {
    {.aux = gAuxTables[0].entries, .auxOrder = gAuxTables[0].order, .auxInsert = gAuxTables[0].insert},
    {.aux = gAuxTables[1].entries, .auxOrder = gAuxTables[1].order, .auxInsert = gAuxTables[1].insert},
};
PathText gDirectory;

void FillMain(const DirectionState& d, uint32_t index, DictionaryRecord& record) {
    const EntryView v = MainEntry(d, index);
    record.Headword = v.headword;
    record.Text = v.text;
    record.Code = v.code;
    record.ExtraCode = v.extra;
}

void FillAux(const DirectionState& d, int aux, DictionaryRecord& record) {
    record.Headword = d.aux[aux].Headword;
    record.Text = d.aux[aux].Text;
    record.Code = 0;
    record.ExtraCode = 0;
}

}  // namespace store_internal

namespace {

void UpdateDescriptor(uint8_t direction) {
    DirectionState& d = gState[direction];
    DictionaryDescriptor& desc = gDictionaries[direction];
    desc.EntryCount = int16_t(int(d.entryCount) + d.auxCount);
    desc.FirstVerbEntry = d.firstVerb ? int16_t(MainNumber(d, d.firstVerb - 1)) : int16_t(-1);
    desc.LastVerbEntry = d.lastVerb ? int16_t(MainNumber(d, d.lastVerb - 1)) : int16_t(-1);
    if (desc.CurrentEntry < 1) desc.CurrentEntry = 1;
    if (desc.CurrentEntry > desc.EntryCount) desc.CurrentEntry = desc.EntryCount;
}

}  // namespace

void InitDictionaryStore() {
    CloseDictionaryStore();
    // The copies' memory is reserved here, at start-up, never in a pop-up.
    ReserveStoreCopies();
    gDictionaries[0] = {"ENGSPAN", " English to Spanish ", "English word: ", -1, -1, -1, -1};
    gDictionaries[1] = {"SPANENG", " Spanish to English ", "Spanish word: ", -1, -1, -1, -1};
    CurrentDictionary = 0;
}

void SetDictionaryDirectory(const PathText& directory) {
    gDirectory = directory;
    CloseDictionaryStore();
}

void CloseDictionaryStore() {
    for (DirectionState& d : gState) {
        Unmap(d);
        d.auxCount = 0;
        d.auxSize = -1;
    }
}

bool SelectDictionary(uint8_t direction) {
    if (direction > 1) return false;
    CurrentDictionary = direction;
    DirectionState& d = gState[direction];
    if (!OpenDirection(direction)) return false;
    const PathText auxPath = FilePath(gDirectory, direction, ".AUX");
    if (SizeOfFile(auxPath) != d.auxSize || d.auxSize == -2) {
        ReadAuxFile(d, auxPath);
        PlaceAuxEntries(d);
    }
    UpdateDescriptor(direction);
    return true;
}

bool ReadEntry(int number, DictionaryRecord& record) {
    if (CurrentDictionary > 1) return false;
    const DirectionState& d = gState[CurrentDictionary];
    if (!d.valid) return false;
    int aux;
    uint32_t index;
    if (!ResolveNumber(d, number, aux, index)) return false;
    if (aux >= 0) FillAux(d, aux, record);
    else FillMain(d, index, record);
    gDictionaries[CurrentDictionary].CurrentEntry = int16_t(number);
    return true;
}
