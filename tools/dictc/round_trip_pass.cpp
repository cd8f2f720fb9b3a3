// The round-trip pass (see round_trip_pass.h).
//
// Reads: SPANENG.DIC as the store reads it (its verb entries, their
// models, its forms), the conjugation models and the verb key's search
// (src/verbs/verb_lookup.cpp).
// Writes: the lines "not found back" at the end of the verb report, the
// fault count of one-word verb forms not found back, and its figures on
// standard output.
#include "round_trip_pass.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

#include "platform/cp437.h"
#include "store/store.h"
#include "verbs/conjugation.h"
#include "verbs/verb_lookup.h"
#include "verbs/verb_models.h"

namespace dictc {

namespace {

struct FormOf {
    int16_t entry;
    uint16_t tense;
    int person;
};

using FormTable = std::map<string, vector<FormOf>>;  // code page 437 form -> the verbs it is a form of

struct Listing {
    FormTable* table;
    int16_t entry;
};

void CollectOneWordForm(const verbs::ListedForm& f, void* context) {
    const std::string_view form = f.form->View();
    if (form.find(' ') != std::string_view::npos) return;
    Listing& l = *static_cast<Listing*>(context);
    vector<FormOf>& verbs = (*l.table)[string(form)];
    if (verbs.empty() || verbs.back().entry != l.entry) verbs.push_back({l.entry, f.tense, f.person});
}

}  // namespace

bool CheckVerbRoundTrip(const string& directory, const string& reportPath) {
    const auto start = std::chrono::steady_clock::now();
    SetDictionaryDirectory(ShortString(directory + "/"));
    InitDictionaryStore();
    if (!SelectDictionary(1)) {
        std::fprintf(stderr, "dictc: the round trip cannot read %s/SPANENG.DIC\n", directory.c_str());
        return false;
    }
    const DictionaryDescriptor& d = gDictionaries[1];
    FormTable table;
    size_t verbCount = 0;
    DictionaryRecord r;
    for (int n = d.FirstVerbEntry; n >= 1 && n <= d.LastVerbEntry; ++n) {
        if (!ReadEntry(n, r) || !IsPartOfSpeech(r.Code, kPosVerb)) continue;
        ++verbCount;
        Listing l{&table, int16_t(n)};
        verbs::ListForms(r.Headword.View(), r.ExtraCode, CollectOneWordForm, &l);
    }
    std::ofstream report(reportPath, std::ios::app);
    report << "# The verb key's round trip: the one-word forms of every verb looked up as the verb key looks\n"
              "# them up, each leading back to its verb or listed here as not found back.\n";
    FaultCount& fault = gFaults["Spanish one-word verb forms not found back to their verb (before: by the lookup's search; after: by the verb key's)"];
    fault.why = "listed in verbs-report.txt as not found back";
    for (const auto& [form, verbs] : table) {
        const ShortString word{std::string_view(form)};
        DictionaryRecord found;
        bool lookupReaches = FindWord(word, found);
        const int16_t foundEntry = d.CurrentEntry;
        VerbReading readings[kMaxVerbReadings];
        const int n = FindVerbReadings(word, readings);
        bool missed = false;
        for (const FormOf& v : verbs) {
            lookupReaches &= verbs.size() == 1 && foundEntry == v.entry;
            bool reached = false;
            for (int k = 0; k < n; ++k) reached |= readings[k].entry == v.entry;
            if (reached) continue;
            missed = true;
            ReadEntry(v.entry, r);
            report << Cp437ToUtf8(r.Headword.View()) << '\t'
                   << Cp437ToUtf8(r.ExtraCode <= verbs::kModelCount ? verbs::kConjugationModels[r.ExtraCode].name : "")
                   << '\t' << v.tense << '\t' << v.person + 1 << '\t' << Cp437ToUtf8(form)
                   << "\t-\tnot found back by the verb key's search\n";
        }
        fault.before += !lookupReaches;
        fault.after += missed;
    }
    CloseDictionaryStore();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("dictc: the verb key's round trip: %zu one-word forms of %zu verbs; %zu not led back to their "
                "verb by the lookup's search, %zu by the verb key's (%.1f s)\n",
                table.size(), verbCount, fault.before, fault.after, seconds);
    report.close();
    if (!report) std::fprintf(stderr, "dictc: cannot write %s\n", reportPath.c_str());
    return bool(report);
}

}  // namespace dictc
