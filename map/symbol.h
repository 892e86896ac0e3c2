/*
 * symbol.h -- the intensity symbols as the common track maps draw them: a filled circle, square
 * or triangle with a black edge, its colour from the wind (Saffir-Simpson), its shape from the
 * stage; and the track line's segments in the colour of the position each starts from.
 */
#ifndef ZELK_MAP_SYMBOL_H
#define ZELK_MAP_SYMBOL_H

#include "map/marker.h"
#include "platform.h"
#include "track/track.h"

#define SHAPE_MARKER 0   /* no intensity: the classic cyan marker */
#define SHAPE_CIRCLE 1   /* a tropical cyclone: TD, TS, HU, TY and codes the program does not know */
#define SHAPE_SQUARE 2   /* subtropical: SD, SS */
#define SHAPE_TRIANGLE 3 /* not tropical: EX, LO, WV, DB and the other stages that are not */
#define SHAPE_COUNT 4

#define SYMBOL_BASE_WIDTH 565 /* sizes are multiplied by the whole number of times the client holds this */
#define SYMBOL_BASE_HEIGHT 375

#define SYMBOL_REACH 5  /* a symbol reaches 5 pixels (times the scale) from its centre pixel */

/* The colour (CAT_TD to CAT_H5, or CAT_NONE) and shape of an intensity; CAT_NONE and
   SHAPE_MARKER for a record with neither a wind nor a known status. */
void IntensitySymbol(const INTENSITY* pIntensity, BYTE* pnColour, BYTE* pnShape);
/* The fill of colour CAT_TD to CAT_H5; the classic marker's cyan for CAT_NONE. */
COLORREF SymbolColour(int nColour);
/* k: the largest whole number with 565k and 375k within the rectangle's width and height, at least 1. */
int SymbolScale(const RECT* lpRect);
/* How far the shape reaches from its centre pixel at scale k. */
int ShapeReach(int nShape, int k);

/*
 * One symbol centred on (x, y), at scale k: the edge in hEdge, the fill in hFill, both selected
 * here and the device context's pen given back. SHAPE_MARKER draws the classic glyph in hFill.
 */
void DrawSymbol(HDC hDc, int x, int y, int nShape, int k, HPEN hFill, HPEN hEdge);

/* The black underline of a segment, 2k + 1 pixels wide across it, in the pen selected. */
void UnderlineSegment(HDC hDc, POINT ptFrom, POINT ptTo, int k);
/* The segment's coloured line, k pixels wide, in the pen selected; every other pixel when dotted. */
void ColourSegment(HDC hDc, POINT ptFrom, POINT ptTo, int k, BOOL bDotted);

#endif
