// The projection of a position onto the client area, and the position marker on a surface.
#include "map/marker.h"
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"
#include "tests/map/classic_marker.h"
#include "tests/platform/gdi/pixels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

using namespace zelk::gdi;
using zelk::test::pixelsAre;

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef __float128 Quad;

// n times num / 2^shift truncated toward zero, num / 2^shift being a double's exact value.
int exactTruncation(int n, std::int64_t num, int shift) {
    Int128 magnitude = (Int128)std::abs(n) * num >> shift;
    return n < 0 ? -(int)magnitude : (int)magnitude;
}

// 0.024 is 3458764513820541 / 2^57 and 0.045 is 3242591731706757 / 2^56 exactly.
TEST(Margins, ExactTruncationOverTheWholeSixteenBitRange) {
    for (int n = -32768; n <= 32767; ++n) {
        ASSERT_EQ(XOffset((short)n), exactTruncation(n, 3458764513820541, 57)) << "width " << n;
        ASSERT_EQ(YOffset((short)n), exactTruncation(n, 3242591731706757, 56)) << "height " << n;
    }
    struct Spot {
        short nSize, nX, nY;
    };
    // a product through a double would give 9, 18 and 27 for the heights 200, 400 and 600
    const Spot spots[] = {{200, 4, 8},   {400, 9, 17}, {600, 14, 26},  {125, 3, 5},   {1000, 24, 44},
                          {565, 13, 25}, {375, 9, 16}, {1130, 27, 50}, {750, 18, 33}, {0, 0, 0}};
    for (const Spot& s : spots) {
        EXPECT_EQ(XOffset(s.nSize), s.nX) << s.nSize;
        EXPECT_EQ(YOffset(s.nSize), s.nY) << s.nSize;
    }
}

// (a - f) / d through quadruple precision: exact for these magnitudes of f, and far from
// any float midpoint that the value does not lie on, so a single rounding to float follows.
float referenceQuotient(float a, float f, float d) { return (float)(((Quad)a - (Quad)f) / (Quad)d); }

TEST(Fractions, RoundedOnceToTheNearestFloat) {
    std::mt19937 random(7);
    auto check = [](float f) {
        ASSERT_EQ(EastWestFraction(f), referenceQuotient(100.0f, f, 40.0f)) << std::hexfloat << f;
        ASSERT_EQ(NorthSouthFraction(f), referenceQuotient(40.0f, f, 26.0f)) << std::hexfloat << f;
    };
    for (float f = -250.0f; f <= 250.0f; f += 0.01f) check(f);
    for (int i = 0; i < 200000; ++i) {
        // floats of every magnitude from 2^-40 to 2^60, both signs
        std::uint32_t bits = (std::uint32_t)(87 + random() % 100) << 23 | (std::uint32_t)(random() & 0x807FFFFFu);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        check(f);
    }
    for (float f = 99.0f; f < 101.0f; f = std::nextafter(f, 200.0f))
        ASSERT_EQ(EastWestFraction(f), referenceQuotient(100.0f, f, 40.0f));
    for (float f = 39.0f; f < 41.0f; f = std::nextafter(f, 200.0f))
        ASSERT_EQ(NorthSouthFraction(f), referenceQuotient(40.0f, f, 26.0f));

    // the ends of the float range; FLT_MAX / 40 is a float, and 2.5 is far below its ulp
    EXPECT_EQ(EastWestFraction(FLT_MAX), -(FLT_MAX / 40.0f));
    EXPECT_EQ(EastWestFraction(-FLT_MAX), FLT_MAX / 40.0f);
    EXPECT_EQ(EastWestFraction(1e-45f), 2.5f);
    EXPECT_EQ(EastWestFraction(100.0f), 0.0f);
    EXPECT_FALSE(std::signbit(EastWestFraction(100.0f)));
    EXPECT_EQ(NorthSouthFraction(40.0f), 0.0f);
}

struct PositionCase {
    const char* name;
    short nRight, nBottom;
    float fLon, fLat;
    std::optional<POINT> pixel;
};

const float kNaN = std::nanf("");

