// Exporting a best track of 64 positions (Hugo 1989's length) as CSV, GeoJSON and KML, beside
// copying the same number of bytes. Run: build-test/bench/bench_export (the goal: under 1 ms each).
#include "files/export.h"
#include "track/track.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

char buffer[EXPORT_MAX_BYTES];

void FillHugo() {
    ClearTrack();
    for (int i = 0; i < 64; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "198909%02d %02d00 %d.%d %d.%d HU %d %d", 10 + i / 4, 6 * (i % 4),
                      30 + i / 2, i % 10, 12 + i / 4, i % 10, 80 + i, 990 - i);
        StoreRecord(i, szRow);
    }
    StoreStormName("Hugo 1989");
}

void Export(benchmark::State& state) {
    FillHugo();
    EXPORTINFO info{"NHC HURDAT2 best track", nullptr, nullptr};
    int nUnplaced;
    long cb = 0;
    for (auto _ : state) {
        cb = WriteExport((int)state.range(0), &info, buffer, sizeof buffer, &nUnplaced);
        benchmark::DoNotOptimize(cb);
    }
    state.counters["bytes"] = (double)cb;
}

// The floor: the same bytes copied once.
void CopyOfTheSameSize(benchmark::State& state) {
    FillHugo();
    EXPORTINFO info{"NHC HURDAT2 best track", nullptr, nullptr};
    int nUnplaced;
    const long cb = WriteExport((int)state.range(0), &info, buffer, sizeof buffer, &nUnplaced);
    std::vector<char> copy((size_t)cb);
    for (auto _ : state) {
        std::memcpy(copy.data(), buffer, (size_t)cb);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(Export)->DenseRange(EXPORT_CSV, EXPORT_KML)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyOfTheSameSize)->DenseRange(EXPORT_CSV, EXPORT_KML)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
