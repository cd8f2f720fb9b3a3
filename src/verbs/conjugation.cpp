// Spanish conjugation by rule (see conjugation.h and verb_models.h): the
// verb as typed read into the rules' record, the conjugation models and
// the forms accepted beside a model's, the fourteen tenses, the
// imperative and the non-finite forms, and the verbs used in some forms
// only. The compound tenses are haber's forms and the participle. The
// forms themselves are spelt in verb_forms.cpp.
//
// Everything works on code page 437 bytes in fixed buffers.
#include "verbs/conjugation.h"

#include "store/store_fold.h"
#include "verbs/verb_forms.h"
#include "verbs/verb_models.h"

namespace verbs {

using namespace forms;

namespace {

constexpr const char* kPronouns[kPersonCount] = {"me ", "te ", "se ", "nos ", "os ", "se "};

void Finish(const Verb& v, int person, const Buf& form, VerbForm& out, bool pronounAttached = false);

constexpr const char* kAttached[kPersonCount] = {"me", "te", "se", "nos", "os", "se"};

// The affirmative imperative of person p (1 tú .. 5 ustedes), without pronoun.
void ImperativeForm(const Verb& v, int p, Buf& out) {
    const IrregularVerb& irr = v.model->irregular;
    const bool bare = v.prefix == 0 || !(v.model->flags & kBareImperative);
    if (irr.imperative && bare) {
        // One word for tú, or five for tú .. ustedes.
        const std::string_view own = WordOf(irr.imperative, std::string_view(irr.imperative).find(' ') == std::string_view::npos ? 0 : p - 1);
        if ((p == 1 || std::string_view(irr.imperative).find(' ') != std::string_view::npos) && !own.empty() && own != "-") {
            out.Assign(v.inf.View().substr(0, size_t(v.prefix)));
            AppendNotation(out, own);
            if (v.prefix > 0) AccentAfterPrefix(out, v.prefix);
            return;
        }
    }
    switch (p) {
        case 1: SimpleForm(v, 1, 2, out); return;   // the él present: habla
        case 4:                                       // the infinitive's r as d: hablad, oíd
            out.Assign(v.inf.View().substr(0, size_t(v.inf.Length() - 1)));
            out.Append('d');
            if (v.model->flags & kStemOtoU) {
                const int i = LastOf(out, 'o');
                if (i >= 0) out[i] = 'u';  // podrir: pudrid, like every form but the infinitive and participle
            }
            return;
        default: SimpleForm(v, 6, p, out); return;  // the present subjunctive
    }
}

void Imperative(const Verb& v, bool affirmative, VerbForm forms[kPersonCount]) {
    forms[0].Clear();  // no yo
    for (int p = 1; p < kPersonCount; ++p) {
        Buf form;
        if (!affirmative) {
            SimpleForm(v, 6, p, form);
            Buf no("no ");
            if (v.pronominal) no.Append(kPronouns[p]);
            no.Append(form.View());
            Verb plain = v;
            plain.pronominal = false;
            Finish(plain, p, no, forms[p]);
            continue;
        }
        ImperativeForm(v, p, form);
        if (!v.pronominal) {
            Finish(v, p, form, forms[p]);
            continue;
        }
        // The pronoun written onto the form: levántate, sentémonos (the s of
        // -mos goes), sentaos (the d goes, but idos keeps it).
        const bool ir = v.model->name[0] == 'i' && v.model->name[1] == 'r' && v.prefix == 0;
        const char last = form.Length() ? form[form.Length() - 1] : 0;
        VerbForm attached(form.View());
        AttachPronouns(attached, kAttached[p], (p == 3 && last == 's') || (p == 4 && !ir && last == 'd'));
        Finish(v, p, Buf(attached.View()), forms[p], true);
    }
}

// Infinitive, gerund and participle in persons 1 to 3; a pronominal
// verb's pronoun is written onto the first two (levantarse, levantándose).
void NonFinite(const Verb& v, VerbForm forms[kPersonCount]) {
    for (int p = 0; p < kPersonCount; ++p) forms[p].Clear();
    Buf inf(v.inf.View()), gerund, participle;
    Gerund(v, gerund);
    Participle(v, participle);
    VerbForm a(inf.View()), b(gerund.View());
    if (v.pronominal) {
        AttachPronouns(a, "se");
        AttachPronouns(b, "se");
    }
    Finish(v, 0, Buf(a.View()), forms[0], true);
    Finish(v, 1, Buf(b.View()), forms[1], true);
    Finish(v, 2, participle, forms[2], true);
}

const ConjugationModel& ModelNamed(std::string_view name) {
    for (int i = 1; i <= kModelCount; ++i)
        if (name == kConjugationModels[i].name) return kConjugationModels[i];
    return kConjugationModels[kModelHablar];
}

// The model of a model's second (which 1) or third (2) forms; nullptr none.
// Looked up by name once.
const ConjugationModel* OtherModel(const ConjugationModel& m, int which) {
    static const auto kOthers = [] {
        struct Others {
            const ConjugationModel* of[kModelCount + 1][2];
        } o{};
        for (int i = 1; i <= kModelCount; ++i) {
            const ConjugationModel& model = kConjugationModels[i];
            if (model.second) o.of[i][0] = &ModelNamed(model.second);
            if (model.third) o.of[i][1] = &ModelNamed(model.third);
        }
        return o;
    }();
    const long i = long(&m - kConjugationModels);
    if (i < 1 || i > kModelCount || (which != 1 && which != 2)) return nullptr;
    return kOthers.of[i][which - 1];
}

// Whether a model applies to an infinitive; prefix: the letters before its ending.
bool Fits(std::string_view inf, const ConjugationModel& m, int& prefix) {
    const std::string_view end(m.ending);
    if (end.empty() || !EndsWith(inf, end)) return false;
    prefix = int(inf.size() - end.size());
    if (prefix > 0 && !m.prefixable) return false;
    return inf.size() > 2 || prefix == 0;
}

// Splits and normalises a verb as typed; false when it has no verb ending.
// Whether a word (small letters) has an infinitive's ending, with se or not.
bool HasVerbEnding(std::string_view w) {
    if (w.size() >= 4 && EndsWith(w, "se") && ConjugationOf(w.substr(0, w.size() - 2))) return true;
    return w.size() >= 2 && ConjugationOf(w) != 0;
}

bool ReadVerb(std::string_view text, uint8_t model, Verb& v) {
    v.inf.Clear();
    v.tail.Clear();
    v.head.Clear();
    size_t i = 0;
    while (i < text.size() && uint8_t(text[i]) <= ' ') ++i;
    // The verb is the first word with an infinitive's ending; the words
    // before it stay before each form ("no dar tregua": no doy tregua).
    for (size_t at = i; at < text.size();) {
        size_t end = at;
        while (end < text.size() && uint8_t(text[end]) > ' ') ++end;
        String<48> word;
        for (size_t k = at; k < end; ++k) word.Append(char(LowerChar(uint8_t(text[k]))));
        if (HasVerbEnding(word.View())) {
            if (at > i) {
                v.head.Append(text.substr(i, at - i));
                while (v.head.Length() && uint8_t(v.head[v.head.Length() - 1]) <= ' ') v.head.Truncate(v.head.Length() - 1);
                v.head.Append(' ');
            }
            i = at;
            break;
        }
        at = end;
        while (at < text.size() && uint8_t(text[at]) <= ' ') ++at;
    }
    for (; i < text.size() && uint8_t(text[i]) > ' '; ++i) v.inf.Append(char(LowerChar(uint8_t(text[i]))));
    if (i < text.size()) {
        // The rest as typed, one blank before it.
        size_t end = text.size();
        while (end > i && uint8_t(text[end - 1]) <= ' ') --end;
        while (i < end && uint8_t(text[i]) <= ' ') ++i;
        if (i < end) {
            v.tail.Append(' ');
            v.tail.Append(text.substr(i, end - i));
        }
    }
    // An accent typed on an infinitive means nothing, except the í of -ír.
    const int n = v.inf.Length();
    for (int k = 0; k < n; ++k) {
        const bool irEnding = v.inf[k] == kIAcute && k + 2 <= n && v.inf.At(k + 2) == 'r' &&
                              (k + 2 == n || (k + 4 == n && v.inf.View().substr(size_t(k + 1)) == "rse"));
        if (!irEnding) v.inf[k] = Plain(v.inf[k]);
    }
    v.pronominal = false;
    // Impersonal hay is haber's, in the third person singular alone.
    v.hay = v.inf.View() == "hay" && v.tail.Empty() && v.head.Empty();
    if (v.hay) {
        v.inf = "haber";
        v.model = &ModelNamed("haber (hay)");
        v.prefix = 0;
        v.conj = 2;
        return true;
    }
    if (v.inf.Length() >= 4 && EndsWith(v.inf.View(), "se") &&
        ConjugationOf(v.inf.View().substr(0, size_t(v.inf.Length() - 2)))) {
        v.pronominal = true;
        v.inf.Truncate(v.inf.Length() - 2);
    }
    v.conj = ConjugationOf(v.inf.View());
    if (!v.conj) return false;
    v.model = nullptr;
    if (model >= 1 && model <= kModelCount && Fits(v.inf.View(), kConjugationModels[model], v.prefix))
        v.model = &kConjugationModels[model];
    if (!v.model) {
        v.model = &kConjugationModels[v.conj];  // the regular model of its ending
        v.prefix = 0;
    }
    // The model decides the conjugation (oír is an -ir verb).
    v.conj = v.model->conjugation;
    return true;
}

// The form with the verb's pronoun before it (unless attached already),
// the words before the verb and those after it.
void Finish(const Verb& v, int person, const Buf& form, VerbForm& out, bool pronounAttached) {
    if ((!v.pronominal || pronounAttached) && v.tail.Empty() && v.head.Empty()) {
        out.Assign(form.View());
        return;
    }
    Buf all(v.head.View());
    if (v.pronominal && !pronounAttached) all.Append(kPronouns[person]);
    all.Append(form.View());
    all.Append(v.tail.View());
    out.Assign(all.View());  // at most 40 characters
}

}  // namespace

uint8_t RegularModelOf(std::string_view verb) {
    Verb v;
    return ReadVerb(verb, 0, v) ? uint8_t(v.model - kConjugationModels) : 0;
}

bool ModelFits(std::string_view verb, uint8_t model) {
    Verb v;
    return ReadVerb(verb, model, v) && v.model == &kConjugationModels[model];
}

namespace {

void Conjugate(const Verb& v, uint16_t tense, bool raVariant, VerbForm forms[kPersonCount]) {
    if (tense == kImperative) return Imperative(v, raVariant, forms);
    if (tense == kNonFinite) return NonFinite(v, forms);
    // What all six forms share: the participle of a compound tense, the
    // stem of a past subjunctive.
    const bool compound = tense > kSimpleTenseCount && tense <= kTenseCount;
    static const Verb haber = [] {
        Verb h{};
        h.inf = "haber";
        h.model = &ModelNamed("haber");
        h.conj = 2;
        return h;
    }();
    // Haber's simple forms, made once: [tense - 1][person], the -se forms of
    // its past subjunctive in row 7.
    struct HaberForms {
        Buf forms[kSimpleTenseCount + 1][kPersonCount];
    };
    static const HaberForms haberForms = [] {
        HaberForms h;
        for (int t = 1; t <= 6; ++t)
            for (int p = 0; p < kPersonCount; ++p) SimpleForm(haber, t, p, h.forms[t - 1][p]);
        Buf stem;
        PastSubjunctiveStem(haber, stem);
        for (int p = 0; p < kPersonCount; ++p) {
            PastSubjunctive(stem, p, true, h.forms[6][p]);
            PastSubjunctive(stem, p, false, h.forms[7][p]);
        }
        return h;
    }();
    Buf participle, subjunctiveStem;
    if (compound) Participle(v, participle);
    if (tense == kPastSubjunctive) PastSubjunctiveStem(v, subjunctiveStem);
    for (int p = 0; p < kPersonCount; ++p) {
        Buf form;
        if (tense >= 1 && tense <= 6) {
            SimpleForm(v, tense, p, form);
        } else if (tense == kPastSubjunctive) {
            PastSubjunctive(subjunctiveStem, p, raVariant, form);
        } else if (compound) {
            const int row = tense == kPastPerfectSubjunctive && !raVariant ? 7 : tense - kSimpleTenseCount - 1;
            form = haberForms.forms[row][p];
            form.Append(' ');
            form.Append(participle.View());
        } else {
            SimpleForm(v, 1, p, form);  // no such tense: the present
        }
        Finish(v, p, form, forms[p]);
    }
}

// Verbs used in some persons only: the third (concernir, atañer), the
// third singular (the weather: llueve), or not in some tenses (soler).
enum Use : uint8_t { kThirdPersons, kImpersonal, kSolerUse };
struct DefectiveVerb {
    const char* verb;
    Use use;
};
constexpr DefectiveVerb kDefectiveVerbs[] = {
    {"concernir", kThirdPersons}, {"ata\xA4" "er", kThirdPersons}, {"acaecer", kThirdPersons},
    {"acontecer", kThirdPersons}, {"llover", kImpersonal},       {"lloviznar", kImpersonal},
    {"nevar", kImpersonal},       {"tronar", kImpersonal},       {"granizar", kImpersonal},
    {"relampaguear", kImpersonal}, {"diluviar", kImpersonal},    {"atardecer", kImpersonal},
    {"soler", kSolerUse},
};

const DefectiveVerb* DefectiveOf(const Verb& v) {
    static constexpr DefectiveVerb kHay = {"hay", kImpersonal};
    if (v.hay) return &kHay;
    if (!v.tail.Empty() || !v.head.Empty()) return nullptr;
    for (const DefectiveVerb& d : kDefectiveVerbs)
        if (v.inf.View() == d.verb) return &d;
    return nullptr;
}

}  // namespace

void ConjugateInfinitive(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant,
                         VerbForm forms[kPersonCount]) {
    Verb v;
    if (!ReadVerb(verb, model, v)) {
        for (int p = 0; p < kPersonCount; ++p) forms[p].Assign(verb);  // the word itself; empty stays empty
        return;
    }
    Conjugate(v, tense, raVariant, forms);
}

bool ConjugateOtherForms(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant, int which,
                         VerbForm forms[kPersonCount]) {
    for (int p = 0; p < kPersonCount; ++p) forms[p].Clear();
    Verb v;
    if (!ReadVerb(verb, model, v) || (which != 1 && which != 2)) return false;
    bool any = false;
    // The vosotros imperative of irse: idos, and iros beside it.
    if (which == 1 && tense == kImperative && raVariant && v.pronominal && v.prefix == 0 &&
        v.model == &ModelNamed("ir")) {
        Buf iros("iros");
        Finish(v, 4, iros, forms[4], true);
        any = true;
    }
    const ConjugationModel* other = OtherModel(*v.model, which);
    if (!other) return any;
    Verb w = v;
    if (!Fits(v.inf.View(), *other, w.prefix)) return any;
    w.model = other;
    w.conj = other->conjugation;
    VerbForm first[kPersonCount];
    Conjugate(v, tense, raVariant, first);
    VerbForm second[kPersonCount];
    Conjugate(w, tense, raVariant, second);
    // vamos beside vayamos, but vámonos alone.
    const bool vamonos = v.pronominal && tense == kImperative && raVariant && v.model == &ModelNamed("ir");
    for (int p = 0; p < kPersonCount; ++p)
        if (second[p].View() != first[p].View() && !second[p].Empty() && forms[p].Empty() && !(vamonos && p == 3)) {
            forms[p] = second[p];
            any = true;
        }
    return any;
}

bool ConjugateForms(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant, int which,
                    VerbForm forms[kPersonCount]) {
    if (which != 0) return ConjugateOtherForms(verb, model, tense, raVariant, which, forms);
    ConjugateInfinitive(verb, model, tense, raVariant, forms);
    return true;
}

void ListForms(std::string_view verb, uint8_t model, void (*each)(const ListedForm&, void*), void* context) {
    for (uint16_t t = 1; t <= kAllTenseCount; ++t) {
        const bool both = t == kPastSubjunctive || t == kPastPerfectSubjunctive || t == kImperative;
        const uint8_t inUse = FormsInUse(verb, model, t);
        for (int variant = 1; variant >= (both ? 0 : 1); --variant) {
            VerbForm forms[3][kPersonCount];
            ConjugateInfinitive(verb, model, t, variant == 1, forms[0]);
            ConjugateOtherForms(verb, model, t, variant == 1, 1, forms[1]);
            ConjugateOtherForms(verb, model, t, variant == 1, 2, forms[2]);
            for (int p = 0; p < kPersonCount; ++p) {
                if (forms[0][p].Empty() || !(inUse & (1u << p))) continue;
                for (int which = 0; which < 3; ++which)
                    if (!forms[which][p].Empty()) each({t, variant == 1, p, which, &forms[which][p]}, context);
            }
        }
    }
}

uint8_t FormsInUse(std::string_view verb, uint8_t model, uint16_t tense) {
    Verb v;
    const uint8_t all = tense == kImperative ? 0x3E : tense == kNonFinite ? 0x07 : 0x3F;
    if (!ReadVerb(verb, model, v)) return all;
    const DefectiveVerb* d = DefectiveOf(v);
    if (!d || tense == kNonFinite) return all;
    switch (d->use) {
        case kThirdPersons: return tense == kImperative ? 0 : 0x24;
        case kImpersonal: return tense == kImperative ? 0 : 0x04;
        case kSolerUse: return (tense == 4 || tense == 5 || tense == kImperative || (tense > 8 && tense <= kTenseCount)) ? 0 : all;
    }
    return all;
}

const char* UsageNote(std::string_view verb, uint8_t model) {
    Verb v;
    if (!ReadVerb(verb, model, v)) return nullptr;
    const DefectiveVerb* d = DefectiveOf(v);
    if (!d) return nullptr;
    switch (d->use) {
        case kThirdPersons: return "used in the third person only";
        case kImpersonal: return "impersonal: third person singular";
        case kSolerUse: return "no future or conditional";
    }
    return nullptr;
}

}  // namespace verbs