const PositionCase aPositions[] = {
    {"sample", 565, 375, 79.20f, 14.07f, POINT{287, 358}},
    {"help sample", 565, 375, 80.01f, 17.29f, POINT{275, 313}},
    {"top left corner", 565, 375, 100.0f, 40.0f, POINT{0, 0}},
    {"bottom right corner", 565, 375, 60.0f, 14.0f, POINT{552, 359}},
    {"off the map", 565, 375, 105.0f, 10.0f, POINT{-69, 414}},
    {"-0.69 truncates to 0", 565, 375, 100.05f, 40.05f, POINT{0, 0}},
    {"80 W, one right of its line", 565, 375, 80.0f, 27.0f, POINT{276, 179}},
    {"75 W", 565, 375, 75.0f, 27.0f, POINT{345, 179}},
    {"70 W", 565, 375, 70.0f, 27.0f, POINT{414, 179}},
    {"65 W", 565, 375, 65.0f, 27.0f, POINT{483, 179}},
    {"height 200", 565, 200, 79.20f, 14.07f, POINT{287, 191}},
    {"double size", 1130, 750, 79.20f, 14.07f, POINT{573, 715}},
    {"empty client", 0, 0, 79.20f, 14.07f, POINT{0, 0}},
    {"empty client, far away", 0, 0, -3000.0f, 5000.0f, POINT{0, 0}},
    {"largest client", 32767, 32767, 60.0f, 14.0f, POINT{31981, 31293}},
    {"negative client", -565, -375, 79.20f, 14.07f, POINT{-287, -358}},
    {"x just inside 16 bits", 565, 375, -2274.0f, 40.0f, POINT{32761, 0}},
    {"x just outside 16 bits", 565, 375, -2275.0f, 40.0f, std::nullopt},
    {"y far below", 565, 375, 79.20f, -30000.0f, std::nullopt},
    {"x far to the left", 565, 375, 1e30f, 14.07f, std::nullopt},
    {"largest float", 565, 375, FLT_MAX, FLT_MAX, std::nullopt},
    {"NaN longitude", 565, 375, kNaN, 14.07f, std::nullopt},
    {"NaN latitude", 565, 375, 79.2f, kNaN, std::nullopt},
    {"infinite longitude", 565, 375, INFINITY, 14.07f, std::nullopt},
    {"infinite latitude", 565, 375, 79.2f, -INFINITY, std::nullopt},
    {"NaN in an empty client", 0, 0, kNaN, kNaN, std::nullopt},
};

TEST(Projection, TableOfClientSizesAndPositions) {
    for (const PositionCase& c : aPositions) {
        RECT rect{0, 0, c.nRight, c.nBottom};
        POINT pt{-1, -1};
        BOOL bDrawn = ProjectPosition(&rect, c.fLon, c.fLat, &pt);
        ASSERT_EQ(bDrawn != FALSE, c.pixel.has_value()) << c.name;
        if (c.pixel) {
            EXPECT_EQ(pt.x, c.pixel->x) << c.name;
            EXPECT_EQ(pt.y, c.pixel->y) << c.name;
        }
    }
}

TEST(Projection, WholeDegreesLandOnTheGridRowsAndColumns) {
    // at 565 by 375, 13.8 pixels a degree truncated: 99 W at 13 and on to 61 W at 538, the same for 39 N to 15 N
    RECT rect{0, 0, 565, 375};
    for (int k = 1; k <= 39; ++k) {
        POINT pt{};
        ASSERT_TRUE(ProjectPosition(&rect, (float)(100 - k), 40.0f, &pt));
        EXPECT_EQ(pt.x, 138 * k / 10) << 100 - k << " W";
        EXPECT_EQ(pt.y, 0);
    }
    for (int k = 1; k <= 25; ++k) {
        POINT pt{};
        ASSERT_TRUE(ProjectPosition(&rect, 100.0f, (float)(40 - k), &pt));
        EXPECT_EQ(pt.y, 138 * k / 10) << 40 - k << " N";
        EXPECT_EQ(pt.x, 0);
    }
}

constexpr Pixel kPaper = 0xFF000000u;
constexpr Pixel kCyan = 0xFF00FFFFu;
constexpr RECT kNoClip{-32768, -32768, 32767, 32767};

// The glyph centred on (cx, cy): row cy and column cx from -6 to 6, and the diamond's edges.
bool onGlyph(int cx, int cy, int x, int y) {
    int dx = std::abs(x - cx), dy = std::abs(y - cy);
    return (dy == 0 && dx <= 6) || (dx == 0 && dy <= 6) || dx + dy == 6;
}

struct Window {
    Surface surface;
    HDC hdc;
    explicit Window(int w = 16, int h = 16, RECT clip = kNoClip) {
        surface.resize(w, h, kPaper);
        hdc = createSurfaceDC(&surface, clip);
    }
    ~Window() { releaseSurfaceDC(hdc); }
};

