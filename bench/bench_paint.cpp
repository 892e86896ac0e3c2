// One whole paint pass with 99 markers, beside a plain copy of a frame of the same size; and the
// pass with every view option on.
// Run: build-test/bench/bench_paint (ratios: PaintPass/N, PaintPassAllOptions/N and
// PaintPassSeason/0 over PlainCopy/N of the same size).
#include "bench/map_window.h"
#include "map/marker.h"
#include "map/paint.h"
#include "tests/map/classic_marker.h"
#include "track/forecast.h"
#include "track/season.h"
#include "track/track.h"

#include "platform/gdi/wide_testing.h"
#include "platform/qt/app.h"
#include "platform/user/backend.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Size {
    int width, height;
};
// native, shrunk, and two enlarged sizes
constexpr Size kSizes[] = {{565, 375}, {549, 316}, {1920, 1080}, {3840, 2160}};

// 99 records and the storm name.
void FillTrack() {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "19930620 07:00 %d.%02d %d.%02d", 62 + i % 37, i, 15 + i % 24, i);
        StoreRecord(i, szRow);
    }
    std::strcpy(szData[TRACK_NAME_ROW], "Andrew");
}

// A window of the given client size on the null back end, the base map loaded, 99 records.
HWND OpenMapWindow(Size size) {
    static const bool filled = (FillTrack(), true);
    (void)filled;
    return zelk::bench::OpenMapWindow(size.width, size.height, 1);
}

void PaintPass(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}

void PlainCopy(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const std::size_t n = static_cast<std::size_t>(size.width) * size.height;
    std::vector<std::uint32_t> from(n, 0xFF0000FFu), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

// The same pass with no records, so the base map's stretch shows apart from the markers.
void PaintPassWithoutMarkers(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    const char cFirst = szData[0][0];
    szData[0][0] = 0;  // the walk over the records ends before row 0
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    szData[0][0] = cFirst;
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}

// 99 positions with intensity, every sixth hour, so a quarter of them are at 00 UTC and every
// category of the scale shows; and the storm name.
void FillTrackWithIntensity() {
    static const char* const aszStatus[] = {"TD", "TS", "HU", "HU", "HU", "HU", "HU", "SS", "EX"};
    static const int anWind[] = {30, 50, 70, 90, 100, 120, 150, 45, 60};
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "200508%02d %02d00 %d.%d %d.%d %s %d %d", 1 + i / 4, 6 * (i % 4),
                      62 + i % 37, i % 10, 15 + i % 24, i % 10, aszStatus[i % 9], anWind[i % 9], 1000 - i);
        StoreRecord(i, szRow);
    }
    std::strcpy(szData[TRACK_NAME_ROW], "Andrew");
}

// The whole pass with every view option on: the track line, the intensity colours with their
// legend, and the daily labels, 99 positions with intensity.
void PaintPassAllOptions(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    FillTrackWithIntensity();
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    PrepareMapView();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    mapView = MAPVIEW{};
    FillTrack();
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}

