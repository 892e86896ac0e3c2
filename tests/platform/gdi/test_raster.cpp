// The short ways through the raster draw exactly what the general ways draw.
#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zelk::gdi;

namespace {

// kInk has to be the colour that a pen of RGB(0, 255, 255) leaves on a surface, since one test
// compares a pen's line with a line walked in kInk.
constexpr Pixel kPaper = 0xFF000000u;
constexpr Pixel kInk = 0xFF00FFFFu;

Surface paper(int w, int h) {
    Surface s;
    s.resize(w, h, kPaper);
    return s;
}

// the whole surface, an inner box, a one-pixel row and column, boxes past each edge, and nothing
const Box kClips[] = {Box::everything(), {3, 4, 12, 11},  {0, 7, 16, 8}, {9, 0, 10, 16},
                      {-5, -5, 4, 30},   {12, -3, 40, 5}, {5, 5, 5, 9}};

TEST(Raster, StraightAndDiagonalLinesMatchTheWalkInEveryDirectionAndClip) {
    // every start on a grid around a 16 by 16 surface, the 8 directions, lengths that end inside,
    // on an edge and beyond, under each clip
    const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // Starts run from -4 to 20 in steps of 3. From x0 = -4, a length of 16 ends inside at 12, and
    // 40 crosses the surface and ends at 36.
    const int lengths[] = {1, 2, 5, 9, 16, 40};
    for (const Box& clip : kClips)
        for (int y0 = -4; y0 <= 20; y0 += 3)
            for (int x0 = -4; x0 <= 20; x0 += 3)
                for (const auto& d : dirs)
                    for (int n : lengths) {
                        // Both surfaces are made anew for each line, so ink from an earlier line
                        // can't hide a pixel that this one fails to draw.
                        Surface shortWay = paper(16, 16), walked = paper(16, 16);
                        drawLine(shortWay, clip, x0, y0, x0 + d[0] * n, y0 + d[1] * n, kInk);
                        drawLineByWalk(walked, clip, x0, y0, x0 + d[0] * n, y0 + d[1] * n, kInk);
                        // Comparing all the pixels also catches ink outside the clip. ASSERT stops
                        // at the first difference, so the message names one line and clip.
                        ASSERT_EQ(shortWay.pixels, walked.pixels)
                            << x0 << "," << y0 << " to " << x0 + d[0] * n << "," << y0 + d[1] * n << " clip "
                            << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
                    }
}

TEST(Raster, LineToThroughAClippedDeviceContextMatchesTheWalk) {
    // the same grid drawn with MoveTo and LineTo, each clip a device context's, empty ones included
    const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const int lengths[] = {1, 3, 9, 40};
    // Three of these are empty in different ways: {5, 5, 5, 9} has no width, {2, 6, 14, 6} has no
    // height and {0, 0, 0, 0} has neither.
    const RECT clips[] = {{-32768, -32768, 32767, 32767},
                          {3, 4, 12, 11},
                          {0, 7, 16, 8},
                          {9, 0, 10, 16},
                          {5, 5, 5, 9},
                          {2, 6, 14, 6},
                          {0, 0, 0, 0},
                          {12, -3, 40, 5}};
    for (const RECT& r : clips)
        for (int y0 = -4; y0 <= 20; y0 += 3)
            for (int x0 = -4; x0 <= 20; x0 += 3)
                for (const auto& d : dirs)
                    for (int n : lengths) {
                        Surface through = paper(16, 16), walked = paper(16, 16);
                        HDC hdc = createSurfaceDC(&through, r);
                        HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 255, 255));
                        // The old pen is kept so that it can go back before DeleteObject, because
                        // GDI does not delete an object that is still selected.
                        HPEN old = SelectObject(hdc, pen);
                        // MoveTo sets the current position that LineTo starts from, so the pair
                        // stands for one drawLineByWalk call with the same two ends.
                        MoveTo(hdc, x0, y0);
                        LineTo(hdc, x0 + d[0] * n, y0 + d[1] * n);
                        SelectObject(hdc, old);
                        DeleteObject(pen);
                        releaseSurfaceDC(hdc);
                        drawLineByWalk(walked, Box::of(r), x0, y0, x0 + d[0] * n, y0 + d[1] * n, kInk);
                        ASSERT_EQ(through.pixels, walked.pixels)
                            << x0 << "," << y0 << " to " << x0 + d[0] * n << "," << y0 + d[1] * n << " clip " << r.left
                            << "," << r.top << "," << r.right << "," << r.bottom;
                    }
}

TEST(Raster, FarStraightAndDiagonalLinesMatchTheWalk) {
    struct Far {
        int x0, y0, x1, y1;
    };
    // The ends reach the limits of 16-bit coordinates, where a difference such as 32767 - (-32768)
    // = 65535 no longer fits in 16 bits. The two lines with 32010 run along x + y = 10 and cross
    // the surface from (0, 10) to (10, 0). {-32768, 0, -1, 0} stops just left of it and {16, 16,
    // 32767, 32767} starts just past its corner.
    const Far cases[] = {
        {-32768, 5, 32767, 5},
        {32767, 9, -32768, 9},
        {3, -32768, 3, 32767},
        {14, 32767, 14, -32768},
        {-32768, -32768, 32767, 32767},
        {32767, 32767, -32768, -32768},
        {-32000, 32010, 32010, -32000},
        {32010, -32000, -32000, 32010},
        {-32768, 0, -1, 0},
        {16, 16, 32767, 32767},
        {0, 0, 0, 0},
        {7, 7, 7, 8},
    };
    for (const Box& clip : kClips)
        for (const Far& c : cases) {
            Surface shortWay = paper(16, 16), walked = paper(16, 16);
            drawLine(shortWay, clip, c.x0, c.y0, c.x1, c.y1, kInk);
            drawLineByWalk(walked, clip, c.x0, c.y0, c.x1, c.y1, kInk);
            ASSERT_EQ(shortWay.pixels, walked.pixels) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        }
    // the diagonal across the whole range does reach the surface
    Surface s = paper(16, 16);
    drawLine(s, Box::everything(), -32768, -32768, 32767, 32767, kInk);
    // The comparisons above would also pass if both ways drew nothing, so ink is checked here
    // directly. The line keeps x equal to y, so (1, 0) beside it stays paper.
    EXPECT_EQ(s.at(0, 0), kInk);
    EXPECT_EQ(s.at(15, 15), kInk);
    EXPECT_EQ(s.at(1, 0), kPaper);
}

}  // namespace
