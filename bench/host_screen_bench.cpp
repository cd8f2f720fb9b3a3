// Host output through the host screen (CSI filter, plain-text path,
// libvterm), in the reads a stream comes in, without the pty: the part of
// colour_bench.py's figures that is this program's own work. Three
// streams: text coloured as ls, grep, diff and compilers colour it (the
// same lines as colour_bench.py's), plain lines of 1,000 characters, and
// the same coloured lines with plain text forced through libvterm (what
// the plain-text path saves). Bytes per second of host output.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/term/host_screen.h"

namespace {

std::string Coloured(int i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
        case 0:
            return "\x1b[01;34mdirectorio\x1b[0m  \x1b[01;32mscript_" + n +
                   ".sh\x1b[0m  notas.txt  \x1b[01;35mfoto_ni\xc3\xb1o.png\x1b[0m  \x1b[40;31;01mroto\x1b[0m\r\n";
        case 1:
            return "\x1b[35m\x1b[Ksrc/store/search.cpp\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K\x1b[32m\x1b[K" + n +
                   "\x1b[m\x1b[K\x1b[36m\x1b[K:\x1b[m\x1b[K    if (\x1b[01;31m\x1b[Kcanci\xc3\xb3n\x1b[m\x1b[K == "
                   "coraz\xc3\xb3n) return acci\xc3\xb3n;\r\n";
        case 2:
            return "\x1b[1mdiff --git a/x b/x\x1b[m\r\n\x1b[31m-el ni\xc3\xb1o comi\xc3\xb3 pi\xc3\xb1" "a " + n +
                   "\x1b[m\r\n\x1b[32m+el ni\xc3\xb1o comi\xc3\xb3 m\xc3\xa1s pi\xc3\xb1" "a\x1b[m\r\n";
        default:
            return "\x1b[1m\x1b[38;5;208mwarning:\x1b[0m unused variable \x1b[4m\x1b[38;2;255;215;0m'a\xc3\xb1o_" + n +
                   "'\x1b[0m [\x1b[38;5;39m-Wunused\x1b[0m]\r\n";
    }
}

std::string LongLine(int i) {
    std::string words = "El ni\xc3\xb1o comi\xc3\xb3 pi\xc3\xb1" "a en la monta\xc3\xb1" "a, \xc2\xbfverdad? "
                        "The quick brown fox jumps over the lazy dog " + std::to_string(i) + ". ";
    std::string line;
    while (line.size() < 999) line += words;
    line.resize(999);
    while ((uint8_t(line.back()) & 0xC0) == 0x80 || uint8_t(line.back()) >= 0xC0) line.pop_back();  // whole characters
    return line + "\r\n";
}

// About 4 MB of a stream, as the pty hands it over: 8 KiB a read.
std::string Stream(std::string (*line)(int)) {
    std::string s;
    for (int i = 0; s.size() < 4 * 1000 * 1000; ++i) s += line(i);
    return s;
}

void Run(benchmark::State& state, const std::string& stream, bool plainText) {
    constexpr size_t kRead = 8192;
    HostScreen screen(true, nullptr, nullptr);
    screen.SetPlainText(plainText);
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kRead) {
            screen.Write(stream.data() + at, std::min(kRead, stream.size() - at));
            screen.ClearDamage();
        }
        benchmark::DoNotOptimize(screen.Cell(0, 0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_ColouredText(benchmark::State& state) {
    static const std::string stream = Stream(Coloured);
    Run(state, stream, true);
}
BENCHMARK(BM_ColouredText)->Unit(benchmark::kMillisecond);

void BM_LongLines(benchmark::State& state) {
    static const std::string stream = Stream(LongLine);
    Run(state, stream, true);
}
BENCHMARK(BM_LongLines)->Unit(benchmark::kMillisecond);

void BM_ColouredTextThroughLibvterm(benchmark::State& state) {
    static const std::string stream = Stream(Coloured);
    Run(state, stream, false);
}
BENCHMARK(BM_ColouredTextThroughLibvterm)->Unit(benchmark::kMillisecond);

}  // namespace
