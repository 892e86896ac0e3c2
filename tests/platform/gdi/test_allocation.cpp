// The paint path allocates nothing: device contexts over surfaces, pens, lines and StretchBlt.
// Window-sized surfaces share one region, and keep their pixels apart in it.
#include "platform/gdi/surface.h"

#include "tests/allocation_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace zelk::gdi;

namespace {

TEST(Allocation, PaintingAllocatesNothing) {
    Surface map;
    map.resize(565, 375, 0xFF0000FFu);
    HBITMAP bitmap = createBitmap(std::move(map));
    HDC memory = CreateCompatibleDC(0);
    Surface window;
    window.resize(800, 600);

    long before = g_allocations;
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
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
        fillRect(hdc, RECT{0, 0, 10, 10}, 0);
        releaseSurfaceDC(hdc);
    }
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_NE(window.at(700, 500), 0xFF000000u) << "the calls did draw";

    DeleteDC(memory);
    DeleteObject(bitmap);
}

bool allIs(const Surface& s, Pixel p) {
    return std::all_of(s.pixels.begin(), s.pixels.end(), [p](Pixel q) { return q == p; });
}

TEST(Allocation, WindowSizedSurfacesShareARegionAndKeepTheirPixelsApart) {
    // The client and the base map, a resized client beside them, then one that fits nowhere.
    Surface client, map, next, large;
    client.resize(565, 375, 0xFF000001u);
    map.resize(565, 375, 0xFF000002u);
    next.resize(600, 400, 0xFF000003u);
    large.resize(1920, 1080, 0xFF000004u);
    EXPECT_TRUE(allIs(client, 0xFF000001u) && allIs(map, 0xFF000002u) && allIs(next, 0xFF000003u) &&
                allIs(large, 0xFF000004u));
    const auto* first = client.pixels.data();
    if (kPixelsShareARegion) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % (std::uintptr_t{2} << 20), 0u)
            << "the first block starts the region, on a huge page";
        EXPECT_EQ(map.pixels.data(), first + (565 * 375 * 4 + 4095) / 4096 * 4096 / 4)
            << "the next block follows, whole pages apart";
    }

    // Freed blocks join again: the room of both is one block's room.
    client = Surface{};
    map = Surface{};
    Surface both;
    both.resize(565, 750, 0xFF000005u);
    if (kPixelsShareARegion) {
        EXPECT_EQ(both.pixels.data(), first);
    }
    EXPECT_TRUE(allIs(both, 0xFF000005u) && allIs(next, 0xFF000003u) && allIs(large, 0xFF000004u));

    // A block freed between two that stay leaves room the same size, and no more.
    Surface a, b, c;
    both = Surface{};
    a.resize(256, 256, 1);
    b.resize(256, 256, 2);
    c.resize(256, 256, 3);
    b = Surface{};
    Surface again;
    again.resize(256, 256, 4);
    Surface bigger;
    bigger.resize(256, 257, 5);
    if (kPixelsShareARegion) {
        EXPECT_EQ(a.pixels.data(), first);
        EXPECT_EQ(again.pixels.data(), first + 256 * 256);
        EXPECT_EQ(bigger.pixels.data(), first + 3 * 256 * 256) << "past the third, not in the hole";
    }
    EXPECT_TRUE(allIs(a, 1) && allIs(c, 3) && allIs(again, 4) && allIs(bigger, 5));
}

}  // namespace
