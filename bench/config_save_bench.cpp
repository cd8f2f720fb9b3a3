// The configuration save over a copy of the built executable in the
// simulated PC's program directory: the marker search chunk by chunk, the
// patched copy written, flushed and renamed over the file; beside it, what
// reading the file in the save's chunks costs by itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/system_reset.h"
#include "config/config_save.h"
#include "platform/files.h"
#include "platform/sim/sim_pc.h"
#include "state/config_block.h"

namespace {

void BM_SaveConfiguration(benchmark::State& state) {
    SimPc pc;
    ResetSystemState();
    std::filesystem::copy_file(std::string(LEX_BIN_DIR) + "/LEXIVANT.EXE", pc.exePath);
    for (auto _ : state) SaveConfiguration();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(pc.exePath)));
}
BENCHMARK(BM_SaveConfiguration)->Unit(benchmark::kMillisecond);

// The file read once in chunks of the buffer's size, nothing searched.
void BM_ReadTheExecutableInChunks(benchmark::State& state) {
    SimPc pc;
    ResetSystemState();
    std::filesystem::copy_file(std::string(LEX_BIN_DIR) + "/LEXIVANT.EXE", pc.exePath);
    static uint8_t buffer[kSaveBufferSize];
    for (auto _ : state) {
        const int f = FileOpen(ShortString(pc.exePath), FileMode::Read);
        uint16_t got = 0;
        uint32_t total = 0;
        while (ReadChunk(f, buffer, kSaveBufferSize, got) && got > 0) total += got;
        FileClose(f);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadTheExecutableInChunks)->Unit(benchmark::kMillisecond);

}  // namespace
