// The position marker as it was first drawn, the glyph's nine strokes one MoveTo or LineTo at a
// time in a cyan pen of its own: the independent picture that faster marker drawing must match.
#ifndef ZELK_TESTS_MAP_CLASSIC_MARKER_H
#define ZELK_TESTS_MAP_CLASSIC_MARKER_H

#include "platform.h"

inline void ClassicMarker(HDC hDc, short x, short y) {
    HPEN hPen = CreatePen(PS_SOLID, 0, 0x00FFFF00L);
    HPEN hOld = SelectObject(hDc, hPen);
    MoveTo(hDc, x - 5, y);
    LineTo(hDc, x + 6, y);
    MoveTo(hDc, x, y - 5);
    LineTo(hDc, x, y + 6);
    MoveTo(hDc, x - 6, y);
    LineTo(hDc, x, y - 6);
    LineTo(hDc, x + 6, y);
    LineTo(hDc, x, y + 6);
    LineTo(hDc, x - 6, y);
    SelectObject(hDc, hOld);
    DeleteObject(hPen);
}

#endif
