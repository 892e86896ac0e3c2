// StretchBlt with SRCCOPY in the BLACKONWHITE mode: enlarging repeats, shrinking ANDs, per axis.
#include "platform/gdi/surface.h"
#include "tests/platform/gdi/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace zelk::gdi;
using zelk::test::patterned;

namespace {

// This covers the whole range of 16-bit coordinates, so it cuts nothing off the windows used here.
constexpr RECT kNoClip{-32768, -32768, 32767, 32767};
constexpr Pixel kPaper = 0xFF123456u;

// Source pixel i (below 32) clears bit i of white, so an AND shows exactly which were combined.
Pixel marked(int i) { return 0xFFFFFFFFu & ~(1u << i); }

// Pixel (x, y) clears bit x + w * y, so w * h must not exceed 32. The largest source here is 5 by
// 5, which uses bits 0 to 24.
Surface markedSource(int w, int h) {
    Surface s;
    s.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = marked(x + w * y);
    return s;
}

// A memory device context holding a bitmap made of `pixels`, and a window one to draw on.
struct Blit {
    // The bitmap is selected into this context for the life of the Blit, and the bitmap that was
    // there before is kept in stock.
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap;
    HBITMAP stock;
    Surface window;
    // This context is made from the address of window, so a Blit must stay where it was built. It
    // must not be copied either, as each copy's destructor would release the same handles.
    HDC hdc;

    Blit(Surface pixels, int w, int h, RECT clip = kNoClip) : bitmap(createBitmap(std::move(pixels))) {
        stock = SelectObject(memory, bitmap);
        window.resize(w, h, kPaper);
        hdc = createSurfaceDC(&window, clip);
    }
    // The window's context goes first, while window still exists, since members are destroyed
    // after this body. The stock bitmap is put back before DeleteObject because GDI does not
    // delete a bitmap that is still selected.
    ~Blit() {
        releaseSurfaceDC(hdc);
        SelectObject(memory, stock);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    // The constructor moves its pixels into the bitmap, so tests read the source back through the
    // context that StretchBlt itself reads.
    const Surface& source() { return *surfaceOf(memory); }
};

// Which source pixels destination pixel d covers, for one axis; listed by hand below.
using Spans = std::vector<std::vector<int>>;

// spans needs one list for each destination pixel: spans[d] holds the source indexes that pixel d
// combines, so its size equals destination.
struct AxisCase {
    int source, destination;
    Spans spans;
};

// enlarging repeats pixel floor(d*S/D); shrinking takes [floor(d*S/D), floor((d+1)*S/D))
const AxisCase kAxes[] = {
    {3, 3, {{0}, {1}, {2}}},    {2, 4, {{0}, {0}, {1}, {1}}}, {3, 7, {{0}, {0}, {0}, {1}, {1}, {2}, {2}}},
    {4, 2, {{0, 1}, {2, 3}}},   {5, 2, {{0, 1}, {2, 3, 4}}},  {5, 3, {{0}, {1, 2}, {3, 4}}},
    {4, 3, {{0}, {1}, {2, 3}}}, {4, 1, {{0, 1, 2, 3}}},
};

// Every across case is paired with every down case, so one call may enlarge on one axis and shrink
// on the other. The largest destination is 7 and the window is 8 by 8, which leaves paper at the
// right and bottom to show drawing past the end.
TEST(StretchBlt, EachAxisRepeatsOrCombinesOnItsOwn) {
    for (const AxisCase& across : kAxes)
        for (const AxisCase& down : kAxes) {
            Blit blit(markedSource(across.source, down.source), 8, 8);
            ASSERT_TRUE(StretchBlt(blit.hdc, 0, 0, across.destination, down.destination, blit.memory, 0, 0,
                                   across.source, down.source, SRCCOPY));
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    Pixel want = kPaper;
                    if (x < across.destination && y < down.destination) {
                        // White has every bit set, so it leaves the first AND unchanged. With 4 to
                        // 2 on both axes, pixel (0, 0) combines source pixels 0, 1, 4 and 5 and
                        // gives 0xFFFFFFCC.
                        want = 0xFFFFFFFFu;
                        for (int sy : down.spans[y])
                            for (int sx : across.spans[x]) want &= marked(sx + across.source * sy);
                    }
                    ASSERT_EQ(blit.window.at(x, y), want)
                        << across.source << "x" << down.source << " to " << across.destination << "x"
                        << down.destination << " at " << x << "," << y;
                }
        }
}

// The documented mapping written out per destination pixel, with no shortcuts.
Pixel referencePixel(const Surface& src, RECT from, int w, int h, int dx, int dy) {
    auto span = [](int d, int s, int dd, int& first, int& end) {
        first = static_cast<int>(std::int64_t{d} * s / dd);
        end = static_cast<int>(std::int64_t{d + 1} * s / dd);
        // When enlarging, both floors can be equal, and the pixel still needs one source pixel.
        // For 3 to 7, d = 3 gives 9 / 7 = 1 and 12 / 7 = 1, so end becomes 2 and source pixel 1 is
        // used. For 5 to 2, d = 1 gives 2 and 5, so pixels 2, 3 and 4 are combined.
        if (end <= first) end = first + 1;
    };
    int sw = from.right - from.left, sh = from.bottom - from.top;
    int x0, x1, y0, y1;
    span(dx, sw, w, x0, x1);
    span(dy, sh, h, y0, y1);
    Pixel v = 0xFFFFFFFFu;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) v &= src.at(from.left + x, from.top + y);
    return v;
}

