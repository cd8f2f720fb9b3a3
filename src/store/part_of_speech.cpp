// The parts of speech in words (see part_of_speech.h). Codes 1 to 12 are
// the parts of speech of kPosNoun..kPosAbbreviation; 13 on only label a
// sense (a noun's gender, a verb's transitivity, number) or name a kind of
// pronoun or article in the window's heading.
#include "store/part_of_speech.h"

namespace {

struct PartOfSpeechTexts {
    const char* abbreviation;  // the layout's sense label
    const char* name;          // the lookup window's heading
    const char* word;          // lower-case words
};

constexpr PartOfSpeechTexts kTexts[32] = {
    /*  0 */ {"", "", ""},
    /*  1 */ {"Noun", "Noun", "noun"},
    /*  2 */ {"Pron", "Pronoun", "pronoun"},
    /*  3 */ {"Verb", "Verb", "verb"},
    /*  4 */ {"Adj.", "Adjective", "adjective"},
    /*  5 */ {"Adv.", "Adverb", "adverb"},
    /*  6 */ {"Prep", "Prep.", "preposition"},
    /*  7 */ {"Con.", "Conj.", "conjunction"},
    /*  8 */ {"Inte", "Interjecti", "interjection"},
    /*  9 */ {"Art.", "Article", "article"},
    /* 10 */ {"Cont", "Contractio", "contraction"},
    /* 11 */ {"Phr", "Phrase", "phrase"},
    /* 12 */ {"Abbr", "Abbreviati", "abbreviation"},
    /* 13 */ {"m.", "Masculine", ""},
    /* 14 */ {"f.", "Feminine", ""},
    /* 15 */ {"n.", "Neuter", ""},
    /* 16 */ {"Intr", "Intransiti", ""},
    /* 17 */ {"Tr", "Transitive", ""},
    /* 18 */ {"s.", "Singular", ""},
    /* 19 */ {"pl.", "Plural", ""},
    /* 20 */ {"m.", "Masculine", ""},
    /* 21 */ {"art.", "Article", ""},
    /* 22 */ {"", "", ""},
    /* 23 */ {"", "", ""},
    /* 24 */ {"", "", ""},
    /* 25 */ {"", "", ""},
    /* 26 */ {"", "", ""},
    /* 27 */ {"", "Demonst. P", ""},
    /* 28 */ {"", "Rel. Pro.", ""},
    /* 29 */ {"", "", ""},
    /* 30 */ {"", "Def. Art.", ""},
    /* 31 */ {"", "InDef. Art", ""},
};

}  // namespace

const char* PartOfSpeechAbbreviation(uint8_t senseCode) {
    return senseCode < 32 ? kTexts[senseCode].abbreviation : "";
}

const char* PartOfSpeechName(uint8_t code) { return code == 0xFF ? "" : kTexts[code & 0x1F].name; }

const char* PartOfSpeechWord(uint8_t code) { return code == 0xFF ? "" : kTexts[code & 0x1F].word; }
