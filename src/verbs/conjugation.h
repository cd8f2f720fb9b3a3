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
// he levantado"). Words after the first are kept after each form ("echar
// de menos": "echo de menos").
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/short_string.h"

namespace verbs {

constexpr int kTenseCount = 14;
constexpr int kPersonCount = 6;
constexpr int kSimpleTenseCount = 7;
constexpr uint16_t kPastSubjunctive = 7;
constexpr uint16_t kPastPerfectSubjunctive = 14;
constexpr int kMaxForm = 40;

using VerbForm = String<kMaxForm>;

// Fills the six forms of tense (1..14) of verb conjugated after model. A
// model the verb does not fit (0, unknown, or of another ending) gives the
// regular forms of the verb's ending; a word without a verb ending gives
// itself in every form; an empty one empty forms. raVariant chooses the
// -ra forms of tenses 7 and 14 (hablara, hubiera hablado), otherwise the
// -se forms (hablase, hubiese hablado). Every form is at most 40 characters.
void ConjugateInfinitive(std::string_view verb, uint8_t model, uint16_t tense, bool raVariant,
                         VerbForm forms[kPersonCount]);

// The regular model of an infinitive's ending (hablar, comer, vivir); 0
// when the word has no verb ending.
uint8_t RegularModelOf(std::string_view verb);

// Whether model applies to verb as it stands (its ending, and for a
// model that takes no compounds, the whole verb).
bool ModelFits(std::string_view verb, uint8_t model);

}  // namespace verbs
