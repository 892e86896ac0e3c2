// Everything on the base map that is not geography: frame, grid, margins, labels, corner mark.
#pragma once

#include "canvas.h"

namespace zelk::basemap {

// Rows of a 5 x 7 glyph, '#' for ink, top row first.
using DigitGlyph = std::array<const char*, 7>;
const DigitGlyph& digitGlyph(int digit);

// Draws a two-digit number with its top left corner at (x, y): two glyphs 2 pixels apart.
void drawLabel(Canvas& canvas, int x, int y, int number);

// The frame, the grid, the sea column at x = 549, the label column and band, the labels and the
// corner mark, drawn over a canvas whose map area already holds the geography.
void drawLayout(Canvas& canvas);

}  // namespace zelk::basemap
