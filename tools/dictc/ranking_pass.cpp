// The ranking pass (see ranking_pass.h).
//
// Ranking. The senses of a headword are its parts of speech (at most four);
// the curated table's sense comes first, then closed word classes
// (prepositions, conjunctions, pronouns, determiners) that hold a pair both
// sources give, then the others in order of WordNet's usage count of the
// English word in that part of speech. Within a sense the curated table's
// translation and our own tables come first; then a translation that both
// directions' files give before one that only one gives; then, into
// English, one that FreeDict confirms, then the one WordNet counts more
// often; into Spanish, one that FreeDict confirms, then the one whose own
// most common English sense is the headword; then the files' order.
// FreeDict's additions come last.
//
// Reads: the Direction (every translation's sources, counts and marks),
// WordNet's counts and lemmas, gEnglishOf, both analysers' parts of speech
// and the Spanish genders.
// Writes: the OutEntry records (headword and text in code page 437, code,
// the model of a Spanish verb by its ending, rank), and the fault counts
// of headwords without a part of speech, abbreviations, bare gender items
// and Spanish nouns without a gender.
#include "ranking_pass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <tuple>

#include "curated_pass.h"
#include "derived_pass.h"
#include "pairs_pass.h"
#include "sources.h"
#include "store/store_fold.h"

