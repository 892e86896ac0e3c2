/*
 * seasonlayer.cpp -- the season's storms under the track, as the common season maps draw them:
 * segments in the colour of the category each starts from over a black underline, dotted where
 * that position is not tropical, a dot each day at 00 UTC and each storm named at its start.
 */
#include "map/seasonlayer.h"

#include "map/labels.h"
#include "map/marker.h"
#include "map/symbol.h"
#include "track/season.h"

#include <string.h>

typedef struct tagSEASONSEGMENT {
    POINT ptFrom;
    POINT ptTo;
    BYTE nColour; /* CAT_NONE to CAT_H5 */
    BYTE bDotted;
    short nStorm;
    int nPoint;     /* its first position, in aPoint; the next is its last */
    POINT ptPoint;  /* the two positions' own pixels, before the clip */
    POINT ptNext;
} SEASONSEGMENT;

typedef struct tagSEASONDOT {
    POINT pt;
    BYTE nColour;
} SEASONDOT;

static SEASONSEGMENT aSegment[SEASON_POINTS];
static int nSegments;
static SEASONDOT aDot[SEASON_POINTS];
static int nDots;
static LABELPLACE aLabel[SEASON_STORMS];
static LPCSTR aszLabel[SEASON_STORMS];
static int nLabels;
static RECT arcBox[TRACK_RECORD_ROWS + SEASON_POINTS]; /* what the names keep clear of */
static char szCaption[SEASON_CAPTION_CHARS];
static BOOL bLineColours;
static int nDotReach;
static int nStepped = -1;
static DWORD dwSteppedIn; /* the season stepped through: another one shown ends the stepping */

void StepSeasonStorm(int nStorm)
{
    nStepped = nStorm;
    dwSteppedIn = SeasonChange();
}

int SteppedSeasonStorm(void)
{
    if (ShownSeason() == NULL || dwSteppedIn != SeasonChange() || nStepped >= ShownSeason()->nStorms)
        return -1;
    return nStepped;
}

static long SquaredDistance(POINT a, POINT b)
{
    return (long)(a.x - b.x) * (a.x - b.x) + (long)(a.y - b.y) * (a.y - b.y);
}

/* The square of the distance from pt to the segment from a to b. */
static double SegmentDistance(POINT pt, POINT a, POINT b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    double t = l > 0.0 ? ((pt.x - a.x) * dx + (pt.y - a.y) * dy) / l : 0.0, ex, ey;

    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    ex = a.x + t * dx - pt.x;
    ey = a.y + t * dy - pt.y;
    return ex * ex + ey * ey;
}

int SeasonStormAt(int x, int y, int nReach, int* pnPoint)
{
    POINT pt;
    double d, dBest = (double)nReach * nReach + 0.5;
    int i, nBest = -1;

    pt.x = x;
    pt.y = y;
    for (i = 0; i < nSegments; i++) {
        d = SegmentDistance(pt, aSegment[i].ptFrom, aSegment[i].ptTo);
        if (d > dBest)
            continue;
        dBest = d;
        nBest = i;
    }
    if (nBest < 0)
        return -1;
    *pnPoint = aSegment[nBest].nPoint;
    if (SquaredDistance(pt, aSegment[nBest].ptNext) < SquaredDistance(pt, aSegment[nBest].ptPoint))
        (*pnPoint)++;
    return aSegment[nBest].nStorm;
}

int SeasonLabelBoxes(RECT* arc, int nMax)
{
    int i;

    for (i = 0; i < nLabels && i < nMax; i++)
        arc[i] = aLabel[i].rc;
    return i;
}

LPCSTR SeasonLayerCaption(void)
{
    return szCaption;
}

void SeasonColoursDrawn(BOOL* abColour, BOOL* pbNoIntensity)
{
    int i;

    for (i = 0; bLineColours && i < nSegments; i++) {
        if (aSegment[i].nColour == CAT_NONE)
            *pbNoIntensity = TRUE;
        else
            abColour[aSegment[i].nColour] = TRUE;
    }
}

/*
 * The part of the line from a to b inside prc (right and bottom inside too), Liang and Barsky's
 * way; FALSE when none of it is.
 */
static BOOL ClipLine(const RECT* prc, POINT a, POINT b, POINT* pa, POINT* pb)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double ap[4] = { -dx, dx, -dy, dy };
    const double aq[4] = { (double)a.x - prc->left, (double)prc->right - a.x, (double)a.y - prc->top,
                           (double)prc->bottom - a.y };
    double t0 = 0.0, t1 = 1.0, r;
    int i;

    for (i = 0; i < 4; i++) {
        if (ap[i] == 0.0) {
            if (aq[i] < 0.0)
                return FALSE;
            continue;
        }
        r = aq[i] / ap[i];
        if (ap[i] < 0.0 && r > t0)
            t0 = r;
        else if (ap[i] > 0.0 && r < t1)
            t1 = r;
        if (t0 > t1)
            return FALSE;
    }
    pa->x = a.x + (long)(t0 * dx + (t0 * dx < 0 ? -0.5 : 0.5));
    pa->y = a.y + (long)(t0 * dy + (t0 * dy < 0 ? -0.5 : 0.5));
    pb->x = a.x + (long)(t1 * dx + (t1 * dx < 0 ? -0.5 : 0.5));
    pb->y = a.y + (long)(t1 * dy + (t1 * dy < 0 ? -0.5 : 0.5));
    return TRUE;
}

