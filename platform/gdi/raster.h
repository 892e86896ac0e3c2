// Pixel-level drawing on a surface, clipped to a box: no handles, no allocation.
#pragma once

#include "platform/gdi/surface.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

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
// drawLine's general walk, where `box` lies already inside the well-formed surface.
void walkLineWithin(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour);
// The same rule by the general walk alone, which drawLine leaves for straight and diagonal lines.
void drawLineByWalk(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour);
void fillBox(Surface& s, Box box, Pixel colour);

namespace straight {

// The steps i whose coordinate start + step * i (step 1, -1 or 0) lies in [lo, hi).
inline void clipAxis(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, std::int64_t& first,
                     std::int64_t& last) {
    if (step == 0) {
        if (start < lo || start >= hi) last = first - 1;
        return;
    }
    std::int64_t a = step * (lo - start), b = step * (hi - 1 - start);
    first = std::max(first, std::min(a, b));
    last = std::min(last, std::max(a, b));
}

// Steps i of [0, n) at (x0 + sx * i, y0 + sy * i), sx and sy 1, -1 or 0, inside `box`.
[[gnu::always_inline]] inline void draw(Surface& s, Box box, std::int64_t x0, std::int64_t y0, std::int64_t sx, std::int64_t sy,
                 std::int64_t n, Pixel colour) {
    std::int64_t first = 0, last = n - 1;
    clipAxis(x0, sx, box.left, box.right, first, last);
    clipAxis(y0, sy, box.top, box.bottom, first, last);
    if (first > last) return;
    std::ptrdiff_t stride = s.width;
    Pixel* p = s.pixels.data() + (y0 + sy * first) * stride + (x0 + sx * first);
    std::int64_t count = last - first + 1;
    if (sy == 0) {
        std::fill_n(sx > 0 ? p : p - (count - 1), count, colour);
        return;
    }
    std::ptrdiff_t step = sy * stride + sx;
    for (std::int64_t i = 0; i < count; ++i, p += step) *p = colour;
}

}  // namespace straight

// drawLine where `box` lies already inside the well-formed surface, as a device context's drawable
// box does. Inline, since every stroke of a marker is straight or diagonal and ends here.
[[gnu::always_inline]] inline void drawLineWithin(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour) {
    std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
    std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx != 0 && ady != 0 && adx != ady) {
        walkLineWithin(s, box, x0, y0, x1, y1, colour);
    } else if (adx != 0 || ady != 0) {
        straight::draw(s, box, x0, y0, (dx > 0) - (dx < 0), (dy > 0) - (dy < 0), std::max(adx, ady), colour);
    }
}

}  // namespace zelk::gdi
