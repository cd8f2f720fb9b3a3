// Our own tables: the function words of each language (tools/dictc/
// function_words.txt: articles, contractions, pronouns, possessives,
// demonstratives, prepositions, conjunctions, auxiliaries and modals, the
// commonest adverbs, and English contractions as forms of what they stand
// for), the compound numbers 21 to 99, and the women's English words for
// men's. Function words and other closed lists that no source gives
// soundly belong here.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace dictc {

// One item of a sense of the table: a translation with the remark that may
// open it ("(object) her") and the one that may follow it ("(m)"), or a
// usage note alone (text empty, lead the note: what the word does where
// the other language has no word for it).
struct TableItem {
    string lead, text, remark;
};
struct TableSense {
    uint8_t pos;
    vector<TableItem> items;
};
// A line of the table: a headword with its senses in the order shown, or
// a form of another headword of the table (formOf: "don't" of "do not").
struct FunctionWord {
    bool spanish;  // a Spanish headword (Spanish to English)
    string headword, formOf, why, block;
    vector<TableSense> senses;
};

// Reads the table (its format heads the file); false, with a message
// naming the line, when a line is not one of the table's.
bool ReadFunctionWords(const string& path, vector<FunctionWord>& table);
// Gives the headwords of d's language their senses from the table (see
// Head::tableSenses), before every source.
void AddFunctionWords(Direction& d, const vector<FunctionWord>& table);
// The table's forms of its language (form, headword), for the forms pass.
vector<std::pair<string, string>> TableForms(const vector<FunctionWord>& table, bool spanish);
// Counts the table's headwords whose finished entry does not type the
// table's first translation (or, for a usage note, types anything).
void CheckFunctionWords(const vector<OutEntry>& entries, const vector<FunctionWord>& table, bool spanish);
// The text a table headword's entry types where nobody chooses: the first
// item of its first sense that is no note; empty when that sense holds
// notes alone (UTF-8, without remarks).
string TableFirstTranslation(const FunctionWord& w);

// Adds the compound numbers 21 to 99 to both bilingual files' pairs.
void AddCompoundNumbers(vector<Pair>& engSpa, vector<Pair>& spaEng);
// Counts the compound numbers that a direction's entries lack.
void CountCompoundNumbers(const vector<OutEntry>& entries, bool spanish);

// A woman's English word for a man's (widower: widow); the word itself
// when there is none.
string FemaleEnglish(const string& male);

}  // namespace dictc
