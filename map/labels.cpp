/*
 * labels.cpp -- the places of labels and of the legend, as rectangles; made when the track, the
 * options or the size change, never while painting.
 */
#include "map/labels.h"

#include <stdlib.h>

#define PLACES 8

BOOL BoxesMeet(const RECT* a, const RECT* b)
{
    return a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom;
}

long SharedPixels(const RECT* a, const RECT* b)
{
    long nWidth = (a->right < b->right ? a->right : b->right) - (a->left > b->left ? a->left : b->left);
    long nHeight = (a->bottom < b->bottom ? a->bottom : b->bottom) - (a->top > b->top ? a->top : b->top);

    return nWidth > 0 && nHeight > 0 ? nWidth * nHeight : 0;
}

static void OffsetBox(RECT* prc, int dx, int dy)
{
    prc->left += dx;
    prc->right += dx;
    prc->top += dy;
    prc->bottom += dy;
}

static BOOL Inside(const RECT* prc, const RECT* prcArea)
{
    return prc->left >= prcArea->left && prc->top >= prcArea->top && prc->right <= prcArea->right &&
           prc->bottom <= prcArea->bottom;
}

/* The eight places around a marker: right, upper right, above... as steps (-1, 0, 1) across and down. */
static const signed char anStepX[PLACES] = { 1, 1, 0, -1, -1, -1, 0, 1 };
static const signed char anStepY[PLACES] = { 0, -1, -1, -1, 0, 1, 1, 1 };

/* The label's cell in place i beside its marker's square: across from a side, or corner to corner. */
static void PlaceBox(const LABELPLACE* pl, int i, RECT* prc)
{
    BOOL bCorner = anStepX[i] != 0 && anStepY[i] != 0;
    int nNear = pl->nReach + (bCorner ? 0 : LABEL_GAP);

    if (anStepX[i] > 0)
        prc->left = pl->pt.x + nNear + 1;
    else if (anStepX[i] < 0)
        prc->left = pl->pt.x - nNear - pl->nWidth;
    else
        prc->left = pl->pt.x - pl->nWidth / 2;
    if (anStepY[i] > 0)
        prc->top = pl->pt.y + nNear + 1;
    else if (anStepY[i] < 0)
        prc->top = pl->pt.y - nNear - pl->nHeight;
    else
        prc->top = pl->pt.y - pl->nHeight / 2;
    prc->right = prc->left + pl->nWidth;
    prc->bottom = prc->top + pl->nHeight;
}

/*
 * The places in the order they are tried: across the motion first, on its right-hand side before
 * its left (on the map's pixels, y down), then the places nearer to along it; right first when
 * the track does not move there.
 */
static void OrderPlaces(const LABELPLACE* pl, int* anOrder)
{
    long anAlong[PLACES], anSide[PLACES];
    int i, j, n;

    for (i = 0; i < PLACES; i++) {
        /* |cos| of the angle to the motion, times a common length: 2 for the straight steps */
        anAlong[i] = labs((long)anStepX[i] * pl->dxMotion + (long)anStepY[i] * pl->dyMotion) *
                     (anStepX[i] && anStepY[i] ? 141L : 200L);
        anSide[i] = (long)pl->dxMotion * anStepY[i] - (long)pl->dyMotion * anStepX[i];
        anOrder[i] = i;
    }
    for (i = 1; i < PLACES; i++) {
        n = anOrder[i];
        for (j = i; j > 0 && (anAlong[anOrder[j - 1]] > anAlong[n] ||
                              (anAlong[anOrder[j - 1]] == anAlong[n] && anSide[anOrder[j - 1]] < anSide[n]));
             j--)
            anOrder[j] = anOrder[j - 1];
        anOrder[j] = n;
    }
}

static BOOL PlaceIsFree(const RECT* prc, const RECT* prcArea, const RECT* arcMarkers, int nMarkers,
                        const LABELPLACE* aLabels, int nPlaced)
{
    int i;

    if (!Inside(prc, prcArea))
        return FALSE;
    for (i = 0; i < nMarkers; i++)
        if (BoxesMeet(prc, &arcMarkers[i]))
            return FALSE;
    for (i = 0; i < nPlaced; i++)
        if (BoxesMeet(prc, &aLabels[i].rc))
            return FALSE;
    return TRUE;
}

