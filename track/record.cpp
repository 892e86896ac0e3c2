/*
 * record.cpp -- the facts a record's text gives, each read in one place: its date and time, the
 * month names, the statuses and the categories in words, its tail, and whether it is on the map.
 */
#include "track/extent.h"
#include "track/track.h"

#include <cstdio>
#include <cstring>

// Turns the text of a record into checked values and fixed wordings, and keeps no state that
// changes between calls. RecordTime has ParseRecord cut out the date and time tokens, then passes
// them to ReadRecordDate and ReadRecordTime, which each fill their own half of one RECORDTIME.
// Both test with AllDigits before DigitsValue, which checks nothing itself. The lookups answer an
// index outside their table with NULL or an empty string.
BOOL AllDigits(const char* p, long cb)
{
    long i;

    // An empty run would pass the loop below with nothing tested.
    if (cb <= 0)
        return FALSE;
    for (i = 0; i < cb; i++)
        if (p[i] < '0' || p[i] > '9')
            return FALSE;
    return TRUE;
}

// The caller has already made sure of the digits. "2023" builds up as 2, 20, 202, 2023.
int DigitsValue(const char* p, int cb)
{
    int n = 0;
    int i;

    for (i = 0; i < cb; i++)
        n = n * 10 + (p[i] - '0');
    return n;
}

// "20230908" gives 2023, 9 and 8. The ranges are tested before the first write, so a refused date
// leaves *pTime as it was.
BOOL ReadRecordDate(const char* p, long cb, RECORDTIME* pTime)
{
    int nMonth, nDay;

    if (cb != 8 || !AllDigits(p, cb))
        return FALSE;
    nMonth = DigitsValue(p + 4, 2);
    nDay = DigitsValue(p + 6, 2);
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
        return FALSE;
    pTime->nYear = DigitsValue(p, 4);
    pTime->nMonth = nMonth;
    pTime->nDay = nDay;
    return TRUE;
}

// Takes "0630" and "06:30" alike. The hour is the first two characters in both forms, so only the
// minute's place depends on the length.
BOOL ReadRecordTime(const char* p, long cb, RECORDTIME* pTime)
{
    int nHour, nMinute;

    if (cb == 4 && AllDigits(p, 4))
        nMinute = DigitsValue(p + 2, 2);
    else if (cb == 5 && p[2] == ':' && AllDigits(p, 2) && AllDigits(p + 3, 2))
        nMinute = DigitsValue(p + 3, 2);
    else
        return FALSE;
    nHour = DigitsValue(p, 2);
    if (nHour > 23 || nMinute > 59)
        return FALSE;
    pTime->nHour = nHour;
    pTime->nMinute = nMinute;
    return TRUE;
}

// Needs no valid coordinates. *pTime counts only on TRUE: a good date followed by a bad time has
// already written the date fields.
BOOL RecordTime(LPCSTR szRecord, RECORDTIME* pTime)
{
    char szDate[TRACK_FIELD_CHARS], szTime[TRACK_FIELD_CHARS];
    float fLon, fLat;
    WORD wRead = ParseRecord(szRecord, szDate, szTime, &fLon, &fLat);

    /* a token too long for its buffer was not stored, and is no date or time */
    return (wRead & (PARSE_DATE | PARSE_TIME)) == (PARSE_DATE | PARSE_TIME) &&
           ReadRecordDate(szDate, (long)strlen(szDate), pTime) && ReadRecordTime(szTime, (long)strlen(szTime), pTime);
}

// Fields run from year down to minute, so the first difference decides: 31 Dec 2023 23:59 comes
// before 1 Jan 2024 00:00 on the year alone.
int CompareTimes(const RECORDTIME* pA, const RECORDTIME* pB)
{
    const int anA[] = { pA->nYear, pA->nMonth, pA->nDay, pA->nHour, pA->nMinute };
    const int anB[] = { pB->nYear, pB->nMonth, pB->nDay, pB->nHour, pB->nMinute };
    int i;

    for (i = 0; i < (int)(sizeof(anA) / sizeof(anA[0])); i++)
        if (anA[i] != anB[i])
            return anA[i] < anB[i] ? -1 : 1;
    return 0;
}

LPCSTR MonthName(int nMonth)
{
    static const LPCSTR aszMonth[12] = { "January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December" };

    return nMonth >= 1 && nMonth <= 12 ? aszMonth[nMonth - 1] : "";
}

