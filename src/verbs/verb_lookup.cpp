// Which verb a Spanish word is a form of (see verb_lookup.h).
//
// The dictionary names candidates: the verb entries whose headword or
// inflected forms the word (or a word of it, or its part before pronouns
// written onto it) is, and their pronominal verbs (levantar: levantarse).
// The rules of conjugation then confirm each candidate: a candidate is a
// reading when one of its forms, in any of the sixteen tenses, variants
// and second forms, is the word as written. Candidates the rules do not
// confirm are kept last, so that a form only the dictionary's analyser
// knows still finds its verb.
#include "verbs/verb_lookup.h"

#include <string_view>

#include "store/store.h"
#include "store/store_fold.h"
#include "verbs/conjugation.h"
#include "verbs/verb_models.h"

namespace {

constexpr int kMaxCandidates = 32;

// Pronouns written onto a verb, longest first (démoselo, dámelo, vete,
// dársele; dámele where le stands for a person).
constexpr std::string_view kEnclitics[] = {
    "noslos", "noslas", "oslos", "oslas",
    "melos", "melas", "telos", "telas", "selos", "selas", "nosla", "noslo",
    "melo", "mela", "mele", "telo", "tela", "selo", "sela", "sele", "oslo", "osla",
    "nos", "los", "las", "les", "me", "te", "se", "lo", "la", "le", "os",
};
constexpr std::string_view kReflexives[] = {"me", "te", "se", "nos", "os"};

// Whether a headword's verb word has an infinitive's ending (hay has none).
bool HasVerbEnding(std::string_view headword) {
    const std::string_view first = headword.substr(0, headword.find(' '));
    return verbs::RegularModelOf(first) != 0;
}

bool IsReflexive(std::string_view w) {
    for (std::string_view r : kReflexives)
        if (EqualIgnoringCase(w, r)) return true;
    return false;
}

struct Candidate {
    int16_t entry;
    DictionaryRecord record;
};

struct Candidates {
    Candidate list[kMaxCandidates];
    int count = 0;

