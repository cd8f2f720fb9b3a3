// The conjugator and the verb key's search over the built data, in
// process: every verb entry of the Spanish-to-English dictionary
// conjugated whole as --conjugate --tsv --all lists it (sixteen tenses,
// both variants, second forms); and the verb key's search over a fixed
// sample of those forms (one in a hundred of the one-word forms), the time
// Alt+V spends finding the verbs of a word. The whole-process comparison
// with lt-proc -g is bench/conjugate_vs_lt_proc.sh.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "verbs/conjugation.h"
#include "verbs/verb_lookup.h"

namespace {

std::vector<DictionaryRecord> VerbEntries() {
    SetDictionaryDirectory(ShortString(std::string(LEX_BIN_DIR) + "/"));
    InitDictionaryStore();
    std::vector<DictionaryRecord> verbs;
    if (!SelectDictionary(1)) return verbs;
    const DictionaryDescriptor& d = gDictionaries[1];
    DictionaryRecord r;
    for (int n = d.FirstVerbEntry; n >= 1 && n <= d.LastVerbEntry; ++n)
        if (ReadEntry(n, r) && IsPartOfSpeech(r.Code, kPosVerb)) verbs.push_back(r);
    return verbs;
}

void Count(const verbs::ListedForm& f, void* count) {
    benchmark::DoNotOptimize(f.form);
    ++*static_cast<size_t*>(count);
}

void BM_ConjugateTheWholeVerbList(benchmark::State& state) {
    const std::vector<DictionaryRecord> verbs = VerbEntries();
    if (verbs.empty()) {
        state.SkipWithError("no verb entries (build the dictionaries first)");
        return;
    }
    size_t forms = 0;
    for (auto _ : state) {
        forms = 0;
        for (const DictionaryRecord& r : verbs) verbs::ListForms(r.Headword.View(), r.ExtraCode, Count, &forms);
    }
    state.counters["verbs"] = double(verbs.size());
    state.counters["forms"] = double(forms);
    state.counters["forms/s"] = benchmark::Counter(double(forms), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConjugateTheWholeVerbList)->Unit(benchmark::kMillisecond);

struct Sample {
    std::vector<std::string>* words;
    size_t seen;
};

void Take(const verbs::ListedForm& f, void* context) {
    Sample& s = *static_cast<Sample*>(context);
    if (f.form->View().find(' ') == std::string_view::npos && s.seen++ % 100 == 0) s.words->emplace_back(f.form->View());
}

void BM_VerbKeySearch(benchmark::State& state) {
    const std::vector<DictionaryRecord> verbs = VerbEntries();
    std::vector<std::string> words;
    Sample sample{&words, 0};
    for (const DictionaryRecord& r : verbs) verbs::ListForms(r.Headword.View(), r.ExtraCode, Take, &sample);
    if (words.empty()) {
        state.SkipWithError("no verb entries (build the dictionaries first)");
        return;
    }
    VerbReading readings[kMaxVerbReadings];
    for (auto _ : state)
        for (const std::string& w : words) benchmark::DoNotOptimize(FindVerbReadings(ShortString(w), readings));
    state.counters["words"] = double(words.size());
    state.counters["words/s"] = benchmark::Counter(double(words.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerbKeySearch)->Unit(benchmark::kMillisecond);

}  // namespace
