// The FreeDict pass (see freedict_pass.h).
//
// Reads: FreeDict's entries of the direction, both analysers' forms and
// parts of speech, WordNet's lemmas, gEnglishOf (both bilingual files).
// Writes: new headwords and senses of the Direction, translations marked
// confirmed where FreeDict gives them too, FreeDict's own additions (after
// the files' order), and the fault counts of translations under another
// part of speech and of look-alike verb errors.
#include "freedict_pass.h"

#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "pairs_pass.h"

namespace dictc {

void AddFreeDict(Direction& d, const vector<FreeDictEntry>& entries, const Morphology& source,
                 const Morphology& target) {
    // FreeDict's two files are made from one another and share their
    // errors, so only the bilingual files (both directions) can tell one:
    // sourceOf maps a translation they know to the headwords they give it
    // for. A Spanish verb's addition is taken for an error when the
    // bilingual files give the English verb only for another Spanish verb
    // spelt one letter apart (creer: create, which is crear's). The
    // errors no rule tells (llegar: pass, spend) are in the curated table.
    std::unordered_map<string, std::unordered_set<string>> sourceOf;
    for (const auto& [key, englishes] : gEnglishOf) {
        const string spanish = Lower(key.substr(0, key.rfind('|')));
        for (const string& en : englishes) {
            if (d.toEnglish) sourceOf[Lower(en)].insert(spanish);
            else sourceOf[spanish].insert(Lower(en));
        }
    }
    auto oneApart = [](const string& a, const string& b) {
        if (a == b || (a.size() != b.size() && a.size() + 1 != b.size() && b.size() + 1 != a.size())) return false;
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        if (a.size() == b.size()) return a.compare(i + 1, string::npos, b, i + 1, string::npos) == 0;
        return a.size() > b.size() ? a.compare(i + 1, string::npos, b, i, string::npos) == 0
                                   : b.compare(i + 1, string::npos, a, i, string::npos) == 0;
    };
    auto verb = [](const string& w) {
        return w.size() > 3 && (w.compare(w.size() - 2, 2, "ar") == 0 || w.compare(w.size() - 2, 2, "er") == 0 ||
                                w.compare(w.size() - 2, 2, "ir") == 0);
    };
    auto lookAlike = [&](const string& head, const string& t) {
        if (!d.toEnglish || !verb(head)) return false;
        const auto it = sourceOf.find(Lower(t));
        if (it == sourceOf.end() || it->second.count(Lower(head))) return false;
        for (const string& known : it->second)
            if (verb(known) && oneApart(known, Lower(head))) return true;
        return false;
    };
    FaultCount& unsupported = gFaults["FreeDict verb errors of a look-alike verb (creer: create)"];
    std::unordered_set<string> sourceWords, targetWords, sourceFolded;
    for (const auto& [form, a] : source.forms) {
        sourceWords.insert(Lower(form));
        string cp;
        if (ToCp437(form, cp)) sourceFolded.insert(FoldKey(cp));
    }
    for (const auto& [form, a] : target.forms) targetWords.insert(Lower(form));
    std::unordered_map<string, std::map<string, int>> formLemmas;  // form -> lemmas not equal to it
    for (const auto& [form, a] : source.forms)
        if (Lower(a.lemma) != Lower(form)) formLemmas[Lower(form)][a.lemma] = 1;
    auto knownTarget = [&](const string& t) {
        std::istringstream words(t);
        string w;
        auto knownWord = [&](const string& x) {
            return targetWords.count(Lower(x)) || (d.toEnglish && WordNetHas(Lower(x)));
        };
        while (words >> w) {
            if (knownWord(w)) continue;
            // A hyphenated word whose parts are words ("near-sighted").
            std::istringstream parts(w);
            string part;
            bool all = w.find('-') != string::npos;
            while (all && std::getline(parts, part, '-')) all = !part.empty() && knownWord(part);
            if (!all) return false;
        }
        return true;
    };
    for (const FreeDictEntry& e : entries) {
        string cpHead;
        if (!SoundCp437(e.headword, 40, cpHead) || Squashed(e.headword) || HasDigit(e.headword)) continue;
        auto it = d.heads.find(e.headword);
        if (it == d.heads.end()) {
            const string lower = Lower(e.headword);
            if (lower != e.headword && d.heads.count(lower)) it = d.heads.find(lower);
        }
        if (it == d.heads.end()) {
            std::istringstream words(e.headword);
            string w;
            bool known = true;
            while (words >> w) known &= sourceWords.count(Lower(w)) > 0;
            if (!d.toEnglish && !known) known = WordNetHas(Lower(e.headword));
            // A single Spanish word the analyser does not know is taken
            // unless it is a known word without its accents (FreeDict's
            // "dificil" for difícil).
            if (d.toEnglish && !known && e.headword.find(' ') == string::npos &&
                !sourceFolded.count(FoldKey(cpHead)))
                known = true;
            if (!known) continue;
            // An inflected form of a headword is found through the forms.
            bool form = false;
            for (const auto& [lemma, p] : formLemmas[Lower(e.headword)]) form |= d.heads.count(lemma) > 0;
            if (form) continue;
        }
        const bool proper = e.headword[0] >= 'A' && e.headword[0] <= 'Z';
        // The part of speech of a new headword, when its language knows one.
        uint8_t headPos = 0;
        if (it == d.heads.end()) {
            const auto lp = source.lemmaPos.find(e.headword);
            if (lp != source.lemmaPos.end() && lp->second.size() == 1) headPos = *lp->second.begin();
            if (!headPos && e.headword.find(' ') != string::npos) headPos = kPosPhrase;
        }
        const string word = it == d.heads.end() ? e.headword : it->first;
        for (const string& t : e.translations) {
            string cp;
            if (!SoundCp437(t, 40, cp) || Squashed(t) || HasDigit(t)) continue;
            if (!knownTarget(t) && !proper) continue;
            if (proper && Lower(t) == Lower(e.headword)) continue;
            uint8_t pos = headPos;
            if (it != d.heads.end()) {
                // Into the sense of the translation's own part of speech; a
                // translation whose part of speech the headword has no
                // sense of gets a sense of its own when the headword is a
                // word of that part of speech too (want: necesidad under
                // Noun, not Verb), and is dropped otherwise. One of
                // unknown part of speech goes into the first sense.
                pos = 0;
                std::set<uint8_t> ownPos;
                if (const auto tp = target.lemmaPos.find(t); tp != target.lemmaPos.end()) ownPos = tp->second;
                // English words the analyser lacks (envelope): WordNet's.
                if (ownPos.empty() && d.toEnglish)
                    ownPos = WordNetKinds(t);
                if (!ownPos.empty()) {
                    for (const auto& [code, s] : it->second.senses)
                        if (ownPos.count(code)) { pos = code; break; }
                    if (!pos) {
                        FaultCount& fault = gFaults[d.toEnglish ? "Spanish-to-English FreeDict translations under another part of speech"
                                                                : "English-to-Spanish FreeDict translations under another part of speech"];
                        ++fault.before;
                        // The headword's own parts of speech: the analyser's,
                        // and for an English word WordNet's too, which knows
                        // verbs the analyser lacks (lift: levantar, aid:
                        // ayudar, lie: mentir).
                        std::set<uint8_t> wordPos;
                        if (const auto hp = source.lemmaPos.find(word); hp != source.lemmaPos.end()) wordPos = hp->second;
                        if (!d.toEnglish)
                            for (uint8_t code : WordNetKinds(word)) wordPos.insert(code);
                        for (uint8_t code : ownPos)
                            if (code && wordPos.count(code)) { pos = code; break; }
                        if (!pos) continue;  // dropped
                    }
                }
                if (!pos) {
                    int best = 1 << 30;
                    for (const auto& [code, s] : it->second.senses)
                        if (s.order < best) { best = s.order; pos = code; }
                }
            }
            const double count = d.toEnglish ? WordNetTotal(t) : 0;
            Head& h = d.HeadFor(word);
            Sense& s = d.SenseOf(h, pos);
            bool present = false;
            for (auto& [code, sense] : h.senses)
                for (Translation& x : sense.translations)
                    if (Lower(x.text) == Lower(t)) {
                        present = true;
                        x.confirmed = true;
                    }
            if (present) continue;
            // A translation added to a headword of the bilingual files needs
            // the other direction's support; a headword only FreeDict has
            // keeps what it gives.
            if (it != d.heads.end() && lookAlike(word, t)) {
                ++unsupported.before;
                continue;
            }
            s.translations.push_back({t, "", false, false, count, 1 << 20 | ++d.order});
        }
    }
}

}  // namespace dictc
