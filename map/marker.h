/*
 * marker.h -- projection of a position onto the client area, and the position marker.
 */
#ifndef ZELK_MARKER_H
#define ZELK_MARKER_H

#include "platform.h"

short XOffset(short nRight);
short YOffset(short nBottom);
float EastWestFraction(float fEastWest);
float NorthSouthFraction(float fNorthSouth);
BOOL ProjectPosition(const RECT* rect, float fEastWest, float fNorthSouth, POINT* pt);
void SetMarker(HDC hDc, const RECT* rect, float fEastWest, float fNorthSouth);
BOOL MarkerGlyph(HDC hDc, short x, short y);
void Marker(HDC hDc, short x, short y);
void ColouredMarker(HDC hDc, short x, short y, COLORREF crColour);

#endif
