/*
 * track.h -- the track table: 99 rows of position records and the storm-name row, and the
 * position record's text form, "%s %s %s %s" as written and "%s %s %f %f" as read.
 */
#ifndef ZELK_TRACK_H
#define ZELK_TRACK_H

#include "platform.h"

#define TRACK_ROWS 100         /* rows in szData */
#define TRACK_ROW_CHARS 61     /* 60 characters and the terminator */
#define TRACK_RECORD_ROWS 99   /* rows 0 to 98 hold position records */
#define TRACK_NAME_ROW 99      /* the storm-name row */
#define TRACK_FIELD_CHARS 11   /* a record field or token: 10 characters and the terminator */
#define TRACK_NAME_CHARS 21    /* the storm name: 20 characters and the terminator */
#define TRACK_BUFFER_CHARS 128 /* a formatted record before it is stored */

/*
 * ParseRecord's result: one bit for each target the scan assigned. A date or time token of more
 * than 10 characters is consumed whole and not stored, and its bit stays clear.
 */
#define PARSE_DATE 0x01
#define PARSE_TIME 0x02
#define PARSE_LON 0x04
#define PARSE_LAT 0x08

extern char szData[TRACK_ROWS][TRACK_ROW_CHARS];

void ClearTrack(void);
/* The records, rows 0 on to the first empty one: how many there are. */
int RecordCount(void);
/* Puts szRecord in row nRow, the records from there on moving down one; FALSE when the track is
   full or nRow lies past its last record. */
BOOL InsertRecord(int nRow, LPCSTR szRecord);
int FormatRecord(LPSTR szBuffer, LPCSTR szDate, LPCSTR szTime, LPCSTR szLon, LPCSTR szLat);
void StoreRecord(int nRow, LPCSTR szRecord);
BOOL IsRecord(int nRow);
WORD ParseRecord(LPCSTR szRecord, LPSTR szDateToken, LPSTR szTimeToken, float* pfLon, float* pfLat);
/* The record's longitude and latitude as the map reads them; FALSE when either does not parse. */
BOOL RecordPosition(LPCSTR szRecord, float* pfLon, float* pfLat);
/*
 * A record's first four blank-separated texts, as typed, each cut to fit a TRACK_ROW_CHARS
 * buffer, and *pszTail at what follows them (its intensity tail, or ""). A record of fewer
 * than four texts leaves the missing ones empty and has no tail; FALSE for a row that is not a record.
 */
BOOL SplitRecord(int nRow, LPSTR szDate, LPSTR szTime, LPSTR szLon, LPSTR szLat, LPCSTR* pszTail);
/*
 * Puts the four fields and szTail ("" for none) in the place of record nRow, joined by single
 * blanks. FALSE, and the row as it was, for a row that is not a record or a record that would
 * pass 60 characters; the same texts as the row's leave it exactly as it stands.
 */
BOOL ReplaceRecord(int nRow, LPCSTR szDate, LPCSTR szTime, LPCSTR szLon, LPCSTR szLat, LPCSTR szTail);
/* The whole of szText is one number as the record parse reads a longitude or latitude. */
BOOL ReadCoordinate(LPCSTR szText, float* pfValue);
/*
 * Record nRow in words, as far as it has them: "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W ·
 * category 1 hurricane, 70 kt, 985 mb" (Windows-1252); a date or time not in the usual shape
 * as typed. Cut to fit nBuffer; returns the length, 0 for a row that is not a record.
 */
#define TRACK_DETAILS_CHARS 192
int DescribeRecord(int nRow, LPSTR szBuffer, int nBuffer);
/* Takes record nRow out; the later records move up one. FALSE for a row that is not a record. */
BOOL RemoveRecord(int nRow);
void StoreStormName(LPCSTR szName);
LPCSTR StormName(void);

/*
 * Where the track's positions came from ("NHC HURDAT2 best track"), beside the table and
 * cleared with it; empty for a track typed or of no one source. Cut to fit.
 */
#define TRACK_SOURCE_CHARS 64
void StoreTrackSource(LPCSTR szSource);
LPCSTR TrackSource(void);

/*
 * The record tail: after the latitude a record may carry the position's status code, maximum
 * wind in knots and minimum pressure in mb, joined by single blanks ("... 26.0 HU 70 985"); a
 * part the source lacks is left out from that part on ("... HU 70", "... HU").
 */
#define TRACK_STATUS_CHARS 3
typedef struct tagINTENSITY {
    char szStatus[TRACK_STATUS_CHARS]; /* "HU", "TS"...; empty when the record has none */
    int nWind;                         /* knots; 0 when the record has none */
    int nPressure;                     /* mb; 0 when the record has none */
} INTENSITY;

