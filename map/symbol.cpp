/*
 * symbol.cpp -- the intensity symbols and the track line's segments, drawn in horizontal runs
 * with the platform's own lines, so each pixel is the rule's exactly at every scale.
 */
#include "map/symbol.h"

#include "map/marker.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

/* The common track maps' colours, depression to category 5. */
static const COLORREF acrScale[CAT_H5 + 1] = {
    RGB(0, 255, 255),   /* CAT_NONE: the classic marker */
    RGB(94, 186, 255),  /* CAT_TD 5EBAFF */
    RGB(0, 250, 244),   /* CAT_TS 00FAF4 */
    RGB(255, 255, 204), /* CAT_H1 FFFFCC */
    RGB(255, 231, 117), /* CAT_H2 FFE775 */
    RGB(255, 193, 64),  /* CAT_H3 FFC140 */
    RGB(255, 143, 32),  /* CAT_H4 FF8F20 */
    RGB(255, 96, 96),   /* CAT_H5 FF6060 */
};

static BOOL StatusIs(const INTENSITY* pIntensity, LPCSTR szA, LPCSTR szB)
{
    return strcmp(pIntensity->szStatus, szA) == 0 || (szB != NULL && strcmp(pIntensity->szStatus, szB) == 0);
}

void IntensitySymbol(const INTENSITY* pIntensity, BYTE* pnColour, BYTE* pnShape)
{
    int nCategory = IntensityCategory(pIntensity);

    *pnColour = CAT_NONE;
    *pnShape = SHAPE_MARKER;
    if (pIntensity->szStatus[0] == 0)
        return;
    if (pIntensity->nWind > 0)
        *pnColour = (BYTE)WindCategory(pIntensity->nWind);
    else if (nCategory == CAT_NONTROPICAL || StatusIs(pIntensity, "TD", "SD"))
        *pnColour = CAT_TD;
    else if (StatusIs(pIntensity, "TS", "SS"))
        *pnColour = CAT_TS;
    else if (StatusIs(pIntensity, "HU", "TY"))
        *pnColour = CAT_H1;
    else
        return; /* a code of its own and no wind: nothing to say of its intensity */
    *pnShape = nCategory == CAT_SUBTROPICAL ? SHAPE_SQUARE : nCategory == CAT_NONTROPICAL ? SHAPE_TRIANGLE : SHAPE_CIRCLE;
}

COLORREF SymbolColour(int nColour)
{
    return nColour >= CAT_NONE && nColour <= CAT_H5 ? acrScale[nColour] : acrScale[CAT_NONE];
}

int SymbolScale(const RECT* lpRect)
{
    int kAcross = (lpRect->right - lpRect->left) / SYMBOL_BASE_WIDTH;
    int kDown = (lpRect->bottom - lpRect->top) / SYMBOL_BASE_HEIGHT;
    int k = kAcross < kDown ? kAcross : kDown;

    return k > 1 ? k : 1;
}

int ShapeReach(int nShape, int k)
{
    return nShape == SHAPE_MARKER ? MARKER_REACH : SYMBOL_REACH * k;
}

/* Pixels x0 to x1 of row y, both drawn. */
static void Run(HDC hDc, int x0, int x1, int y)
{
    MoveTo(hDc, x0, y);
    LineTo(hDc, x1 + 1, y);
}

/* The widest dx on row dy with 4 (dx^2 + dy^2) <= nLimit4 (the radius doubled, squared), or -1. */
static int HalfWidth(int dy, long nLimit4)
{
    long nRest = nLimit4 - 4L * dy * dy;
    int dx;

    if (nRest < 0)
        return -1;
    for (dx = (int)(sqrt((double)nRest) / 2.0) + 1; dx > 0 && 4L * dx * dx > nRest; dx--)
        ;
    return dx;
}

/* The pixels within a radius of r/2 (r odd: 9 and 11 are 4.5 and 5.5) of (x, y). */
static void Disc(HDC hDc, int x, int y, int nHalves)
{
    long nLimit4 = (long)nHalves * nHalves;
    int nRows = nHalves / 2, dy, w;

    for (dy = -nRows; dy <= nRows; dy++)
        if ((w = HalfWidth(dy, nLimit4)) >= 0)
            Run(hDc, x - w, x + w, y + dy);
}

static void Square(HDC hDc, int x, int y, int nReach)
{
    int dy;

    for (dy = -nReach; dy <= nReach; dy++)
        Run(hDc, x - nReach, x + nReach, y + dy);
}

