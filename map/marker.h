/*
 * marker.h -- projection of a position onto the client area, and the position marker.
 */
#ifndef ZELK_MARKER_H
#define ZELK_MARKER_H

#include "platform.h"

#define MARKER_REACH 6                   /* the glyph's 13 by 13 square reaches 6 pixels from its centre */
#define MARKER_COLOUR RGB(0, 255, 255) /* cyan: the marker as it always was */

short XOffset(short nRight);
short YOffset(short nBottom);
float EastWestFraction(float fEastWest);
float NorthSouthFraction(float fNorthSouth);
BOOL ProjectPosition(const RECT* rect, float fEastWest, float fNorthSouth, POINT* pt);
void SetMarker(HDC hDc, const RECT* rect, float fEastWest, float fNorthSouth);
BOOL MarkerGlyph(HDC hDc, short x, short y);
void Marker(HDC hDc, short x, short y);
void ColouredMarker(HDC hDc, short x, short y, COLORREF crColour);
/* The row of the topmost marker (the last drawn) whose 13 by 13 square holds (x, y), or -1. */
int MarkerAt(const RECT* prcClient, int x, int y);
/* The centre pixel of record nRow's marker on the client rectangle; FALSE when it has none. */
BOOL MarkerCentre(const RECT* prcClient, int nRow, POINT* pt);

#endif
