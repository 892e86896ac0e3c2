// Hover hit-testing over 99 markers: one mouse move, and the first move after the track changed.
// Run: build-test/bench/bench_hittest (the goal: MouseMove under 2 us).
#include "map/marker.h"
#include "track/track.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr RECT kClient{0, 0, 565, 375};

void FillTrack() {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "20050825 2230 %d.%02d %d.%02d HU 70 985", 62 + i % 37, i, 15 + i % 24, i);
        StoreRecord(i, szRow);
    }
}

// The pointer sweeps the client area diagonally, a new point each move.
void MouseMove(benchmark::State& state) {
    FillTrack();
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MarkerAt(&kClient, x, y));
        x = (x + 7) % 565;
        y = (y + 3) % 375;
    }
}

// Each move finds a changed row, so every record is parsed and projected again.
void MoveAfterAChange(benchmark::State& state) {
    FillTrack();
    int x = 0, y = 0;
    for (auto _ : state) {
        szData[98][0] = szData[98][0] == '2' ? '3' : '2';
        benchmark::DoNotOptimize(MarkerAt(&kClient, x, y));
        x = (x + 7) % 565;
        y = (y + 3) % 375;
    }
}

BENCHMARK(MouseMove);
BENCHMARK(MoveAfterAChange);

}  // namespace

BENCHMARK_MAIN();
