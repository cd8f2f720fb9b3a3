// The derived pass (see derived_pass.h).
//
// Reads: both analysers' verb forms (the Spanish gerunds and participles,
// the English participles), WordNet's lemmas, the Direction's verb senses
// (an -ing word's as the curated table will leave them).
// Writes: new headwords of the Direction (each with one sense), and the
// fault count of participles opening their verb.
#include "derived_pass.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "curated_pass.h"
#include "sources.h"

namespace dictc {

namespace {

// -ing words that running text uses as verb forms nearly always, though
// WordNet holds them as nouns or adjectives too (the going, a trying
// day): the gerund stays first.
bool KeepsGerundFirst(const string& ing) {
    static const std::unordered_set<string> kVerbForms = {
        "going", "doing", "getting", "coming", "saying", "trying", "using", "having", "putting", "telling",
        "asking", "giving", "keeping", "letting", "seeing", "knowing", "wanting", "looking", "taking", "leaving",
        "calling", "becoming", "showing", "hearing", "playing", "moving", "living", "believing", "holding",
        "bringing", "happening", "standing", "running", "sitting", "speaking", "talking", "waiting", "walking"};
    return kVerbForms.count(ing) > 0;
}

}  // namespace

bool IngNounOrAdjectiveFirst(const string& word) {
    return word.size() > 4 && word.compare(word.size() - 3, 3, "ing") == 0 && !KeepsGerundFirst(word) &&
           (WordNetKnows(word, kPosAdjective) || WordNetKnows(word, kPosNoun));
}

namespace {

// The noun or adjective senses of an -ing word (see AddDerivedForms) from
// its verb's sense; how many translations were added.
int AddIngNounOrAdjective(Direction& d, const string& ing, const Sense& verb, const Morphology& spa) {
    int added = 0;
    if (WordNetKnows(ing, kPosAdjective)) {
        for (const Translation& t : verb.translations) {
            if (t.text.size() < 4 || t.text.find(' ') != string::npos) continue;
            const string stem = t.text.substr(0, t.text.size() - 2), end = t.text.substr(t.text.size() - 2);
            vector<string> candidates;
            if (end == "ar") candidates = {stem + "ante"};
            else if (end == "er" || end == "ir") candidates = {stem + "iente", stem + "ente"};
            for (const string& c : candidates) {
                const auto lp = spa.lemmaPos.find(c);
                if (lp == spa.lemmaPos.end() || !lp->second.count(kPosAdjective)) continue;
                d.Add(ing, kPosAdjective, c, "", true, 0);
                ++added;
            }
            if (added == 3) break;
        }
    }
    if (WordNetKnows(ing, kPosNoun)) {
        int nouns = 0;
        for (const Translation& t : verb.translations) {
            const string& v = t.text;
            const bool infinitive = v.size() > 2 && v.find(' ') == string::npos &&
                                    (v.compare(v.size() - 2, 2, "ar") == 0 || v.compare(v.size() - 2, 2, "er") == 0 ||
                                     v.compare(v.size() - 2, 2, "ir") == 0);
            if (!infinitive) continue;
            // After the nouns of the other sources (making: confección),
            // which come later. Shown bare: an infinitive used as a noun is
            // masculine by rule (el nadar), and a gender remark beside a
            // verb reads as a mistake.
            Sense& s = d.SenseOf(d.HeadFor(ing), kPosNoun);
            s.translations.push_back({v, "", false, false, 0, 1 << 21 | ++d.order});
            s.translations.back().infinitive = true;
            ++added;
            if (++nouns == 3) break;
        }
    }
    if (added) d.heads[ing].fromBilingual = true;
    return added;
}

}  // namespace

// English -ing and past-participle words that WordNet holds as nouns or
// adjectives ("running", "broken") become headwords of their own, with the
// Spanish gerunds and participles of their verb's translations.
void AddDerivedForms(Direction& d, const Morphology& eng, const Morphology& spa, const vector<CuratedLine>& curated) {
    for (const auto& [surface, a] : eng.forms) {
        if (a.Pos() != "vblex" || a.tags.size() != 2) continue;
        const bool gerund = a.tags[1] == "ger", participle = a.tags[1] == "pp";
        if ((!gerund && !participle) || d.heads.count(surface)) continue;
        if (!WordNetHas(surface)) continue;
        const auto verb = d.heads.find(a.lemma);
        if (verb == d.heads.end()) continue;
        const auto sense = verb->second.senses.find(kPosVerb);
        if (sense == verb->second.senses.end()) continue;
        // An -ing word's senses come from its verb as the curated table
        // leaves it (lending: prestar, as lend), which runs later.
        Sense curatedVerb = sense->second;
        if (gerund) curatedVerb.translations = CuratedTranslations(curated, false, a.lemma, kPosVerb, curatedVerb.translations);
        // An -ing word that WordNet holds as a noun or an adjective gets a
        // noun or an adjective first, as a grammar translates them: the
        // Spanish -nte adjective of the verb where Spanish has one
        // (interesting: interesante, alarming: alarmante), and the
        // infinitive, which is Spanish's verbal noun (swimming is good:
        // nadar es bueno); the gerund, right only for the verb form
        // (estoy nadando), comes after.
        if (gerund && IngNounOrAdjectiveFirst(surface)) {
            ++gFaults["English -ing headwords with a Spanish gerund first"].before;
            AddIngNounOrAdjective(d, surface, curatedVerb, spa);
        }
        int added = 0;
        for (const Translation& t : curatedVerb.translations) {
            const auto g = spa.generated.find(t.text + (gerund ? "<ger>" : "<pp>"));
            if (g == spa.generated.end()) continue;
            d.Add(surface, gerund ? kPosVerb : kPosAdjective, g->second, "", true, 0);
            if (++added == 4) break;
        }
        if (added) d.heads[surface].fromBilingual = true;
    }
}

// A Spanish past participle used as an adjective (preocupado, enfadado,
// sorprendido) that is no headword would open its verb's entry, whose
// first translation is the bare verb: "worry" typed for preocupado. It
// becomes a headword of its own, an adjective translated by the English
// participles of its verb's translations that WordNet holds as adjectives
// (worried, angered, surprised); its verb stays reachable as a last sense
// ("(participle of preocupar) worry"), and its feminine and plural forms
// find it.
void AddSpanishParticiples(Direction& d, const Morphology& eng, const Morphology& spa) {
    FaultCount& fault = gFaults["Spanish participles used as adjectives opening their verb (preocupado: worry)"];
    std::unordered_map<string, string> englishParticiple;  // English verb -> its past participle
    for (const auto& [surface, a] : eng.forms)
        if (a.Pos() == "vblex" && a.tags.size() == 2 && a.tags[1] == "pp") englishParticiple.emplace(a.lemma, surface);
    for (const auto& [key, surface] : spa.generated) {
        if (key.size() < 4 || key.compare(key.size() - 4, 4, "<pp>") != 0) continue;
        const string verb = key.substr(0, key.size() - 4);
        if (d.heads.count(surface)) continue;
        // The pronominal verb's first: the state the participle names is
        // mostly its (preocuparse: worried, cansarse: tired).
        vector<Translation> participles;
        std::unordered_set<string> taken;
        for (const string& lemma : {verb + "se", verb}) {
            const auto head = d.heads.find(lemma);
            if (head == d.heads.end()) continue;
            const auto sense = head->second.senses.find(kPosVerb);
            if (sense == head->second.senses.end()) continue;
            // The leading translations only: past the first whose
            // participle is no adjective the senses drift (seguir: follow,
            // track would make seguido "tracked").
            for (const Translation& t : sense->second.translations) {
                const auto pp = englishParticiple.find(t.text);
                if (pp == englishParticiple.end()) continue;  // a phrase (wake up)
                if (!WordNetKnows(pp->second, kPosAdjective)) break;
                if (participles.size() == 4 || !taken.insert(pp->second).second) continue;
                Translation x = t;
                x.text = pp->second;
                x.remark.clear();
                participles.push_back(x);
            }
        }
        if (participles.empty()) continue;
        ++fault.before;
        Head& h = d.HeadFor(surface);
        h.fromBilingual = true;
        Sense& s = h.senses[kPosAdjective];
        s.pos = kPosAdjective;
        s.order = ++d.order;
        s.translations = std::move(participles);
    }
}

}  // namespace dictc