TEST(Marker, DrawsTheFortyFivePixelGlyphAndRestoresTheDeviceContext) {
    // centred on (7, 8): the 13 by 13 cross and diamond from (1, 2) to (13, 14)
    Window window;
    HPEN hMine = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    HPEN hStock = SelectObject(window.hdc, hMine);
    int nLive = liveObjectCount();

    Marker(window.hdc, 7, 8);

    EXPECT_EQ(liveObjectCount(), nLive) << "no drawing object outlives the call";
    EXPECT_EQ(MoveTo(window.hdc, 0, 0), static_cast<DWORD>(MAKELONG(1, 8))) << "current position (x - 6, y)";
    EXPECT_EQ(SelectObject(window.hdc, hStock), hMine) << "the pen selected before is selected after";
    EXPECT_TRUE(pixelsAre(window.surface, kCyan, kPaper, [](int x, int y) { return onGlyph(7, 8, x, y); }));
    int nInked = 0;
    for (Pixel p : window.surface.pixels) nInked += p == kCyan;
    EXPECT_EQ(nInked, 45);
    DeleteObject(hMine);
}

TEST(Marker, IsClippedAtTheEdgesOfTheSurfaceAndTheClip) {
    struct Case {
        const char* name;
        short x, y;
        RECT clip;
    };
    const Case cases[] = {
        {"top left corner", 0, 0, kNoClip},       // the quarter with x, y >= 0
        {"bottom edge", 9, 15, kNoClip},          // the upper half
        {"past the right edge", 19, 4, kNoClip},  // only the left tip, x 13 to 15
        {"left half clipped", 8, 8, RECT{0, 0, 8, 16}},
        {"off the client area", -69, 414, kNoClip},  // nothing
    };
    for (const Case& c : cases) {
        Window window(16, 16, c.clip);
        Marker(window.hdc, c.x, c.y);
        EXPECT_TRUE(pixelsAre(window.surface, kCyan, kPaper, [&](int x, int y) {
            bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
            return inClip && onGlyph(c.x, c.y, x, y);
        })) << c.name;
    }
}


TEST(Marker, EveryPixelAsTheClassicStrokesDrawItOnAnyGroundAndClip) {
    // every centre from well outside to well inside a 24 by 20 surface, on a patterned ground
    const RECT clips[] = {kNoClip, RECT{3, 2, 17, 15}, RECT{10, 10, 10, 14}};
    for (const RECT& clip : clips)
        for (short y = -8; y < 28; ++y)
            for (short x = -8; x < 32; ++x) {
                Surface fast = zelk::test::patterned(24, 20), classic = fast;
                HDC hFast = createSurfaceDC(&fast, clip), hClassic = createSurfaceDC(&classic, clip);
                Marker(hFast, x, y);
                ClassicMarker(hClassic, x, y);
                ASSERT_EQ(fast.pixels, classic.pixels) << "centre " << x << ", " << y << " clip " << clip.left;
                ASSERT_EQ(MoveTo(hFast, 0, 0), MoveTo(hClassic, 0, 0)) << "current position";
                releaseSurfaceDC(hFast);
                releaseSurfaceDC(hClassic);
            }
}

TEST(Marker, GlyphReachingPastTheSixteenBitRangeDrawsNothing) {
    // centred on x 32767 its stroke would end at -32763 and cross the whole surface on row 5
    const POINT centres[] = {{32767, 5}, {-32768, 5}, {5, 32762}, {5, -32763}};
    for (POINT c : centres) {
        Window window;
        Marker(window.hdc, c.x, c.y);
        EXPECT_TRUE(pixelsAre(window.surface, kCyan, kPaper, [](int, int) { return false; })) << c.x << "," << c.y;
    }
}

TEST(SetMarker, DrawsTheGlyphOnTheProjectedPixel) {
    // the sample position in a 565 by 375 client area: the glyph centred on (287, 358)
    Window window(565, 375);
    RECT rect{0, 0, 565, 375};
    int nLive = liveObjectCount();
    SetMarker(window.hdc, &rect, 79.20f, 14.07f);
    EXPECT_EQ(liveObjectCount(), nLive);
    EXPECT_TRUE(pixelsAre(window.surface, kCyan, kPaper, [](int x, int y) { return onGlyph(287, 358, x, y); }));
}

TEST(SetMarker, DrawsNothingForPositionsWithoutAPixel) {
    for (const PositionCase& c : aPositions) {
        if (c.pixel) continue;
        Window window;
        MoveTo(window.hdc, 3, 4);
        RECT rect{0, 0, c.nRight, c.nBottom};
        SetMarker(window.hdc, &rect, c.fLon, c.fLat);
        EXPECT_TRUE(pixelsAre(window.surface, kCyan, kPaper, [](int, int) { return false; })) << c.name;
        EXPECT_EQ(MoveTo(window.hdc, 0, 0), static_cast<DWORD>(MAKELONG(3, 4))) << c.name;
    }
}

}  // namespace
