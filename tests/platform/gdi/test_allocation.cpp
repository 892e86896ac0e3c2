// The paint path allocates nothing: device contexts over surfaces, pens, lines and StretchBlt.
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global operator new with one that counts, then compares the count before and after
// three paint passes. The bitmap, the memory context and the window's pixels are made before the
// first reading, so their allocations are left out.
std::atomic<long> nAllocations{0};
}

void* operator new(std::size_t n) {
    ++nAllocations;
    // malloc(0) may return null, which would end in bad_alloc here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace zelk::gdi;

namespace {

TEST(Allocation, PaintingAllocatesNothing) {
    Surface map;
    map.resize(565, 375, 0xFF0000FFu);
    HBITMAP bitmap = createBitmap(std::move(map));
    HDC memory = CreateCompatibleDC(0);
    Surface window;
    window.resize(800, 600);

    long before = nAllocations;
    for (int pass = 0; pass < 3; ++pass) {
        SelectObject(memory, bitmap);
        HDC hdc = createSurfaceDC(&window, RECT{0, 0, 800, 600});
        StretchBlt(hdc, 0, 0, 800, 600, memory, 0, 0, 565, 375, SRCCOPY);
        StretchBlt(hdc, 0, 0, 300, 200, memory, 0, 0, 565, 375, SRCCOPY);
        for (int i = 0; i < 99; ++i) {
            HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 255, 255));
            HPEN old = SelectObject(hdc, pen);
            MoveTo(hdc, i - 5, i);
            LineTo(hdc, i + 600, i + 7);
            // The old pen goes back first, because a pen must not be deleted while a context has
            // it selected.
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
        fillRect(hdc, RECT{0, 0, 10, 10}, 0);
        releaseSurfaceDC(hdc);
    }
    EXPECT_EQ(nAllocations - before, 0);
    // This point lies outside the 300 by 200 stretch, the lines and the filled corner, so only the
    // full-window stretch can colour it.
    EXPECT_NE(window.at(700, 500), 0xFF000000u) << "the calls did draw";

    DeleteDC(memory);
    DeleteObject(bitmap);
}

}  // namespace
