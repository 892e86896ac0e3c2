/*
 * ring.cpp -- the ring round the selected position's marker, as runs of pixels along the rows,
 * made once for a selection and a size and stroked by every paint of the window.
 */
#include "map/ring.h"


#include "map/marker.h"

#include <string.h>

#define RING_REACH 10   /* the black ring's outermost pixels lie 10 from the centre */
#define RING_WHITE 0
#define RING_BLACK 1
#define RING_COLOURS 2
#define RING_RUNS (2 * (2 * RING_REACH + 1)) /* a row crosses a ring in one or two runs */

/* d squared, for whole offsets: 72.25 < d^2 <= 90.25 white, 90.25 < d^2 <= 110.25 black */
static const int anRingFrom[RING_COLOURS] = { 73, 91 };
static const int anRingTo[RING_COLOURS] = { 90, 110 };
static const COLORREF acrRing[RING_COLOURS] = { RGB(255, 255, 255), RGB(0, 0, 0) };

static POINT aptRun[RING_COLOURS][2 * RING_RUNS]; /* each run: its first pixel and the one after its last */
static int anRuns[RING_COLOURS];
static RECT rectRing; /* the client rectangle the runs were made for */
static HPEN ahPenRing[RING_COLOURS];

static int RingColour(int dx, int dy)
{
    int nSquare = dx * dx + dy * dy;
    int i;

    for (i = 0; i < RING_COLOURS; i++)
        if (nSquare >= anRingFrom[i] && nSquare <= anRingTo[i])
            return i;
    return -1;
}

/* The runs of one row of the ring, y = pt.y + dy, inside the map's right and bottom margins. */
static void AddRow(POINT pt, int dy, int nRight, int nBottom)
{
    int y = pt.y + dy;
    int dx, x, nColour, nStart;

    if (y < 0 || y >= nBottom)
        return;
    for (dx = -RING_REACH; dx <= RING_REACH; dx = nStart) {
        nColour = RingColour(dx, dy);
        for (nStart = dx + 1; nStart <= RING_REACH && RingColour(nStart, dy) == nColour; nStart++)
            ;
        if (nColour < 0 || anRuns[nColour] >= RING_RUNS)
            continue;
        x = pt.x + dx;
        if (x < 0)
            x = 0;
        if (x >= pt.x + nStart || x >= nRight)
            continue;
        aptRun[nColour][2 * anRuns[nColour]].x = (short)x;
        aptRun[nColour][2 * anRuns[nColour]].y = (short)y;
        aptRun[nColour][2 * anRuns[nColour] + 1].x = (short)(pt.x + nStart < nRight ? pt.x + nStart : nRight);
        aptRun[nColour][2 * anRuns[nColour] + 1].y = (short)y;
        anRuns[nColour]++;
    }
}

static DWORD dwRingChange; /* one more at each ring made, so a picture kept of the map knows its ring */

DWORD MapRingChange(void)
{
    return dwRingChange;
}

void PrepareMapRing(const RECT* prcClient, int nRow)
{
    POINT pt;
    int nRight, nBottom, dy, i;

    memset(anRuns, 0, sizeof(anRuns));
    memset(&rectRing, 0, sizeof(rectRing));
    dwRingChange++;
    if (prcClient == NULL || nRow < 0 || !MarkerCentre(prcClient, nRow, &pt))
        return;
    rectRing = *prcClient;
    nRight = prcClient->right - XOffset(prcClient->right);
    nBottom = prcClient->bottom - YOffset(prcClient->bottom);
    for (dy = -RING_REACH; dy <= RING_REACH; dy++)
        AddRow(pt, dy, nRight, nBottom);
    /* made once and kept: a ring that cannot get its pens is not drawn */
    for (i = 0; i < RING_COLOURS; i++)
        if (ahPenRing[i] == 0)
            ahPenRing[i] = CreatePen(PS_SOLID, 0, acrRing[i]);
}

void DrawMapRing(HDC hDc, const RECT* lpRect)
{
    HGDIOBJ hOld;
    const POINT* ppt;
    int i, n;

    if (anRuns[RING_WHITE] + anRuns[RING_BLACK] == 0 || memcmp(lpRect, &rectRing, sizeof(RECT)) != 0)
        return;
    for (i = 0; i < RING_COLOURS; i++) {
        if (ahPenRing[i] == 0)
            continue;
        hOld = SelectObject(hDc, ahPenRing[i]);
        for (n = 0, ppt = aptRun[i]; n < anRuns[i]; n++, ppt += 2) {
            MoveTo(hDc, ppt[0].x, ppt[0].y);
            LineTo(hDc, ppt[1].x, ppt[1].y);
        }
        SelectObject(hDc, hOld);
    }
}

void CloseMapRing(void)
{
    int i;

    for (i = 0; i < RING_COLOURS; i++) {
        DeleteObject(ahPenRing[i]);
        ahPenRing[i] = 0;
    }
    memset(anRuns, 0, sizeof(anRuns));
}
