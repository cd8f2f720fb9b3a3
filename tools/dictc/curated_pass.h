// The curated pass: the curated table (tools/dictc/curated.txt) applied to
// a direction, after every source has been added.
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace dictc {

// The curated table: lexicography of our own for the most frequent words,
// one line each,
//   DIRECTION | HEADWORD | KIND | PART OF SPEECH | TEXT | why
// DIRECTION en (English to Spanish) or es; KIND "first" (TEXT is the first
// translation: moved to the front of its sense, that sense first, added
// when the sources lack it; two senses so named in the table's order), "wrong" (the pair is dropped from every sense)
// "misspelt" (the headword is dropped; TEXT is its right spelling) or
// "drop" (a phrase headword nobody looks up as a unit: a usage example or
// broken data; dropped as a headword, TEXT is "-").
struct CuratedLine {
    string direction, headword, kind, pos, text, why;
};

// Reads the table; false, with a message naming the line, when a line is
// not one of the table's.
bool ReadCurated(const string& path, vector<CuratedLine>& lines);
// Applies the lines of d's direction to d (and a misspelt headword of the
// other direction to d's translations).
void ApplyCurated(Direction& d, const vector<CuratedLine>& lines, const Morphology& spa);
// The translations of the sense of part of speech pos of headword (one of
// direction toEnglish, translations as the sources give them) as the table
// will leave them: its wrong pairs and the other direction's misspelt words
// dropped, the texts of its first lines of pos in front (added where the
// sources lack them); none for a headword the table drops. For a pass that
// derives words from a headword before the table is applied (an -ing
// word's nouns and gerunds are its verb's: lending as lend, prestar).
vector<Translation> CuratedTranslations(const vector<CuratedLine>& lines, bool toEnglish, const string& headword,
                                        uint8_t pos, vector<Translation> translations);
// The gender of a Spanish noun headword that the sources and the curated
// genders left without one (FreeDict's, the curated table's additions):
// the analyser's gender of the word or of its first word (perro guardián),
// else the one its ending tells as a grammar teaches it (-ción, -dad, -a
// feminine; -o, -aje, -or masculine, with their exceptions); 0 when
// neither tells, and for a name, which a dictionary gives none. Counted.
uint8_t InferredGender(const string& word, const Morphology& spa);

}  // namespace dictc
