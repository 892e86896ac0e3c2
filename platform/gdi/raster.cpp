/*
 * Sets the pixels of solid lines, styled lines and filled boxes directly in a surface's array. The
 * walks use integers only: each step moves the major coordinate by one, and a running remainder
 * tells when the minor one moves too, so they round alike. drawLine and drawLineByWalk cut the
 * clip to the surface and refuse a malformed one before handing on, while walkLineWithin and
 * walkLineInside check neither and rely on their callers. A line's end point is left out, so lines
 * joined end to start set each joint once.
 */
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace zelk::gdi {

namespace {

using i64 = std::int64_t;

// Division truncates toward zero, so an inexact negative quotient is lowered by one: -7 / 2 gives
// -3, and the floor is -4.
i64 floorDiv(i64 a, i64 b) { return a / b - ((a % b != 0) && (a < 0)); }  // b > 0
i64 ceilDiv(i64 a, i64 b) { return -floorDiv(-a, b); }

// A line as steps i = 0 .. n-1: major coordinate m0 + sm*i, minor n0 + sn*q(i) with
// q(i) = floor((2*i*d + n) / (2*n)), d the minor extent.
struct Walk {
    i64 m0, n0, sm, sn, n, d;
};

// The steps whose major coordinate lies in [lo, hi).
void clipMajor(const Walk& w, i64 lo, i64 hi, i64& first, i64& last) {
    if (w.sm > 0) {
        first = std::max(first, lo - w.m0);
        last = std::min(last, hi - 1 - w.m0);
    } else {
        first = std::max(first, w.m0 - (hi - 1));
        last = std::min(last, w.m0 - lo);
    }
}

// The steps whose minor coordinate lies in [lo, hi); q(i) is monotonic, so they form one run.
void clipMinor(const Walk& w, i64 lo, i64 hi, i64& first, i64& last) {
    i64 qa = w.sn > 0 ? lo - w.n0 : w.n0 - (hi - 1);
    i64 qb = w.sn > 0 ? hi - 1 - w.n0 : w.n0 - lo;
    if (w.d == 0) {
        if (qa > 0 || qb < 0) last = first - 1;
        return;
    }
    if (w.d == w.n) {  // a diagonal: q(i) = i, no division needed
        first = std::max(first, qa);
        last = std::min(last, qb);
        return;
    }
    // These solve q(i) >= qa and q(i) <= qb for i. With n = 5, d = 2 and qa = qb = 1 they give
    // ceil(5/4) = 2 and floor(14/4) = 3, the two steps where q is 1.
    first = std::max(first, ceilDiv(2 * w.n * qa - w.n, 2 * w.d));
    last = std::min(last, floorDiv(2 * w.n * (qb + 1) - w.n - 1, 2 * w.d));
}

}  // namespace

void walkLineWithin(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour) {
    i64 dx = i64{x1} - x0, dy = i64{y1} - y0;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    Walk w = xMajor ? Walk{x0, y0, dx < 0 ? -1 : 1, dy < 0 ? -1 : 1, std::llabs(dx), std::llabs(dy)}
                    : Walk{y0, x0, dy < 0 ? -1 : 1, dx < 0 ? -1 : 1, std::llabs(dy), std::llabs(dx)};
    if (w.n == 0) return;
    i64 first = 0, last = w.n - 1;
    clipMajor(w, xMajor ? box.left : box.top, xMajor ? box.right : box.bottom, first, last);
    clipMinor(w, xMajor ? box.top : box.left, xMajor ? box.bottom : box.right, first, last);
    if (first > last) return;

    // straight and diagonal lines enter the walk without a division
    i64 twoN = 2 * w.n, q = 0, rest = w.n;
    if (w.d == w.n) {
        q = first;
    } else if (w.d != 0) {
        // Quotient and remainder are what walking the skipped steps would have left: for n = 5, d
        // = 2 and first = 2, 13 / 10 gives q = 1 and rest = 3.
        i64 numerator = 2 * first * w.d + w.n;
        q = numerator / twoN;
        rest = numerator % twoN;
    }
    i64 major = w.m0 + w.sm * first, minor = w.n0 + w.sn * q;
    i64 x = xMajor ? major : minor, y = xMajor ? minor : major;
    std::ptrdiff_t stride = s.width;
    std::ptrdiff_t majorStep = xMajor ? w.sm : w.sm * stride;
    std::ptrdiff_t minorStep = xMajor ? w.sn * stride : w.sn;
    std::ptrdiff_t at = y * stride + x;
    for (i64 i = first; i <= last; ++i) {
        s.pixels[static_cast<std::size_t>(at)] = colour;
        at += majorStep;
        rest += 2 * w.d;
        // As d <= n, 2 * d never exceeds twoN, so one subtraction brings rest back below it.
        if (rest >= twoN) {
            rest -= twoN;
            at += minorStep;
        }
    }
}

void walkLineInside(Surface& s, int x0, int y0, int x1, int y1, Pixel colour) {
    const i64 dx = i64{x1} - x0, dy = i64{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 n = xMajor ? std::llabs(dx) : std::llabs(dy), d = xMajor ? std::llabs(dy) : std::llabs(dx);
    const std::ptrdiff_t stride = s.width;
    const std::ptrdiff_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -stride : stride;
    const std::ptrdiff_t majorStep = xMajor ? xStep : yStep, minorStep = xMajor ? yStep : xStep;
    // step 0 has q(0) = 0 and the rest n, as the clipped walk has for an unclipped start
    Pixel* p = s.pixels.data() + std::ptrdiff_t{y0} * stride + x0;
    for (i64 i = 0, rest = n; i < n; ++i) {
        *p = colour;
        p += majorStep;
        rest += 2 * d;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            p += minorStep;
        }
    }
}

void drawLine(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour) {
    Box box = clip.intersect(boundsOf(s));
    if (wellFormed(s)) drawLineWithin(s, box, x0, y0, x1, y1, colour);
}

void drawLineByWalk(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour) {
    Box box = clip.intersect(boundsOf(s));
    if (wellFormed(s) && !box.empty()) walkLineWithin(s, box, x0, y0, x1, y1, colour);
}

// Every step walked, each checked against the box: styled lines are short and few.
void drawStyledLine(Surface& s, Box clip, int x0, int y0, int x1, int y1, Pixel colour, std::uint32_t pattern,
                    int period, int* phase) {
    const i64 dx = i64{x1} - x0, dy = i64{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 n = xMajor ? std::llabs(dx) : std::llabs(dy), d = xMajor ? std::llabs(dy) : std::llabs(dx);
    const i64 sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const Box box = clip.intersect(boundsOf(s));
    // With an unusable surface or an empty box the line is still walked, so that the phase moves
    // on as if it were drawn.
    const bool ok = wellFormed(s) && !box.empty();
    i64 x = x0, y = y0, rest = n;
    // The period must lie in 1 to 32 and the phase must not be negative, for the shift below. With
    // period 10 and phase 8, five steps test bits 8, 9, 0, 1 and 2 and leave the phase at 3.
    int at = *phase % period;
    for (i64 i = 0; i < n; ++i) {
        if (ok && ((pattern >> at) & 1u) && x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            s.pixels[static_cast<std::size_t>(y * s.width + x)] = colour;
        if (++at == period) at = 0;
        if (xMajor) x += sx; else y += sy;
        rest += 2 * d;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            if (xMajor) y += sy; else x += sx;
        }
    }
    *phase = at;
}

void fillBox(Surface& s, Box box, Pixel colour) {
    box = box.intersect(boundsOf(s));
    if (!wellFormed(s) || box.empty()) return;
    // Past the empty test the width is positive, so its cast to an unsigned count cannot wrap.
    for (int y = box.top; y < box.bottom; ++y) fillPixels(s.row(y) + box.left, static_cast<std::size_t>(box.width()), colour);
}

}  // namespace zelk::gdi
