/*
 * stormrows.h -- what every file reader gives and every writer takes: a storm's name and its
 * position records in the track table's own 8-bit text, a best-track storm as it goes into
 * them, and the error a reader reports.
 */
#ifndef ZELK_STORMROWS_H
#define ZELK_STORMROWS_H

#include "platform.h"
#include "track/forecast.h"
#include "track/track.h"

/* No file larger than this is read at all: far above the largest real input, the 6.6 MB archive. */
#define FILE_MAX_BYTES (64L * 1024L * 1024L)

#define FILE_ERROR_CHARS 160

/* A fact about the track as a whole, kept in the track file as a "key: value" line. */
#define ROWS_KEYS 8          /* keys a track holds at most */
#define ROWS_KEY_CHARS 16    /* a key: 15 characters and the terminator */
#define ROWS_VALUE_CHARS 512 /* a value: 511 characters and the terminator, room for a file name */

typedef struct tagROWSKEY {
    char szKey[ROWS_KEY_CHARS];     /* lower-case letters, digits and hyphens, from a letter */
    char szValue[ROWS_VALUE_CHARS]; /* never empty */
} ROWSKEY;

typedef struct tagSTORMROWS {
    char szName[TRACK_NAME_CHARS];                      /* at most 20 characters */
    char szRecords[TRACK_RECORD_ROWS][TRACK_ROW_CHARS]; /* rows 0 to nRecords - 1, each non-empty */
    int nRecords;                                       /* 0 to 99 */
    ROWSKEY aKeys[ROWS_KEYS];                           /* keys 0 to nKeys - 1, each key once */
    int nKeys;                                          /* 0 to 8; only the track file reads and writes them */
    FORECAST forecast;                                  /* an advisory's forecast and a track file's; bHeld FALSE for none */
} STORMROWS;

typedef struct tagFILEERROR {
    long nLine;                    /* the line it is about, from 1; 0 for the file as a whole */
    char szText[FILE_ERROR_CHARS]; /* what is wrong, one sentence without the line number */
} FILEERROR;

/* one storm, as it goes into the track table, and what of it the table could not hold */
typedef struct tagSTORMTRACK {
    STORMROWS rows;
    int nPositions; /* positions in the file */
    int nOffMap;    /* left out because they lie off the map */
    int nPastLimit; /* left out after the 99th */
} STORMTRACK;

#endif
