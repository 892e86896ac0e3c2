/*
 * hurdat2.h -- NHC's HURDAT2 best-track archive: many storms in one file. The index lists them
 * as the picker shows them; a storm of it is then read into the track table's rows.
 * Each call is a pure function over the file's bytes: it opens nothing, shows nothing and
 * keeps no state, and gives the storms or the line that broke the format.
 */
#ifndef ZELK_HURDAT2_H
#define ZELK_HURDAT2_H

#include "files/stormrows.h"
#include "track/season.h"

/* one storm of the archive; pId and pName point into the file's bytes */
typedef struct tagSTORMENTRY {
    const char* pId;   /* AL041992: always 8 characters */
    const char* pName; /* as the file has it: ANDREW, UNNAMED */
    long cbName;
    long nOffset; /* of the header line */
    long nLine;   /* the header's line number */
    long nPositions;
    long nOnMap;     /* of those, the positions that lie on the map */
    long nFirstDate; /* YYYYMMDD of the first position */
    int nYear;
} STORMENTRY;

/* the archive's storms in the file's order: pStorms[0] to pStorms[nStorms - 1] */
typedef struct tagSTORMINDEX {
    STORMENTRY* pStorms;
    int nStorms;
    int nRoom; /* entries pStorms has room for */
} STORMINDEX;

/* Whether the file's first line that is not blank is a storm's header line. */
BOOL LooksLikeHurdat2(const char* pBytes, long cbBytes);

/*
 * Checks every line of the file and lists its storms in *pIndex, which it fills anew; free it
 * with FreeHurdat2Index. FALSE, with *pError and an empty index, when a line breaks the format
 * or there is no memory for the list.
 */
BOOL IndexHurdat2(const char* pBytes, long cbBytes, STORMINDEX* pIndex, FILEERROR* pError);
void FreeHurdat2Index(STORMINDEX* pIndex);

/* Reads the storm *pStorm of the same bytes into *pTrack; on FALSE *pTrack stays as it was. */
BOOL ReadHurdat2Storm(const char* pBytes, long cbBytes, const STORMENTRY* pStorm, STORMTRACK* pTrack,
                      FILEERROR* pError);

/*
 * Reads the season of storm nStorm of the index: every storm of the file from the same year, in
 * the file's order, each with all its positions, into *pSeason, which it fills anew. A position
 * line that does not parse is left out and counted; storms past the season's room are left out
 * and counted, and every storm counts in the season's numbers. FALSE only for a storm not in the index.
 */
BOOL ReadHurdat2Season(const char* pBytes, long cbBytes, const STORMINDEX* pIndex, int nStorm, SEASON* pSeason,
                       FILEERROR* pError);

#endif