/* ---- statuses and categories ---------------------------------------------------------------- */

static const STATUS aStatus[] = {
    { "TD", CAT_TD, TRUE, NULL },
    { "TS", CAT_TS, TRUE, NULL },
    { "HU", CAT_H1, TRUE, NULL },
    { "TY", CAT_H1, TRUE, NULL },
    { "SD", CAT_SUBTROPICAL, FALSE, "subtropical depression" },
    { "SS", CAT_SUBTROPICAL, FALSE, "subtropical storm" },
    { "EX", CAT_NONTROPICAL, FALSE, "extratropical" },
    { "LO", CAT_NONTROPICAL, FALSE, "low" },
    { "WV", CAT_NONTROPICAL, FALSE, "tropical wave" },
    { "DB", CAT_NONTROPICAL, FALSE, "disturbance" },
    { "PT", CAT_NONTROPICAL, FALSE, "post-tropical" },
    { "IN", CAT_NONTROPICAL, FALSE, "inland" },
    { "DS", CAT_NONTROPICAL, FALSE, "dissipating" },
    { "MD", CAT_NONTROPICAL, FALSE, "monsoon depression" },
};

// NULL past the last row lets a caller walk the table without knowing its size.
const STATUS* StatusAt(int i)
{
    return i >= 0 && i < (int)(sizeof(aStatus) / sizeof(aStatus[0])) ? &aStatus[i] : NULL;
}

/* a code is two capitals: the two compared, whatever follows them */
const STATUS* FindStatus(LPCSTR szCode)
{
    const STATUS* pStatus;
    int i;

    // An empty code fails on its first character, so nothing after its terminator is read.
    for (i = 0; (pStatus = StatusAt(i)) != NULL; i++)
        if (pStatus->szCode[0] == szCode[0] && pStatus->szCode[1] == szCode[1])
            return pStatus;
    return NULL;
}

// Indexed directly by category number, so the rows must stay in the order of the CAT_ values.
static const struct {
    LPCSTR szWords;
    LPCSTR szLegend;
} aCategory[CAT_COUNT] = {
    { "", "No intensity" },
    { "tropical depression", "Tropical depression" },
    { "tropical storm", "Tropical storm" },
    { "category 1 hurricane", "Category 1" },
    { "category 2 hurricane", "Category 2" },
    { "category 3 hurricane", "Category 3" },
    { "category 4 hurricane", "Category 4" },
    { "category 5 hurricane", "Category 5" },
    { "subtropical", "Subtropical" },
    { "not a tropical cyclone", "Not tropical" },
};

LPCSTR CategoryWords(int nCategory)
{
    return nCategory >= 0 && nCategory < CAT_COUNT ? aCategory[nCategory].szWords : "";
}

LPCSTR CategoryLegend(int nCategory)
{
    return nCategory >= 0 && nCategory < CAT_COUNT ? aCategory[nCategory].szLegend : "";
}

/* ---- the tail and the map ------------------------------------------------------------------- */

int AppendTail(LPSTR szBuffer, int nLength, LPCSTR szTail)
{
    int nTail = (int)strlen(szTail);

    // A tail that does not fit with its blank and terminator is dropped whole, and the unchanged
    // length tells the caller so.
    if (nTail == 0 || nLength + 1 + nTail > TRACK_ROW_CHARS - 1)
        return nLength;
    szBuffer[nLength] = ' ';
    // The extra byte copies the terminator. A 9-character tail after 25 characters gives 35.
    memcpy(szBuffer + nLength + 1, szTail, (size_t)nTail + 1);
    return nLength + 1 + nTail;
}

// Degrees west grow leftwards, so the east edge is the lower bound. Points on an edge count as
// inside.
BOOL OnMap(double fWest, double fNorth)
{
    return fWest >= MAP_EAST_EDGE && fWest <= MAP_WEST_EDGE && fNorth >= MAP_SOUTH_EDGE && fNorth <= MAP_NORTH_EDGE;
}

// szText must hold MAP_EXTENT_CHARS. \260 is the degree sign in Windows-1252, and the casts drop
// any fraction of an edge.
void MapExtentInWords(LPSTR szText)
{
    snprintf(szText, MAP_EXTENT_CHARS, "%d\260 W to %d\260 W, %d\260 N to %d\260 N", (int)MAP_WEST_EDGE,
             (int)MAP_EAST_EDGE, (int)MAP_SOUTH_EDGE, (int)MAP_NORTH_EDGE);
}
