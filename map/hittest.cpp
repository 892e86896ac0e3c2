/*
 * hittest.cpp -- which marker lies under a point of the client area.
 */
#include "map/marker.h"

#include "track/track.h"

#include <cstring>

#define MARKER_REACH 6 /* the glyph's 13 by 13 square reaches 6 pixels from its centre */

/* The pixels of the last walk, kept while the table and the client rectangle stay the same:
   a mouse move then costs one comparison of the rows instead of 99 parses. */
static char szSeen[TRACK_RECORD_ROWS][TRACK_ROW_CHARS];
static RECT rectSeen;
static BOOL bSeen;
static int nSeen;
static POINT aptSeen[TRACK_RECORD_ROWS];
static BOOL abSeen[TRACK_RECORD_ROWS];

static int CountRecords(void)
{
    int n = 0;

    while (IsRecord(n))
        n++;
    return n;
}

/* The rows compared whole, bytes after a terminator too: a difference there only costs a walk. */
static BOOL SameAsSeen(const RECT* prcClient, int nRecords)
{
    if (!bSeen || nRecords != nSeen || memcmp(prcClient, &rectSeen, sizeof(RECT)) != 0)
        return FALSE;
    return memcmp(szSeen, szData, (size_t)nRecords * TRACK_ROW_CHARS) == 0;
}

/* Every record's pixel as the paint pass finds it; a record without a position has none. */
static void WalkRecords(const RECT* prcClient, int nRecords)
{
    char a[TRACK_FIELD_CHARS];
    char b[TRACK_FIELD_CHARS];
    float fLon, fLat;
    WORD wParsed;
    int i;

    for (i = 0; i < nRecords; i++) {
        fLon = fLat = 0.0f;
        wParsed = ParseRecord(szData[i], a, b, &fLon, &fLat);
        abSeen[i] = (wParsed & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT) &&
                    ProjectPosition(prcClient, fLon, fLat, &aptSeen[i]);
        memcpy(szSeen[i], szData[i], TRACK_ROW_CHARS);
    }
    rectSeen = *prcClient;
    nSeen = nRecords;
    bSeen = TRUE;
}

int MarkerAt(const RECT* prcClient, int x, int y)
{
    int nRecords;
    int i;

    if (prcClient == NULL)
        return -1;
    nRecords = CountRecords();
    if (!SameAsSeen(prcClient, nRecords))
        WalkRecords(prcClient, nRecords);
    for (i = nRecords - 1; i >= 0; i--) {
        if (!abSeen[i])
            continue;
        if (x >= aptSeen[i].x - MARKER_REACH && x <= aptSeen[i].x + MARKER_REACH &&
            y >= aptSeen[i].y - MARKER_REACH && y <= aptSeen[i].y + MARKER_REACH)
            return i;
    }
    return -1;
}

BOOL MarkerCentre(const RECT* prcClient, int nRow, POINT* pt)
{
    int nRecords;

    if (prcClient == NULL || !IsRecord(nRow))
        return FALSE;
    nRecords = CountRecords();
    if (!SameAsSeen(prcClient, nRecords))
        WalkRecords(prcClient, nRecords);
    if (!abSeen[nRow])
        return FALSE;
    *pt = aptSeen[nRow];
    return TRUE;
}
