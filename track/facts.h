/*
 * facts.h -- what each record's text says, read once when the record changes and kept beside
 * the table, indexed by the row: the paint pass, the hit test and the details all read it here.
 * A layer that needs more of a record adds its fact to RECORDFACTS and reads it in ReadFacts.
 */
#ifndef ZELK_FACTS_H
#define ZELK_FACTS_H

#include "track/track.h"

typedef struct tagRECORDFACTS {
    BOOL bPosition; /* both the longitude and the latitude parsed */
    float fLon;     /* degrees west */
    float fLat;     /* degrees north */
    BOOL bDate;     /* the date field reads as "YYYYMMDD": the date of time is set */
    BOOL bTime;     /* the time field reads as "HHMM" or "HH:MM": the time of day of time is set */
    RECORDTIME time;
    BOOL bIntensity; /* the tail reads as an intensity */
    INTENSITY intensity;
    int nCategory; /* of the intensity; CAT_NONE without one */
} RECORDFACTS;

typedef struct tagTRACKFACTS {
    int nRecords;   /* as RecordCount gives it */
    DWORD dwChange; /* changes whenever any record's facts or the count do */
    RECORDFACTS aRecord[TRACK_RECORD_ROWS];
} TRACKFACTS;

/* The facts of the table as it is now; a row written in place, past the track's own calls, is
   read again here. */
const TRACKFACTS* TrackFacts(void);

#endif