TEST(StretchBlt, LargeStretchesMatchThePixelByPixelRule) {
    struct Size {
        int w, h;
    };
    // 1130 by 750 is an exact doubling, 600 by 200 enlarges across and shrinks down, 100 by 500
    // does the reverse, and 564 by 376 is one pixel off the source size on each axis.
    const Size sizes[] = {{565, 375}, {549, 316}, {1130, 750}, {600, 200}, {100, 500},
                          {1, 1},     {7, 3},     {564, 376},  {3000, 40}, {7000, 3}};
    const RECT from{3, 2, 568, 377};  // a 565 by 375 part of a larger bitmap
    for (Size size : sizes) {
        // The bitmap is larger than the part on all four sides, by 3 columns left and right, 2
        // rows above and 3 below, so a read that strays past the part finds real pixels that don't
        // belong in the result.
        Blit blit(patterned(571, 380), size.w, size.h);
        ASSERT_TRUE(StretchBlt(blit.hdc, 0, 0, size.w, size.h, blit.memory, from.left, from.top, 565, 375, SRCCOPY));
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                ASSERT_EQ(blit.window.at(x, y), referencePixel(blit.source(), from, size.w, size.h, x, y))
                    << size.w << "x" << size.h << " at " << x << "," << y;
    }
}

TEST(StretchBlt, ClippedStretchShowsThatPartOfTheWholeStretch) {
    // the 565 by 375 map stretched at (x, y) to w by h: the 16 by 16 surface, clipped to
    // (3, 3)-(13, 16), shows the pixels the rule puts there, and paper elsewhere
    struct Case {
        int x, y, w, h;
    };
    // The stretch at (-2, -1) is 3 rows high and covers window rows -1 to 1, above the clip's
    // first row 3. It must succeed and leave only paper.
    const Case cases[] = {{-50, -20, 700, 300}, {-300, -100, 400, 150}, {5, 7, 9, 4},       {-2, -1, 40, 3},
                          {-13, -5, 3000, 40},  {-7, -30, 7000, 400},   {1, 2, 16000, 9000}};
    const RECT from{0, 0, 565, 375};
    for (const Case& c : cases) {
        Blit part(patterned(565, 375), 16, 16, RECT{3, 3, 13, 16});
        ASSERT_TRUE(StretchBlt(part.hdc, c.x, c.y, c.w, c.h, part.memory, 0, 0, 565, 375, SRCCOPY));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The clip's bottom is 16, where the loop over y ends anyway, so it needs no test
                // here.
                bool shown = x >= 3 && x < 13 && y >= 3 && x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                // Source pixels are counted from the stretch's own origin, not from the clip's
                // edge. In the first case window column 3 is destination column 53, and 53 * 565 /
                // 700 gives source column 42.
                Pixel want = shown ? referencePixel(part.source(), from, c.w, c.h, x - c.x, y - c.y) : kPaper;
                ASSERT_EQ(part.window.at(x, y), want)
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

TEST(StretchBlt, RefusedCallsDrawNothing) {
    Blit blit(markedSource(4, 4), 16, 16);
    // No call below may change the window, so one copy serves as the expected result for all of
    // them.
    Surface before = blit.window;
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy, sw, sh;
        DWORD rop;
        BOOL result;
    };
    // Refusal and having nothing to draw differ only in the result: a zero extent or a place
    // wholly outside returns TRUE, while a negative extent or a source box that leaves the 4 by 4
    // bitmap returns FALSE. Starting at 1 with width 4 ends at 5, one past the bitmap.
    const Case cases[] = {
        {"another raster operation", 0, 0, 8, 8, 0, 0, 4, 4, 0x00EE0086L, FALSE},
        {"negative width", 8, 0, -8, 8, 0, 0, 4, 4, SRCCOPY, FALSE},
        {"negative source height", 0, 0, 8, 8, 0, 4, 4, -4, SRCCOPY, FALSE},
        {"source past the bitmap", 0, 0, 8, 8, 1, 0, 4, 4, SRCCOPY, FALSE},
        {"source before the bitmap", 0, 0, 8, 8, 0, -1, 4, 4, SRCCOPY, FALSE},
        {"zero width", 0, 0, 0, 8, 0, 0, 4, 4, SRCCOPY, TRUE},
        {"zero source height", 0, 0, 8, 8, 0, 0, 4, 0, SRCCOPY, TRUE},
        {"wholly outside", 100, 100, 8, 8, 0, 0, 4, 4, SRCCOPY, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StretchBlt(blit.hdc, c.x, c.y, c.w, c.h, blit.memory, c.sx, c.sy, c.sw, c.sh, c.rop), c.result)
            << c.name;
        EXPECT_EQ(blit.window.pixels, before.pixels) << c.name;
    }
    // A null source handle is refused, and so is a bitmap handle given where a device context
    // belongs.
    EXPECT_FALSE(StretchBlt(blit.hdc, 0, 0, 4, 4, 0, 0, 0, 4, 4, SRCCOPY));
    EXPECT_FALSE(StretchBlt(blit.bitmap, 0, 0, 4, 4, blit.memory, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(blit.window.pixels, before.pixels);
}

TEST(StretchBlt, OnOneSurfaceOnlyWithoutOverlap) {
    // the top-left 4 by 4 copied to (8, 8) on the same surface; an overlapping copy is refused
    Blit blit(patterned(16, 16), 1, 1);
    ASSERT_TRUE(StretchBlt(blit.memory, 8, 8, 4, 4, blit.memory, 0, 0, 4, 4, SRCCOPY));
    // s refers to the live surface, so it shows later calls too. The copy taken before the second
    // call is what stays fixed.
    const Surface& s = blit.source();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x + 8, y + 8), s.at(x, y));
    Surface before = s;
    // The boxes (0, 0)-(4, 4) and (2, 2)-(6, 6) share the 2 by 2 pixels from (2, 2), which is
    // enough to refuse the call.
    EXPECT_FALSE(StretchBlt(blit.memory, 2, 2, 4, 4, blit.memory, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(s.pixels, before.pixels);
}

TEST(StretchBlt, MemoryDeviceContextWithoutABitmapIsOneWhitePixel) {
    // before any bitmap is selected the source is 1 by 1: stretching it fills, asking for more is refused
    HDC memory = CreateCompatibleDC(0);
    Surface window;
    window.resize(16, 16, kPaper);
    HDC hdc = createSurfaceDC(&window, kNoClip);
    // A source of 565 by 375 reaches past the single pixel, so the window must still be all paper
    // before the 1 by 1 stretch fills it.
    EXPECT_FALSE(StretchBlt(hdc, 0, 0, 16, 16, memory, 0, 0, 565, 375, SRCCOPY));
    EXPECT_TRUE(zelk::test::pixelsAre(window, 0, kPaper, [](int, int) { return false; }));
    EXPECT_TRUE(StretchBlt(hdc, 0, 0, 16, 16, memory, 0, 0, 1, 1, SRCCOPY));
    EXPECT_TRUE(zelk::test::pixelsAre(window, 0xFFFFFFFFu, kPaper, [](int, int) { return true; }));
    releaseSurfaceDC(hdc);
    DeleteDC(memory);
}

}  // namespace
