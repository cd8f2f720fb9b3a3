// The conjugation from the command line:
//
//   lexivant --conjugate VERB               the 14 tenses x 6 persons, the
//                                           imperative and the non-finite forms
//   lexivant --conjugate --tsv VERB...      one line per form: headword, tense
//                                           1-16 (15 imperative, 16 infinitive,
//                                           gerund, participle), person 1-6, mark
//                                           (ra/se in tenses 7 and 14, aff/neg in
//                                           15, else -; "alt" added to a second
//                                           accepted form), the form
//   lexivant --conjugate --tsv --all        the same for every verb entry, in
//                                           dictionary order
//
// The verb is looked up in the Spanish-to-English dictionary as the verb
// screen looks it up; an inflected form (hablo), or one with its pronoun
// (me levanto, levantarme), finds its verb, and the table says so (with
// --tsv, standard error does); a form of several verbs (fui) gives the
// table of each. The words of the table's VERB make one verb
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
#include "verbs/verb_lookup.h"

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

bool HasVariants(uint16_t t) {
    return t == verbs::kPastSubjunctive || t == verbs::kPastPerfectSubjunctive || t == verbs::kImperative;
}

// The forms of tense t in variant ra: the first ones, and each one's
// second and third forms where the verb has them ("yergo / irgo").
struct TenseForms {
    verbs::VerbForm first[verbs::kPersonCount], second[verbs::kPersonCount], third[verbs::kPersonCount];
    uint8_t inUse;
};

void FormsOf(const DictionaryRecord& r, uint16_t t, bool ra, TenseForms& f) {
    ConjugateVerb(r, r.Code, r.ExtraCode, t, ra ? 1 : 0, f.first);
    verbs::ConjugateOtherForms(r.Headword.View(), r.ExtraCode, t, ra, 1, f.second);
    verbs::ConjugateOtherForms(r.Headword.View(), r.ExtraCode, t, ra, 2, f.third);
    f.inUse = verbs::FormsInUse(r.Headword.View(), r.ExtraCode, t);
}

// A cell of the table: the form and those accepted beside it.
std::string Cell(const TenseForms& f, int p) {
    std::string cell = Utf8(f.first[p].View());
    if (!f.second[p].Empty()) cell += " / " + Utf8(f.second[p].View());
    if (!f.third[p].Empty()) cell += " / " + Utf8(f.third[p].View());
    return cell;
}

// The number of characters of a UTF-8 text.
size_t Width(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

void PrintTable(const DictionaryRecord& r) {
    PrintLine(Utf8(r.Headword.View()));
    if (const char* note = verbs::UsageNote(r.Headword.View(), r.ExtraCode)) PrintLine(std::string("(") + note + ")");
    for (uint16_t t = 1; t <= verbs::kAllTenseCount; ++t) {
        TenseForms a, b;
        FormsOf(r, t, true, a);
        const bool both = HasVariants(t);
        if (both) FormsOf(r, t, false, b);
        PrintLine("\n" + Trimmed(TenseNames[t]));
        for (int p = 0; p < verbs::kPersonCount; ++p) {
            if (a.first[p].Empty()) continue;
            std::string line = "  " + Utf8(PersonLabel(t, p)) + "  " + Cell(a, p);
            if (both && t == verbs::kImperative) {
                line += "  ";  // a long cell (yazcamos / yazgamos / yagamos) keeps a gap too
                while (Width(line) < 36) line += ' ';
                line += Cell(b, p);
            } else if (both) {
                line += " / " + Cell(b, p);
            }
            if (!(a.inUse & (1u << p))) line += "  (not used)";
            PrintLine(line);
        }
    }
}

// One line a form: headword, tense, person, its mark, the form. The mark
// is ra or se in tenses 7 and 14, aff or neg in the imperative, else -;
// a second or third accepted form has "alt" added ("alt", "ra-alt").
// Forms not in use (the weather verbs' first persons) are left out.
void PrintTsvLine(const verbs::ListedForm& f, void* headword) {
    const bool both = f.tense == verbs::kPastSubjunctive || f.tense == verbs::kPastPerfectSubjunctive ||
                      f.tense == verbs::kImperative;
    std::string mark = !both ? "" : f.tense == verbs::kImperative ? (f.raVariant ? "aff" : "neg") : (f.raVariant ? "ra" : "se");
    if (f.which) mark = mark.empty() ? "alt" : mark + "-alt";
    Print("%s\t%d\t%d\t%s\t%s\n", static_cast<const std::string*>(headword)->c_str(), f.tense, f.person + 1,
          mark.empty() ? "-" : mark.c_str(), Utf8(f.form->View()).c_str());
}

void PrintTsv(const DictionaryRecord& r) {
    std::string head = Utf8(r.Headword.View());
    verbs::ListForms(r.Headword.View(), r.ExtraCode, PrintTsvLine, &head);
}

// One word: the table or lines of every verb it is a form of (fui: ser
// and ir, the likelier first); 0 done, 1 no verb.
int ConjugateWord(const std::string& utf8, bool tsv) {
    const ShortString word(std::string_view(WordCp437(utf8)));
    VerbReading readings[kMaxVerbReadings];
    const int n = word.Empty() || !FitsHeadword(word.View()) ? 0 : FindVerbReadings(word, readings);
    if (n == 0) {
        DictionaryRecord found, nearest;
        std::string nearestVerb;
        if (!word.Empty() && FitsHeadword(word.View())) FindWord(word, found);
        if (!word.Empty() && ReadNearestVerbEntry(nearest)) nearestVerb = "; the nearest verb is " + Utf8(nearest.Headword.View());
        Say("%s is not a verb of the dictionary%s", utf8.c_str(), nearestVerb.c_str());
        return 1;
    }
    DictionaryRecord records[kMaxVerbReadings];
    std::string names;
    bool viaForm = false;
    for (int k = 0; k < n; ++k) {
        ReadEntry(readings[k].entry, records[k]);
        if (k) names += k + 1 == n ? " and of " : ", of ";
        names += Utf8(records[k].Headword.View());
        viaForm |= CompareFolded(records[k].Headword.View(), word.View()) != 0;
    }
    if (viaForm || n > 1) {
        // With --tsv the note stays out of the lines a script reads.
        const std::string note = utf8 + " is a form of " + names;
        if (tsv) SayPlain("%s\n", note.c_str());
        else PrintLine(note + "\n");
    }
    for (int k = 0; k < n; ++k) {
        if (tsv) {
            PrintTsv(records[k]);
        } else {
            if (k) PrintLine("");
            PrintTable(records[k]);
        }
    }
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