/* What a place covers, for a label with no free place: a pixel of another label outweighs any
   number of marker pixels, as two labels over each other read as neither. */
static long CoveredCost(const RECT* prc, const RECT* arcMarkers, int nMarkers, const LABELPLACE* aLabels, int nPlaced)
{
    long nMarker = 0, nLabel = 0;
    int i;

    for (i = 0; i < nMarkers; i++)
        nMarker += SharedPixels(prc, &arcMarkers[i]);
    for (i = 0; i < nPlaced; i++)
        nLabel += SharedPixels(prc, &aLabels[i].rc);
    return nLabel * 1000000L + nMarker;
}

/* The rectangle moved the least that puts it inside the area, as far as it fits. */
static void MoveInside(RECT* prc, const RECT* prcArea)
{
    int dx = 0, dy = 0;

    if (prc->right > prcArea->right)
        dx = prcArea->right - prc->right;
    if (prc->left + dx < prcArea->left)
        dx = prcArea->left - prc->left;
    if (prc->bottom > prcArea->bottom)
        dy = prcArea->bottom - prc->bottom;
    if (prc->top + dy < prcArea->top)
        dy = prcArea->top - prc->top;
    OffsetBox(prc, dx, dy);
}

static void PlaceOne(const RECT* prcArea, const RECT* arcMarkers, int nMarkers, LABELPLACE* aLabels, int nPlaced)
{
    LABELPLACE* pl = &aLabels[nPlaced];
    int anOrder[PLACES];
    long nLeast = -1, nCovered;
    RECT rc;
    int i;

    OrderPlaces(pl, anOrder);
    PlaceBox(pl, anOrder[0], &pl->rc);
    for (i = 0; i < PLACES; i++) {
        PlaceBox(pl, anOrder[i], &rc);
        if (PlaceIsFree(&rc, prcArea, arcMarkers, nMarkers, aLabels, nPlaced)) {
            pl->rc = rc;
            return;
        }
        if (!Inside(&rc, prcArea))
            continue;
        nCovered = CoveredCost(&rc, arcMarkers, nMarkers, aLabels, nPlaced);
        if (nLeast < 0 || nCovered < nLeast) {
            nLeast = nCovered;
            pl->rc = rc;
        }
    }
    /* no place lies wholly inside: the first, moved in as far as it fits */
    if (nLeast < 0)
        MoveInside(&pl->rc, prcArea);
}

void PlaceLabels(const RECT* prcArea, const RECT* arcMarkers, int nMarkers, LABELPLACE* aLabels, int nLabels)
{
    int i;

    for (i = 0; i < nLabels; i++)
        PlaceOne(prcArea, arcMarkers, nMarkers, aLabels, i);
}

void CornerBox(const RECT* prcArea, int nCorner, int nInset, int nWidth, int nHeight, RECT* prc)
{
    BOOL bRight = nCorner == CORNER_LOWER_RIGHT || nCorner == CORNER_UPPER_RIGHT;
    BOOL bLower = nCorner == CORNER_LOWER_RIGHT || nCorner == CORNER_LOWER_LEFT;

    prc->left = bRight ? prcArea->right - nInset - nWidth : prcArea->left + nInset;
    prc->top = bLower ? prcArea->bottom - nInset - nHeight : prcArea->top + nInset;
    prc->right = prc->left + nWidth;
    prc->bottom = prc->top + nHeight;
}

int LeastCoveredCorner(const RECT* prcArea, int nInset, int nWidth, int nHeight, const RECT* arcBoxes, int nBoxes)
{
    int nBest = CORNER_LOWER_RIGHT, nBestCount = -1, nCount, nCorner, i;
    RECT rc;

    for (nCorner = CORNER_LOWER_RIGHT; nCorner <= CORNER_UPPER_LEFT; nCorner++) {
        CornerBox(prcArea, nCorner, nInset, nWidth, nHeight, &rc);
        for (nCount = 0, i = 0; i < nBoxes; i++)
            nCount += BoxesMeet(&rc, &arcBoxes[i]) ? 1 : 0;
        if (nBestCount < 0 || nCount < nBestCount) {
            nBest = nCorner;
            nBestCount = nCount;
        }
    }
    return nBest;
}
