// StretchBlt of the 565 by 375 base map onto client areas of several sizes, each beside a plain
// copy of a frame of the destination's size. Goals: enlarging within 1.5 times the copy,
// shrinking within 3 times.
#include "platform/gdi/surface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

using namespace zelk::gdi;

namespace {

Surface patterned(int w, int h) {
    Surface s;
    s.resize(w, h);
    std::uint32_t seed = 1;
    for (Pixel& p : s.pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8);
    }
    return s;
}

void stretchMap(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    HBITMAP map = createBitmap(patterned(565, 375));
    HDC memory = CreateCompatibleDC(0);
    HBITMAP stock = SelectObject(memory, map);
    Surface window;
    window.resize(w, h);
    HDC hdc = createSurfaceDC(&window, RECT{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)});
    for (auto _ : state) {
        StretchBlt(hdc, 0, 0, w, h, memory, 0, 0, 565, 375, SRCCOPY);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * w * h * static_cast<std::int64_t>(sizeof(Pixel)));
    releaseSurfaceDC(hdc);
    SelectObject(memory, stock);
    DeleteDC(memory);
    DeleteObject(map);
}

void plainCopy(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Surface from = patterned(w, h);
    Surface to;
    to.resize(w, h);
    for (auto _ : state) {
        std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(to.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * w * h * static_cast<std::int64_t>(sizeof(Pixel)));
}

}  // namespace

// Each size's stretch and copy run one after the other, so they see the same machine load.
BENCHMARK(stretchMap)->Args({565, 375});
BENCHMARK(plainCopy)->Args({565, 375});
BENCHMARK(stretchMap)->Args({549, 316});
BENCHMARK(plainCopy)->Args({549, 316});
BENCHMARK(stretchMap)->Args({1920, 1080});
BENCHMARK(plainCopy)->Args({1920, 1080});
BENCHMARK(stretchMap)->Args({3840, 2160});
BENCHMARK(plainCopy)->Args({3840, 2160});
