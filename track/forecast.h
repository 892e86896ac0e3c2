/*
 * forecast.h -- the forecast the track holds: NHC's forecast track of its latest forecast/advisory,
 * with the advisory's own position and wind radii, and the cone of uncertainty's radii.
 */
#ifndef ZELK_FORECAST_H
#define ZELK_FORECAST_H

#include "platform.h"
#include "track/track.h"

#define FORECAST_MAX_HOURS 168 /* NHC forecasts five days ahead; a week is the most a point may be */
#define FORECAST_POINTS 10 /* 12, 24, 36, 48, 60 and 72 h, the outlook at 96 and 120 h, and room to spare */
#define FORECAST_ID_CHARS 9 /* "AL132023" and the terminator */
#define FORECAST_NAME_CHARS 21

/* A forecast point's stage, from the suffix of its FORECAST VALID line. */
#define STAGE_TROPICAL 0  /* no suffix */
#define STAGE_INLAND 1    /* "...INLAND": still tropical, over land */
#define STAGE_POSTTROP 2  /* "...POST-TROP/EXTRATROP" or "...POST-TROP/INLAND" */
#define STAGE_REMNANT 3   /* "...POST-TROP/REMNT LOW" */

/* The wind thresholds of the radii, strongest first, and the quadrants in NHC's order. */
#define RADII_64KT 0
#define RADII_50KT 1
#define RADII_34KT 2
#define RADII_THRESHOLDS 3
#define RADII_QUADRANTS 4 /* NE, SE, SW, NW */

/* A time in UTC, as a record's date and time read. */
typedef RECORDTIME UTCTIME;

typedef struct tagFORECASTPOINT {
    UTCTIME tmValid;
    int nHour;  /* hours after the advisory's synoptic time: 12, 24, ... 120 */
    float fLon; /* degrees west, east negative, as in a record */
    float fLat; /* degrees north, south negative */
    int nWind;  /* knots */
    int nStage; /* STAGE_ */
} FORECASTPOINT;

typedef struct tagFORECAST {
    BOOL bHeld;
    char szId[FORECAST_ID_CHARS];     /* the storm's ATCF id, "AL132023" */
    char szName[FORECAST_NAME_CHARS]; /* the storm as the advisory names it, "Lee" */
    int nAdvisory;                    /* the advisory's number */
    UTCTIME tmAdvisory;               /* the CENTER LOCATED NEAR ... AT time */
    int nAdvisoryHour;                /* its hours after the synoptic time: 3 for 0300Z */
    float fLon, fLat;                 /* the advisory's present position */
    int nWind;                        /* its maximum sustained wind, knots */
    short anRadii[RADII_THRESHOLDS][RADII_QUADRANTS]; /* nautical miles; -1 where no line gives it */
    int nPoints;
    FORECASTPOINT aPoint[FORECAST_POINTS];
} FORECAST;

extern FORECAST forecastHeld; /* bHeld FALSE at start; changed only through the calls below */

/* Forgets the forecast held; a new track and another storm opened call it. */
void ClearForecast(void);
/* The forecast a track file gave (bHeld FALSE for none) as the one held. */
void StoreForecast(const FORECAST* pForecast);
/* Takes *pForecast as the one held when it is no older than the one held (or none is held) and
   differs from it; FALSE, changing nothing, otherwise. */
BOOL OfferForecast(const FORECAST* pForecast);
/* Counts every change of the forecast held, for what is made from it. */
DWORD ForecastChangeCount(void);
/* Whether the forecast differs from the one held when the track was last opened, saved or cleared. */
BOOL ForecastChanged(void);
void MarkForecastSaved(void);

/* A forecast point in words, as the details show it: "Forecast for 8 Jul 2024 06:00 UTC (+24 h) ·
   28.1° N 96.1° W · category 1 hurricane, 75 kt" (Windows-1252); its length, cut to fit nBuffer. */
int DescribeForecastPoint(const FORECASTPOINT* pPoint, LPSTR szBuffer, int nBuffer);

/* Minutes from 1 Jan 1970 to *pTime, for ordering and stepping. */
long MinutesOf(const UTCTIME* pTime);
/* Days in the month of the year. */
int DaysInMonth(int nYear, int nMonth);

/*
 * NHC's Atlantic cone radius, in nautical miles, for a forecast hour of an advisory of the year:
 * the season's table at 12, 24, 36, 48, 60, 72, 96 and 120 h, linear between them and kept past
 * both ends (a year before the table takes its first row, a later one its last).
 */
float ConeRadius(int nYear, float fHour);
/* The first year of the cone table's row used for nYear (the legend's "2024"). */
int ConeYear(int nYear);
/*
 * The cone is the union of circles along the forecast track: the advisory's position with a
 * 16 n mi circle at its own hour, then each forecast point with the season's radius, the centre
 * and the radius linear in time between them, taken at steps of at most 6 minutes.
 */
#define CONE_STEP_MINUTES 6
#define CONE_START_RADIUS 16.0 /* n mi */
#define CONE_MAX_CIRCLES 2048  /* 6-minute steps over a week of forecast, and the first */
typedef struct tagCONECIRCLE {
    double fLon, fLat; /* degrees west and north */
    double fRadius;    /* n mi */
} CONECIRCLE;
/* The circles of the forecast's cone into aCircle, at most CONE_MAX_CIRCLES; their count. */
int ConeCircles(const FORECAST* pForecast, CONECIRCLE* aCircle);

/* Whether the advisory's basin draws a cone: the Atlantic's (AL); an EP or CP id has none. */
BOOL HasCone(const FORECAST* pForecast);

#endif
