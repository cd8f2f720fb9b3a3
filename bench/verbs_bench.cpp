// The conjugator's speed over the built data: every verb entry of the
// Spanish-to-English dictionary in all fourteen tenses (84 forms each),
// in process. Goal: the whole dictionary in under 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "verbs/verb_conjugator.h"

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

void BM_ConjugateEveryVerb(benchmark::State& state) {
    const std::vector<DictionaryRecord> verbs = VerbEntries();
    if (verbs.empty()) {
        state.SkipWithError("no verb entries (build the dictionaries first)");
        return;
    }
    verbs::VerbForm forms[verbs::kPersonCount];
    for (auto _ : state) {
        for (const DictionaryRecord& r : verbs)
            for (uint16_t t = 1; t <= verbs::kTenseCount; ++t) {
                ConjugateVerb(r, r.Code, r.ExtraCode, t, 1, forms);
                benchmark::DoNotOptimize(forms);
            }
    }
    state.counters["verbs"] = double(verbs.size());
    state.counters["forms"] = benchmark::Counter(double(verbs.size()) * 84, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConjugateEveryVerb)->Unit(benchmark::kMillisecond);

}  // namespace