// The same pass when a record changes before every paint, so the layers are made again each
// time (which positions show, their symbols, the labels' places, the legend's corner): what a
// paint costs after an edit, against the repaint of an unchanged track above.
void PaintPassAllOptionsAfterAnEdit(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    FillTrackWithIntensity();
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    PrepareMapView();
    const std::size_t nLast = std::strlen(szData[50]) - 1;
    for (auto _ : state) {
        szData[50][nLast] = szData[50][nLast] == '1' ? '2' : '1';  // the pressure's last digit
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    mapView = MAPVIEW{};
    FillTrack();
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}

// Every option on with Lee's forecast held, its ten points, cone and wind field drawn: the
// repaint (arg 0), and the paint after an edit, when the layers are made again but the cone,
// made for the forecast and the size, is not (arg 1).
void PaintPassForecast(benchmark::State& state) {
    static const float afPoint[FORECAST_POINTS][3] = {
        {12, 63.1f, 23.1f}, {24, 64.4f, 23.6f}, {36, 65.4f, 24.1f}, {48, 66.4f, 24.6f}, {60, 67.1f, 25.5f},
        {72, 67.7f, 26.5f}, {84, 67.8f, 28.3f}, {96, 67.9f, 30.2f}, {108, 67.5f, 32.8f}, {120, 67.0f, 35.5f}};
    static const short anRadii[RADII_THRESHOLDS][RADII_QUADRANTS] = {{65, 40, 40, 55}, {110, 80, 60, 90}, {150, 140, 100, 140}};
    FORECAST f;
    std::memset(&f, 0, sizeof f);
    f.bHeld = TRUE;
    std::strcpy(f.szId, "AL132023");
    std::strcpy(f.szName, "LEE");
    f.nAdvisory = 23;
    f.tmAdvisory = UTCTIME{2023, 9, 11, 3, 0};
    f.nAdvisoryHour = 3;
    f.fLon = 62.2f, f.fLat = 22.6f, f.nWind = 105;
    std::memcpy(f.anRadii, anRadii, sizeof anRadii);
    for (int i = 0; i < FORECAST_POINTS; ++i) {
        f.aPoint[i].nHour = (int)afPoint[i][0];
        f.aPoint[i].tmValid = UTCTIME{2023, 9, 11 + ((int)afPoint[i][0] / 24), (int)afPoint[i][0] % 24, 0};
        f.aPoint[i].fLon = afPoint[i][1], f.aPoint[i].fLat = afPoint[i][2], f.aPoint[i].nWind = 100;
    }
    f.nPoints = FORECAST_POINTS;
    const HWND hwnd = OpenMapWindow(kSizes[0]);
    FillTrackWithIntensity();
    StoreForecast(&f);
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    PrepareMapView();
    const std::size_t nLast = std::strlen(szData[50]) - 1;
    for (auto _ : state) {
        if (state.range(0) == 1) szData[50][nLast] = szData[50][nLast] == '1' ? '2' : '1';
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    mapView = MAPVIEW{};
    ClearForecast();
    FillTrack();
    DestroyWindow(hwnd);
}

// The same records with one option on at a time: 0 the track line, 1 the intensity colours,
// 2 the daily labels, 3 the colours with their legend.
void PaintPassOneOption(benchmark::State& state) {
    static const MAPVIEW aView[] = {
        {TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE, FALSE, FALSE, FALSE}, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE, TRUE, FALSE, FALSE}};
    const HWND hwnd = OpenMapWindow(kSizes[0]);
    FillTrackWithIntensity();
    mapView = aView[state.range(0)];
    PrepareMapView();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    mapView = MAPVIEW{};
    FillTrack();
    DestroyWindow(hwnd);
}

// The 99 record parses of one pass, alone.
void ParseRecords(benchmark::State& state) {
    char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
    float lon = 0.0f, lat = 0.0f;
    FillTrack();
    for (auto _ : state) {
        for (int i = 0; i < TRACK_RECORD_ROWS; ++i) benchmark::DoNotOptimize(ParseRecord(szData[i], a, b, &lon, &lat));
        benchmark::ClobberMemory();
    }
}

// The 99 markers of one pass, alone, drawn through a window's device context.
void DrawMarkers(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    HDC hDc = GetDC(hwnd);
    RECT rect;
    GetClientRect(hwnd, &rect);
    for (auto _ : state) {
        for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
            // the positions of the records FillTrack stores
            float fLon = 62.0f + (float)(i % 37) + (float)i / 100.0f;
            float fLat = 15.0f + (float)(i % 24) + (float)i / 100.0f;
            SetMarker(hDc, &rect, fLon, fLat);
        }
        benchmark::ClobberMemory();
    }
    ReleaseDC(hwnd, hDc);
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}

// The same 99 glyphs in one pen selected once, as a paint draws markers of one colour.
void MarkerGlyphs(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    HDC hDc = GetDC(hwnd);
    RECT rect;
    GetClientRect(hwnd, &rect);
    POINT apt[TRACK_RECORD_ROWS];
    int nPlaced = 0;
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        float fLon = 62.0f + (float)(i % 37) + (float)i / 100.0f;
        float fLat = 15.0f + (float)(i % 24) + (float)i / 100.0f;
        if (ProjectPosition(&rect, fLon, fLat, &apt[nPlaced])) ++nPlaced;
    }
    HPEN hPen = CreatePen(PS_SOLID, 0, 0x00FFFF00L);
    HPEN hOld = SelectObject(hDc, hPen);
    for (auto _ : state) {
        for (int i = 0; i < nPlaced; ++i) MarkerGlyph(hDc, apt[i].x, apt[i].y);
        benchmark::ClobberMemory();
    }
    SelectObject(hDc, hOld);
    DeleteObject(hPen);
    ReleaseDC(hwnd, hDc);
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}


void DrawMarkersClassic(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const HWND hwnd = OpenMapWindow(size);
    HDC hDc = GetDC(hwnd);
    RECT rect;
    GetClientRect(hwnd, &rect);
    for (auto _ : state) {
        for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
            float fLon = 62.0f + (float)(i % 37) + (float)i / 100.0f;
            float fLat = 15.0f + (float)(i % 24) + (float)i / 100.0f;
            POINT pt;
            if (ProjectPosition(&rect, fLon, fLat, &pt)) ClassicMarker(hDc, pt.x, pt.y);
        }
        benchmark::ClobberMemory();
    }
    ReleaseDC(hwnd, hDc);
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(hwnd);
}

