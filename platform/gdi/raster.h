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
    constexpr Box intersect(Box o) const {
        return {left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
                bottom < o.bottom ? bottom : o.bottom};
    }
};

// True when the surface's pixels match its size; drawing on any other surface writes nothing.
inline bool wellFormed(const Surface& s) {
    return s.width >= 0 && s.height >= 0 &&
           s.pixels.size() == static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
}
inline Box boundsOf(const Surface& s) { return {0, 0, s.width, s.height}; }

// Draws from (x0, y0) up to but not including (x1, y1), 8-connected: the minor coordinate of
// step i along the major axis is the start's plus i * minor / major rounded half up. Only the
// steps inside `clip` are walked, entered with exact integer arithmetic.
void drawLine(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour);
// drawLine where `box` lies already inside the well-formed surface, as a device context's drawable box does.
void drawLineWithin(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour);
// The same rule by the general walk alone, which drawLine leaves for straight and diagonal lines.
void drawLineByWalk(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour);
void fillBox(Surface& s, Box box, Pixel colour);

}  // namespace zelk::gdi
