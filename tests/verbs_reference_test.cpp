// Every verb of the dictionary against Debian's Apertium Spanish generator:
// all simple forms of every verb entry, conjugated after the model the
// dictionary gives it, agree with the generator's, or the difference is a
// known fault of the generator listed in the build's report; nearly all
// agree outright.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/store.h"
#include "verbs/verb_conjugator.h"

namespace {

constexpr const char* kGenerator = "/usr/share/apertium/apertium-eng-spa/eng-spa.autogen.bin";
constexpr const char* kTenses[7] = {"pri", "ifi", "pii", "fti", "cni", "prs", "pis"};
constexpr const char* kPersons[6] = {"<p1><sg>", "<p2><sg>", "<p3><sg>", "<p1><pl>", "<p2><pl>", "<p3><pl>"};

std::string Bare(std::string w) {
    w = w.substr(0, w.find(' '));
    if (w.size() >= 4 && w.compare(w.size() - 2, 2, "se") == 0) w.resize(w.size() - 2);
    return w;
}

TEST(VerbReference, EveryVerbAgreesWithTheGeneratorOrTheReportSaysWhy) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const DictionaryDescriptor& d = gDictionaries[1];
    struct Form { std::string verb, ours; int tense, person; };
    std::vector<Form> forms;
    const std::string in = std::string(LEX_BIN_DIR) + "/../verbs-reference.in";
    {
        std::ofstream units(in);
        DictionaryRecord r;
        for (int n = d.FirstVerbEntry; n <= d.LastVerbEntry; ++n) {
            if (!ReadEntry(n, r) || !IsPartOfSpeech(r.Code, 3)) continue;
            const std::string verb = Cp437ToUtf8(r.Headword.View());
            const std::string bare = Bare(verb);
            DictionaryRecord plain = r;
            plain.Headword = Utf8ToCp437(bare);
            for (int t = 1; t <= 7; ++t) {
                verbs::VerbForm six[6];
                ConjugateVerb(plain, r.Code, r.ExtraCode, uint16_t(t), 1, six);
                for (int p = 0; p < 6; ++p) {
                    forms.push_back({verb, Cp437ToUtf8(six[p].View()), t, p + 1});
                    units << "^" << bare << "<vblex><" << kTenses[t - 1] << ">" << kPersons[p] << "$\n";
                }
            }
        }
    }
    CloseDictionaryStore();
    ASSERT_GT(forms.size(), 2000u * 42u) << "the dictionary has its verbs";
    const std::string out = in + ".out";
    ASSERT_EQ(std::system(("lt-proc -g " + std::string(kGenerator) + " < " + in + " > " + out).c_str()), 0);
    std::ifstream generated(out);
    // The report: headword, model, tense, person, ours, reference, reason.
    std::set<std::string> listed, referenceFaults;
    std::ifstream report(std::string(LEX_BIN_DIR) + "/../verbs-report.txt");
    ASSERT_TRUE(report.good()) << "the build's verb report";
    for (std::string line; std::getline(report, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        size_t at = 0;
        for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            f.push_back(line.substr(at, tab - at));
        f.push_back(line.substr(at));
        ASSERT_EQ(f.size(), 7u) << line;
        const std::string key = f[0] + "|" + f[2] + "|" + f[3] + "|" + f[4];
        listed.insert(key);
        if (f[6].rfind("reference:", 0) == 0) referenceFaults.insert(key);
    }
    size_t compared = 0, same = 0, explained = 0;
    std::string line;
    for (const Form& f : forms) {
        ASSERT_TRUE(std::getline(generated, line)) << "one generated line per form";
        // The generator's own analysis tag may differ (ser, haber): those
        // words it does not know under <vblex> are not compared here.
        if (line.empty() || line[0] == '#') continue;
        ++compared;
        bool agree = line == f.ours;
        for (size_t at = 0, slash; !agree && (slash = line.find('/', at)) != std::string::npos; at = slash + 1)
            agree = line.substr(at, slash - at) == f.ours || line.substr(slash + 1) == f.ours;
        if (agree) {
            ++same;
            continue;
        }
        const std::string key = f.verb + "|" + std::to_string(f.tense) + "|" + std::to_string(f.person) + "|" + f.ours;
        EXPECT_TRUE(listed.count(key)) << f.verb << " tense " << f.tense << " person " << f.person << ": ours "
                                       << f.ours << ", generator " << line << ", not in the report";
        if (referenceFaults.count(key)) ++explained;
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    EXPECT_GE(double(same + explained), 0.999 * double(compared))
        << same << " agree, " << explained << " are faults of the generator, of " << compared;
    EXPECT_GE(double(same), 0.995 * double(compared)) << same << " of " << compared << " agree outright";
}

}  // namespace
