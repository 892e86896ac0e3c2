// Lines through device contexts: the end-point rule, the 8-connected walk, clipping, MoveTo.
#include "platform/gdi/surface.h"
#include "tests/platform/gdi/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace zelk::gdi;
using zelk::test::pixelsAre;

namespace {

constexpr Pixel kPaper = 0xFF000000u;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr Pixel kInk = 0xFFFF0000u;
constexpr RECT kNoClip{-32768, -32768, 32767, 32767};

// A window device context over a fresh surface with a red pen selected.
struct Canvas {
    Surface surface;
    HDC hdc = 0;
    HPEN pen = 0;
    HPEN old = 0;

    explicit Canvas(int w = 16, int h = 16, RECT clip = kNoClip) {
        surface.resize(w, h, kPaper);
        hdc = createSurfaceDC(&surface, clip);
        pen = CreatePen(PS_SOLID, 0, kRed);
        old = SelectObject(hdc, pen);
    }
    ~Canvas() {
        SelectObject(hdc, old);
        DeleteObject(pen);
        releaseSurfaceDC(hdc);
    }
    void line(int x0, int y0, int x1, int y1) {
        MoveTo(hdc, x0, y0);
        LineTo(hdc, x1, y1);
    }
};

// The rule written out step by step over the whole unclipped line: step i along the major
// axis moves the minor coordinate by i * minor / major rounded half up.
bool onReferenceLine(int x0, int y0, int x1, int y1, int x, int y) {
    std::int64_t dx = x1 - x0, dy = y1 - y0;
    std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    std::int64_t n = adx >= ady ? adx : ady;
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t px, py;
        if (adx >= ady) {
            px = x0 + (dx < 0 ? -i : i);
            std::int64_t q = (2 * i * ady + n) / (2 * n);
            py = y0 + (dy < 0 ? -q : q);
        } else {
            py = y0 + (dy < 0 ? -i : i);
            std::int64_t q = (2 * i * adx + n) / (2 * n);
            px = x0 + (dx < 0 ? -q : q);
        }
        if (px == x && py == y) return true;
    }
    return false;
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<POINT> pixels;
};