static BOOL Inside(const RECT* prc, POINT pt)
{
    return pt.x >= prc->left && pt.x <= prc->right && pt.y >= prc->top && pt.y <= prc->bottom;
}

/* A position's colour and whether its segment is dotted, by the palette's rule for the track. */
static void PointLook(const SEASONPOINT* pPoint, BYTE* pnColour, BOOL* pbDotted)
{
    BYTE nShape;

    IntensitySymbol(&pPoint->intensity, pnColour, &nShape);
    *pbDotted = nShape == SHAPE_TRIANGLE;
}

/* Storm s's segments and dots, clipped to prcInner, where its underline stays in the map area. */
static void MakeStormLines(const SEASON* pSeason, int s, const RECT* prcMap, const RECT* prcInner, POINT* pptFirst,
                           POINT* pptMotion, BOOL* pbFirst)
{
    const SEASONSTORM* pStorm = &pSeason->aStorm[s];
    POINT pt, ptLast = { 0, 0 }, a, b;
    BOOL bLast = FALSE, bDotted, bLastDotted = FALSE;
    BYTE nColour, nLastColour = CAT_NONE;
    int i;

    *pbFirst = FALSE;
    pptMotion->x = pptMotion->y = 0;
    for (i = 0; i < pStorm->nPoints; i++) {
        const SEASONPOINT* pPoint = &pSeason->aPoint[pStorm->nFirst + i];
        BOOL bPlaced = ProjectPosition(prcMap, pPoint->fLon, pPoint->fLat, &pt);

        PointLook(pPoint, &nColour, &bDotted);
        if (bPlaced && *pbFirst && pptMotion->x == 0 && pptMotion->y == 0) {
            pptMotion->x = pt.x - pptFirst->x;
            pptMotion->y = pt.y - pptFirst->y;
        }
        if (bPlaced && !*pbFirst && Inside(prcInner, pt)) {
            *pptFirst = pt;
            *pbFirst = TRUE;
        }
        if (bPlaced && pPoint->nTime == 0 && Inside(prcInner, pt) && nDots < SEASON_POINTS) {
            aDot[nDots].pt = pt;
            aDot[nDots++].nColour = bLineColours ? nColour : CAT_NONE;
        }
        if (bPlaced && bLast && nSegments < SEASON_POINTS && ClipLine(prcInner, ptLast, pt, &a, &b)) {
            aSegment[nSegments].ptFrom = a;
            aSegment[nSegments].ptTo = b;
            aSegment[nSegments].nColour = bLineColours ? nLastColour : CAT_NONE;
            aSegment[nSegments].nStorm = (short)s;
            aSegment[nSegments].nPoint = pStorm->nFirst + i - 1;
            aSegment[nSegments].ptPoint = ptLast;
            aSegment[nSegments].ptNext = pt;
            aSegment[nSegments++].bDotted = (BYTE)(bLineColours && bLastDotted);
        }
        bLast = bPlaced;
        ptLast = pt;
        nLastColour = nColour;
        bLastDotted = bDotted;
    }
}

/* Storm s's name at its first position on the map, moving the way the storm first does there. */
static void AddStormLabel(HDC hDc, const SEASONSTORM* pStorm, POINT pt, POINT ptMotion)
{
    LABELPLACE* pl = &aLabel[nLabels];
    DWORD dwExtent = GetTextExtent(hDc, pStorm->szLabel, (int)strlen(pStorm->szLabel));

    memset(pl, 0, sizeof(*pl));
    pl->pt = pt;
    pl->nReach = nDotReach;
    pl->nWidth = LOWORD(dwExtent);
    pl->nHeight = HIWORD(dwExtent);
    pl->dxMotion = ptMotion.x;
    pl->dyMotion = ptMotion.y;
    aszLabel[nLabels++] = pStorm->szLabel;
}

