/*
 * marker.cpp -- the projection of a position onto the client area, and the position marker.
 */
#include "map/marker.h"

#include "track/extent.h"

#include <cmath>
#include <cstdint>

#define RIGHT_MARGIN 0.024  /* of the client width */
#define BOTTOM_MARGIN 0.045 /* of the client height */

__extension__ typedef __int128 HUGEINT;

/* The double d (0 < d < 1) as nMantissa / 2^nShift exactly. */
typedef struct tagEXACTFRACTION {
    int64_t nMantissa;
    int nShift;
} EXACTFRACTION;

static EXACTFRACTION ExactFraction(double d)
{
    EXACTFRACTION ef;
    int nExponent;
    double fFraction = frexp(d, &nExponent);

    ef.nMantissa = (int64_t)ldexp(fFraction, 53);
    ef.nShift = 53 - nExponent;
    return ef;
}

/* n times the exact value of the fraction, truncated toward zero. */
static short TruncatedProduct(short n, const EXACTFRACTION* pef)
{
    HUGEINT nProduct = (HUGEINT)n * pef->nMantissa;
    HUGEINT nMagnitude = (nProduct < 0 ? -nProduct : nProduct) >> pef->nShift;

    return (short)(nProduct < 0 ? -nMagnitude : nMagnitude);
}

/* Taken apart once: every projection needs both margins. */
short XOffset(short nRight)
{
    static const EXACTFRACTION efRight = ExactFraction(RIGHT_MARGIN);
    return TruncatedProduct(nRight, &efRight);
}

short YOffset(short nBottom)
{
    static const EXACTFRACTION efBottom = ExactFraction(BOTTOM_MARGIN);
    return TruncatedProduct(nBottom, &efBottom);
}

/*
 * The quotients are formed in double and rounded to float: for every finite float this gives
 * the float nearest to the exact quotient, as a single rounding would (1/5 and 1/13 repeat in
 * short binary periods, so no double quotient lies close enough to a float midpoint to tip).
 */
float EastWestFraction(float fEastWest)
{
    return (float)((MAP_WEST_EDGE - fEastWest) / MAP_LON_SPAN);
}

float NorthSouthFraction(float fNorthSouth)
{
    return (float)((MAP_NORTH_EDGE - fNorthSouth) / MAP_LAT_SPAN);
}

static BOOL FitsShort(double f)
{
    return f > -32769.0 && f < 32768.0;
}

/*
 * The pixel of a position: the plot area is the client area less the margins, spanning
 * 100 to 60 degrees west and 40 to 14 degrees north. FALSE, and no pixel, for a position
 * that is not finite or whose pixel leaves the 16-bit range.
 */
BOOL ProjectPosition(const RECT* rect, float fEastWest, float fNorthSouth, POINT* pt)
{
    short nXofst, nYofst;
    float fEW, fNS;
    double fX, fY;

    if (rect == NULL || !std::isfinite(fEastWest) || !std::isfinite(fNorthSouth))
        return FALSE;
    nXofst = XOffset(rect->right);
    nYofst = YOffset(rect->bottom);
    fEW = EastWestFraction(fEastWest);
    fNS = NorthSouthFraction(fNorthSouth);
    fX = (short)(rect->right - nXofst) * (double)fEW; /* exact in a double */
    fY = (short)(rect->bottom - nYofst) * (double)fNS;
    if (!FitsShort(fX) || !FitsShort(fY))
        return FALSE;
    pt->x = (short)fX;
    pt->y = (short)fY;
    return TRUE;
}

void SetMarker(HDC hDc, const RECT* rect, float fEastWest, float fNorthSouth)
{
    POINT pt;

    if (ProjectPosition(rect, fEastWest, fNorthSouth, &pt))
        Marker(hDc, pt.x, pt.y);
}

static BOOL GlyphFits(short n)
{
    return n - MARKER_REACH >= -32768 && n + MARKER_REACH <= 32767;
}

/*
 * The position marker's path in the pen selected: a horizontal and a vertical stroke and a
 * diamond, 13 by 13 pixels. Lines leave out their end point, so each corner is drawn as the start of
 * the next edge. One path covers it all: the diamond from its left corner round, the row from
 * the left corner to the right, back up the upper right edge (drawn again, in the same colour)
 * and the column down from the top. A glyph reaching past the 16-bit range draws nothing: its
 * coordinates would wrap around. The current position is left as it was.
 */
BOOL MarkerGlyph(HDC hDc, short x, short y)
{
    POINT apt[8];

    if (!GlyphFits(x) || !GlyphFits(y))
        return FALSE;
    apt[0].x = x - MARKER_REACH, apt[0].y = y;
    apt[1].x = x, apt[1].y = y - MARKER_REACH;
    apt[2].x = x + MARKER_REACH, apt[2].y = y;
    apt[3].x = x, apt[3].y = y + MARKER_REACH;
    apt[4] = apt[0];
    apt[5] = apt[2];
    apt[6] = apt[1];
    apt[7] = apt[3];
    Polyline(hDc, apt, 8);
    return TRUE;
}

/* The marker in its own pen; afterwards the current position is the diamond's left corner. */
void ColouredMarker(HDC hDc, short x, short y, COLORREF crColour)
{
    HPEN hPen, hOld;

    if (!GlyphFits(x) || !GlyphFits(y))
        return;
    hPen = CreatePen(PS_SOLID, 0, crColour);
    if (hPen == 0)
        return;
    hOld = SelectObject(hDc, hPen);
    MarkerGlyph(hDc, x, y);
    MoveTo(hDc, x - MARKER_REACH, y);
    SelectObject(hDc, hOld);
    DeleteObject(hPen);
}

void Marker(HDC hDc, short x, short y)
{
    ColouredMarker(hDc, x, y, MARKER_COLOUR);
}
