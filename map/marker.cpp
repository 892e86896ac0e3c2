/*
 * marker.cpp -- the projection of a position onto the client area, and the position marker.
 */
#include "map/marker.h"

#include "track/extent.h"

#include <cmath>
#include <cstdint>

#define RIGHT_MARGIN 0.024  /* of the client width */
#define BOTTOM_MARGIN 0.045 /* of the client height */
#define MARKER_REACH 6      /* the glyph covers 6 pixels either side of its centre */
#define MARKER_COLOUR 0x00FFFF00L

__extension__ typedef __int128 HUGEINT;

/* n times the exact value of the double d (0 < d < 1), truncated toward zero. */
static short TruncatedProduct(short n, double d)
{
    int nExponent;
    double fFraction = frexp(d, &nExponent);
    int64_t nMantissa = (int64_t)ldexp(fFraction, 53); /* d = nMantissa / 2^(53 - nExponent) */
    HUGEINT nProduct = (HUGEINT)n * nMantissa;
    HUGEINT nMagnitude = (nProduct < 0 ? -nProduct : nProduct) >> (53 - nExponent);

    return (short)(nProduct < 0 ? -nMagnitude : nMagnitude);
}

short XOffset(short nRight)
{
    return TruncatedProduct(nRight, RIGHT_MARGIN);
}

short YOffset(short nBottom)
{
    return TruncatedProduct(nBottom, BOTTOM_MARGIN);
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
 * The position marker: a horizontal and a vertical stroke and a diamond, 13 by 13 pixels in
 * cyan. LineTo leaves out its end point, so each corner is drawn as the start of the next edge.
 * A glyph reaching past the 16-bit range draws nothing: its coordinates would wrap around.
 */
void Marker(HDC hDc, short x, short y)
{
    HPEN hPen, hOld;

    if (!GlyphFits(x) || !GlyphFits(y))
        return;
    hPen = CreatePen(PS_SOLID, 0, MARKER_COLOUR);
    if (hPen == 0)
        return;
    hOld = SelectObject(hDc, hPen);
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
