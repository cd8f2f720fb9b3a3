// The dictionary store's speed over the built data: FindWord (exact and
// folded), FindAlternative (an inflected form, and the spelling search),
// and SelectDictionary (again, and after the files were closed: mapping
// and validating them).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/entry_layout.h"
#include "store/store.h"

namespace {

void Open() {
    SetDictionaryDirectory(ShortString(std::string(LEX_BIN_DIR) + "/"));
    InitDictionaryStore();
}

// Every headword of a direction, in a scattered order.
std::vector<ShortString> Headwords(uint8_t direction) {
    Open();
    SelectDictionary(direction);
    std::vector<ShortString> words;
    DictionaryRecord r;
    for (int n = 1; n <= gDictionaries[direction].EntryCount; ++n)
        if (ReadEntry(n, r)) words.emplace_back(r.Headword);
    for (size_t i = 0; i < words.size(); ++i) std::swap(words[i], words[(i * 7919) % words.size()]);
    return words;
}

void BM_FindWord(benchmark::State& state) {
    const uint8_t direction = uint8_t(state.range(0));
    const std::vector<ShortString> words = Headwords(direction);
    size_t i = 0;
    DictionaryRecord r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindWord(words[i], r));
        if (++i == words.size()) i = 0;
    }
}
BENCHMARK(BM_FindWord)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FindWordFolded(benchmark::State& state) {
    Open();
    SelectDictionary(1);
    const ShortString words[] = {"CAFE", "Nino", "arbol", "LAPIZ", "Espana", "corazon"};
    size_t i = 0;
    DictionaryRecord r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindWord(words[i], r));
        i = (i + 1) % std::size(words);
    }
}
BENCHMARK(BM_FindWordFolded)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FindAlternativeForm(benchmark::State& state) {
    Open();
    SelectDictionary(1);
    const char* forms[] = {"hablábamos", "tengo", "casas", "vivieron", "pequeñas", "dije"};
    size_t i = 0;
    DictionaryRecord r;
    for (auto _ : state) {
        String<40> w(Utf8ToCp437(forms[i]));
        benchmark::DoNotOptimize(FindAlternative(w, r));
        i = (i + 1) % std::size(forms);
    }
}
BENCHMARK(BM_FindAlternativeForm)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FindAlternativeSpelling(benchmark::State& state) {
    const uint8_t direction = uint8_t(state.range(0));
    Open();
    SelectDictionary(direction);
    const char* typed[2][4] = {{"runing", "recieve", "goverment", "xqzvw"},
                               {"trabajr", "nesecitar", "sapato", "xqzvw"}};
    size_t i = 0;
    DictionaryRecord r;
    for (auto _ : state) {
        String<40> w(typed[direction][i]);
        benchmark::DoNotOptimize(FindAlternative(w, r));
        i = (i + 1) % 4;
    }
}
BENCHMARK(BM_FindAlternativeSpelling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SelectDictionaryAgain(benchmark::State& state) {
    Open();
    SelectDictionary(1);
    for (auto _ : state) benchmark::DoNotOptimize(SelectDictionary(1));
}
BENCHMARK(BM_SelectDictionaryAgain)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SelectDictionaryCold(benchmark::State& state) {
    const uint8_t direction = uint8_t(state.range(0));
    Open();
    for (auto _ : state) {
        CloseDictionaryStore();
        benchmark::DoNotOptimize(SelectDictionary(direction));
    }
}
BENCHMARK(BM_SelectDictionaryCold)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ParseAndLayOut(benchmark::State& state) {
    Open();
    SelectDictionary(0);
    DictionaryRecord r;
    FindWord(ShortString("light"), r);
    for (auto _ : state) {
        ParsedEntry p;
        ParseEntry(r.Text, p);
        LayOutEntry(r.Headword, p, 74, EntryLines, LineCount);
        benchmark::DoNotOptimize(p.ItemCount);
    }
}
BENCHMARK(BM_ParseAndLayOut)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
