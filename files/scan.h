/*
 * scan.h -- what every reader of files/ shares: the file's lines and a line's comma-separated
 * fields as pointers into its bytes, numbers and dates checked in place, coordinates turned
 * into record text, a storm's positions gathered into the table's 99 rows, and the one way a
 * reader says what is wrong. Nothing here allocates.
 */
#ifndef ZELK_FILES_SCAN_H
#define ZELK_FILES_SCAN_H

#include "files/stormrows.h"
#include "track/extent.h"

/* One line of the file: its text without the line end (LF or CR LF), and where the next starts. */
typedef struct tagLINE {
    const char* pStart;
    const char* pEnd;
    const char* pNext;    /* where the next line starts */
    const char* pFileEnd; /* the end of the file's bytes */
    long nLine;           /* its number, from 1; 0 before the first */
    BOOL bEnded;          /* a line feed ends it */
} LINE;

/* Sets *pLine before the line that starts at p, the line after line nLine. */
void StartLines(LINE* pLine, const char* p, const char* pFileEnd, long nLine);
/* The next line into *pLine; FALSE at the end of the file. */
BOOL NextLine(LINE* pLine);
/* The next line that holds more than blanks; FALSE at the end of the file. */
BOOL NextFilledLine(LINE* pLine);

/* cb bytes from p: a field, without the blanks around it */
typedef struct tagFIELD {
    const char* p;
    long cb;
} FIELD;

/* The comma-separated fields of pStart to pEnd, at most nMax of them into aField; returns how
   many the line has, which is one more than its commas. */
int SplitFields(const char* pStart, const char* pEnd, FIELD* aField, int nMax);
BOOL FieldIs(const FIELD* pField, LPCSTR szText);
BOOL SameField(const FIELD* pA, const FIELD* pB);

BOOL IsBlank(const char* p, long cb);
/* the two upper-case letters of a basin: AL, EP, SH */
BOOL IsBasin(const char* p, long cb);
/* a zero byte would end the name row's text there: a name holding one is not text */
BOOL HasZeroByte(const char* p, long cb);
/* the first control character (below a blank, or DEL) into *pc: no name holds one */
BOOL HasControl(const char* p, long cb, char* pc);
/* 3 when the bytes start with UTF-8's byte-order mark, else 0 */
long ByteOrderMark(const char* p, long cb);
/* The name in the table's Windows-1252: decoded when it is all UTF-8 that Windows-1252 holds,
   else its bytes as they are (Windows-1252 already), cut to cbOut - 1; its length. */
long NameText(const char* p, long cb, LPSTR szOut, long cbOut);
/* Windows-1252's letters in upper and lower case, accented ones too */
char Upper1252(char c);
char Lower1252(char c);
/* a whole field of digits into a number; FALSE when it is empty, has other characters or is too big */
BOOL ParseCount(const char* p, long cb, unsigned long* pnValue);
/* YYYYMMDD as a record's date is read */
BOOL IsDate(const char* p, long cb);
/* hhmm from 0000 to 2359, as a record's time is read, without the colon */
BOOL IsTime(const char* p, long cb);

/* A position ready for the table: record text, and whether it lies on the fixed map. */
typedef struct tagPOSITION {
    char szDate[9];
    char szTime[5];
    char szLon[TRACK_FIELD_CHARS];
    char szLat[TRACK_FIELD_CHARS];
    char szTail[TRACK_ROW_CHARS]; /* status, wind and pressure after the latitude ("HU 70 985"), or empty */
    BOOL bOnMap;
} POSITION;

/* The record's tail from the status (two capitals), the wind in knots (1 to 999) and the pressure
   in mb (1 to 9999), any of them NULL for none: a part missing or not so (-999, 0, "") leaves it
   out from there on, and a status that is not two capitals leaves the tail empty. */
void MakeTail(POSITION* pPosition, const FIELD* pStatus, const FIELD* pWind, const FIELD* pPressure);
/* "28.0" and the letter: the text for the record (E and S negative) and its value there */
BOOL DegreesText(const char* p, long cb, BOOL bNegative, LPSTR szOut, double* pfValue);

/* Empties *pTrack for a storm of nPositions; AddPosition then gathers them by the rule for more
   than 99: when the storm has too many, those off the map go first, then those after the 99th.
   A record keeps its tail only when the whole of it fits the row's 60 characters. */
void StartTrack(STORMTRACK* pTrack, long nPositions);
void AddPosition(STORMTRACK* pTrack, const POSITION* pPosition);

/* "ANDREW" and 1992 give "Andrew 1992"; no name (cbName 0) gives the id alone. */
void NameRow(const char* pName, long cbName, const char* pId, long cbId, int nYear, LPSTR szRow);

/* What is wrong, as one sentence with its capital and full stop, on line nLine (0: the whole
   file); always FALSE. A text too long for the error ends, cut, with a full stop. */
BOOL SetError(FILEERROR* pError, long nLine, LPCSTR szFormat, ...);

#endif