// The whole pass with the portable registers only, as on a processor without AVX2.
void PaintPassPortable(benchmark::State& state) {
    zelk::gdi::allowWideRegisters(false);
    PaintPass(state);
    zelk::gdi::allowWideRegisters(true);
}

// A season of 30 storms of 40 positions each across the map, six hours apart, every stage of the
// scale among them, as 2005's 28 storms and its depressions give; shown under the track.
void ShowThirtyStorms() {
    static const char* const aszStatus[] = {"TD", "TS", "HU", "HU", "SS", "EX"};
    static SEASON season;
    std::memset(&season, 0, sizeof season);
    season.nYear = 2005;
    std::strcpy(season.szBasin, "Atlantic");
    for (int n = 0; n < 30; ++n) {
        SEASONSTORM& storm = season.aStorm[season.nStorms++];
        std::snprintf(storm.szLabel, sizeof storm.szLabel, "Storm %d", n + 1);
        storm.nFirst = season.nPoints;
        storm.nPoints = 40;
        for (int i = 0; i < 40; ++i) {
            SEASONPOINT& point = season.aPoint[season.nPoints++];
            point.fLon = 55.0f + static_cast<float>((n * 7 + 40 - i) % 50);
            point.fLat = 10.0f + static_cast<float>((n * 3 + i) % 32);
            point.nTime = 600 * (i % 4);
            std::strcpy(point.intensity.szStatus, aszStatus[(n + i / 6) % 6]);
            point.intensity.nWind = 25 + (n * 5 + i * 3) % 130;
        }
    }
    ShowSeason(&season);
}

// The pass with every option on over a 30-storm season: the window's repaint, and the paint
// that makes the layers again first (after the season is shown or the size changes).
void PaintPassSeason(benchmark::State& state) {
    const HWND hwnd = OpenMapWindow(kSizes[0]);
    FillTrackWithIntensity();
    ShowThirtyStorms();
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    PrepareMapView();
    const bool bMadeAgain = state.range(0) == 1;
    for (auto _ : state) {
        if (bMadeAgain) PrepareMapView();
        InvalidateRect(hwnd, nullptr, FALSE);
        PaintMap(hwnd);
        benchmark::ClobberMemory();
    }
    ShowSeason(nullptr);
    mapView = MAPVIEW{};
    FillTrack();
    state.SetLabel(bMadeAgain ? "565x375 made again" : "565x375");
    DestroyWindow(hwnd);
}

// Each size's paint pass runs right beside its plain copy, so both see the same machine.
BENCHMARK(PaintPass)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassAllOptions)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassAllOptionsAfterAnEdit)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassForecast)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassForecast)->Arg(1);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassSeason)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassSeason)->Arg(1);
BENCHMARK(PaintPass)->Arg(1);
BENCHMARK(PlainCopy)->Arg(1);
BENCHMARK(PaintPass)->Arg(2);
BENCHMARK(PlainCopy)->Arg(2);
BENCHMARK(PaintPass)->Arg(3);
BENCHMARK(PlainCopy)->Arg(3);
// the parts of a pass, each beside the plain copy of its size
BENCHMARK(PaintPassWithoutMarkers)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassWithoutMarkers)->Arg(1);
BENCHMARK(PlainCopy)->Arg(1);
BENCHMARK(PaintPassOneOption)->DenseRange(0, 3);
BENCHMARK(PaintPass)->Arg(0);
BENCHMARK(DrawMarkers)->Arg(1);
BENCHMARK(DrawMarkersClassic)->Arg(1);
BENCHMARK(PaintPassOneOption)->DenseRange(0, 3);
BENCHMARK(PaintPass)->Arg(0);
BENCHMARK(DrawMarkers)->Arg(1);
BENCHMARK(DrawMarkersClassic)->Arg(1);
BENCHMARK(MarkerGlyphs)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(ParseRecords);
BENCHMARK(PaintPassPortable)->Arg(0);
BENCHMARK(PlainCopy)->Arg(0);
BENCHMARK(PaintPassPortable)->Arg(1);
BENCHMARK(PlainCopy)->Arg(1);

}  // namespace

// Qt renders the label font's glyphs once, as the program's start-up has it do; the windows
// themselves stay on the null back end, so a paint presents nothing.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    zelk::qt::start();
    zelk::user::setBackend(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zelk::qt::stop();
    return 0;
}
