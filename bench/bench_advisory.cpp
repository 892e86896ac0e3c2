// The NHC advisory reader on a whole public advisory (the shared TCP, 2.1 KB) and a whole
// forecast/advisory, beside a floor: the same bytes copied and their lines counted, in one run.
// Run: build-test/bench/bench_advisory. The goal: under 50 us for the whole TCP
// (ReadAdvisory/0's time); the ratio is ReadAdvisory/N over LineFloor/N.
#include "files/advisory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFiles[] = {ZELK_DATA_DIR "/tcp-isaac-2012-16.txt", ZELK_DATA_DIR "/tcm-lee-2023-23.txt"};

std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ReadAdvisoryBench(benchmark::State& state) {
    const std::string text = ReadWhole(kFiles[state.range(0)]);
    ADVISORY advisory;
    FILEERROR error;
    for (auto _ : state) {
        const BOOL bRead = ReadAdvisory(text.data(), static_cast<long>(text.size()), &advisory, &error);
        benchmark::DoNotOptimize(bRead);
        if (!bRead) state.SkipWithError(error.szText);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// What any reader of the text must do at least: have its bytes in a buffer of its own and find
// every line end.
void LineFloor(benchmark::State& state) {
    const std::string text = ReadWhole(kFiles[state.range(0)]);
    for (auto _ : state) {
        std::vector<char> copy(text.begin(), text.end());
        long nLines = 0;
        for (const char* p = copy.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', copy.data() + copy.size() - p))); ++p)
            nLines++;
        benchmark::DoNotOptimize(nLines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(ReadAdvisoryBench)->Name("ReadAdvisory")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineFloor)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadAdvisoryBench)->Name("ReadAdvisory")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineFloor)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
