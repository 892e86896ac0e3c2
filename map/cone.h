/*
 * cone.h -- the pixels of the forecast's cone of uncertainty and of its wind field in a client
 * area, made once when the forecast or the size changes and read by the paint pass as runs.
 */
#ifndef ZELK_CONE_H
#define ZELK_CONE_H

#include "platform.h"
#include "track/forecast.h"

/* What a run sets: every pixel, or the pixels whose x + y is even (half cover). */
#define RUN_CONE_EDGE 0  /* white, every pixel: the cone's boundary */
#define RUN_CONE 1       /* white, half cover */
#define RUN_WIND34 2     /* (255, 215, 0), half cover */
#define RUN_WIND50 3     /* (255, 140, 0), half cover */
#define RUN_WIND64 4     /* (220, 0, 0), half cover */
#define RUN_KINDS 5

/* Pixels x0 to x1 (both included) of row y; for a half-cover kind x0 and x1 have x + y even. */
typedef struct tagMAPRUN {
    short y, x0, x1;
    short nKind;
} MAPRUN;

/* The map area of a client rectangle: the client area less its margins, as the projection has it. */
void MapArea(const RECT* prcClient, int* pnWidth, int* pnHeight);

/*
 * Whether the centre of pixel (x, y) of a map area nWidth by nHeight lies inside the cone: the
 * union of the circles along the forecast track, taken at steps of at most 6 minutes.
 */
BOOL InCone(const FORECAST* pForecast, int nWidth, int nHeight, int x, int y);

/*
 * Makes the runs of the cone (for an Atlantic forecast held) and of the wind field (when
 * bWindField) for the client rectangle, in drawing order: the cone's half cover, its boundary,
 * then the wind field from 34 kt in. Without a forecast there are none. FALSE when the memory
 * for them could not be had (then there are none).
 */
BOOL MakeForecastRuns(const FORECAST* pForecast, const RECT* prcClient, BOOL bWindField);
/* The runs made last, and their count. */
int ForecastRuns(const MAPRUN** ppRuns);

#endif
