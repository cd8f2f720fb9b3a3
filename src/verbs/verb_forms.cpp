// The spelling and stem machinery of Spanish conjugation: the forms of the
// simple tenses, the past subjunctive, the participle and the gerund of a
// verb read by conjugation.cpp, and where the stress of a form falls.
//
// A form is built as stem + ending: the stem is the infinitive without its
// last two letters, changed where the model says (pienso, pidió, envío);
// the ending comes from the tables of the three conjugations below; Join
// applies the spelling rules every verb shares; a word of one syllable
// then loses its accent (2010 rules). An irregular verb's own forms replace
// whole tenses; its compounds put their prefix before them. The past
// subjunctive is built on the third person plural of the preterite
// (hablaron: hablara, hablase), the future and conditional on the
// infinitive or an irregular future stem (conjugation.cpp builds the
// compound tenses on haber). A pronoun written onto a form moves its
// written accent to where the whole word's stress needs it.
//
// Everything works on code page 437 bytes in fixed buffers.
#include "verbs/verb_forms.h"

#include "verbs/conjugation.h"
#include "verbs/verb_models.h"

namespace verbs {
namespace forms {

namespace {

// The tables' notation: capitals are accented small letters.
char FromNotation(char c) {
    switch (c) {
        case 'A': return kAAcute;
        case 'E': return kEAcute;
        case 'I': return kIAcute;
        case 'O': return kOAcute;
        case 'U': return kUAcute;
        case 'W': return kUDiaeresis;
        default: return c;
    }
}

}  // namespace

void AppendNotation(Buf& b, std::string_view text) {
    for (char c : text) b.Append(FromNotation(c));
}

// Word k (0-based) of a list of words separated by single blanks.
std::string_view WordOf(const char* list, int k) {
    std::string_view v(list);
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        const size_t blank = v.find(' ', start);
        if (blank == std::string_view::npos) return std::string_view();
        start = blank + 1;
    }
    const size_t end = v.find(' ', start);
    return v.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

namespace {

char Acute(char c) {
    switch (c) {
        case 'a': return kAAcute;
        case 'e': return kEAcute;
        case 'i': return kIAcute;
        case 'o': return kOAcute;
        case 'u': return kUAcute;
        default: return c;
    }
}

bool IsAccented(char c) { return Plain(c) != c; }
bool IsVowel(char c) {
    const char p = Plain(c);
    return p == 'a' || p == 'e' || p == 'i' || p == 'o' || p == 'u' || c == kUDiaeresis;
}
bool IsStrong(char c) {
    const char p = Plain(c);
    return p == 'a' || p == 'e' || p == 'o';
}

}  // namespace

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The conjugation (1 -ar, 2 -er, 3 -ir) of an infinitive; 0 none.
int ConjugationOf(std::string_view inf) {
    if (inf.size() < 2) return 0;
    if (EndsWith(inf, "ar")) return 1;
    if (EndsWith(inf, "er")) return 2;
    if (EndsWith(inf, "ir") || EndsWith(inf, "\xA1r")) return 3;
    return 0;
}

namespace {

// Endings of the three conjugations (index 0 -ar, 1 -er, 2 -ir).
constexpr const char* kPresentEndings[3] = {"o as a amos Ais an", "o es e emos Eis en",
                                            "o es e imos Is en"};
constexpr const char* kPreteriteEndings[3] = {"E aste O amos asteis aron",
                                              "I iste iO imos isteis ieron",
                                              "I iste iO imos isteis ieron"};
constexpr const char* kImperfectEndings[3] = {"aba abas aba Abamos abais aban",
                                              "Ia Ias Ia Iamos Iais Ian", "Ia Ias Ia Iamos Iais Ian"};
constexpr const char* kSubjunctiveEndings[3] = {"e es e emos Eis en", "a as a amos Ais an",
                                                "a as a amos Ais an"};
constexpr const char* kFutureEndings = "E As A emos Eis An";
constexpr const char* kConditionalEndings = "Ia Ias Ia Iamos Iais Ian";
constexpr const char* kJPreteriteEndings = "e iste o imos isteis eron";

}  // namespace

int LastOf(const Buf& s, char a, char b) {
    for (int i = s.Length() - 1; i >= 0; --i)
        if (s[i] == a || (b && s[i] == b)) return i;
    return -1;
}

namespace {

void ReplaceAt(Buf& s, int i, std::string_view with) {
    Buf out(s.View().substr(0, size_t(i)));
    AppendNotation(out, with);
    out.Append(s.View().substr(size_t(i) + 1));
    s = out;
}

// Where the stress falls on the stem: the singular and the third plural of
// both presents.
bool StemStressed(int tense, int person) { return (tense == 1 || tense == 6) && (person < 3 || person == 5); }

// The gerund, as the stem changes see it (sintiendo, durmiendo).
constexpr int kGerundTense = 17;

// The -ir verbs' second change (sintió, durmamos, pidieron, sintiendo).
bool WeakChange(int tense, int person) {
    return (tense == 6 && (person == 3 || person == 4)) || (tense == 2 && (person == 2 || person == 5)) ||
           tense == kGerundTense;
}

void ChangeStem(const Verb& v, int tense, int person, Buf& stem) {
    const ConjugationModel& m = *v.model;
    if ((m.flags & kAccentStem) && StemStressed(tense, person)) {
        const int i = LastOf(stem, 'i', 'u');
        if (i >= 0) stem[i] = Acute(stem[i]);
        return;
    }
    if (m.flags & kStemOtoU) {
        const int i = LastOf(stem, 'o');
        if (i >= 0) stem[i] = 'u';
    }
    const bool strong = StemStressed(tense, person);
    const bool weak = !strong && v.conj == 3 && !(m.flags & kNoWeakChange) && WeakChange(tense, person);
    if (!strong && !weak) return;
    switch (m.stemChange) {
        case kEtoIe: {
            const int i = LastOf(stem, 'e');
            if (i < 0) return;
            if (weak) stem[i] = 'i';
            else ReplaceAt(stem, i, i == 0 ? "ye" : "ie");
            break;
        }
        case kOtoUe: {
            const int i = LastOf(stem, 'o');
            if (i < 0) return;
            if (weak) stem[i] = 'u';
            else if (i == 0) ReplaceAt(stem, i, "hue");
            else if (stem[i - 1] == 'g') ReplaceAt(stem, i, "We");
            else ReplaceAt(stem, i, "ue");
            break;
        }
        case kEtoI: {
            const int i = LastOf(stem, 'e');
            if (i < 0) return;
            stem[i] = (strong && (m.flags & kAccentedWeak)) ? kIAcute : 'i';
            break;
        }
        case kUtoUe:
            if (strong) {
                const int i = LastOf(stem, 'u');
                if (i >= 0) ReplaceAt(stem, i, "ue");
            }
            break;
        case kItoIe:
            if (strong) {
                const int i = LastOf(stem, 'i');
                if (i >= 0) ReplaceAt(stem, i, "ie");
            }
            break;
        default:
            break;
    }
}

// stem + ending (ending in code page 437) with the spelling rules that
// every verb shares.
void Join(Buf& out, Buf stem, std::string_view ending, int conj, bool zc) {
    const int n = stem.Length();
    const char last = n ? stem[n - 1] : 0;
    const char before = n > 1 ? stem[n - 2] : 0;
    const char e0 = ending.empty() ? 0 : ending[0];
    const char e1 = ending.size() > 1 ? ending[1] : 0;
    const char p0 = Plain(e0);
    if (conj == 1 && p0 == 'e') {
        if (last == 'u' && before == 'g') stem[n - 1] = kUDiaeresis;  // averigüé
        else if (last == 'c') ReplaceAt(stem, n - 1, "qu");              // busqué
        else if (last == 'g') ReplaceAt(stem, n - 1, "gu");              // llegué
        else if (last == 'z') stem[n - 1] = 'c';                          // empecé
    } else if (conj != 1 && (p0 == 'a' || p0 == 'o')) {
        if (last == 'u' && (before == 'g' || before == 'q') && conj == 3) {
            if (before == 'q') {
                stem.Truncate(n - 2);
                stem.Append('c');                                         // delinco
            } else {
                stem.Truncate(n - 1);                                     // sigo
            }
        } else if (last == 'c') {
            if (zc) ReplaceAt(stem, n - 1, "zc");                         // conozco
            else stem[n - 1] = 'z';                                       // venzo
        } else if (last == 'g') {
            stem[n - 1] = 'j';                                            // cojo
        }
    }
    out = stem;
    const int m = stem.Length();
    const char sl = m ? stem[m - 1] : 0;
    const char sb = m > 1 ? stem[m - 2] : 0;
    if (e0 == 'i' && IsVowel(e1)) {
        // An unstressed i before a vowel.
        if (sl == kNTilde || (sl == 'l' && sb == 'l') || sl == 'i' || sl == kIAcute) {
            out.Append(ending.substr(1));                                 // gruñó, bulló, rio
            return;
        }
        if (IsVowel(sl) && !(sl == 'u' && (sb == 'g' || sb == 'q'))) {
            if (sl == kUDiaeresis) out[m - 1] = 'u';                      // arguyó
            out.Append('y');                                              // leyó, huyó
            out.Append(ending.substr(1));
            return;
        }
    } else if (e0 == 'i' && IsStrong(sl)) {
        out.Append(kIAcute);                                              // leímos, oíste, leído
        out.Append(ending.substr(1));
        return;
    }
    out.Append(ending);
}

// Takes the accent off a word of one syllable (2010 rules): one group of
// vowels, whose accented vowel is strong or stands among weak ones only
// (dio, rio, fie, hui, guion); an accented weak vowel beside a strong one
// marks a hiatus and stays (río, fíe).
void DropMonosyllableAccent(Buf& w) {
    int groups = 0, accent = -1;
    bool inGroup = false, strongInGroup = false;
    for (int i = 0; i < w.Length(); ++i) {
        const char c = w[i];
        // The u of gue, gui, que, qui is no vowel (guie is one syllable; gusto two).
        const bool silentU = (c == 'u') && i > 0 && (w[i - 1] == 'q' || w[i - 1] == 'g') &&
                             i + 1 < w.Length() && (Plain(w[i + 1]) == 'e' || Plain(w[i + 1]) == 'i');
        if (IsVowel(c) && !silentU) {
            // Two strong vowels side by side are two syllables (le-éis).
            if (!inGroup || (IsStrong(c) && i > 0 && IsStrong(w[i - 1]))) ++groups;
            inGroup = true;
            if (IsAccented(c)) accent = i;
            if (IsStrong(c) && !IsAccented(c)) strongInGroup = true;
        } else if (!silentU) {
            inGroup = false;
        }
    }
    if (groups != 1 || accent < 0) return;
    if (!IsStrong(w[accent]) && strongInGroup) return;
    w[accent] = Plain(w[accent]);
}

}  // namespace

// A compound's prefix before a form of one syllable puts the stress on it
// in writing (prevés, previó).
void AccentAfterPrefix(Buf& w, int from) {
    int groups = 0, lastStrong = -1, lastWeak = -1;
    bool inGroup = false;
    for (int i = from; i < w.Length(); ++i) {
        if (IsAccented(w[i])) return;
        if (IsVowel(w[i])) {
            if (!inGroup || (IsStrong(w[i]) && IsStrong(w[i - 1]))) ++groups;
            inGroup = true;
            if (IsStrong(w[i])) lastStrong = i;
            else lastWeak = i;
        } else {
            inGroup = false;
        }
    }
    const char end = w.Length() ? w[w.Length() - 1] : 0;
    if (groups != 1 || !(IsVowel(end) || end == 'n' || end == 's')) return;
    const int at = lastStrong >= 0 ? lastStrong : lastWeak;
    if (at >= 0) w[at] = Acute(w[at]);
}

namespace {

Buf Stem(const Verb& v) {
    Buf s(v.inf.View().substr(0, size_t(v.inf.Length() - 2)));
    return s;
}

// The future stem: the irregular one, else the infinitive without accent.
Buf FutureStem(const Verb& v) {
    Buf s;
    if (v.model->irregular.futureStem) {
        s.Assign(v.inf.View().substr(0, size_t(v.prefix)));
        AppendNotation(s, v.model->irregular.futureStem);
    } else {
        for (int i = 0; i < v.inf.Length(); ++i) s.Append(Plain(v.inf[i]));
        if (v.model->flags & kStemOtoU) {
            const int i = LastOf(s, 'o');
            if (i >= 0) s[i] = 'u';  // pudriré
        }
    }
    return s;
}

int StressedVowel(const Buf& w, int end);

// An irregular verb's own word, behind the compound's prefix; a stressed
// i or u after an h that follows the prefix's vowel is a hiatus written
// with its accent (rehíce, rehízo, contrahíce).
void IrregularWord(const Verb& v, const char* list, int person, Buf& out) {
    out.Assign(v.inf.View().substr(0, size_t(v.prefix)));
    AppendNotation(out, WordOf(list, person));
    if (v.prefix <= 0) return;
    AccentAfterPrefix(out, v.prefix);
    const int p = v.prefix;
    if (p + 1 < out.Length() && out[p] == 'h' && IsStrong(out[p - 1]) && (out[p + 1] == 'i' || out[p + 1] == 'u') &&
        StressedVowel(out, out.Length()) == p + 1)
        out[p + 1] = Acute(out[p + 1]);
}

}  // namespace

void SimpleForm(const Verb& v, int tense, int person, Buf& out) {
    const ConjugationModel& m = *v.model;
    const IrregularVerb& irr = m.irregular;
    const int c = v.conj - 1;
    Buf ending;
    switch (tense) {
        case 1:
            if (irr.present) return IrregularWord(v, irr.present, person, out);
            AppendNotation(ending, WordOf(kPresentEndings[c], person));
            break;
        case 2:
            if (irr.preterite) return IrregularWord(v, irr.preterite, person, out);
            if (m.flags & kJPreterite) {
                Buf stem = Stem(v);
                const int i = LastOf(stem, 'c');
                if (i >= 0) stem[i] = 'j';
                out = stem;
                AppendNotation(out, WordOf(kJPreteriteEndings, person));
                return;
            }
            AppendNotation(ending, WordOf(kPreteriteEndings[c], person));
            break;
        case 3:
            if (irr.imperfect) return IrregularWord(v, irr.imperfect, person, out);
            AppendNotation(ending, WordOf(kImperfectEndings[c], person));
            break;
        case 4:
        case 5:
            out = FutureStem(v);
            AppendNotation(out, WordOf(tense == 4 ? kFutureEndings : kConditionalEndings, person));
            return;
        case 6:
            if (irr.subjunctive) return IrregularWord(v, irr.subjunctive, person, out);
            if (irr.present) {
                // On the stem of the first person of the present (tengo: tenga).
                IrregularWord(v, irr.present, 0, out);
                if (out.Length() && out[out.Length() - 1] == 'o') out.Truncate(out.Length() - 1);
                AppendNotation(out, WordOf(kSubjunctiveEndings[c], person));
                return;
            }
            AppendNotation(ending, WordOf(kSubjunctiveEndings[c], person));
            break;
        default:
            return;
    }
    Buf stem = Stem(v);
    ChangeStem(v, tense, person, stem);
    if ((m.flags & kUirY) && (tense == 1 || tense == 6) && Plain(ending.At(1)) != 'i') {
        if (stem.Length() && stem[stem.Length() - 1] == kUDiaeresis) stem[stem.Length() - 1] = 'u';  // arguyo
        stem.Append('y');
    }
    Join(out, stem, ending.View(), v.conj, (m.flags & kZc) != 0);
    DropMonosyllableAccent(out);
}

// The stem of the past subjunctive: the third person plural of the
// preterite without its -ron (hablaron: habla).
void PastSubjunctiveStem(const Verb& v, Buf& out) {
    SimpleForm(v, 2, 5, out);
    if (out.Length() >= 3 && EndsWith(out.View(), "ron")) out.Truncate(out.Length() - 3);
}

void PastSubjunctive(const Buf& stem, int person, bool ra, Buf& out) {
    out = stem;
    if (person == 3) {
        // The stress before the ending is written: habláramos, hubiésemos.
        for (int i = out.Length() - 1; i >= 0; --i)
            if (IsVowel(out[i])) {
                out[i] = Acute(out[i]);
                break;
            }
    }
    static constexpr const char* kRa[kPersonCount] = {"ra", "ras", "ra", "ramos", "rais", "ran"};
    static constexpr const char* kSe[kPersonCount] = {"se", "ses", "se", "semos", "seis", "sen"};
    out.Append(ra ? kRa[person] : kSe[person]);
}

void Participle(const Verb& v, Buf& out) {
    const ConjugationModel& m = *v.model;
    if (m.irregular.participle) {
        out.Assign(v.inf.View().substr(0, size_t(v.prefix)));
        AppendNotation(out, m.irregular.participle);
        return;
    }
    // Irregular participles of verbs that are otherwise regular, and their compounds.
    static constexpr const char* kIrregularParticiples[][2] = {
        {"scribir", "scrito"}, {"cubrir", "cubierto"}, {"abrir", "abierto"}, {"olver", "uelto"},
        {"morir", "muerto"}, {"romper", "roto"}, {"pudrir", "podrido"},
    };
    const std::string_view inf = v.inf.View();
    for (const auto& p : kIrregularParticiples) {
        const std::string_view end(p[0]);
        if (!EndsWith(inf, end)) continue;
        if (end == "romper" && inf != end) continue;  // corromper: corrompido
        if (end == "morir" && inf != end && inf != "premorir") continue;  // premuerto
        out.Assign(inf.substr(0, inf.size() - end.size()));
        out.Append(p[1]);
        return;
    }
    Join(out, Stem(v), v.conj == 1 ? "ado" : "ido", v.conj, false);
}

void Gerund(const Verb& v, Buf& out) {
    const IrregularVerb& irr = v.model->irregular;
    if (irr.gerund) {
        out.Assign(v.inf.View().substr(0, size_t(v.prefix)));
        AppendNotation(out, irr.gerund);
        return;
    }
    Buf stem = Stem(v);
    ChangeStem(v, kGerundTense, 0, stem);
    Join(out, stem, v.conj == 1 ? "ando" : "iendo", v.conj, false);
}

namespace {

// Where the stress of a word falls: the index of its stressed vowel (the
// written accent, else by the rules: the last syllable of a word ending
// in a consonant other than n or s, otherwise the last but one); -1 none.
// Vowels side by side are one syllable unless both are strong; of two
// weak ones the second carries the stress; the u of que, qui, gue, gui is
// silent.
int StressedVowel(const Buf& w, int end) {
    int nuclei[24][2], count = 0;
    for (int i = 0; i < end; ++i) {
        if (IsAccented(w[i])) return i;
        if (!IsVowel(w[i])) continue;
        const bool silent = (w[i] == 'u') && i > 0 && (w[i - 1] == 'q' || w[i - 1] == 'g') && i + 1 < end &&
                            (Plain(w[i + 1]) == 'e' || Plain(w[i + 1]) == 'i');
        if (silent) continue;
        if (count && nuclei[count - 1][1] == i - 1 && !(IsStrong(w[i]) && IsStrong(w[i - 1]))) nuclei[count - 1][1] = i;
        else if (count < 24) {
            nuclei[count][0] = nuclei[count][1] = i;
            ++count;
        }
    }
    if (!count) return -1;
    const char last = w[end - 1];
    const int n = (IsVowel(last) || last == 'n' || last == 's') && count > 1 ? count - 2 : count - 1;
    int at = nuclei[n][1];
    for (int i = nuclei[n][0]; i <= nuclei[n][1]; ++i)
        if (IsStrong(w[i])) at = i;
    return at;
}

// Whether the accent at i marks a weak vowel beside a strong one (ríe, reíd, oíd).
bool HiatusAccent(const Buf& w, int i) {
    if (IsStrong(w[i]) || !IsAccented(w[i])) return false;
    return (i > 0 && IsStrong(w[i - 1])) || (i + 1 < w.Length() && IsStrong(w[i + 1]));
}

}  // namespace

}  // namespace forms

using namespace forms;

void AttachPronouns(VerbForm& form, std::string_view pronouns, bool dropLast) {
    Buf w(form.View());
    const int bare = w.Length();
    const int stressed = StressedVowel(w, bare);
    if (dropLast && bare > 1 && stressed < bare - 1) w.Truncate(bare - 1);
    w.Append(pronouns);
    if (stressed >= 0) {
        // A stressed i or u beside a, e or o keeps its accent, or takes one
        // once the pronoun makes them neighbours (vestid-os: vestíos).
        const bool keep = HiatusAccent(w, stressed) ||
                          (!IsStrong(w[stressed]) && ((stressed > 0 && IsStrong(w[stressed - 1])) ||
                                                      (stressed + 1 < w.Length() && IsStrong(w[stressed + 1]))));
        w[stressed] = Plain(w[stressed]);
        // Syllables after the stressed one: the word as a whole is written
        // by the rules (levántate, sentaos, dárselo, vete).
        int after = 0;
        bool inGroup = false;
        for (int i = stressed + 1; i < w.Length(); ++i) {
            const bool vowel = IsVowel(w[i]) && !((w[i] == 'u') && (w[i - 1] == 'q' || w[i - 1] == 'g'));
            if (vowel && (!inGroup || (IsStrong(w[i]) && IsStrong(w[i - 1])))) ++after;
            inGroup = vowel;
        }
        if (keep || after >= 2) w[stressed] = Acute(w[stressed]);
    }
    form.Assign(w.View());
}

}  // namespace verbs
