// The compiler's verb pass over the Spanish-to-English entries: which
// headwords are verbs, and each verb's conjugation model, chosen as the
// model whose simple forms best agree with Apertium's Spanish generator.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model.h"

// One Spanish entry as the pass sees it (texts in code page 437).
struct VerbPassEntry {
    const std::string* headword;
    const std::string* text;   // the entry text, senses separated by '|'
    uint8_t* code;             // the entry's part-of-speech code (0xFF none)
    uint8_t* extra;            // receives the model number
};

struct VerbPassSources {
    std::string generator;  // eng-spa.autogen.bin
    // The generator's tag of a Spanish verb lemma (UTF-8): "vblex", "vbser",
    // ...; empty when the analyser does not know it as a verb.
    std::function<std::string(const std::string&)> verbTag;
    // Whether an English word (UTF-8) is a verb in WordNet.
    std::function<bool(const std::string&)> englishVerb;
    // The forms the spelling dictionary accepts for an infinitive (UTF-8),
    // nullptr when it does not know the verb; and whether it lists a word.
    std::function<const std::set<std::string>*(const std::string&)> spellingForms;
    std::function<bool(const std::string&)> spellingWord;
};

struct VerbPassResult {
    size_t verbs = 0;           // verb entries
    size_t marked = 0;          // infinitives without a part of speech made verbs
    size_t compared = 0;        // simple forms compared with the generator
    size_t agreeing = 0;
    size_t disagreements = 0;   // listed in the report
    size_t referenceFaults = 0; // of them, explained by a known fault of the reference
    size_t judged = 0;          // verbs whose model the spelling dictionary chose
    size_t withOtherForms = 0;  // verbs given a model with second forms (yergo / irgo)
    std::map<std::string, size_t> corrected;  // by model: verbs whose model the spelling dictionary changed
    size_t phrasesLeftOut = 0;  // haber que, ser hora de: no verb entries
};

// Marks infinitive headwords whose translations are verbs as verb entries,
// sets every verb entry's model, and writes the report of every form where
// model and generator disagree, with the reason. False when the generator
// cannot be run or the report not written.
bool RunVerbPass(std::vector<VerbPassEntry>& entries, const VerbPassSources& sources,
                 const std::string& reportPath, VerbPassResult& result);

namespace dictc {

// The pass over the compiler's Spanish-to-English entries: runs
// RunVerbPass with the Spanish analyser's verb tags (spa), the generator
// of apertium (the directory) and WordNet's English verbs, and prints its
// figures. False when the pass fails.
bool AssignVerbModels(vector<OutEntry>& entries, const Morphology& spa, const string& apertium,
                      const string& reportPath);

}  // namespace dictc