namespace dictc {

namespace {

// Where english stands among the English translations of spanish (part of
// speech pos) by WordNet usage: 0 when it is the most common, at most 3.
int EnglishRank(const string& spanish, uint8_t pos, const string& english) {
    const auto it = gEnglishOf.find(spanish + "|" + std::to_string(pos));
    if (it == gEnglishOf.end() || !it->second.count(english)) return 3;
    const double mine = WordNetCount(english, pos);
    int rank = 0;
    for (const string& other : it->second)
        if (WordNetCount(other, pos) > mine) ++rank;
    return std::min(rank, 3);
}

// A Spanish verb's model by its ending alone (-ar, -er, -ir); the verb
// pass chooses the model that fits it best.
uint8_t VerbModel(const string& cpHeadword) {
    string w = cpHeadword;
    DropPronoun(w);
    if (w.size() < 3) return 0;
    const string end = w.substr(w.size() - 2);
    if (end == "ar") return fmt::kModelAr;
    if (end == "er") return fmt::kModelEr;
    if (end == "ir" || end == "\xA1r") return fmt::kModelIr;  // -ir, -ír
    return 0;
}

// An abbreviation among the translations of a word that is none (may:
// "may.", mayo's; gentleman: "sres."; unit: "ud."), or a cut text ("hace...").
// A headword that is itself an abbreviation (all capitals, or ending in '.')
// keeps its own; the titles Mr., Mrs., Ms. and Dr. are words to type, and
// the curated table's choices stay.
bool LeakedAbbreviation(const string& headword, const Translation& t) {
    const string& s = t.text;
    if (t.preferred || s.empty() || s.back() != '.') return false;
    if (s == "Mr." || s == "Mrs." || s == "Ms." || s == "Dr.") return false;
    if (headword.back() == '.') return false;
    bool capitals = true;
    for (char c : headword) capitals &= !(c >= 'a' && c <= 'z');
    return !capitals;
}

// The part of speech of a headword that its sources left without one
// (FreeDict's), 0 when none can be told: a Spanish -ar, -er or -ir word
// (or its pronominal -se) whose translations include an English verb is a
// verb (besar: kiss); otherwise the one part of speech its language's
// analyser (or, for English, WordNet) knows the word in, when only one.
uint8_t InferredPos(const string& word, const Sense& s, bool toEnglish) {
    if (word.find(' ') != string::npos) return 0;
    string bare = word;
    if (toEnglish) DropPronoun(bare);
    const bool infinitive = bare.size() > 2 && (bare.compare(bare.size() - 2, 2, "ar") == 0 ||
                                                bare.compare(bare.size() - 2, 2, "er") == 0 ||
                                                bare.compare(bare.size() - 2, 2, "ir") == 0 ||
                                                bare.compare(bare.size() - 3, 3, "\xC3\xADr") == 0);
    if (toEnglish && infinitive)
        for (const Translation& t : s.translations) {
            const string en = t.text.rfind("to ", 0) == 0 ? t.text.substr(3) : t.text;
            if (WordNetKnows(en, kPosVerb)) return kPosVerb;
        }
    const Morphology* m = toEnglish ? gSpanish : gEnglish;
    if (m) {
        const auto lp = m->lemmaPos.find(word);
        if (lp != m->lemmaPos.end() && lp->second.size() == 1 && *lp->second.begin()) return *lp->second.begin();
    }
    // The first translation's, when it is a word of one part of speech
    // only (bizcocho: biscuit, a noun; jadeante: breathless, an adjective).
    auto kindsOf = [&](const string& t) {
        std::set<uint8_t> kinds;
        if (toEnglish) {
            // WordNet writes a hyphenated compound apart or solid
            // (coffee-pot: coffeepot, safety-pin: safety pin).
            string apart = t, solid;
            std::replace(apart.begin(), apart.end(), '-', ' ');
            std::remove_copy(t.begin(), t.end(), std::back_inserter(solid), '-');
            for (const string& spelling : {t, apart, solid})
                for (uint8_t code : WordNetKinds(spelling)) kinds.insert(code);
        } else if (gSpanish) {
            const auto lp = gSpanish->lemmaPos.find(t);
            if (lp != gSpanish->lemmaPos.end()) kinds = lp->second;
        }
        kinds.erase(0);
        // A Spanish headword is a verb only as an infinitive (aguijón:
        // sting, the noun).
        if (toEnglish && !infinitive) kinds.erase(kPosVerb);
        return kinds;
    };
    if (!s.translations.empty()) {
        const std::set<uint8_t> kinds = kindsOf(s.translations[0].text);
        if (kinds.size() == 1) return *kinds.begin();
    }
    // Else the part of speech most of its translations can have, when one
    // has more than any other (bravo: brave, courageous, valiant are all
    // adjectives; canapé: couch, sofa both nouns).
    {
        std::map<uint8_t, int> votes;
        for (const Translation& t : s.translations)
            for (uint8_t code : kindsOf(t.text)) ++votes[code];
        uint8_t best = 0;
        int top = 0, second = 0;
        for (const auto& [code, n] : votes) {
            if (n > top) {
                second = top;
                top = n;
                best = code;
            } else if (n > second) {
                second = n;
            }
        }
        if (top > second) return best;
    }
    // A name: capitalised, and so are all its translations (Thames:
    // Támesis, Sajonia: Saxony).
    if (word[0] >= 'A' && word[0] <= 'Z' && !s.translations.empty()) {
        // A capital in UTF-8: A-Z, or Latin-1's À-Þ (Á, É, Ñ...).
        auto capital = [](const string& t) {
            return (!t.empty() && t[0] >= 'A' && t[0] <= 'Z') ||
                   (t.size() > 1 && t[0] == '\xC3' && uint8_t(t[1]) >= 0x80 && uint8_t(t[1]) <= 0x9E);
        };
        bool names = true;
        for (const Translation& t : s.translations) names &= capital(t.text);
        if (names) return kPosNoun;
    }
    if (!toEnglish) {
        const std::set<uint8_t> kinds = WordNetKinds(word);
        if (kinds.size() == 1) return *kinds.begin();
    }
    return 0;
}

// Weighs sense s of headword word (its place among the entry's senses)
// and puts its translations in order.
void RankSense(bool toEnglish, const string& word, Sense& s) {
    // Sense weight: closed classes first, then WordNet usage of the
    // English word in this part of speech, then the files' order.
    // A closed class outranks the rest only with a pair both
    // sources give (both bilingual files, or one and FreeDict): que
    // is "that" before "than", sí "yes" before "himself".
    double w = 0;
    bool agreed = false;
    for (const Translation& t : s.translations) agreed |= (t.primary && t.inverse) || ((t.primary || t.inverse) && t.confirmed);
    if (ClosedClass(s.pos) && agreed) w = 1e7;
    else if (!toEnglish) w = WordNetCount(word, s.pos);
    else
        for (const Translation& t : s.translations)
            if (t.primary && t.inverse) w = std::max(w, t.count);
    // Into English, a sense that FreeDict confirms (one of its
    // translations both FreeDict and a bilingual file give) comes
    // before one it does not: the counts above are of the English
    // words, and say nothing of how the Spanish word is used
    // (periódico: newspaper before periodic, primo: cousin before
    // prime, vale: okay before voucher). Into Spanish WordNet
    // counts the headword's own senses, a better witness.
    if (toEnglish && s.pos != 0 && !(ClosedClass(s.pos) && agreed))
        for (const Translation& t : s.translations)
            if (t.confirmed && (t.primary || t.inverse)) {
                w += 1e6;
                break;
            }
    // An -ing word used as a noun or an adjective: the gerund after them.
    if (!toEnglish && s.pos == kPosVerb && IngNounOrAdjectiveFirst(word)) w = -0.5;
    if (s.pos == 0) w = -1;  // FreeDict's senses of unknown kind last
    if (s.preferred) w = 1e8;  // the curated table's sense before all
    s.weight = w;
    // Into Spanish: a translation that both files give first; then,
    // in open word classes, one that FreeDict gives as well; then
    // the one whose own most common English sense is this word;
    // then the files' order. Tables of
    // our own come before all, FreeDict's additions after.
    const bool closed = ClosedClass(s.pos) || s.pos == kPosPronoun;
    auto key = [&](const Translation& t) {
        if (t.count >= 1e9) return std::make_tuple(-1, 0, 0);
        if (!t.primary && !t.inverse) return std::make_tuple(9, 0, 0);
        const int tier = t.primary && t.inverse ? 0 : t.primary ? 1 : 2;
        if (closed) return std::make_tuple(tier, 0, 0);
        return std::make_tuple(t.confirmed ? 0 : 1, tier, EnglishRank(t.text, s.pos, word));
    };
    if (!toEnglish)
        std::stable_sort(s.translations.begin(), s.translations.end(),
                         [&](const Translation& a, const Translation& b) {
                             if (a.preferred != b.preferred) return a.preferred;
                             if (a.preferred) return a.order < b.order;
                             const auto ka = key(a), kb = key(b);
                             if (ka != kb) return ka < kb;
                             return a.order < b.order;
                         });
    else
        std::stable_sort(s.translations.begin(), s.translations.end(),
                         [&](const Translation& a, const Translation& b) {
                             if (a.preferred != b.preferred) return a.preferred;
                             if (a.preferred) return a.order < b.order;
                             // Our tables first, in their own order.
                             if ((a.count >= 1e9) != (b.count >= 1e9)) return a.count >= 1e9;
                             if (a.count >= 1e9) return a.order < b.order;
                             const int ka = (a.primary && a.inverse) ? 0 : a.primary ? 1 : a.inverse ? 2 : 3;
                             const int kb = (b.primary && b.inverse) ? 0 : b.primary ? 1 : b.inverse ? 2 : 3;
                             if (ka != kb) return ka < kb;
                             // FreeDict's confirmation before WordNet's
                             // sparse counts (carne: meat before flesh).
                             if (ka < 3 && a.confirmed != b.confirmed) return a.confirmed;
                             if (toEnglish && ka < 3 && a.count != b.count) return a.count > b.count;
                             return a.order < b.order;
                         });
}

// The senses of word's entry, best first: each ranked, a sense of unknown
// kind merged into the first, at most kMaxSenses, a lone sense of unknown
// kind given the part of speech that can be inferred, and senses with no
// translation left to show dropped. Empty when none is left.
vector<Sense*> ChooseSenses(bool toEnglish, const string& word, Head& h) {
    vector<Sense*> senses;
    for (auto& [pos, s] : h.senses) {
        if (s.translations.empty()) continue;
        RankSense(toEnglish, word, s);
        senses.push_back(&s);
    }
    if (senses.empty()) return senses;
    std::stable_sort(senses.begin(), senses.end(), [](const Sense* a, const Sense* b) {
        if (a->weight != b->weight) return a->weight > b->weight;
        // Two senses of the curated table: in the table's order.
        if (a->preferred && b->preferred) return a->curatedLine < b->curatedLine;
        return a->order < b->order;
    });
    // A sense of unknown kind joins the first when there are others.
    if (senses.size() > 1 && senses.back()->pos == 0) {
        Sense* extra = senses.back();
        senses.pop_back();
        for (Translation& t : extra->translations) senses[0]->translations.push_back(t);
    }
    if (senses.size() > size_t(kMaxSenses)) senses.resize(kMaxSenses);
    if (senses.size() == 1 && senses[0]->pos == 0) {
        FaultCount& fault = UntaggedHeadwords(toEnglish);
        ++fault.before;
        fault.why = "no source classes them, and neither their form nor their translations tell: words that are "
                    "nouns and adjectives alike (Englishman: ingl\u00e9s, Danish), translations of several kinds "
                    "(timid: t\u00edmido, miedo)";
        senses[0]->pos = InferredPos(word, *senses[0], toEnglish);
    }
    // Senses whose every translation is left out (may's "may.", an
    // abbreviation) go, not the entry.
    senses.erase(std::remove_if(senses.begin(), senses.end(),
                                [&](const Sense* s) {
                                    for (const Translation& t : s->translations) {
                                        string cp;
                                        if (SoundCp437(t.text, 60, cp) && !LeakedAbbreviation(word, t))
                                            return false;
                                    }
                                    for (const Translation& t : s->translations)
                                        if (LeakedAbbreviation(word, t)) ++gFaults["abbreviations in the entries of words"].before;
                                    return true;
                                }),
                 senses.end());
    return senses;
}

// The items of each sense as the entry shows them (code page 437, a
// Spanish noun translation with its gender), each once.
vector<vector<string>> SenseItems(bool toEnglish, const string& word, const Head& h, const vector<Sense*>& senses) {
    vector<vector<string>> items(senses.size());
    for (size_t k = 0; k < senses.size(); ++k) {
        // The headword's gender goes into the entry's code, shown with
        // its part of speech, never as an item of its own.
        if (toEnglish && senses[k]->pos == kPosNoun && h.gender) ++gFaults["bare gender items"].before;
        for (const Translation& t : senses[k]->translations) {
            string cp, remark = t.remark;
            // A usage note of the function-word table is its remark alone.
            if (t.note) {
                if (ToCp437(t.lead, cp) && std::find(items[k].begin(), items[k].end(), cp) == items[k].end())
                    items[k].push_back(cp);
                continue;
            }
            if (!SoundCp437(t.text, 60, cp)) continue;
            if (!t.lead.empty()) {
                string lead;
                if (!ToCp437(t.lead, lead)) continue;
                cp = lead + " " + cp;
            }
            if (LeakedAbbreviation(word, t)) {
                ++gFaults["abbreviations in the entries of words"].before;
                continue;
            }
            // Into Spanish, every noun translation with its gender, but an
            // infinitive used as a noun.
            if (!toEnglish && senses[k]->pos == kPosNoun && !t.infinitive) {
                FaultCount& missing = gFaults["Spanish noun translations without gender"];
                missing.why = "mostly names (Atenas, Juan XXI, Islas Marshall), which a dictionary gives no gender, "
                              "and a few plural or rare nouns the analyser does not know (verduras, vascuence)";
                if (remark.empty()) {
                    ++missing.before;
                    remark = AnalyserGender(t.text, *gSpanish);
                    // A noun phrase has the gender of its head, its first
                    // word (cuenta bancaria, tabla de planchar).
                    const size_t blank = t.text.find(' ');
                    if (remark.empty() && blank != string::npos) remark = AnalyserGender(t.text.substr(0, blank), *gSpanish);
                    if (remark.empty()) ++missing.after;
                }
            }
            if (!remark.empty()) cp += " " + remark;
            if (std::find(items[k].begin(), items[k].end(), cp) == items[k].end())
                items[k].push_back(cp);
        }
    }
    return items;
}

bool HoldsNote(const Sense& s) {
    return std::any_of(s.translations.begin(), s.translations.end(), [](const Translation& t) { return t.note; });
}

// The entry's text from the items of its senses (gender: the headword's,
// shown in a multi-sense entry's noun sense code), the last items of the
// sense with the most cut until it fits the 255 characters of an entry and
// lays out in the window. Empty when it cannot be written: too long, or a
// sense left with no item or only a remark.
string EntryText(const string& headword, vector<vector<string>>& items, const vector<Sense*>& senses,
                 uint8_t gender) {
    const bool multi = senses.size() > 1;
    auto build = [&] {
        string text;
        for (size_t k = 0; k < senses.size(); ++k) {
            if (k) text += fmt::kSenseSeparator;
            if (multi) text += SenseCode(senses[k]->pos, gender);
            for (size_t i = 0; i < items[k].size(); ++i) text += (i ? ", " : "") + items[k][i];
        }
        return text;
    };
    string text = build();
    while (text.size() > 255 || !FitsWindow(headword, text, multi)) {
        size_t longest = 0;
        for (size_t k = 1; k < items.size(); ++k)
            if (items[k].size() > items[longest].size()) longest = k;
        if (items[longest].size() <= 1) break;
        items[longest].pop_back();
        text = build();
    }
    // A remark alone is withdrawn from the items (as the layout withdraws
    // it), so a sense left with one has nothing to offer; but a sense of
    // the function-word table may hold usage notes alone (se).
    auto remarkAlone = [](const string& item) {
        return item.front() == '(' && item.back() == ')' && item.find('(', 1) == string::npos;
    };
    bool empty = false;
    for (size_t k = 0; k < items.size(); ++k)
        empty |= items[k].empty() || (items[k].size() == 1 && remarkAlone(items[k][0]) && !HoldsNote(*senses[k]));
    return text.size() > 255 || empty ? string() : text;
}

// The entry's code (its first sense's part of speech, the verb flag, a
// noun headword's gender), a Spanish verb's model by its ending, and its
// rank by usage.
void SetCodeAndRank(bool toEnglish, const string& word, const Head& h, const vector<Sense*>& senses, OutEntry& e) {
    const uint8_t first = senses[0]->pos;
    e.code = first ? first : 0xFF;
    bool verb = false;
    for (const Sense* s : senses) verb |= s->pos == kPosVerb;
    if (verb && e.code != 0xFF) e.code = uint8_t(e.code | fmt::kVerbFlag);
    // The gender of a noun headword rides in the high bits of its code
    // when its first sense is the noun (the window's heading shows it).
    if (toEnglish && first == kPosNoun) e.code = uint8_t(e.code | h.gender);
    e.extra = toEnglish && verb ? VerbModel(e.headword) : 0;
    double usage = toEnglish ? 0 : WordNetTotal(word);
    if (toEnglish)
        for (const Translation& t : senses[0]->translations)
            if (t.primary && t.inverse) usage = std::max(usage, t.count);
    if (h.fromBilingual) usage += 1;
    // Closed word classes hold the most frequent words of a language.
    if (ClosedClass(senses[0]->pos)) usage = std::max(usage, 1e6);
    e.rank = uint8_t(std::min(255.0, 20.0 * std::log2(1.0 + usage)));
}

// What the sources alone would type first for a headword of the
// function-word table (its first sense's first translation), before the
// table replaces them; empty when they give it nothing.
string SourcesFirst(bool toEnglish, const string& word, const Head& h) {
    Head copy = h;
    copy.tableSenses.clear();
    const auto counted = gFaults;  // this trial ranking is no fault of the sources'
    const vector<Sense*> senses = ChooseSenses(toEnglish, word, copy);
    gFaults = counted;
    if (senses.empty()) return "";
    for (const Translation& t : senses[0]->translations) {
        string cp;
        if (SoundCp437(t.text, 60, cp)) return t.text;
    }
    return "";
}

// The senses of a headword of the function-word table: the table's, in
// its order, then the sources' senses of the parts of speech the table
// does not name (will: the auxiliary's note, then the noun voluntad).
vector<Sense*> TableHeadSenses(bool toEnglish, const string& word, Head& h) {
    string first;
    for (const Translation& t : h.tableSenses[0].translations)
        if (!t.note) {
            first = t.text;
            break;
        }
    const string sources = h.senses.empty() ? string() : SourcesFirst(toEnglish, word, h);
    if (h.senses.empty())
        ++gFaults[toEnglish ? "Spanish function words the sources lack (added)"
                            : "English function words the sources lack (added)"].before;
    else if (Lower(sources) != Lower(first))
        ++gFaults[toEnglish ? "Spanish function words whose first translation is not the table's"
                            : "English function words whose first translation is not the table's"].before;
    vector<Sense*> senses;
    std::set<uint8_t> named;
    for (Sense& s : h.tableSenses) {
        senses.push_back(&s);
        named.insert(s.pos);
    }
    for (auto it = h.senses.begin(); it != h.senses.end();)
        it = named.count(it->first) ? h.senses.erase(it) : std::next(it);
    for (Sense* s : ChooseSenses(toEnglish, word, h))
        if (s->pos) senses.push_back(s);  // one of no known kind would read as the table's
    if (senses.size() > size_t(kMaxSenses)) senses.resize(kMaxSenses);
    return senses;
}

}  // namespace

vector<OutEntry> Finish(Direction& d) {
    vector<OutEntry> out;
    for (auto& [word, h] : d.heads) {
        OutEntry e;
        if (!SoundCp437(word, fmt::kMaxHeadword, e.headword)) continue;
        const vector<Sense*> senses =
            h.tableSenses.empty() ? ChooseSenses(d.toEnglish, word, h) : TableHeadSenses(d.toEnglish, word, h);
        if (senses.empty()) continue;
        e.verbFormFirst = h.verbFormFirst;
        // Only now is every sense's part of speech known (FreeDict's are
        // inferred above).
        if (d.toEnglish && !h.gender && gSpanish &&
            std::any_of(senses.begin(), senses.end(), [](const Sense* s) { return s->pos == kPosNoun; }))
            h.gender = InferredGender(word, *gSpanish);
        vector<vector<string>> items = SenseItems(d.toEnglish, word, h, senses);
        e.text = EntryText(e.headword, items, senses, d.toEnglish ? h.gender : 0);
        if (e.text.empty()) continue;
        SetCodeAndRank(d.toEnglish, word, h, senses, e);
        if (!d.toEnglish && senses[0]->pos == kPosVerb && IngNounOrAdjectiveFirst(word) &&
            !senses[0]->translations.empty()) {
            const string& t = senses[0]->translations[0].text;
            if (t.size() > 4 && t.compare(t.size() - 3, 3, "ndo") == 0) {
                FaultCount& fault = gFaults["English -ing headwords with a Spanish gerund first"];
                fault.why = "no noun or adjective for them in any source, and the verb has no Spanish -nte adjective "
                            "(accommodating, trying)";
                ++fault.after;
            }
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const OutEntry& a, const OutEntry& b) {
        return CompareDictionaryOrder(a.headword, b.headword) < 0;
    });
    return out;
}

void KeepMostCommon(vector<OutEntry>& entries) {
    if (entries.size() <= fmt::kMaxEntries) return;
    vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries[a].rank > entries[b].rank; });
    order.resize(fmt::kMaxEntries);
    std::sort(order.begin(), order.end());
    vector<OutEntry> kept;
    for (size_t i : order) kept.push_back(entries[i]);
    entries.swap(kept);
}

}  // namespace dictc