void MakeSeasonLayer(HDC hDc, const RECT* lpRect, const RECT* prcArea, int k, BOOL bColours, HFONT hFont, const RECT* arcMarkers,
                     int nMarkers)
{
    const SEASON* pSeason = ShownSeason();
    RECT rcInner;
    HGDIOBJ hOld = 0;
    POINT ptFirst = { 0, 0 }, ptMotion = { 0, 0 };
    BOOL bFirst;
    int s, i, nBoxes;

    nSegments = nDots = nLabels = 0;
    szCaption[0] = '\0';
    bLineColours = bColours;
    nDotReach = k;
    if (pSeason == NULL)
        return;
    SeasonCaption(pSeason, szCaption);
    rcInner.left = prcArea->left + k;
    rcInner.top = prcArea->top + k;
    rcInner.right = prcArea->right - 1 - k;
    rcInner.bottom = prcArea->bottom - 1 - k;
    if (hFont)
        hOld = SelectObject(hDc, hFont);
    for (s = 0; s < pSeason->nStorms; s++) {
        MakeStormLines(pSeason, s, lpRect, &rcInner, &ptFirst, &ptMotion, &bFirst);
        if (bFirst && hFont)
            AddStormLabel(hDc, &pSeason->aStorm[s], ptFirst, ptMotion);
    }
    if (hFont)
        SelectObject(hDc, hOld);
    /* each name clear of the track's markers and the season's dots */
    memcpy(arcBox, arcMarkers, (size_t)nMarkers * sizeof(RECT));
    for (nBoxes = nMarkers, i = 0; i < nDots; i++, nBoxes++) {
        arcBox[nBoxes].left = aDot[i].pt.x - k;
        arcBox[nBoxes].top = aDot[i].pt.y - k;
        arcBox[nBoxes].right = aDot[i].pt.x + k + 1;
        arcBox[nBoxes].bottom = aDot[i].pt.y + k + 1;
    }
    PlaceLabels(prcArea, arcBox, nBoxes, aLabel, nLabels);
}

static HPEN LinePen(const HPEN* ahColour, HPEN hGrey, int nColour)
{
    return bLineColours ? ahColour[nColour] : hGrey;
}

/* A square of 2k + 1 pixels round the point, one row at a time. */
static void DrawDot(HDC hDc, POINT pt)
{
    int y;

    for (y = pt.y - nDotReach; y <= pt.y + nDotReach; y++) {
        MoveTo(hDc, pt.x - nDotReach, y);
        LineTo(hDc, pt.x + nDotReach + 1, y);
    }
}

/* The storm stepped to over the others: white over its black underline. */
static void DrawSteppedStorm(HDC hDc, HPEN hBlack)
{
    const int nStorm = SteppedSeasonStorm();
    HPEN hWhite;
    int i;

    if (nStorm < 0 || (hWhite = CreatePen(PS_SOLID, 0, RGB(255, 255, 255))) == 0)
        return;
    SelectObject(hDc, hBlack);
    for (i = 0; i < nSegments; i++)
        if (aSegment[i].nStorm == nStorm)
            UnderlineSegment(hDc, aSegment[i].ptFrom, aSegment[i].ptTo, nDotReach);
    SelectObject(hDc, hWhite);
    for (i = 0; i < nSegments; i++)
        if (aSegment[i].nStorm == nStorm)
            ColourSegment(hDc, aSegment[i].ptFrom, aSegment[i].ptTo, nDotReach, FALSE);
    SelectObject(hDc, hBlack);
    DeleteObject(hWhite);
}

void DrawSeasonLayer(HDC hDc, HFONT hFont, HPEN hBlack, const HPEN* ahColour)
{
    HPEN hGrey;
    HGDIOBJ hOld;
    int i;

    if (nSegments == 0 && nDots == 0 && nLabels == 0)
        return;
    hGrey = CreatePen(PS_SOLID, 0, SEASON_LINE_COLOUR);
    if (hGrey == 0)
        return;
    /* every underline first, so that where two storms cross both lines run on */
    hOld = SelectObject(hDc, hBlack);
    for (i = 0; i < nSegments; i++)
        UnderlineSegment(hDc, aSegment[i].ptFrom, aSegment[i].ptTo, nDotReach);
    for (i = 0; i < nSegments; i++) {
        SelectObject(hDc, LinePen(ahColour, hGrey, aSegment[i].nColour));
        ColourSegment(hDc, aSegment[i].ptFrom, aSegment[i].ptTo, nDotReach, aSegment[i].bDotted);
    }
    for (i = 0; i < nDots; i++) {
        SelectObject(hDc, LinePen(ahColour, hGrey, aDot[i].nColour));
        DrawDot(hDc, aDot[i].pt);
    }
    DrawSteppedStorm(hDc, hBlack);
    SelectObject(hDc, hOld);
    DeleteObject(hGrey);
    if (hFont == 0 || nLabels == 0)
        return;
    hOld = SelectObject(hDc, hFont);
    for (i = 0; i < nLabels; i++)
        TextOut(hDc, aLabel[i].rc.left, aLabel[i].rc.top, aszLabel[i], (int)strlen(aszLabel[i]));
    SelectObject(hDc, hOld);
}
