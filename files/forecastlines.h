/*
 * forecastlines.h -- the lines of a forecast/advisory (TCM) that give its forecast, each read from
 * its plain text (capitals, single blanks, no blank at either end): the FORECAST VALID and
 * OUTLOOK VALID points, the MAX WIND under each, and the wind radii of the present position.
 */
#ifndef ZELK_FORECASTLINES_H
#define ZELK_FORECASTLINES_H

#include "files/stormrows.h"
#include "track/forecast.h"

/* What a line is, as ForecastValidLine reads it. */
#define VALID_NONE 0        /* not a FORECAST VALID or OUTLOOK VALID line */
#define VALID_POINT 1       /* a point, its day, time, position and stage read */
#define VALID_DISSIPATED 2  /* "FORECAST VALID 09/1800Z...DISSIPATED": the forecast ends */
#define VALID_BAD 3         /* begins as one but breaks the pattern */

typedef struct tagVALIDLINE {
    int nDay;   /* of the month, 1 to 31 */
    int nHhmm;  /* 0 to 2359, UTC */
    float fLon; /* degrees west, east negative */
    float fLat; /* degrees north, south negative */
    int nStage; /* STAGE_ of track/forecast.h */
} VALIDLINE;

/* "FORECAST VALID 11/1200Z 23.1N 63.1W", "OUTLOOK VALID 16/0000Z 35.5N 67.0W...POST-TROP/EXTRATROP" */
int ForecastValidLine(const char* p, long cb, VALIDLINE* pValid);

/* "MAX WIND 115 KT...GUSTS 140 KT.": the wind, knots; FALSE for another line. */
BOOL MaxWindLine(const char* p, long cb, int* pnKnots);

/* "64 KT....... 65NE 40SE 40SW 55NW.": the threshold (64, 50 or 34) and the four distances, n mi,
   NE SE SW NW; FALSE for another line (a "12 FT SEAS" line has the shape but is no wind). */
BOOL RadiiLine(const char* p, long cb, int* pnThreshold, short anRadii[4]);

/*
 * A forecast/advisory's forecast gathered as its reader walks its lines once: NoteForecastLine
 * for each line after the title, then FinishForecast with the advisory's own time, position and
 * wind. The radii are those between the MAX SUSTAINED WINDS line and the first VALID line.
 */
#define FORECAST_LINES (FORECAST_POINTS + 1)
typedef struct tagFORECASTSCAN {
    BOOL bInWinds;     /* after MAX SUSTAINED WINDS, before the first VALID line */
    BOOL bEnded;       /* after DISSIPATED */
    short anRadii[3][4];
    int nPoints;
    VALIDLINE aValid[FORECAST_LINES];
    long anLine[FORECAST_LINES]; /* each VALID line's number */
    int anWind[FORECAST_LINES];  /* its MAX WIND, -1 until met */
    long nBadLine;               /* the first VALID line that breaks the pattern, 0 for none */
} FORECASTSCAN;

void StartForecastScan(FORECASTSCAN* pScan);
void NoteForecastLine(FORECASTSCAN* pScan, const char* p, long cb, long nLine);
/*
 * The forecast into *pForecast from the lines noted: each point's valid time rolled on in month
 * and year from the advisory's (nYear, nMonth, nDay, nHhmm, UTC), its hour after the synoptic
 * time. FALSE, with *pError naming the line, when a point breaks the pattern (a valid time not
 * after the one before, a day the month has not, no MAX WIND line, more than 10 points).
 */
BOOL FinishForecast(const FORECASTSCAN* pScan, int nYear, int nMonth, int nDay, int nHhmm, FORECAST* pForecast,
                    FILEERROR* pError);

#endif
