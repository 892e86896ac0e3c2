/*
 * Draws the parts of the base map that do not depend on the polygons: frame, grid, margins, degree
 * labels and corner mark. drawLayout needs a canvas of kWidth x kHeight, as Canvas::set does not
 * check bounds. It overwrites map pixels along the grid, so it belongs after drawGeography, and
 * its margins must be filled before the labels and the mark that lie on them.
 */
#include "layout.h"

#include <cassert>

namespace zelk::basemap {

namespace {

constexpr std::array<DigitGlyph, 10> kDigits{{
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
}};

// The tropical-cyclone sign: a ring round an eye, with two arms turning the same way.
constexpr std::array<const char*, 8> kCornerMark{
    "........####..", "......##......", ".....#..#.....", "....#.##.#....",
    "....#.##.#....", ".....#..#.....", "......##......", "..####........",
};
constexpr int kCornerX = 0;
constexpr int kCornerY = 367;

constexpr int kLatitudeLabelX = 552;
constexpr int kLatitude14Y = 355;  // below the last parallel, reaching into the band
constexpr int kOddLongitudeY = 359;
constexpr int kEvenLongitudeY = 366;

void drawGlyph(Canvas& canvas, int x, int y, const DigitGlyph& glyph) {
    // Cells without ink are left alone, so the background shows through.
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (glyph[static_cast<std::size_t>(row)][col] == '#') canvas.set(x + col, y + row, kBlack);
}

void drawFrameAndGrid(Canvas& canvas) {
    canvas.fill(0, 0, kMapLastX - 1, 0, kBlack);
    canvas.fill(0, 0, 0, kMapLastY, kBlack);
    // Coming after the frame, the grey lines replace its black where they meet it.
    for (int k = 1; k <= 39; ++k) canvas.fill(meridianX(k), 0, meridianX(k), kMapLastY, kGrey);
    for (int k = 1; k <= 25; ++k) canvas.fill(0, parallelY(k), kMapLastX - 1, parallelY(k), kGrey);
    canvas.fill(kMapLastX, 0, kMapLastX, kMapLastY, kBlue);
}

void drawMargins(Canvas& canvas) {
    canvas.fill(kMapLastX + 1, 0, kWidth - 1, kMapLastY, kYellow);
    canvas.fill(0, kMapLastY + 1, kWidth - 1, kHeight - 1, kYellow);
    // Subtracting 2 sets the parallel level with the third of a glyph's seven rows.
    for (int k = 1; k <= 25; ++k) drawLabel(canvas, kLatitudeLabelX, parallelY(k) - 2, 40 - k);
    drawLabel(canvas, kLatitudeLabelX, kLatitude14Y, 14);
    for (int k = 1; k <= 39; ++k) {
        const int degrees = 100 - k;
        // A label is 12 columns wide and meridians stand about 13.8 apart, so odd and even degrees
        // take separate rows, 359 to 365 and 366 to 372. For k = 1 the line is at 13 and 99 covers
        // columns 7 to 18.
        drawLabel(canvas, meridianX(k) - 6, degrees % 2 ? kOddLongitudeY : kEvenLongitudeY, degrees);
    }
}

void drawCornerMark(Canvas& canvas) {
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 14; ++col) {
            const bool ink = kCornerMark[static_cast<std::size_t>(row)][col] == '#';
            canvas.set(kCornerX + col, kCornerY + row, ink ? kMagenta : kCyan);
        }
}

}  // namespace

const DigitGlyph& digitGlyph(int digit) {
    assert(digit >= 0 && digit <= 9);
    return kDigits[static_cast<std::size_t>(digit)];
}

void drawLabel(Canvas& canvas, int x, int y, int number) {
    assert(number >= 10 && number <= 99);
    // For 39 the 3 takes columns x to x + 4 and the 9 takes x + 7 to x + 11.
    drawGlyph(canvas, x, y, digitGlyph(number / 10));
    drawGlyph(canvas, x + 7, y, digitGlyph(number % 10));
}

void drawLayout(Canvas& canvas) {
    drawFrameAndGrid(canvas);
    drawMargins(canvas);
    drawCornerMark(canvas);
}

}  // namespace zelk::basemap
