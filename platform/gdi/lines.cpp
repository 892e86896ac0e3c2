// The current position and lines drawn with the selected pen.
#include "platform/gdi/state.h"

#include <algorithm>
#include <cstddef>

using namespace zelk::gdi;

DWORD MoveTo(HDC hDC, int X, int Y) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return 0;
    POINT previous = dc->position;
    dc->position = {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
    return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

BOOL LineTo(HDC hDC, int X, int Y) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return FALSE;
    POINT end{static_cast<int16_t>(X), static_cast<int16_t>(Y)};
    Surface* s = dc->penVisible ? drawSurface(*dc) : nullptr;
    if (s != nullptr)
        drawLineWithin(*s, drawableBox(*dc, *s), dc->position.x, dc->position.y, end.x, end.y, dc->penColour);
    dc->position = end;
    return TRUE;
}

namespace {

// Whether every point lies inside the box: then so does every pixel of the lines between them.
bool allInside(const POINT* points, int count, const Box& box) {
    bool inside = true;
    for (int i = 0; i < count; ++i)
        inside &= points[i].x >= box.left && points[i].x < box.right && points[i].y >= box.top && points[i].y < box.bottom;
    return inside;
}

// A line whose pixels all lie on the surface: straight and diagonal ones need no clipping at all.
void lineInside(Surface& s, Box box, int x0, int y0, int x1, int y1, Pixel colour) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = dx != 0 ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    if (dx != 0 && dy != 0 && dx != dy && dx != -dy) {
        walkLineWithin(s, box, x0, y0, x1, y1, colour);
        return;
    }
    if (dy == 0) {
        Pixel* row = s.row(y0);
        if (dx > 0) fillPixels(row + x0, static_cast<std::size_t>(dx), colour);
        else fillPixels(row + x1 + 1, static_cast<std::size_t>(-dx), colour);
        return;
    }
    const std::ptrdiff_t step = (dy > 0 ? s.width : dy < 0 ? -s.width : 0) + (dx > 0 ? 1 : dx < 0 ? -1 : 0);
    Pixel* p = s.row(y0) + x0;
    for (int i = 0; i < n; ++i, p += step) *p = colour;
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
    if (allInside(lpPoints, count, box)) {
        for (int i = 1; i < count; ++i)
            lineInside(*s, box, lpPoints[i - 1].x, lpPoints[i - 1].y, lpPoints[i].x, lpPoints[i].y, colour);
        return TRUE;
    }
    for (int i = 1; i < count; ++i)
        drawLineWithin(*s, box, lpPoints[i - 1].x, lpPoints[i - 1].y, lpPoints[i].x, lpPoints[i].y, colour);
    return TRUE;
}
