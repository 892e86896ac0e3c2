// Making the cone and the wind field for a 10-point forecast when the forecast or the size changes.
// Run: build-test/bench/bench_cone (the goal: under 2 ms at 1920 by 1080).
#include "map/cone.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Lee 23 (2023) with its 36 and 60 h points and two spare outlook points filled in: ten points.
FORECAST TenPointForecast() {
    static const float afPoint[FORECAST_POINTS][3] = {
        {12, 63.1f, 23.1f}, {24, 64.4f, 23.6f}, {36, 65.4f, 24.1f}, {48, 66.4f, 24.6f}, {60, 67.1f, 25.5f},
        {72, 67.7f, 26.5f}, {84, 67.8f, 28.3f}, {96, 67.9f, 30.2f}, {108, 67.5f, 32.8f}, {120, 67.0f, 35.5f},
    };
    static const short anRadii[RADII_THRESHOLDS][RADII_QUADRANTS] = {{65, 40, 40, 55}, {110, 80, 60, 90}, {150, 140, 100, 140}};
    FORECAST f;
    std::memset(&f, 0, sizeof f);
    f.bHeld = TRUE;
    std::strcpy(f.szId, "AL132023");
    f.tmAdvisory = UTCTIME{2023, 9, 11, 3, 0};
    f.nAdvisoryHour = 3;
    f.fLon = 62.2f, f.fLat = 22.6f;
    std::memcpy(f.anRadii, anRadii, sizeof anRadii);
    for (int i = 0; i < FORECAST_POINTS; ++i) {
        f.aPoint[i].nHour = (int)afPoint[i][0];
        f.aPoint[i].fLon = afPoint[i][1], f.aPoint[i].fLat = afPoint[i][2];
        f.aPoint[i].nWind = 100;
    }
    f.nPoints = FORECAST_POINTS;
    return f;
}

void MakeRuns(benchmark::State& state) {
    FORECAST f = TenPointForecast();
    RECT rc{0, 0, (short)state.range(0), (short)state.range(1)};
    for (auto _ : state) benchmark::DoNotOptimize(MakeForecastRuns(&f, &rc, (BOOL)state.range(2)));
    const MAPRUN* pRuns;
    state.counters["runs"] = ForecastRuns(&pRuns);
}

}  // namespace

BENCHMARK(MakeRuns)->Args({565, 375, 0})->Args({565, 375, 1})->Args({1920, 1080, 0})->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
