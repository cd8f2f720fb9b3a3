// The conjugation from the command line:
//
//   lexivant --conjugate VERB               the 14 tenses x 6 persons as a table
//   lexivant --conjugate --tsv VERB...      one line per form: headword, tense
//                                           1-14, person 1-6, variant (ra/se in
//                                           tenses 7 and 14, else -), the form
//   lexivant --conjugate --tsv --all        the same for every verb entry, in
//                                           dictionary order
//
// The verb is looked up in the Spanish-to-English dictionary as the verb
// screen looks it up; an inflected form (hablo), or one with its pronoun
// (me levanto, levantarme), finds its verb, and the table says so (with
// --tsv, standard error does). The words of the table's VERB make one verb
// ("echar de menos"). Output is UTF-8, to a terminal or a pipe. Exit codes:
// 0 done; 1 a word that is no verb of the dictionary (the message names the
// nearest verb entry, the one the screen would show); 2 usage errors and
// missing data.
#include "cli/conjugate.h"

#include <cstring>
#include <string>
#include <vector>

#include "cli/output.h"
#include "platform/cp437.h"
#include "store/direction.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "verbs/verb_conjugator.h"

namespace {

int Usage() {
    return SayUsage("usage: lexivant --conjugate VERB\n"
                    "       lexivant --conjugate --tsv VERB...\n"
                    "       lexivant --conjugate --tsv --all\n");
}

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// The label or name without its padding.
std::string Trimmed(const char* text) {
    std::string s = Utf8(text);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The verb entry of a word: the word itself, or the verb it is a form of.
// false: no verb; nearest then holds the entry the verb screen would show.
bool FindVerb(const ShortString& word, DictionaryRecord& record, bool& viaForm, DictionaryRecord& nearest) {
    viaForm = false;
    const bool found = FindWord(word, record);
    if (found && IsPartOfSpeech(record.Code, kPosVerb)) {
        // The search finds an inflected form as its verb's entry.
        viaForm = CompareFolded(record.Headword.View(), word.View()) != 0;
        return true;
    }
    const bool haveNearest = ReadNearestVerbEntry(nearest);
    if (!found && haveNearest && IsFormOfVerb(nearest, word)) {
        record = nearest;
        viaForm = true;
        return true;
    }
    // A form with its pronoun before it: me levanto.
    static const char* const kPronouns[] = {"me ", "te ", "se ", "nos ", "os "};
    for (const char* p : kPronouns) {
        const size_t n = std::strlen(p);
        if (word.Length() <= int(n) || word.View().substr(0, n) != p) continue;
        DictionaryRecord other;
        bool alsoForm;
        if (FindVerb(ShortString(word.View().substr(n)), record, alsoForm, other)) {
            // The pronominal verb when the dictionary has it (levantarse).
            DictionaryRecord pronominal;
            ShortString withSe(record.Headword.View());
            withSe.Append("se");
            if (FindWord(withSe, pronominal) && IsPartOfSpeech(pronominal.Code, kPosVerb)) record = pronominal;
            viaForm = true;
            return true;
        }
    }
    if (!haveNearest) nearest.Headword.Clear();
    return false;
}

void PrintTable(const DictionaryRecord& r) {
    PrintLine(Utf8(r.Headword.View()));
    for (uint16_t t = 1; t <= verbs::kTenseCount; ++t) {
        verbs::VerbForm ra[verbs::kPersonCount], se[verbs::kPersonCount];
        ConjugateVerb(r, r.Code, r.ExtraCode, t, 1, ra);
        const bool both = t == verbs::kPastSubjunctive || t == verbs::kPastPerfectSubjunctive;
        if (both) ConjugateVerb(r, r.Code, r.ExtraCode, t, 0, se);
        PrintLine("\n" + Trimmed(TenseNames[t]));
        for (int p = 0; p < verbs::kPersonCount; ++p) {
            std::string line = "  " + Utf8(PersonLabels[p]) + "  " + Utf8(ra[p].View());
            if (both) line += " / " + Utf8(se[p].View());
            PrintLine(line);
        }
    }
}

void PrintTsv(const DictionaryRecord& r) {
    const std::string head = Utf8(r.Headword.View());
    for (uint16_t t = 1; t <= verbs::kTenseCount; ++t) {
        const bool both = t == verbs::kPastSubjunctive || t == verbs::kPastPerfectSubjunctive;
        verbs::VerbForm ra[verbs::kPersonCount], se[verbs::kPersonCount];
        ConjugateVerb(r, r.Code, r.ExtraCode, t, 1, ra);
        if (both) ConjugateVerb(r, r.Code, r.ExtraCode, t, 0, se);
        for (int p = 0; p < verbs::kPersonCount; ++p) {
            if (both) {
                Print("%s\t%d\t%d\tra\t%s\n", head.c_str(), t, p + 1, Utf8(ra[p].View()).c_str());
                Print("%s\t%d\t%d\tse\t%s\n", head.c_str(), t, p + 1, Utf8(se[p].View()).c_str());
            } else {
                Print("%s\t%d\t%d\t-\t%s\n", head.c_str(), t, p + 1, Utf8(ra[p].View()).c_str());
            }
        }
    }
}

// One word: its table or lines; 0 done, 1 no verb.
int ConjugateWord(const std::string& utf8, bool tsv) {
    const ShortString word(std::string_view(WordCp437(utf8)));
    DictionaryRecord record, nearest;
    bool viaForm = false;
    if (word.Empty() || !FitsHeadword(word.View()) || !FindVerb(word, record, viaForm, nearest)) {
        std::string nearestVerb;
        if (!nearest.Headword.Empty()) nearestVerb = "; the nearest verb is " + Utf8(nearest.Headword.View());
        Say("%s is not a verb of the dictionary%s", utf8.c_str(), nearestVerb.c_str());
        return 1;
    }
    if (viaForm) {
        // With --tsv the note stays out of the lines a script reads.
        const std::string note = utf8 + " is a form of " + Utf8(record.Headword.View());
        if (tsv) SayPlain("%s\n", note.c_str());
        else PrintLine(note + "\n");
    }
    if (tsv) PrintTsv(record);
    else PrintTable(record);
    return 0;
}

}  // namespace

int RunCommandLineConjugate(int argc, char** argv) {
    bool tsv = false, all = false;
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tsv") == 0 && words.empty()) tsv = true;
        else if (std::strcmp(argv[i], "--all") == 0 && words.empty()) all = true;
        else if (argv[i][0] == '-' && argv[i][1] == '-' && words.empty()) return Usage();
        else words.push_back(argv[i]);
    }
    if (all ? (!tsv || !words.empty()) : words.empty()) return Usage();
    // The table's words make one verb (echar de menos).
    if (!tsv) words.assign(1, JoinedWords(argc - int(words.size()), argc, argv));
    if (!OpenDictionary(kSpanishToEnglish)) return 2;
    int code = 0;
    if (all) {
        const DictionaryDescriptor& d = gDictionaries[kSpanishToEnglish];
        DictionaryRecord r;
        for (int n = d.FirstVerbEntry; n >= 1 && n <= d.LastVerbEntry; ++n)
            if (ReadEntry(n, r) && IsPartOfSpeech(r.Code, kPosVerb)) PrintTsv(r);
    } else {
        for (const auto& w : words) code |= ConjugateWord(w, tsv);
    }
    CloseDictionaryStore();
    if (!FlushOutput()) return 2;
    return code;
}
