/*
 * advisory.h -- an NHC advisory, pasted or saved as text: the public advisory (TCP, full or
 * intermediate) and the forecast/advisory (TCM), in capitals as before 2017 or in mixed case.
 * The reader gives the storm's position at the advisory's time as one record with its tail,
 * "20120825 0300 72.5 17.7 TS 60 990", and the storm's name and year, "Isaac 2012".
 */
#ifndef ZELK_ADVISORY_H
#define ZELK_ADVISORY_H

#include "files/stormrows.h"

/* Far beyond the longest advisory (a few KiB): more than this is not one. */
#define ADVISORY_MAX_BYTES (64L * 1024L)

/* a line such as "Tropical Storm Isaac Advisory Number 16" among its first ADVISORY_MAX_BYTES */
BOOL LooksLikeAdvisory(const char* pBytes, long cbBytes);

/* What an advisory gives, in fixed storage; what a forecast/advisory forecasts may join it. */
typedef struct tagADVISORY {
    STORMROWS rows; /* the storm's name and one record: its position at the advisory's time */
    int nNumber;    /* the storm's number in its season, 9 for AL092012, from the id or else from a
                       depression's spelled title ("Nine"); 0 when neither gives it */
} ADVISORY;

/*
 * Reads the advisory in the cbBytes bytes at pBytes into *pAdvisory. FALSE, with *pError saying
 * what the text lacks or holds wrongly, when it gives no whole position; *pAdvisory stays as it was.
 */
BOOL ReadAdvisory(const char* pBytes, long cbBytes, ADVISORY* pAdvisory, FILEERROR* pError);

/* Whether szTrackName is the name storm nNumber had before it was named, its number spelled out
   and the year of szStormName: "Nine 2012" for 9 and "Isaac 2012", "Two-E 2012" for 2 and "Bud 2012". */
BOOL IsNumberName(LPCSTR szTrackName, LPCSTR szStormName, int nNumber);

/* NHC's knots for its mph: the multiple of 5 knots that NHC writes as this many mph. */
int KnotsFromMph(int nMph);

#endif
