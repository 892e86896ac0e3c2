// Pixel-level drawing on a surface, clipped to a box: no handles, no allocation.
#pragma once

#include "platform/gdi/surface.h"

#include <climits>

namespace zelk::gdi {

// A half-open box of pixels [left, right) x [top, bottom) in 32-bit coordinates.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;

    static constexpr Box everything() { return {INT_MIN, INT_MIN, INT_MAX, INT_MAX}; }
    static constexpr Box of(RECT r) { return {r.left, r.top, r.right, r.bottom}; }
    bool empty() const { return left >= right || top >= bottom; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Box intersect(Box o) const;
};

// True when the surface's pixels match its size; drawing on any other surface writes nothing.
bool wellFormed(const Surface& s);
Box boundsOf(const Surface& s);

// Draws from (x0, y0) up to but not including (x1, y1), 8-connected: the minor coordinate of
// step i along the major axis is the start's plus i * minor / major rounded half up. Only the
// steps inside `clip` are walked, entered with exact integer arithmetic.
void drawLine(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour);
void fillBox(Surface& s, Box box, Pixel colour);

}  // namespace zelk::gdi