TEST(Lines, StartIncludedEndLeftOut) {
    const LineCase cases[] = {
        // row 3 from x 2 to 8
        {"right", 2, 3, 9, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}},
        // row 3 from x 9 down to 3
        {"left", 9, 3, 2, 3, {{9, 3}, {8, 3}, {7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        // column 4 from y 1 to 5
        {"down", 4, 1, 4, 6, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        // column 4 from y 6 up to 2
        {"up", 4, 6, 4, 1, {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {4, 2}}},
        // the diagonal from (1,1) to (4,4)
        {"diagonal", 1, 1, 5, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        // the diagonal from (6,6) back to (3,3)
        {"diagonal back", 6, 6, 2, 2, {{6, 6}, {5, 5}, {4, 4}, {3, 3}}},
        // the diagonal from (10,2) down-left to (7,5)
        {"anti-diagonal", 10, 2, 6, 6, {{10, 2}, {9, 3}, {8, 4}, {7, 5}}},
        // shallow: two pixels on row 0, two on row 1, one on row 2
        {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        // the same line walked from the other end rounds its halves the other way
        {"shallow back", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        // steep: the shallow line transposed
        {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        // an exact half (step 2 of 4 at minor 0.5) rounds toward the end point
        {"half", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // a line to its own start draws nothing
        {"empty", 3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        Canvas canvas;
        canvas.line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper, c.pixels)) << c.name;
        EXPECT_EQ(MoveTo(canvas.hdc, 0, 0), static_cast<DWORD>(MAKELONG(c.x1, c.y1))) << c.name;
    }
}

TEST(Lines, ConnectedOutlineHasNoGapsOrDoubledCorners) {
    // a closed square outline with corners (3,3) and (12,12), each corner drawn once as an edge start
    Canvas canvas;
    MoveTo(canvas.hdc, 3, 3);
    LineTo(canvas.hdc, 12, 3);
    LineTo(canvas.hdc, 12, 12);
    LineTo(canvas.hdc, 3, 12);
    LineTo(canvas.hdc, 3, 3);
    EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper, [](int x, int y) {
        bool inside = x >= 3 && x <= 12 && y >= 3 && y <= 12;
        return inside && (x == 3 || x == 12 || y == 3 || y == 12);
    }));
}

TEST(Lines, FarOutsideEndPointsDrawExactlyTheUnclippedLinesPixels) {
    struct Far {
        int x0, y0, x1, y1;
    };
    const Far cases[] = {
        {-32768, -32768, 32767, 32767},  // the main diagonal through the whole range
        {-32768, 5, 32767, 9},           // nearly flat, crossing the surface slowly
        {5, -32768, 9, 32767},           // nearly upright
        {-20000, 30000, 20000, -30000},  // steep, right to left in y
        {32767, 0, -32768, 15},          // walked right to left
        {-1000, -993, 1000, 1007},       // enters through a corner region
        {-32768, -32768, -1, 32767},     // all left of the surface: nothing
        {100, 100, 200, 300},            // all below and right: nothing
        {-40, 20, 40, -20},              // crosses above the top-left corner: nothing
        {-7, 3, 23, 11},                 // both ends just outside
    };
    for (const Far& c : cases) {
        Canvas canvas;
        canvas.line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper,
                              [&](int x, int y) { return onReferenceLine(c.x0, c.y0, c.x1, c.y1, x, y); }))
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(Lines, ClippedLineMatchesTheSameLineDrawnWhole) {
    // each line is drawn whole on a large surface and clipped on a 16 by 16 one placed inside it
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{-100, -37, 120, 60}, {-3, 90, 25, -70}, {50, -80, -20, 40}, {-60, 7, 77, 9}};
    for (const Case& c : cases) {
        Canvas whole(300, 300);
        whole.line(c.x0 + 150, c.y0 + 150, c.x1 + 150, c.y1 + 150);
        Canvas part;
        part.line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_TRUE(pixelsAre(part.surface, kInk, kPaper,
                              [&](int x, int y) { return whole.surface.at(x + 150, y + 150) == kInk; }))
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(Lines, ClipRectangleLimitsDrawing) {
    // clip (4,4)-(12,12): a row-5 line across the surface shows x 4..11, a column-2 line nothing,
    // the diagonal shows (4,4)..(11,11)
    Canvas canvas(16, 16, RECT{4, 4, 12, 12});
    canvas.line(-5, 5, 20, 5);
    canvas.line(2, 0, 2, 16);
    canvas.line(0, 0, 16, 16);
    EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper, [](int x, int y) {
        bool inClip = x >= 4 && x < 12 && y >= 4 && y < 12;
        return inClip && (y == 5 || x == y);
    }));

    // a new clip replaces the old: now only the row-0 half from x 8 on
    setClipRect(canvas.hdc, RECT{8, 0, 16, 1});
    canvas.line(0, 0, 16, 0);
    EXPECT_EQ(canvas.surface.at(7, 0), kPaper);
    EXPECT_EQ(canvas.surface.at(8, 0), kInk);
    EXPECT_EQ(canvas.surface.at(15, 0), kInk);
}

TEST(Lines, ClipEdgeFallingOnAnExactHalfStep) {
    // each line steps its minor coordinate at an exact half (step 20 of 40) right on a clip edge
    struct Case {
        RECT clip;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {{0, 0, 16, 8}, -10, 7, 30, 8},   // leaves through the bottom edge: row 7 up to x 9
        {{0, 8, 16, 16}, -10, 7, 30, 8},  // enters through the top edge: row 8 from x 10
        {{0, 8, 16, 16}, 30, 8, -10, 7},  // leaves through the top edge walking left
        {{0, 0, 16, 8}, 30, 8, -10, 7},   // enters through the bottom edge walking left
        {{0, 0, 8, 16}, 7, -10, 8, 30},   // the same four, transposed
        {{8, 0, 16, 16}, 7, -10, 8, 30}, {{8, 0, 16, 16}, 8, 30, 7, -10}, {{0, 0, 8, 16}, 8, 30, 7, -10},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16, c.clip);
        canvas.line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper,
                              [&](int x, int y) {
                                  bool inClip =
                                      x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                                  return inClip && onReferenceLine(c.x0, c.y0, c.x1, c.y1, x, y);
                              }))
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(Lines, MoveToReturnsThePreviousPositionPacked) {
    Canvas canvas;
    struct Step {
        int x, y;
        DWORD previous;
    };
    const Step steps[] = {
        {5, 7, 0x00000000u},          // a new device context starts at (0, 0)
        {-3, -20, 0x00070005u},       // (5, 7)
        {70000, 40000, 0xFFECFFFDu},  // (-3, -20); the new values are kept modulo 2^16
        {0, 0, 0x9C401170u},          // (4464, -25536)
    };
    for (const Step& s : steps) EXPECT_EQ(MoveTo(canvas.hdc, s.x, s.y), s.previous) << s.x << "," << s.y;
}

TEST(Lines, PenStylesAndWidths) {
    // PS_NULL draws nothing; a wide pen draws one pixel wide; an unknown style is refused
    Canvas canvas;
    HPEN none = CreatePen(PS_NULL, 1, kRed);
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 255));
    ASSERT_NE(none, 0);
    ASSERT_NE(wide, 0);
    EXPECT_EQ(CreatePen(99, 1, kRed), 0);
    SelectObject(canvas.hdc, none);
    canvas.line(0, 2, 16, 2);
    SelectObject(canvas.hdc, wide);
    canvas.line(0, 8, 16, 8);
    SelectObject(canvas.hdc, canvas.pen);
    EXPECT_TRUE(pixelsAre(canvas.surface, 0xFF0000FFu, kPaper, [](int, int y) { return y == 8; }));
    EXPECT_TRUE(DeleteObject(none));
    EXPECT_TRUE(DeleteObject(wide));
}

// PS_DASH: 6 pixels on, 4 off, running on across the lines of a path and of LineTo after LineTo;
// MoveTo starts the pattern again; the pixels set lie on the solid line's walk. PS_DOT: every other.
TEST(Lines, DashedAndDottedPensFollowTheirPatternAlongTheWalk) {
    Canvas canvas(32, 16);
    HPEN dash = CreatePen(PS_DASH, 0, kRed), dot = CreatePen(PS_DOT, 0, kRed);
    ASSERT_NE(dash, 0);
    SelectObject(canvas.hdc, dash);
    POINT path[3] = {{0, 1}, {13, 1}, {26, 1}};
    ASSERT_TRUE(Polyline(canvas.hdc, path, 3));
    canvas.line(0, 3, 13, 3);
    LineTo(canvas.hdc, 26, 3);
    canvas.line(0, 5, 13, 5);
    canvas.line(13, 5, 26, 5);
    canvas.line(0, 7, 25, 15);  // a slope: the solid line's pixels, every step counted
    SelectObject(canvas.hdc, dot);
    canvas.line(2, 10, 12, 10);
    SelectObject(canvas.hdc, canvas.pen);
    auto dashed = [](int i) { return i % 10 < 6; };
    EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper, [&](int x, int y) {
        if (y == 1 || y == 3) return x < 26 && dashed(x);
        if (y == 5) return x < 26 && dashed(x < 13 ? x : x - 13);
        if (y == 10) return x >= 2 && x < 12 && x % 2 == 0;
        return onReferenceLine(0, 7, 25, 15, x, y) && dashed(x);
    })) << zelk::test::drawing(canvas.surface, kPaper);
    EXPECT_TRUE(DeleteObject(dash));
    EXPECT_TRUE(DeleteObject(dot));
}

