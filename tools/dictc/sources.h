// Reading the sources: Apertium's compiled bilingual files and analysers,
// WordNet's counts, lemmas and irregular forms, and FreeDict's two
// dictionaries, into the model of model.h. Nothing here mends the data
// beyond what reading it needs (numbers in digits and degree pairs set
// aside, FreeDict's cut compounds dropped).
#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model.h"

namespace dictc {

// ---------------------------------------------------------------------------
// WordNet

// Reads cntlist.rev, the index.* files and the *.exc lists of dir;
// irregular receives every irregular form (form, lemma).
void ReadWordNet(const string& dir, vector<std::pair<string, string>>& irregular);
// WordNet's usage count of lemma in part of speech pos (adjectives with
// their satellites).
double WordNetCount(const string& lemma, uint8_t pos);
// The usage counts of lemma in all four parts of speech together.
double WordNetTotal(const string& lemma);
// Whether WordNet has lemma as a word of part of speech pos.
bool WordNetKnows(const string& lemma, uint8_t pos);
// The parts of speech WordNet knows lemma in (noun, verb, adjective,
// adverb).
std::set<uint8_t> WordNetKinds(const string& lemma);
// Whether WordNet has lemma at all.
bool WordNetHas(const string& lemma);
// WordNet's irregular verb forms (lay: lie), form then lemma.
extern vector<std::pair<string, string>> gIrregularVerbForms;
// WordNet's irregular plurals (lice: louse), form then lemma.
extern vector<std::pair<string, string>> gIrregularNounForms;

// ---------------------------------------------------------------------------
// Apertium

// The pairs of a bilingual file (eng-spa.autobil.bin, spa-eng.autobil.bin).
bool ReadBilingual(const string& file, vector<Pair>& pairs);
// The forms of an analyser (eng-spa.automorf.bin, spa-eng.automorf.bin).
bool ReadMorphology(const string& file, bool spanish, Morphology& m);
// Every spelling the English analyser knows, for words that English writes
// with a capital (nationalities, languages, religions: German, English,
// Catholic), which it knows only capitalised though their lemma is in
// lower case.
extern std::unordered_set<string> gEnglishSurfaces;
// The Spanish words whose English is a degree of an adjective (peor:
// worse), set aside by ReadBilingual, as pairs of spaEng with the English
// comparative that the American generator of apertium gives.
void AddDegreePairs(const string& apertium, vector<Pair>& spaEng);
// Runs an Apertium generator (lt-proc -g) over lines of lexical units
// ("^theatre<n><sg>$"); one output line each. False when it cannot be run.
bool Generate(const string& generator, const vector<string>& units, vector<string>& out);
// The same inside the process, through lttoolbox's library: out receives
// one line for each unit ("houses"; "#xyz" where the generator has no
// form). False when the generator cannot be read.
bool GenerateWithLibrary(const string& generator, const vector<string>& units, vector<string>& out);
// A generator's unit of lemma and tags ("^ice cream<n><pl>$"), the lemma's
// characters that lt-proc reads as marks escaped.
string GeneratorUnit(const string& lemma, const string& tags);

// ---------------------------------------------------------------------------
// FreeDict

struct FreeDictEntry {
    string headword;
    int pronunciation = 0;  // letters of the pronunciation
    bool stressed = false;  // a transcription with stress marks
    vector<string> translations;
};

// The entries of base.dict.dz and base.index.
bool ReadFreeDict(const string& base, vector<FreeDictEntry>& entries);

}  // namespace dictc
