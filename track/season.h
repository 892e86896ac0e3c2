/*
 * season.h -- a season: every storm of one year of a best-track archive, kept for the run as a
 * layer under the track, read-only. Its storms keep all their positions (not the table's 99),
 * and its counts are NHC's, made from the whole year whatever of it is kept.
 */
#ifndef ZELK_SEASON_H
#define ZELK_SEASON_H

#include "track/track.h"

#define SEASON_STORMS 60        /* storms a season keeps at most */
#define SEASON_POINTS 10000     /* positions a season keeps at most, over all its storms */
#define SEASON_BASIN_CHARS 24   /* "eastern Pacific" and the terminator */
#define SEASON_CAPTION_CHARS 96 /* "1998 Atlantic season: 14 storms, 10 hurricanes, 3 major · ACE 181" */

typedef struct tagSEASONPOINT {
    float fLon;  /* degrees west */
    float fLat;  /* degrees north */
    long nDate;  /* YYYYMMDD */
    int nTime;   /* hhmm */
    INTENSITY intensity;
} SEASONPOINT;

typedef struct tagSEASONSTORM {
    char szName[TRACK_NAME_CHARS];  /* "Mitch 1998", as the track would be named; the id when unnamed */
    char szLabel[TRACK_NAME_CHARS]; /* "Mitch": what the map writes at its start */
    int nFirst;                     /* its positions are aPoint[nFirst] on, in time order */
    int nPoints;
} SEASONSTORM;

typedef struct tagSEASON {
    int nYear;
    char szBasin[SEASON_BASIN_CHARS]; /* "Atlantic", "eastern Pacific"; empty when the ids differ */
    /* NHC's counts over every system of the year in the file */
    int nSystems;
    int nNamed;      /* reached TS or SS */
    int nHurricanes; /* reached HU */
    int nMajors;     /* reached HU at 96 kt or more */
    long lWindSquares; /* the sum of wind * wind at 00, 06, 12 and 18 UTC while TS, SS or HU: ACE times 10^4 */
    /* what is kept, and what was not */
    SEASONSTORM aStorm[SEASON_STORMS];
    int nStorms;
    SEASONPOINT aPoint[SEASON_POINTS];
    int nPoints;
    int nStormsLeftOut; /* past SEASON_STORMS, or whose positions no longer fit SEASON_POINTS */
    long nBadPoints;    /* position lines that did not parse, left out of the storms kept */
} SEASON;

/* "1998 Atlantic season: 14 storms, 10 hurricanes, 3 major · ACE 181" (Windows-1252), ACE to one
   decimal under 10; returns its length. */
int SeasonCaption(const SEASON* pSeason, LPSTR szCaption);

/* "Mitch 1998 · 27 Oct 1998 18:00 UTC · 17.2° N 83.8° W · category 5 hurricane, 155 kt, 905 mb"
   (Windows-1252): position nPoint of storm nStorm in words, cut to fit; returns its length. */
int DescribeSeasonPoint(const SEASON* pSeason, int nStorm, int nPoint, LPSTR szBuffer, int nBuffer);

/* The season shown on the map, NULL for none; ShowSeason copies it in (NULL takes it away). */
const SEASON* ShownSeason(void);
void ShowSeason(const SEASON* pSeason);
/* Changes whenever the season shown does. */
DWORD SeasonChange(void);

#endif
