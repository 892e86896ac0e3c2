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

// Sets n pixels from p on, eight at a time where it can: the stores of a run of one colour.
// The colour is held in a register rather than in memory, so each store takes one instruction.
inline void fillPixels(Pixel* p, std::size_t n, Pixel colour) {
    typedef Pixel Four __attribute__((vector_size(16)));
    const Four four = Four{} + colour;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __builtin_memcpy(p + i, &four, sizeof four);
        __builtin_memcpy(p + i + 4, &four, sizeof four);
    }
    if (i + 4 <= n) __builtin_memcpy(p + i, &four, sizeof four), i += 4;
    for (; i < n; ++i) p[i] = colour;
}

// Draws from (x0, y0) up to but not including (x1, y1), 8-connected: the minor coordinate of
// step i along the major axis is the start's plus i * minor / major rounded half up. Only the
// steps inside `clip` are walked, entered with exact integer arithmetic.
void drawLine(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour);
// drawLine's general walk, where `box` lies already inside the well-formed surface.
void walkLineWithin(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour);
// drawLineWithin's general walk for a line all of whose pixels lie on the well-formed surface:
// no clipping, so no division.
void walkLineInside(Surface& s, int x0, int y0, int x1, int y1, Pixel colour);
// The same rule by the general walk alone, which drawLine leaves for straight and diagonal lines.
void drawLineByWalk(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour);
void fillBox(Surface& s, Box box, Pixel colour);
// drawLine for a styled pen: step i of the line (counted on from *phase) is set when bit
// (phase + i) mod period of the pattern is; *phase moves on by the line's length.
void drawStyledLine(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour, std::uint32_t pattern,
                    int period, int* phase);

namespace straight {

using i64 = std::int64_t;

// The half-open run [a, b) that a straight line from c0 toward c1 covers: c0 in, c1 left out.
inline void runOf(i64 c0, i64 c1, i64& a, i64& b) {
    a = c1 > c0 ? c0 : c1 + 1;
    b = c1 > c0 ? c1 : c0 + 1;
}

inline void row(Surface& s, Box box, i64 y, i64 x0, i64 x1, Pixel colour) {
    if (y < box.top || y >= box.bottom) return;
    i64 a, b;
    runOf(x0, x1, a, b);
    a = std::max<i64>(a, box.left);
    b = std::min<i64>(b, box.right);
    Pixel* line = s.pixels.data() + y * s.width;
    if (a < b) fillPixels(line + a, static_cast<std::size_t>(b - a), colour);
}

inline void column(Surface& s, Box box, i64 x, i64 y0, i64 y1, Pixel colour) {
    if (x < box.left || x >= box.right) return;
    i64 a, b;
    runOf(y0, y1, a, b);
    a = std::max<i64>(a, box.top);
    b = std::min<i64>(b, box.bottom);
    if (a >= b) return;
    std::ptrdiff_t stride = s.width;
    Pixel* p = s.pixels.data() + a * stride + x;
    for (i64 y = a; y < b; ++y, p += stride) *p = colour;
}

// The steps i whose coordinate start + step * i (step 1 or -1) lies in [lo, hi), lo < hi.
inline void clipSteps(i64 start, i64 step, i64 lo, i64 hi, i64& first, i64& last) {
    i64 a = step * (lo - start), b = step * (hi - 1 - start);
    first = std::max(first, std::min(a, b));
    last = std::min(last, std::max(a, b));
}

// Steps i of [0, n) at (x0 + sx * i, y0 + sy * i), sx and sy 1 or -1.
inline void diagonal(Surface& s, Box box, i64 x0, i64 y0, i64 sx, i64 sy, i64 n, Pixel colour) {
    i64 first = 0, last = n - 1;
    clipSteps(x0, sx, box.left, box.right, first, last);
    clipSteps(y0, sy, box.top, box.bottom, first, last);
    if (first > last) return;
    std::ptrdiff_t stride = s.width, step = sy * stride + sx;
    Pixel* p = s.pixels.data() + (y0 + sy * first) * stride + (x0 + sx * first);
    for (i64 i = first; i <= last; ++i, p += step) *p = colour;
}

}  // namespace straight

// drawLine where `box`, which may be empty, lies inside the well-formed surface, as a device
// context's drawable box does. Inline: every stroke of a marker is straight or diagonal and ends here.
[[gnu::always_inline]] inline void drawLineWithin(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour) {
    if (box.empty()) return;
    std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
    if (dy == 0) {
        straight::row(s, box, y0, x0, x1, colour);
    } else if (dx == 0) {
        straight::column(s, box, x0, y0, y1, colour);
    } else if (dx == dy || dx == -dy) {
        straight::diagonal(s, box, x0, y0, dx > 0 ? 1 : -1, dy > 0 ? 1 : -1, dx > 0 ? dx : -dx, colour);
    } else {
        walkLineWithin(s, box, x0, y0, x1, y1, colour);
    }
}

}  // namespace zelk::gdi
