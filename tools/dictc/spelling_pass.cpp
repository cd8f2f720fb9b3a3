// The spelling pass (see spelling_pass.h).
//
// Reads: the English analyser's lemmas, the generators spa-eng.autogen.bin
// and spa-eng_US.autogen.bin.
// Writes: the British-to-American table, the English-to-Spanish Direction's
// headwords (British ones moved onto the American), the Spanish-to-English
// Direction's translations (respelt, and merged where two become one), and
// the fault counts of British spellings.
#include "spelling_pass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "sources.h"

namespace dictc {

const std::map<string, string>* gAmerican = nullptr;

// British spellings and their American ones (theatre: theater, colour:
// color, organise: organize), from the packaged English generators: the
// analyser's lemmas are British, spa-eng_US.autogen.bin spells them the
// American way. Where a generator is silent (grey, aeroplane) nothing is
// known.
namespace {

// Letters to change, insert or drop to turn a into b.
size_t EditDistance(const string& a, const string& b) {
    vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The American generator also puts American words for British ones (post:
// mail, torch: flashlight, lawyer: attorney, jab: shot), which would make
// poste "mail" and antorcha "flashlight"; and a few of its pairs run the
// wrong way or to a rare spelling (skillful: skilful, installment:
// instalment, improvisation: improvization). Only a respelling is taken:
// a few letters changed (colour, theatre, organise, foetus, manoeuvre), not
// another word.
bool SpellingVariant(const string& british, const string& us) {
    static const std::set<string> kNotAmerican = {"skilful", "instalment", "wilful", "improvization"};
    if (kNotAmerican.count(us)) return false;
    const size_t d = EditDistance(british, us);
    return d <= 3 && 2 * d <= std::max(british.size(), us.size());
}

}  // namespace

bool AmericanSpellings(const Morphology& eng, const string& apertium, std::map<string, string>& american) {
    vector<string> lemmas, units;
    for (const auto& [lemma, kinds] : eng.lemmaPos) {
        if (lemma.empty() || lemma.find_first_of("^$/<>@\\[]{}* ") != string::npos) continue;
        for (uint8_t k : kinds) {
            const char* tags = k == kPosNoun ? "<n><sg>" : k == kPosVerb ? "<vblex><inf>" : k == kPosAdjective ? "<adj>"
                               : k == kPosAdverb ? "<adv>" : nullptr;
            if (!tags) continue;
            lemmas.push_back(lemma);
            units.push_back("^" + lemma + tags + "$");
        }
    }
    vector<string> british, us;
    if (!Generate(apertium + "/spa-eng.autogen.bin", units, british) ||
        !Generate(apertium + "/spa-eng_US.autogen.bin", units, us)) {
        std::fprintf(stderr, "dictc: the English generators could not be run\n");
        return false;
    }
    for (size_t i = 0; i < lemmas.size(); ++i)
        if (british[i] == lemmas[i] && us[i] != british[i] && !us[i].empty() && us[i][0] != '#' &&
            us[i].find_first_of("#@*") == string::npos && SpellingVariant(lemmas[i], us[i]))
            american.emplace(lemmas[i], us[i]);
    // British spellings the generators leave as they are (their lemmas
    // are British too), as an American dictionary spells them. Dialogue,
    // catalogue's sister, stays: American usage keeps it (dialog is the
    // computer's).
    static const char* const kMissed[][2] = {
        {"moustache", "mustache"}, {"kerb", "curb"},           {"plough", "plow"},        {"mould", "mold"},
        {"mouldy", "moldy"},       {"moult", "molt"},          {"smoulder", "smolder"},   {"catalogue", "catalog"},
        {"analogue", "analog"},    {"grey", "gray"},           {"aeroplane", "airplane"}, {"cheque", "check"},
        {"tyre", "tire"},          {"pyjamas", "pajamas"},     {"programme", "program"},  {"gaol", "jail"},
        {"storey", "story"},       {"sceptic", "skeptic"},     {"sceptical", "skeptical"}, {"scepticism", "skepticism"},
        {"manoeuvre", "maneuver"}, {"aluminium", "aluminum"},  {"jewellery", "jewelry"},  {"cosy", "cozy"},
        {"draught", "draft"},      {"sulphur", "sulfur"},      {"judgement", "judgment"}, {"ageing", "aging"},
        {"acknowledgement", "acknowledgment"}, {"foetus", "fetus"}, {"oesophagus", "esophagus"},
        {"anaemia", "anemia"},     {"haemorrhage", "hemorrhage"}, {"encyclopaedia", "encyclopedia"},
        {"mediaeval", "medieval"}, {"speciality", "specialty"}, {"carburettor", "carburetor"}, {"sombre", "somber"},
        {"woollen", "woolen"},     {"jeweller", "jeweler"},    {"counsellor", "counselor"}, {"traveller", "traveler"},
        {"marvellous", "marvelous"}, {"enrol", "enroll"},      {"fulfil", "fulfill"},     {"instalment", "installment"},
        {"skilful", "skillful"},   {"wilful", "willful"},      {"distil", "distill"},     {"pretence", "pretense"},
        {"defence", "defense"},    {"offence", "offense"},     {"licence", "license"},
        {"artefact", "artifact"},  {"moustached", "mustached"},
        {"paediatrician", "pediatrician"}, {"orthopaedic", "orthopedic"}, {"diarrhoea", "diarrhea"},
        {"oestrogen", "estrogen"}, {"anaesthetic", "anesthetic"}, {"leukaemia", "leukemia"}, {"mum", "mom"},
    };
    FaultCount& missed = gFaults["British spellings the generators do not make American (our own table)"];
    for (const auto& [britishSpelling, usSpelling] : kMissed) {
        if (american.count(britishSpelling) || !WordNetHas(usSpelling) || !american.emplace(britishSpelling, usSpelling).second) continue;
        ++missed.before;
        // Their regular inflections too (ploughed: plowed, moulding:
        // molding), when both spellings end alike.
        const string b = britishSpelling, a = usSpelling;
        const bool e = b.back() == 'e' && a.back() == 'e';
        const bool consonant = !std::strchr("aeiouy", b.back()) && !std::strchr("aeiouy", a.back());
        if (e) {
            american.emplace(b + "d", a + "d");
            american.emplace(b + "s", a + "s");
            american.emplace(b.substr(0, b.size() - 1) + "ing", a.substr(0, a.size() - 1) + "ing");
        } else if (consonant) {
            american.emplace(b + "ed", a + "ed");
            american.emplace(b + "s", a + "s");
            american.emplace(b + "ing", a + "ing");
        }
    }
    return true;
}

// Each word of an English text in its American spelling.
string American(const string& text, const std::map<string, string>& american) {
    string out, word;
    auto flush = [&] {
        const auto it = american.find(word);
        out += it == american.end() ? word : it->second;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '-') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// American spelling throughout: a British headword of English to Spanish
// joins (or becomes) its American one, and its British spelling is kept as a
// form that finds it; Spanish to English translations are spelt the American
// way (the same translation twice becomes one).
void UseAmericanSpelling(Direction& d, const std::map<string, string>& american,
                         vector<std::pair<string, string>>& britishForms) {
    if (!d.toEnglish) {
        FaultCount& heads = gFaults["British English headwords"];
        vector<string> british;
        for (const auto& [word, h] : d.heads)
            if (American(word, american) != word) british.push_back(word);
        for (const string& word : british) {
            ++heads.before;
            const string us = American(word, american);
            Head moved = std::move(d.heads[word]);
            d.heads.erase(word);
            Head& h = d.HeadFor(us);
            h.fromBilingual |= moved.fromBilingual;
            for (auto& [pos, sense] : moved.senses) {
                Sense& s = h.senses[pos];
                if (s.translations.empty() && s.order == 0) s = sense;
                else
                    for (Translation& t : sense.translations) {
                        bool present = false;
                        for (const Translation& x : s.translations) present |= Lower(x.text) == Lower(t.text);
                        if (!present) s.translations.push_back(t);
                    }
            }
            britishForms.emplace_back(word, us);
        }
        return;
    }
    FaultCount& translations = gFaults["British spellings in Spanish-to-English translations"];
    for (auto& [word, h] : d.heads)
        for (auto& [pos, sense] : h.senses) {
            vector<Translation> kept;
            for (Translation t : sense.translations) {
                const string us = American(t.text, american);
                if (us != t.text) ++translations.before;
                t.text = us;
                bool merged = false;
                for (Translation& x : kept)
                    if (Lower(x.text) == Lower(t.text)) {
                        x.primary |= t.primary;
                        x.inverse |= t.inverse;
                        x.confirmed |= t.confirmed;
                        x.preferred |= t.preferred;
                        x.count = std::max(x.count, t.count);
                        merged = true;
                    }
                if (!merged) kept.push_back(t);
            }
            sense.translations.swap(kept);
        }
}

}  // namespace dictc
