// What conjugation.cpp and verb_forms.cpp share: the verb as the rules see
// it, the code page 437 letters, and the forms of the simple tenses, the
// participle and the gerund built in verb_forms.cpp. Not for use outside
// verbs/.
#pragma once

#include <string_view>

#include "platform/short_string.h"

namespace verbs {

struct ConjugationModel;

namespace forms {

using Buf = String<64>;  // a form with its pronoun and haber, before the cut to 40

// Code page 437 letters Spanish needs.
constexpr char kAAcute = char(0xA0), kEAcute = char(0x82), kIAcute = char(0xA1),
               kOAcute = char(0xA2), kUAcute = char(0xA3), kUDiaeresis = char(0x81),
               kNTilde = char(0xA4);

// The verb as the rules see it.
struct Verb {
    String<48> inf;            // the infinitive, small letters, without pronoun
    String<48> tail;           // " de menos" of "echar de menos", or empty
    String<48> head;           // "no " of "no dar tregua": the words before the verb, or empty
    const ConjugationModel* model;
    int prefix;                // letters before the model's ending (con of contener)
    int conj;                  // 1, 2, 3
    bool pronominal;
    bool hay;                  // hay: haber in its impersonal use (hay, hubo, había)
};

// Appends text in the tables' notation (capitals are accented small letters).
void AppendNotation(Buf& b, std::string_view text);
// Word k (0-based) of a list of words separated by single blanks.
std::string_view WordOf(const char* list, int k);
// The letter without its acute accent (inline: the reading of every verb
// runs it over each letter).
inline char Plain(char c) {
    switch (c) {
        case kAAcute: return 'a';
        case kEAcute: return 'e';
        case kIAcute: return 'i';
        case kOAcute: return 'o';
        case kUAcute: return 'u';
        default: return c;
    }
}
bool EndsWith(std::string_view s, std::string_view end);
// The conjugation (1 -ar, 2 -er, 3 -ir) of an infinitive; 0 none.
int ConjugationOf(std::string_view inf);
// The last a (or b) in s; -1 none.
int LastOf(const Buf& s, char a, char b = 0);

// A compound's prefix before a form of one syllable puts the stress on it
// in writing (prevés, previó).
void AccentAfterPrefix(Buf& w, int from);

// The form of person (0..5) of a simple tense 1..6.
void SimpleForm(const Verb& v, int tense, int person, Buf& out);
// The stem of the past subjunctive: the third person plural of the
// preterite without its -ron (hablaron: habla).
void PastSubjunctiveStem(const Verb& v, Buf& out);
// The past subjunctive of person on that stem, the -ra form or the -se one.
void PastSubjunctive(const Buf& stem, int person, bool ra, Buf& out);
void Participle(const Verb& v, Buf& out);
void Gerund(const Verb& v, Buf& out);

}  // namespace forms
}  // namespace verbs
