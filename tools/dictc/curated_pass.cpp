// The curated pass (see curated_pass.h).
//
// Reads: tools/dictc/curated.txt, the Spanish analyser's genders.
// Writes: the Direction's preferred senses and first translations (marked
// preferred, which the ranking pass puts first), its headwords and
// translations dropped as wrong, misspelt or broken, and the fault counts
// of each kind.
#include "curated_pass.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "pairs_pass.h"

namespace dictc {

bool ReadCurated(const string& path, vector<CuratedLine>& lines) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dictc: cannot read %s\n", path.c_str());
        return false;
    }
    string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        const vector<string> f = SplitTrimmed(line, '|');
        const bool known = f.size() == 6 && (f[0] == "en" || f[0] == "es") &&
                           (f[2] == "first" || f[2] == "wrong" || f[2] == "misspelt" || f[2] == "drop") && !f[1].empty() &&
                           !f[4].empty() && !f[5].empty() && (f[2] != "first" || PosCode(f[3]) != 0);
        if (!known) {
            std::fprintf(stderr, "dictc: %s:%d: not a line of the table (a why is needed too)\n", path.c_str(), number);
            return false;
        }
        lines.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return true;
}

void ApplyCurated(Direction& d, const vector<CuratedLine>& lines, const Morphology& spa) {
    FaultCount& missing = gFaults["curated first translations the sources lack (added)"];
    FaultCount& wrong = gFaults["curated wrong pairs"];
    FaultCount& misspelt = gFaults["misspelt headwords"];
    FaultCount& examples = gFaults["phrase headwords that are usage examples or broken"];
    for (const CuratedLine& c : lines) {
        if (c.kind == "misspelt" && (c.direction == "es") != d.toEnglish) {
            // Nor is it a translation the other way.
            for (auto& [word, h] : d.heads)
                for (auto& [code, sense] : h.senses) {
                    auto& ts = sense.translations;
                    ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return t.text == c.headword; }),
                             ts.end());
                }
            continue;
        }
        if ((c.direction == "es") != d.toEnglish) continue;
        if (c.kind == "misspelt" || c.kind == "drop") {
            FaultCount& fault = c.kind == "drop" ? examples : misspelt;
            if (d.heads.erase(c.headword)) ++fault.before;
            else std::fprintf(stderr, "dictc: curated table: no headword %s\n", c.headword.c_str());
            continue;
        }
        if (c.kind == "wrong" && !d.heads.count(c.headword)) {
            std::fprintf(stderr, "dictc: curated table: no headword %s\n", c.headword.c_str());
            continue;
        }
        // A first translation may bring its headword (the modals the
        // sources lack).
        Head& h = d.HeadFor(c.headword);
        h.fromBilingual = true;
        if (c.kind == "wrong") {
            for (auto& [code, sense] : h.senses) {
                auto& ts = sense.translations;
                const size_t n = ts.size();
                ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return Lower(t.text) == Lower(c.text); }),
                         ts.end());
                wrong.before += n - ts.size();
            }
            continue;
        }
        const uint8_t pos = PosCode(c.pos);
        Translation found{c.text, "", true, true, 0, 0};
        bool had = false;
        for (auto& [code, sense] : h.senses) {
            auto& ts = sense.translations;
            for (size_t i = 0; i < ts.size(); ++i)
                if (Lower(ts[i].text) == Lower(c.text)) {
                    if (!had) found = ts[i];
                    had = true;
                    ts.erase(ts.begin() + long(i));
                    break;
                }
        }
        if (!had) {
            ++missing.before;
            if (!d.toEnglish && pos == kPosNoun) found.remark = AnalyserGender(c.text, spa);
        }
        found.preferred = true;
        Sense& s = d.SenseOf(h, pos);
        s.preferred = true;
        found.order = 0;
        s.translations.insert(s.translations.begin(), found);
    }
}

}  // namespace dictc