#define CAT_NONE 0 /* no intensity: the marker as typed records have it */
#define CAT_TD 1   /* tropical depression, under 34 kt */
#define CAT_TS 2   /* tropical storm, 34 to 63 kt */
#define CAT_H1 3   /* hurricane categories 1 to 5: 64, 83, 96, 113 and 137 kt up */
#define CAT_H2 4
#define CAT_H3 5
#define CAT_H4 6
#define CAT_H5 7
#define CAT_SUBTROPICAL 8 /* SD, SS */
#define CAT_NONTROPICAL 9 /* EX, LO, WV, DB and the other stages that are not tropical cyclones */
#define CAT_COUNT 10

/* what a tail may say: the record's own limits, which the edit dialog and the readers keep */
#define TRACK_MAX_WIND 250      /* knots */
#define TRACK_MIN_PRESSURE 850  /* mb */
#define TRACK_MAX_PRESSURE 1100 /* mb */
#define TRACK_FIRST_YEAR 1851   /* the first season of NHC's records */
#define TRACK_LAST_YEAR 2100    /* the last a reader dates a position in */

/* reads the tail after the latitude; FALSE (and an empty INTENSITY) when there is none or it is not one */
BOOL ParseIntensity(LPCSTR szRecord, INTENSITY* pIntensity);
/* the category of a record's intensity: one of the CAT_ values */
int IntensityCategory(const INTENSITY* pIntensity);
/* the scale's category of a maximum wind in knots, whatever the stage: CAT_TD to CAT_H5 */
int WindCategory(int nWind);

/*
 * The statuses the program knows: its kind is the category of a record with that status and no
 * wind; a status read by the wind goes by the wind when the record has one, the others keep
 * their kind whatever the wind (an extratropical gale is no hurricane). The words are those of
 * the details; NULL for a status whose details give its category's words.
 */
typedef struct tagSTATUS {
    char szCode[TRACK_STATUS_CHARS];
    int nKind;
    BOOL bByWind;
    LPCSTR szWords;
} STATUS;
/* Status i of the table, from 0; NULL past its end. */
const STATUS* StatusAt(int i);
/* The table's row for the code, NULL for a status the program does not know. */
const STATUS* FindStatus(LPCSTR szCode);
/* A category in the details' words ("category 1 hurricane") and in the legend's ("Category 1"). */
LPCSTR CategoryWords(int nCategory);
LPCSTR CategoryLegend(int nCategory);

/*
 * The tail after the position: a blank and szTail put after the nLength characters of the
 * TRACK_BUFFER_CHARS buffer when the whole record still fits a row; a tail that would not fit is
 * left out whole, never cut. Returns the record's length.
 */
int AppendTail(LPSTR szBuffer, int nLength, LPCSTR szTail);

/* ---- a record's date and time: "YYYYMMDD" and "HHMM" or "HH:MM" ---------------------------- */

typedef struct tagRECORDTIME {
    int nYear;
    int nMonth; /* 1 to 12 */
    int nDay;   /* 1 to 31 */
    int nHour;  /* 0 to 23 */
    int nMinute;
} RECORDTIME;

/* Whether the cb characters at p are all digits, at least one. */
BOOL AllDigits(const char* p, long cb);
/* The value of cb digits at p. */
int DigitsValue(const char* p, int cb);
/* "YYYYMMDD" with a month from 01 to 12 and a day from 01 to 31 into the date of *pTime. */
BOOL ReadRecordDate(const char* p, long cb, RECORDTIME* pTime);
/* "HHMM" or "HH:MM" from 00:00 to 23:59 into the time of day of *pTime. */
BOOL ReadRecordTime(const char* p, long cb, RECORDTIME* pTime);
/* A record's first two fields as a date and a time of day; FALSE when they do not read as both. */
BOOL RecordTime(LPCSTR szRecord, RECORDTIME* pTime);
/* Below, at or above zero as time A comes before, at or after time B. */
int CompareTimes(const RECORDTIME* pA, const RECORDTIME* pB);
/* "January" for 1 to "December" for 12, "" for any other; its first three letters are its short name. */
LPCSTR MonthName(int nMonth);

/*
 * Whether the table differs from the one last opened, saved or cleared by New (all zero at
 * start); MarkTrackSaved takes the table as it is now as that one.
 */
BOOL TrackChanged(void);
void MarkTrackSaved(void);
/*
 * How many writes the table has had since the start, each row stored, removed or cleared and
 * the name: what acts on a row taken earlier (the map's menu) acts only while it is unchanged.
 */
DWORD TrackChangeCount(void);

/* Reads the facts of rows nFirst to nLast again where their text changed (track/facts.h): each
   call here that writes a row calls it, so the facts are made when the track changes. */
void KeepFacts(int nFirst, int nLast);

#endif
