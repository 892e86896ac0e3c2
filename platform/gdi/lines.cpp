// The current position and lines drawn with the selected pen.
#include "platform/gdi/state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace zelk::gdi;

DWORD MoveTo(HDC hDC, int X, int Y) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return 0;
    POINT previous = dc->position;
    dc->position = {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
    dc->stylePhase = 0;
    return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

BOOL LineTo(HDC hDC, int X, int Y) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return FALSE;
    POINT end{static_cast<int16_t>(X), static_cast<int16_t>(Y)};
    Surface* s = dc->penVisible ? drawSurface(*dc) : nullptr;
    if (s != nullptr && dc->penStyle.period != 0)
        drawStyledLine(*s, drawableBox(*dc, *s), dc->position.x, dc->position.y, end.x, end.y, dc->penColour,
                       dc->penStyle.pattern, dc->penStyle.period, &dc->stylePhase);
    else if (s != nullptr)
        drawLineWithin(*s, drawableBox(*dc, *s), dc->position.x, dc->position.y, end.x, end.y, dc->penColour);
    dc->position = end;
    return TRUE;
}

namespace {

static_assert(sizeof(POINT) == 4, "four points fill one 16-byte register");
typedef std::int16_t FourPoints __attribute__((vector_size(16)));  // x, y of four points in turn

// Whether every point lies inside the box: then so does every pixel of the lines between them.
// The extremes are taken four points at a time, and the box compared once.
bool allInside(const POINT* points, int count, const Box& box) {
    int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY, i = 1;
    if (count >= 4) {
        FourPoints lo, hi, next;
        std::memcpy(&lo, points, sizeof lo);
        hi = lo;
        for (i = 4; i + 4 <= count; i += 4) {
            std::memcpy(&next, points + i, sizeof next);
            lo = next < lo ? next : lo;
            hi = next > hi ? next : hi;
        }
        // even lanes hold x, odd lanes y; lane subscripts are the one form both GCC and clang take
        minX = std::min({lo[0], lo[2], lo[4], lo[6]}), minY = std::min({lo[1], lo[3], lo[5], lo[7]});
        maxX = std::max({hi[0], hi[2], hi[4], hi[6]}), maxY = std::max({hi[1], hi[3], hi[5], hi[7]});
    }
    for (; i < count; ++i) {
        minX = std::min<int>(minX, points[i].x), maxX = std::max<int>(maxX, points[i].x);
        minY = std::min<int>(minY, points[i].y), maxY = std::max<int>(maxY, points[i].y);
    }
    return minX >= box.left && maxX < box.right && minY >= box.top && maxY < box.bottom;
}

// A path whose pixels all lie on the surface, walked with one pointer: rows are fills, columns
// and diagonals strided stores, and only the other slopes take the general walk.
void pathInside(Surface& s, const POINT* points, int count, Pixel colour) {
    const std::ptrdiff_t stride = s.width;
    int x0 = points[0].x, y0 = points[0].y;
    Pixel* p = s.pixels.data() + y0 * stride + x0;
    for (int i = 1; i < count; ++i) {
        const int x1 = points[i].x, y1 = points[i].y;
        const int dx = x1 - x0, dy = y1 - y0;
        if (dy == 0) {
            if (dx > 0) fillPixels(p, static_cast<std::size_t>(dx), colour);
            else fillPixels(p + dx + 1, static_cast<std::size_t>(-dx), colour);
            p += dx;
        } else if (dx == 0 || dx == dy || dx == -dy) {
            const std::ptrdiff_t step = (dy > 0 ? stride : -stride) + (dx > 0) - (dx < 0);
            int k = dy > 0 ? dy : -dy;
            for (; k >= 2; k -= 2, p += 2 * step) p[0] = colour, p[step] = colour;
            if (k != 0) *p = colour, p += step;
        } else {
            walkLineInside(s, x0, y0, x1, y1, colour);
            p += dy * stride + dx;
        }
        x0 = x1, y0 = y1;
    }
}

}  // namespace

// One look-up of the device context for the whole run of lines.
BOOL Polyline(HDC hDC, const POINT* lpPoints, int nCount) {
    DeviceContext* dc = deviceContexts().find(hDC);
    const int count = static_cast<int16_t>(nCount);
    if (dc == nullptr || lpPoints == nullptr || count < 2) return FALSE;
    Surface* s = dc->penVisible ? drawSurface(*dc) : nullptr;
    if (s == nullptr) return TRUE;
    const Box box = drawableBox(*dc, *s);
    const Pixel colour = dc->penColour;
    if (dc->penStyle.period != 0) {
        // the pattern runs on from one line of the path to the next
        int phase = 0;
        for (int i = 1; i < count; ++i)
            drawStyledLine(*s, box, lpPoints[i - 1].x, lpPoints[i - 1].y, lpPoints[i].x, lpPoints[i].y, colour,
                           dc->penStyle.pattern, dc->penStyle.period, &phase);
        return TRUE;
    }
    if (allInside(lpPoints, count, box)) {
        pathInside(*s, lpPoints, count, colour);
        return TRUE;
    }
    for (int i = 1; i < count; ++i)
        drawLineWithin(*s, box, lpPoints[i - 1].x, lpPoints[i - 1].y, lpPoints[i].x, lpPoints[i].y, colour);
    return TRUE;
}
