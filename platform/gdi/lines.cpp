// The current position and lines drawn with the selected pen.
#include "platform/gdi/state.h"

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
