// Spanish conjugation by rule: the six forms of one of the fourteen tenses
// of a verb, after a conjugation model (verb_models.h). Pure code,
// no I/O and no heap; shared by the verb conjugator and the dictionary
// compiler.
//
// Tenses, 1 to 14: Present, Preterite, Imperfect, Future, Conditional,
// Present Subjunctive, Past Subjunctive, then the compound tenses formed
// with haber and the participle: Present Perfect, Preterite Perfect, Past
// Perfect, Future Perfect, Conditional Perfect, Present Perfect Subj., Past
// Perfect Subj. Persons 1 to 6: yo, tú, él/ella, nosotros, vosotros, ellos.
//
// The verb is a code page 437 infinitive, in any case; an accent typed on
// it is dropped (except the í of oír, reír and their kin). A pronominal
// verb (levantarse) gets its pronoun before each form ("me levanto", "me
// he levantado"), written onto the imperative, the infinitive and the
// gerund (levántate, levantándose). The verb is the first word with an
// infinitive's ending; the words before and after it are kept around each
// form ("echar de menos": "echo de menos"; "no dar tregua": "no doy tregua").
// Impersonal "hay" is haber in its impersonal use: hay, hubo, había, ha
// habido, in the third person singular alone (the others are not in use).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"

namespace verbs {

constexpr int kTenseCount = 14;        // the fourteen tenses
constexpr uint16_t kImperative = 15;   // tú .. ustedes in persons 2 to 6 (yo has none)
constexpr uint16_t kNonFinite = 16;    // infinitive, gerund, participle in persons 1 to 3
constexpr int kAllTenseCount = 16;
constexpr int kPersonCount = 6;
constexpr int kSimpleTenseCount = 7;
constexpr uint16_t kPastSubjunctive = 7;
constexpr uint16_t kPastPerfectSubjunctive = 14;
constexpr int kMaxForm = 40;

using VerbForm = String<kMaxForm>;

// Fills the six forms of tense (1..16) of verb conjugated after model. A
// model the verb does not fit (0, unknown, or of another ending) gives the
// regular forms of the verb's ending; a word without a verb ending gives
// itself in every form; an empty one empty forms. raVariant chooses the
// -ra forms of tenses 7 and 14 (hablara, hubiera hablado), otherwise the
// -se forms (hablase, hubiese hablado); in the imperative, the affirmative
// (ven, levántate), otherwise the negative (no vengas, no te levantes).
// Forms a tense lacks (the yo imperative; persons 4 to 6 of tense 16) are
// empty. Every form is at most 40 characters. Where the Academy accepts
// two forms, these are the commoner (yergo, impreso).
void ConjugateInfinitive(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant,
                         VerbForm forms[kPersonCount]);

// The second (which 1) or third (which 2) forms accepted beside those of
// ConjugateInfinitive (irgo beside yergo, imprimido beside impreso, iros
// beside idos), empty where there is none; false when there is none at all.
bool ConjugateOtherForms(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant, int which,
                         VerbForm forms[kPersonCount]);
// The forms which names: 0 those of ConjugateInfinitive, 1 or 2 those of
// ConjugateOtherForms; false when there are none of that kind.
bool ConjugateForms(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant, int which,
                    VerbForm forms[kPersonCount]);

// The forms of tense in use: bit p for the form of person p + 1 (the
// weather verbs only in the third person singular, soler in no future).
uint8_t FormsInUse(std::string_view verb, uint8_t model, uint16_t tense);
// What a verb used in some forms only is used in ("used in the third
// person only"); nullptr for a verb used in every form.
const char* UsageNote(std::string_view verb, uint8_t model);

// One form of a verb's whole table, as ListForms gives it.
struct ListedForm {
    uint16_t tense;    // 1..16
    bool raVariant;    // the -ra form, or the affirmative imperative (true in other tenses)
    int person;        // 0..5
    int which;         // 0 the form, 1 or 2 a form accepted beside it (irgo)
    const VerbForm* form;
};

// Calls each for every form of verb's table in use: the sixteen tenses in
// order, the -ra variant before the -se one and the affirmative imperative
// before the negative, the persons in order, each form before those
// accepted beside it; forms not in use left out (what --conjugate --tsv
// prints).
void ListForms(std::string_view verb, uint8_t model, void (*each)(const ListedForm&, void*), void* context);

// Writes pronouns (te, se, nos, melo...) onto a form, with the accent the
// whole word then needs (levanta: levántate; da: dámelo; ve: vete);
// dropLast: the form's last letter goes first (sentemos-nos: sentémonos;
// sentad-os: sentaos).
void AttachPronouns(VerbForm& form, std::string_view pronouns, bool dropLast = false);

// The regular model of an infinitive's ending (hablar, comer, vivir); 0
// when the word has no verb ending.
uint8_t RegularModelOf(std::string_view verb);

// Whether model applies to verb as it stands (its ending, and for a
// model that takes no compounds, the whole verb).
bool ModelFits(std::string_view verb, uint8_t model);

}  // namespace verbs
