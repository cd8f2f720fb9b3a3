// The verb conjugator. Its data are the verb entries of the
// Spanish-to-English dictionary, which carry their conjugation models in
// ExtraCode; the forms themselves come from the rules of conjugation.cpp.
#include "verbs/verb_conjugator.h"

#include "store/direction.h"
#include "store/store_fold.h"

const char* const TenseNames[verbs::kAllTenseCount + 1] = {
    "",
    "Present               ", "Preterite             ", "Imperfect             ",
    "Future                ", "Conditional           ", "Present Subjunctive   ",
    "Past Subjunctive      ", "Present Perfect       ", "Preterite Perfect     ",
    "Past Perfect          ", "Future Perfect        ", "Conditional Perfect   ",
    "Present Perfect Subj. ", "Past Perfect Subj.    ", "Imperative            ",
    "Non-finite            ",
};
const char* const PersonLabels[verbs::kPersonCount] = {"yo      ", "t\xA3      ", "\x82l/ella ",
                                                       "nosotros", "vosotros", "ellos   "};

const char* PersonLabel(uint16_t tense, int person) {
    static const char* const kImperativeLabels[verbs::kPersonCount] = {"        ", "t\xA3      ", "usted   ",
                                                                       "nosotros", "vosotros", "ustedes "};
    static const char* const kNonFiniteLabels[verbs::kPersonCount] = {"infinit.", "gerund  ", "particip",
                                                                      "        ", "        ", "        "};
    if (person < 0 || person >= verbs::kPersonCount) return "        ";
    if (tense == verbs::kImperative) return kImperativeLabels[person];
    if (tense == verbs::kNonFinite) return kNonFiniteLabels[person];
    return PersonLabels[person];
}

void InitVerbConjugator() {}

bool VerbDataPresent(const PathText& directory) { return DictionaryFilePresent(directory, kSpanishToEnglish); }

void ConjugateVerb(const DictionaryRecord& record, uint8_t, uint8_t extraCode, uint16_t tense,
                   uint8_t variant, verbs::VerbForm (&forms)[verbs::kPersonCount]) {
    verbs::ConjugateInfinitive(record.Headword.View(), extraCode, tense, variant != 0, forms);
}

bool ReadNearestVerbEntry(DictionaryRecord& record) {
    const DictionaryDescriptor& d = gDictionaries[kSpanishToEnglish];
    if (d.FirstVerbEntry < 1) return false;
    int n = d.CurrentEntry + 1;
    if (n <= d.FirstVerbEntry) return ReadEntry(d.FirstVerbEntry, record);
    // Backwards from the entry at hand; FirstVerbEntry is a verb entry.
    do {
        if (!ReadEntry(--n, record)) return false;
    } while (!IsPartOfSpeech(record.Code, kPosVerb) && n > d.FirstVerbEntry);
    return IsPartOfSpeech(record.Code, kPosVerb);
}
