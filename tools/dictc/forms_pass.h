// The forms pass: every inflected form that finds an entry, from the
// analyser of the entries' language, WordNet's irregular forms, the
// conjugation models (Spanish verbs the analyser lacks or conjugates
// wrongly) and the English spelling rules (English verbs it lacks).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace dictc {

// The forms of entries (in dictionary order; spanish when their headwords
// are Spanish), from the analyser m of their language and the irregular forms (form, lemma) beside it, in the order
// the store searches them.
vector<OutForm> Forms(const vector<OutEntry>& entries, const Morphology& m, bool spanish,
                      const vector<std::pair<string, string>>& irregular);

// The spelling rules of regular forms, for words the analysers and
// generators do not know: the plural of a Spanish noun or adjective (code
// page 437; empty when the rules give none: la crisis, las crisis), of an
// English noun, and an English verb's -s, -ed and -ing forms.
string SpanishPlural(const string& w);
string EnglishPlural(const string& w);
struct EnglishVerbForms {
    string s, ed, ing;
};
EnglishVerbForms EnglishRegularForms(const string& w);

// Whether an English word's final ch is said k (stomach, monarch, epoch),
// so that its -s form takes no e (stomachs, monarchs, epochs).
bool FinalChSaidK(const string& w);

// An English -s form (plural or third person) of base as English spells
// it, where the analyser and generator write it otherwise: an e added
// after a sibilant (teachs: teaches), dropped after a ch said k
// (patriarches: patriarchs); form itself when it is right or no -s form
// of base.
string EnglishSSpelling(const string& form, const string& base);

// The irregular forms that Forms takes besides the analyser's. Of English
// headwords (spanish false): WordNet's (wordnet), again with their lemmas
// in American spelling, and the British headwords that the spelling pass
// moved; of Spanish ones, impersonal "hay".
vector<std::pair<string, string>> IrregularForms(bool spanish, const vector<std::pair<string, string>>& wordnet,
                                                 const std::map<string, string>& american,
                                                 const vector<std::pair<string, string>>& britishForms);

}  // namespace dictc
