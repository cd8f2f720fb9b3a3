// The help viewer's speed over the built help file: OpenHelpFile (reading,
// validating every record and sorting the index, done once a run, at the
// first help request inside a pop-up), and FindTopic for keys that match a
// name, a key word, or nothing (the grammar key's search).
#include <benchmark/benchmark.h>

#include <string>

#include "help/help_access.h"
#include "help/help_viewer.h"

namespace {

const ShortString kPath(std::string(LEX_BIN_DIR) + "/LEXIVANT.HLP");
const uint8_t kColours[8] = {0x4E, 0x30, 0x4F, 0x1F, 0x30, 0x31, 0x3F, 0x1B};

void BM_OpenHelpFile(benchmark::State& state) {
    for (auto _ : state) {
        HelpHandle h = kNoHelpFile;
        benchmark::DoNotOptimize(OpenHelpFile(kPath, 7, 2, 22, 2, kColours, h));
        CloseHelpFile(h);
    }
}
BENCHMARK(BM_OpenHelpFile)->Unit(benchmark::kMicrosecond);

void BM_FindTopic(benchmark::State& state) {
    HelpHandle h = kNoHelpFile;
    if (OpenHelpFile(kPath, 7, 2, 22, 2, kColours, h) != 0) {
        state.SkipWithError("no usable LEXIVANT.HLP in the program directory");
        return;
    }
    const ShortString keys[] = {"ser", "subjuntivo", "zapato"};
    const ShortString& key = keys[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(FindTopic(h, key, TopicKeyMatches));
    CloseHelpFile(h);
}
BENCHMARK(BM_FindTopic)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
