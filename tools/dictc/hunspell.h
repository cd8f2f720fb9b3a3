// Debian's Spanish spelling dictionary (hunspell-es, es_ES), read as the
// second judge of the verbs: its affix flags mark each infinitive's
// conjugation (regular endings, the stressed stems it changes, the -ir
// irregulars), and expanding them gives the forms it accepts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace dictc {

using std::string;

struct SpellingVerbs {
    // Infinitive (UTF-8) -> the forms its verb flags give (UTF-8).
    std::map<string, std::set<string>> forms;
    std::set<string> words;  // every word the dictionary lists with flags (impreso, frito: participles of their own)
    std::set<string> listed;  // and those it lists without (quepo, diré: irregular forms written out)
};

// Reads es_ES.aff and es_ES.dic from directory and expands the verb flags
// of every infinitive. False when the files cannot be read.
bool ReadSpellingVerbs(const string& directory, SpellingVerbs& out);

// The words of a word list (one a line, UTF-8), e.g. /usr/share/dict/spanish.
bool ReadWordList(const string& path, std::set<string>& out);

}  // namespace dictc