/* The triangle with its apex at (x, y - 5k) and its base on row y + 5k, inset by j pixels. */
static void TriangleOutline(HDC hDc, int x, int y, int k, int j)
{
    POINT apt[4];
    int r = SYMBOL_REACH * k;

    apt[0].x = x, apt[0].y = y - r + 2 * j;
    apt[1].x = x - r + 2 * j, apt[1].y = y + r - j;
    apt[2].x = x + r - 2 * j, apt[2].y = y + r - j;
    apt[3] = apt[0];
    Polyline(hDc, apt, 4);
}

static void TriangleFill(HDC hDc, int x, int y, int k)
{
    int r = SYMBOL_REACH * k, dy, w;

    for (dy = -r; dy <= r; dy++) {
        w = (dy + r) / 2;
        Run(hDc, x - w, x + w, y + dy);
    }
}

void DrawSymbol(HDC hDc, int x, int y, int nShape, int k, HPEN hFill, HPEN hEdge)
{
    HGDIOBJ hOld;
    int j;

    if (nShape == SHAPE_MARKER) {
        hOld = SelectObject(hDc, hFill);
        MarkerGlyph(hDc, (short)x, (short)y);
        SelectObject(hDc, hOld);
        return;
    }
    hOld = SelectObject(hDc, hEdge);
    if (nShape == SHAPE_CIRCLE)
        Disc(hDc, x, y, 11 * k);
    else if (nShape == SHAPE_SQUARE)
        Square(hDc, x, y, 5 * k);
    SelectObject(hDc, hFill);
    if (nShape == SHAPE_CIRCLE)
        Disc(hDc, x, y, 9 * k);
    else if (nShape == SHAPE_SQUARE)
        Square(hDc, x, y, 4 * k);
    else
        TriangleFill(hDc, x, y, k);
    if (nShape == SHAPE_TRIANGLE) {
        SelectObject(hDc, hEdge);
        for (j = 0; j < k; j++)
            TriangleOutline(hDc, x, y, k, j);
    }
    SelectObject(hDc, hOld);
}

/* Whether the segment runs more across than down: its copies then lie above and below it. */
static BOOL Flat(POINT ptFrom, POINT ptTo)
{
    return abs(ptTo.x - ptFrom.x) >= abs(ptTo.y - ptFrom.y);
}

/* The segment moved by d pixels across it; its end point is left out, as the next one starts there. */
static void Across(HDC hDc, POINT ptFrom, POINT ptTo, int d)
{
    int dx = Flat(ptFrom, ptTo) ? 0 : d, dy = Flat(ptFrom, ptTo) ? d : 0;

    MoveTo(hDc, ptFrom.x + dx, ptFrom.y + dy);
    LineTo(hDc, ptTo.x + dx, ptTo.y + dy);
}

void UnderlineSegment(HDC hDc, POINT ptFrom, POINT ptTo, int k)
{
    int d;

    for (d = -k; d <= k; d++)
        Across(hDc, ptFrom, ptTo, d);
}

/* Every other pixel of the line from ptFrom to ptTo (its end left out, as LineTo leaves it), moved d across. */
static void DottedLine(HDC hDc, POINT ptFrom, POINT ptTo, int d)
{
    int nAcross = Flat(ptFrom, ptTo) ? 0 : d, nDown = Flat(ptFrom, ptTo) ? d : 0;
    int dx = abs(ptTo.x - ptFrom.x), dy = -abs(ptTo.y - ptFrom.y);
    int sx = ptFrom.x < ptTo.x ? 1 : -1, sy = ptFrom.y < ptTo.y ? 1 : -1;
    int nError = dx + dy, x = ptFrom.x, y = ptFrom.y, n = 0, e2;

    while (x != ptTo.x || y != ptTo.y) {
        if (n++ % 2 == 0) {
            MoveTo(hDc, x + nAcross, y + nDown);
            LineTo(hDc, x + nAcross + 1, y + nDown);
        }
        e2 = 2 * nError;
        if (e2 >= dy)
            nError += dy, x += sx;
        if (e2 <= dx)
            nError += dx, y += sy;
    }
}

void ColourSegment(HDC hDc, POINT ptFrom, POINT ptTo, int k, BOOL bDotted)
{
    int d;

    for (d = -(k - 1) / 2; d <= k / 2; d++) {
        if (bDotted)
            DottedLine(hDc, ptFrom, ptTo, d);
        else
            Across(hDc, ptFrom, ptTo, d);
    }
}
