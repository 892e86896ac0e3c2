// StretchBlt draws the same pixels with the portable registers and with AVX2 ones, and writes
// nothing outside what it may draw on either path.
#include "platform/gdi/stretch.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wide_testing.h"
#include "tests/platform/gdi/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace zelk::gdi;
using zelk::test::patterned;

namespace {

constexpr Pixel kPaper = 0xFF123456u;

// The rule per destination pixel: the AND of the source pixels it covers on both axes.
Pixel referencePixel(const Surface& src, RECT from, int w, int h, int dx, int dy) {
    auto span = [](int d, int s, int dd, int& first, int& end) {
        first = static_cast<int>(std::int64_t{d} * s / dd);
        end = static_cast<int>(std::int64_t{d + 1} * s / dd);
        if (end <= first) end = first + 1;
    };
    int x0, x1, y0, y1;
    span(dx, from.right - from.left, w, x0, x1);
    span(dy, from.bottom - from.top, h, y0, y1);
    Pixel v = 0xFFFFFFFFu;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) v &= src.at(from.left + x, from.top + y);
    return v;
}

struct Case {
    int sw, sh;  // source extent, taken at (1, 2) of a bitmap 3 wider and 4 taller
    int x, y, w, h;
    RECT clip;  // on a 40 by 24 window
};

// Copies, shrinks by less than two, by two and more, and one or two source rows per row; runs
// shorter than four pixels, of four to seven, and longer; pieces cut by the clip on either side.
const Case kCases[] = {
    {40, 24, 0, 0, 40, 24, {0, 0, 40, 24}},   {40, 30, 0, 0, 40, 24, {0, 0, 40, 24}},
    {41, 24, 0, 0, 40, 24, {0, 0, 40, 24}},   {47, 37, 0, 0, 40, 24, {0, 0, 40, 24}},
    {79, 47, 0, 0, 40, 24, {0, 0, 40, 24}},   {200, 90, 0, 0, 40, 24, {0, 0, 40, 24}},
    {13, 9, 2, 1, 11, 7, {0, 0, 40, 24}},     {9, 5, 3, 3, 7, 4, {0, 0, 40, 24}},
    {5, 3, 1, 1, 3, 2, {0, 0, 40, 24}},       {565, 375, -7, -3, 549, 316, {5, 2, 37, 21}},
    {565, 375, 0, 0, 40, 24, {3, 1, 38, 23}}, {57, 30, -9, 0, 52, 24, {0, 0, 33, 24}},
    {36, 24, 1, 0, 33, 24, {0, 0, 40, 24}},   {17, 40, 4, 4, 16, 19, {6, 5, 19, 22}},
};

void expectRule(const Case& c, const std::string& path) {
    Surface pixels = patterned(c.sw + 3, c.sh + 4, 99, 4);
    const RECT from{1, 2, static_cast<int16_t>(1 + c.sw), static_cast<int16_t>(2 + c.sh)};
    HBITMAP bitmap = createBitmap(pixels);
    HDC memory = CreateCompatibleDC(0);
    HBITMAP stock = SelectObject(memory, bitmap);
    Surface window;
    window.resize(40, 24, kPaper);
    HDC hdc = createSurfaceDC(&window, c.clip);
    ASSERT_TRUE(StretchBlt(hdc, c.x, c.y, c.w, c.h, memory, from.left, from.top, c.sw, c.sh, SRCCOPY));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            bool shown = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom && x >= c.x &&
                         x < c.x + c.w && y >= c.y && y < c.y + c.h;
            Pixel want = shown ? referencePixel(pixels, from, c.w, c.h, x - c.x, y - c.y) : kPaper;
            ASSERT_EQ(window.at(x, y), want) << path << ": " << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h
                                             << " at " << c.x << "," << c.y << ", pixel " << x << "," << y;
        }
    releaseSurfaceDC(hdc);
    SelectObject(memory, stock);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST(StretchWholeRows, AnUnscaledCopyOfWholeRowsShowsTheVisibleRows) {
    // a 40 by 24 bitmap copied whole at (0, 3) onto a 40 by 30 window clipped to rows 5 to 27:
    // window row y shows bitmap row y - 3 there, paper elsewhere
    Surface pixels = patterned(40, 24, 99, 4);
    HBITMAP bitmap = createBitmap(pixels);
    HDC memory = CreateCompatibleDC(0);
    HBITMAP stock = SelectObject(memory, bitmap);
    Surface window;
    window.resize(40, 30, kPaper);
    HDC hdc = createSurfaceDC(&window, RECT{0, 5, 40, 28});
    ASSERT_TRUE(StretchBlt(hdc, 0, 3, 40, 24, memory, 0, 0, 40, 24, SRCCOPY));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            Pixel want = y >= 5 && y < 27 ? pixels.at(x, y - 3) : kPaper;
            ASSERT_EQ(window.at(x, y), want) << x << "," << y;
        }
    releaseSurfaceDC(hdc);
    SelectObject(memory, stock);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

class StretchPaths : public ::testing::Test {
protected:
    void TearDown() override { allowWideRegisters(true); }
};

TEST_F(StretchPaths, PortableRegistersFollowTheRule) {
    allowWideRegisters(false);
    ASSERT_FALSE(usesWideRegisters());
    for (const Case& c : kCases) expectRule(c, "portable");
}

TEST_F(StretchPaths, WideRegistersFollowTheRule) {
    allowWideRegisters(true);
    if (!usesWideRegisters()) GTEST_SKIP() << "this processor has no AVX2";
    for (const Case& c : kCases) expectRule(c, "AVX2");
}

}  // namespace