TEST(Lines, NewDeviceContextDrawsWithTheStockBlackPen) {
    Surface s;
    s.resize(16, 16, 0xFFFFFFFFu);
    HDC hdc = createSurfaceDC(&s, kNoClip);
    MoveTo(hdc, 1, 1);
    LineTo(hdc, 1, 4);
    releaseSurfaceDC(hdc);
    EXPECT_TRUE(pixelsAre(s, 0xFF000000u, 0xFFFFFFFFu, {{1, 1}, {1, 2}, {1, 3}}));
}

TEST(Lines, FillRectIsClippedLikeDrawing) {
    // fill (-5,-5)-(6,3) under clip (2,0)-(16,16): x 2..5 of rows 0..2
    Canvas canvas(16, 16, RECT{2, 0, 16, 16});
    fillRect(canvas.hdc, RECT{-5, -5, 6, 3}, kInk);
    EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper, [](int x, int y) { return x >= 2 && x < 6 && y < 3; }));
}

}  // namespace

namespace {

// A polyline is its lines drawn one after the other, and leaves the current position alone.
TEST(Lines, PolylineDrawsEachLineAsLineToDoesAndKeepsThePosition) {
    const POINT aPoints[] = {{2, 2}, {13, 5}, {13, 13}, {-20, 40}, {4, 1}, {4, 1}, {9, 9}};
    const RECT clips[] = {kNoClip, RECT{3, 3, 12, 12}};
    for (const RECT& clip : clips) {
        Canvas polyline(16, 16, clip), lines(16, 16, clip);
        MoveTo(polyline.hdc, 7, 3);
        EXPECT_TRUE(Polyline(polyline.hdc, aPoints, 7));
        MoveTo(lines.hdc, aPoints[0].x, aPoints[0].y);
        for (int i = 1; i < 7; ++i) LineTo(lines.hdc, aPoints[i].x, aPoints[i].y);
        EXPECT_EQ(polyline.surface.pixels, lines.surface.pixels) << zelk::test::drawing(polyline.surface, kPaper);
        EXPECT_EQ(MoveTo(polyline.hdc, 0, 0), static_cast<DWORD>(MAKELONG(7, 3)));
    }
    // fewer than two points, no points or no device context: nothing drawn, FALSE
    Canvas canvas;
    EXPECT_FALSE(Polyline(canvas.hdc, aPoints, 1));
    EXPECT_FALSE(Polyline(canvas.hdc, nullptr, 3));
    EXPECT_FALSE(Polyline(0, aPoints, 3));
    EXPECT_TRUE(pixelsAre(canvas.surface, kInk, kPaper, [](int, int) { return false; }));
}

// A path that lies wholly on the surface takes a quicker walk than one that leaves it; both draw
// what LineTo draws. Every kind of line: rows and columns both ways, long and short rows, the four
// diagonals, other slopes and a repeated point, over the last row and column; then the same path
// with each point in turn moved just off each edge, so no point's place in the path decides.
TEST(Lines, PolylineWhollyOnTheSurfaceOrJustOffItDrawsAsLineToDoes) {
    const std::vector<POINT> path = {{0, 8},  {15, 8}, {3, 8},  {12, 8},   {12, 10}, {3, 10}, {3, 15},
                                     {3, 0},  {9, 6},  {15, 0}, {9, 6},    {3, 12},  {3, 12}, {9, 15},
                                     {14, 9}, {5, 1},  {1, 14}, {15, 15},  {0, 0},   {0, 15}};
    std::vector<std::vector<POINT>> cases = {path, {path.begin(), path.begin() + 2},
                                             {path.begin(), path.begin() + 3}, {path.begin(), path.begin() + 5}};
    // two off along a row or a column from its neighbour: the line, end point left out, leaves the surface
    for (std::size_t k = 0; k < 9; ++k) {
        const POINT near = path[k == 0 ? 1 : k - 1];
        for (POINT off : {POINT{-2, near.y}, POINT{17, near.y}, POINT{near.x, -2}, POINT{near.x, 17}}) {
            cases.push_back({path.begin(), path.begin() + 9});
            cases.back()[k] = off;
        }
    }
    for (const RECT& clip : {kNoClip, RECT{2, 2, 14, 14}})
        for (const std::vector<POINT>& points : cases) {
            Canvas polyline(16, 16, clip), lines(16, 16, clip);
            EXPECT_TRUE(Polyline(polyline.hdc, points.data(), static_cast<int>(points.size())));
            MoveTo(lines.hdc, points[0].x, points[0].y);
            for (std::size_t i = 1; i < points.size(); ++i) LineTo(lines.hdc, points[i].x, points[i].y);
            ASSERT_EQ(polyline.surface.pixels, lines.surface.pixels)
                << points.size() << " points, from " << points[0].x << ", " << points[0].y << "\n"
                << zelk::test::drawing(polyline.surface, kPaper);
        }
}

}  // namespace