    void Add(int16_t entry) {
        for (int k = 0; k < count; ++k)
            if (list[k].entry == entry) return;
        if (count == kMaxCandidates) return;
        if (!ReadEntry(entry, list[count].record) || !IsPartOfSpeech(list[count].record.Code, kPosVerb)) return;
        list[count++].entry = entry;
    }
    void AddVerbsOf(std::string_view word) {
        if (word.empty() || word.size() > 40) return;
        int16_t found[kMaxCandidates];
        const int n = FindVerbEntries(ShortString(word), found, kMaxCandidates);
        for (int k = 0; k < n; ++k) Add(found[k]);
    }
    // A verb entry spelt exactly so (levantarse, echar de menos), if any;
    // with cut set, also one that begins so (the phrase of a form cut at
    // its 40 characters).
    void AddHeadword(std::string_view headword, bool cut = false) {
        if (headword.empty() || headword.size() > 40) return;
        DictionaryRecord r;
        if (FindWord(ShortString(headword), r)) {
            if (IsPartOfSpeech(r.Code, kPosVerb) && CompareFolded(r.Headword.View(), headword) == 0)
                Add(gDictionaries[kSpanishDirection].CurrentEntry);
            return;
        }
        // Not found: the entry where it would stand is the first that begins so.
        const int16_t at = gDictionaries[kSpanishDirection].CurrentEntry;
        if (cut && ReadEntry(at, r) && IsPartOfSpeech(r.Code, kPosVerb) && r.Headword.Length() > int(headword.size()) &&
            CompareFolded(r.Headword.View().substr(0, headword.size()), headword) == 0)
            Add(at);
    }
    // The verbs of a word of a phrase, also with pronouns written onto it
    // (aferrémonos a: aferrar).
    void AddVerbsOfWord(std::string_view word) {
        AddVerbsOf(word);
        for (std::string_view clitic : kEnclitics) {
            if (word.size() < clitic.size() + 2 || CompareFolded(word.substr(word.size() - clitic.size()), clitic) != 0)
                continue;
            const std::string_view verb = word.substr(0, word.size() - clitic.size());
            AddVerbsOf(verb);
            String<48> more(verb);
            more.Append(clitic.substr(0, 1) == "o" ? 'd' : 's');
            AddVerbsOf(more.View());
        }
    }
    // The pronominal verbs of the first candidates (all of them by
    // default) so far (levantar: levantarse).
    void AddPronominals(int first = kMaxCandidates) {
        const int n = first < count ? first : count;
        for (int k = 0; k < n; ++k) {
            const std::string_view h = list[k].record.Headword.View();
            if (h.find(' ') != std::string_view::npos || (h.size() > 2 && h.substr(h.size() - 2) == "se")) continue;
            String<48> withSe(h);
            withSe.Append("se");
            AddHeadword(withSe.View());
        }
    }
    static constexpr uint8_t kSpanishDirection = 1;
};

// The person's form with pronouns written onto it: the s of -mos goes
// before nos and se (sentémonos, démoselo), the d of the vosotros
// imperative before os (sentaos; idos keeps it).
void WithPronouns(const verbs::VerbForm& form, int person, std::string_view clitic, verbs::VerbForm& out) {
    const std::string_view bare = form.View();
    const char last = bare.empty() ? 0 : bare.back();
    const bool drop = (person == 3 && last == 's' && (clitic.substr(0, 3) == "nos" || clitic.substr(0, 2) == "se")) ||
                      (person == 4 && last == 'd' && clitic.substr(0, 2) == "os" && bare != "id");
    out = form;
    verbs::AttachPronouns(out, clitic, drop);
}

// Whether pronouns can stand on the imperative of person p (1 tú .. 5
// ustedes): se alone only on usted's and ustedes' (siéntese), te on tú's
// (vete), os on vosotros' (sentaos); the others on any (dime, dinos, díselo).
bool FitsPerson(std::string_view clitic, int p) {
    if (clitic == "se") return p == 2 || p == 5;
    if (clitic.substr(0, 2) == "te") return p == 1;
    if (clitic.substr(0, 2) == "os") return p == 4;
    return true;
}

// Whether word is form: spelt exactly (letter case aside), or else
// without its accents (dimelo, esta; fué as written before 2010), but not
// with an accent where the form has another (amartelé is no amártele).
bool Same(std::string_view form, std::string_view word, bool exact) {
    if (exact) return EqualIgnoringCase(form, word);
    if (CompareFolded(form, word) != 0) return false;
    bool formAccented = false, otherAccent = false;
    for (size_t i = 0; i < form.size(); ++i) {
        const uint8_t f = LowerChar(uint8_t(form[i])), w = LowerChar(uint8_t(word[i]));
        formAccented |= FoldChar(f) != f;
        otherAccent |= FoldChar(w) != w && f != w;
    }
    return !(formAccented && otherAccent);
}

// A form cut at its 40 characters just after a blank, without it.
std::string_view WithoutEndBlanks(std::string_view form) {
    while (!form.empty() && form.back() == ' ') form.remove_suffix(1);
    return form;
}

size_t Words(std::string_view text) {
    size_t n = 1;
    for (char ch : text) n += ch == ' ';
    return n;
}

// The words of a form of tense t and variant of a verb headword of
// headWords words, pronominal or not (hablo, me levanto, he hablado, no
// te levantes, levántate; echo de menos).
size_t FormWords(size_t headWords, bool pronominal, uint16_t t, bool variant) {
    if (t == verbs::kNonFinite || (t == verbs::kImperative && variant)) return headWords;
    const size_t pronoun = pronominal ? 1 : 0;
    if (t == verbs::kImperative) return headWords + 1 + pronoun;  // no (te) ...
    return headWords + pronoun + (t > verbs::kSimpleTenseCount ? 1 : 0);
}

// The first tense, variant and person of the verb whose forms hold word;
// clitic: the pronouns written onto it, which only the imperative, the
// infinitive and the gerund take.
bool FormTense(const DictionaryRecord& r, std::string_view word, std::string_view clitic, bool exact, bool mayBeCut,
               uint16_t& tense, bool& ra, int& person) {
    const std::string_view verb = r.Headword.View();
    const uint8_t model = r.ExtraCode;
    const bool others = model >= 1 && model <= verbs::kModelCount &&
                        (verbs::kConjugationModels[model].second || std::string_view(verbs::kConjugationModels[model].name) == "ir");
    // Only tenses whose forms have as many words as word (a form cut at its
    // 40 characters, mayBeCut, may have fewer).
    const std::string_view first = verb.substr(0, verb.find(' '));
    const bool pronominal = first.size() >= 4 && first.substr(first.size() - 2) == "se" &&
                            verbs::RegularModelOf(first.substr(0, first.size() - 2)) != 0;
    const size_t words = Words(word), headWords = Words(verb);
    for (uint16_t t = clitic.empty() ? 1 : verbs::kImperative; t <= verbs::kAllTenseCount; ++t) {
        const bool twoVariants = t == verbs::kPastSubjunctive || t == verbs::kPastPerfectSubjunctive ||
                                 t == verbs::kImperative;
        for (int variant = 1; variant >= (twoVariants && clitic.empty() ? 0 : 1); --variant) {
            if (!mayBeCut && FormWords(headWords, pronominal && clitic.empty(), t, variant == 1) != words) continue;
            for (int which = 0; which <= (others ? 2 : 0); ++which) {
                verbs::VerbForm forms[verbs::kPersonCount];
                if (!verbs::ConjugateForms(verb, model, t, variant == 1, which, forms)) continue;
                for (int p = 0; p < verbs::kPersonCount; ++p) {
                    if (forms[p].Empty()) continue;
                    if (!clitic.empty()) {
                        if (t == verbs::kNonFinite && p > 1) continue;  // no pronoun on a participle
                        if (t == verbs::kImperative && !FitsPerson(clitic, p)) continue;
                        verbs::VerbForm with;
                        WithPronouns(forms[p], t == verbs::kNonFinite ? -1 : p, clitic, with);
                        if (!Same(with.View(), word, exact)) continue;
                    } else if (!Same(WithoutEndBlanks(forms[p].View()), word, exact)) {
                        continue;
                    }
                    tense = t;
                    ra = variant == 1;
                    person = p;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

int FindVerbReadings(const ShortString& word, VerbReading readings[kMaxVerbReadings]) {
    // The word without blanks around it and with one between its words.
    String<48> w;
    for (int i = 1; i <= word.Length(); ++i) {
        const char c = word.At(i);
        if (uint8_t(c) <= ' ') {
            if (w.Length() && w[w.Length() - 1] != ' ') w.Append(' ');
        } else {
            w.Append(c);
        }
    }
    while (w.Length() && w[w.Length() - 1] == ' ') w.Truncate(w.Length() - 1);
    if (w.Empty()) return 0;
    const std::string_view text = w.View();
    // A form of a long phrase is cut at its 40 characters (se habría
    // mantenido en un lugar fresco y se...).
    const bool cut = word.Length() >= verbs::kMaxForm;
    static Candidates c;  // no big stack frame inside a pop-up
    c.count = 0;
    // Where the candidates' forms would hold the word with pronouns
    // written onto it: the pronouns, per candidate.
    std::string_view cliticOf[kMaxCandidates] = {};
    bool pronominalByClitic[kMaxCandidates] = {};  // a pronominal verb whose pronoun the word carries
    if (text.find(' ') == std::string_view::npos) {
        c.AddVerbsOf(text);
        const int plain = c.count;
        for (std::string_view clitic : kEnclitics) {
            if (text.size() < clitic.size() + 2 || CompareFolded(text.substr(text.size() - clitic.size()), clitic) != 0)
                continue;
            const std::string_view verb = text.substr(0, text.size() - clitic.size());
            const int before = c.count;
            c.AddVerbsOf(verb);
            String<48> more(verb);
            more.Append(clitic.substr(0, 1) == "o" ? 'd' : 's');  // senta-os: sentad; démo-selo: demos
            c.AddVerbsOf(more.View());
            if (clitic.substr(0, 2) == "se" || clitic.substr(0, 2) == "me" || clitic.substr(0, 2) == "te" ||
                clitic.substr(0, 3) == "nos" || clitic.substr(0, 2) == "os") {
                const int n = c.count;
                for (int k = before; k < n; ++k) {
                    String<48> withSe(c.list[k].record.Headword.View());
                    withSe.Append("se");
                    c.AddHeadword(withSe.View());
                }
            }
            // A pronominal verb's forms carry their pronoun already (sentémonos).
            for (int k = before; k < c.count; ++k) {
                const std::string_view h = c.list[k].record.Headword.View();
                const bool pronominal = h.size() > 2 && h.substr(h.size() - 2) == "se";
                cliticOf[k] = pronominal ? std::string_view() : clitic;
                pronominalByClitic[k] = pronominal;
            }
        }
        // The pronominal verbs, whose participle is the plain verb's
        // (sentado: sentar, sentarse).
        c.AddPronominals(plain);
    } else {
        // Each word's verbs (with pronouns written onto it too); a phrase
        // headword with the verb's infinitive in place of its form, the
        // words before it kept (echo de menos: echar de menos) or, when they
        // are the negation, pronouns and haber of the form, dropped (no nos
        // aferremos a, me he aferrado a: aferrarse a); the pronominal verb
        // after a reflexive pronoun (me levanto).
        bool reflexive = false;
        size_t at = 0;
        while (at <= text.size()) {
            size_t end = text.find(' ', at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view part = text.substr(at, end - at);
            if (IsReflexive(part)) reflexive = true;
            const int before = c.count;
            c.AddVerbsOfWord(part);
            const int after = c.count;
            const std::string_view tail = text.substr(end);
            // The infinitives the word is a form of: its verbs', and the
            // headword it is a form of where that is no verb entry of its
            // own (militar, whose verb is militar en).
            static String<40> infinitives[kMaxCandidates + 1];
            int count = 0;
            for (int k = before; k < after; ++k) infinitives[count++] = c.list[k].record.Headword;
            static DictionaryRecord own;
            if (!part.empty() && part.size() <= 40 && FindWord(ShortString(part), own) && HasVerbEnding(own.Headword.View()))
                infinitives[count++] = own.Headword;
            for (int k = 0; k < count; ++k) {
                const std::string_view h = infinitives[k].View();
                if (h.find(' ') != std::string_view::npos) continue;
                String<48> phrase(text.substr(0, at));
                phrase.Append(h);
                phrase.Append(tail);
                c.AddHeadword(phrase.View(), cut);
                if (tail.empty()) continue;
                const bool pronominal = h.size() >= 4 && h.substr(h.size() - 2) == "se" &&
                                        verbs::RegularModelOf(h.substr(0, h.size() - 2)) != 0;
                const std::string_view base = pronominal ? h.substr(0, h.size() - 2) : h;
                for (const bool se : {false, true}) {
                    String<48> bare(base);
                    if (se) bare.Append("se");
                    bare.Append(tail);
                    c.AddHeadword(bare.View(), cut);
                }
            }
            at = end + 1;
        }
        if (reflexive) c.AddPronominals();
    }
    // The candidates the rules confirm: spelt exactly, else folded; within
    // each, the more common verb first; the verbs the dictionary does not
    // translate after all the others (dime: decir, then dimir). A verb
    // whose pronominal verb is confirmed too yields to it where the word
    // carries the pronoun (sentémonos, idos: sentarse, irse).
    struct Confirmed {
        int k;
        uint16_t tense;
        bool ra;
        int order;
    } confirmed[kMaxCandidates];
    int n = 0;
    int exactlySpelt = 0;  // readings the exact passes confirmed
    for (int pass = 0; pass < 4; ++pass) {
        const int from = n;
        const bool untranslated = pass >= 2;
        // Without its accents only where no verb has the word spelt as
        // typed: unir is unir's, not also uñir's; esta is estar's.
        if (pass % 2 == 1 && exactlySpelt > 0) continue;
        for (int k = 0; k < c.count; ++k) {
            bool done = false;
            for (int j = 0; j < n; ++j) done |= confirmed[j].k == k;
            if (done || !HasVerbEnding(c.list[k].record.Headword.View()) ||
                IsUntranslatedEntry(c.list[k].record) != untranslated)
                continue;
            uint16_t tense = 0;
            bool ra = true;
            int person = 0;
            if (!FormTense(c.list[k].record, text, cliticOf[k], pass % 2 == 0, cut, tense, ra, person)) continue;
            if (CompareFolded(c.list[k].record.Headword.View(), text) == 0) tense = 0;  // the verb itself
            // The pronominal verb whose pronoun the word carries before any
            // verb with other pronouns on it (vete: irse before ver).
            // The verb itself first (hay: the impersonal hay before haber);
            // a pronominal verb whose form carries its pronoun before the
            // others (vete: irse before ver); an accented imperative after
            // them (sé: saber before ser).
            const std::string_view h = c.list[k].record.Headword.View();
            const bool carriesPronoun =
                pronominalByClitic[k] ||
                (cliticOf[k].empty() && h.size() >= 4 && h.substr(h.size() - 2) == "se" && text.find(' ') == std::string_view::npos &&
                 ((tense == verbs::kImperative && ra) || (tense == verbs::kNonFinite && person < 2)));
            bool accented = false;
            for (char ch : text) accented |= FoldChar(uint8_t(ch)) != LowerChar(uint8_t(ch));
            const bool accentedImperative = tense == verbs::kImperative && cliticOf[k].empty() && !carriesPronoun && accented;
            confirmed[n++] = {k, tense, ra,
                              EntryRank(c.list[k].entry) + (carriesPronoun ? 256 : 0) + (tense == 0 ? 512 : 0) -
                                  (accentedImperative ? 256 : 0)};
        }
        if (pass % 2 == 0) exactlySpelt += n - from;
        // Most common first, stable.
        for (int i = from + 1; i < n; ++i)
            for (int j = i; j > from && confirmed[j].order > confirmed[j - 1].order; --j) {
                const Confirmed t = confirmed[j];
                confirmed[j] = confirmed[j - 1];
                confirmed[j - 1] = t;
            }
    }
    int count = 0;
    for (int i = 0; i < n && count < kMaxVerbReadings; ++i) {
        const Candidate& a = c.list[confirmed[i].k];
        bool yields = false;
        int pronominal = -1;
        for (int j = 0; j < n; ++j) {
            const std::string_view h = c.list[confirmed[j].k].record.Headword.View();
            const std::string_view own = a.record.Headword.View();
            if (h.size() == own.size() + 2 && h.substr(0, own.size()) == own && h.substr(own.size()) == "se") {
                yields = true;
                pronominal = j;
            }
        }
        // A participle is both verbs' (sentado: sentar, sentarse).
        if (yields && (!cliticOf[confirmed[i].k].empty() || text.find(' ') != std::string_view::npos ||
                       confirmed[pronominal].tense == verbs::kImperative)) {
            const Confirmed& p = confirmed[pronominal];
            bool listed = false;
            for (int r = 0; r < count; ++r) listed |= readings[r].entry == c.list[p.k].entry;
            if (!listed) readings[count++] = {c.list[p.k].entry, p.tense, p.ra};
            continue;
        }
        bool listed = false;
        for (int r = 0; r < count; ++r) listed |= readings[r].entry == a.entry;
        if (!listed) readings[count++] = {a.entry, confirmed[i].tense, confirmed[i].ra};
    }
    // Nothing confirmed: the verbs the dictionary's forms name, the
    // untranslated ones last.
    if (count == 0)
        for (const bool untranslated : {false, true})
            for (int k = 0; k < c.count && count < kMaxVerbReadings; ++k)
                if (cliticOf[k].empty() && text.find(' ') == std::string_view::npos &&
                    IsUntranslatedEntry(c.list[k].record) == untranslated)
                    readings[count++] = {c.list[k].entry, 0, true};
    return count;
}
