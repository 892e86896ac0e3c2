/*
 * describe.cpp -- a position record in words, for the details shown beside its marker:
 * "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · category 1 hurricane, 70 kt, 985 mb".
 */
#include "track/track.h"

#include <cstdio>
#include <cstring>

#define MIDDLE_DOT "\xB7" /* Windows-1252 */
#define DEGREE "\xB0"

/* Appends szText to the buffer, cut so that the buffer stays terminated; returns the length. */
static int Append(LPSTR szBuffer, int nLength, int nBuffer, LPCSTR szText)
{
    while (*szText != 0 && nLength < nBuffer - 1)
        szBuffer[nLength++] = *szText++;
    szBuffer[nLength] = 0;
    return nLength;
}

static BOOL AllDigits(LPCSTR sz, int n)
{
    int i;

    for (i = 0; i < n; i++)
        if (sz[i] < '0' || sz[i] > '9')
            return FALSE;
    return TRUE;
}

static int TwoDigits(LPCSTR sz)
{
    return (sz[0] - '0') * 10 + (sz[1] - '0');
}

/* "20050825" as "25 Aug 2005"; FALSE for a date not of eight digits with a real month and day. */
static BOOL DateInWords(LPCSTR szDate, LPSTR szOut, int nOut)
{
    static const char aszMonth[12][4] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    int nMonth, nDay;

    if (strlen(szDate) != 8 || !AllDigits(szDate, 8))
        return FALSE;
    nMonth = TwoDigits(szDate + 4);
    nDay = TwoDigits(szDate + 6);
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
        return FALSE;
    snprintf(szOut, nOut, "%d %s %.4s", nDay, aszMonth[nMonth - 1], szDate);
    return TRUE;
}

/* "2230" or "22:30" as "22:30 UTC"; FALSE for any other shape or an hour or minute out of range. */
static BOOL TimeInWords(LPCSTR szTime, LPSTR szOut, int nOut)
{
    char szDigits[5];
    int nHour, nMinute;

    if (strlen(szTime) == 4 && AllDigits(szTime, 4)) {
        memcpy(szDigits, szTime, 4);
    } else if (strlen(szTime) == 5 && szTime[2] == ':' && AllDigits(szTime, 2) && AllDigits(szTime + 3, 2)) {
        memcpy(szDigits, szTime, 2);
        memcpy(szDigits + 2, szTime + 3, 2);
    } else {
        return FALSE;
    }
    nHour = TwoDigits(szDigits);
    nMinute = TwoDigits(szDigits + 2);
    if (nHour > 23 || nMinute > 59)
        return FALSE;
    snprintf(szOut, nOut, "%02d:%02d UTC", nHour, nMinute);
    return TRUE;
}

/* A plain decimal number: an optional sign, digits, at most one point. */
static BOOL IsPlainNumber(LPCSTR sz)
{
    BOOL bDigit = FALSE, bPoint = FALSE;

    if (*sz == '+' || *sz == '-')
        sz++;
    for (; *sz != 0; sz++) {
        if (*sz >= '0' && *sz <= '9')
            bDigit = TRUE;
        else if (*sz == '.' && !bPoint)
            bPoint = TRUE;
        else
            return FALSE;
    }
    return bDigit;
}

/* One coordinate as "26.0° N": the text as typed when it is a plain number, else the value read. */
static void CoordinateInWords(LPCSTR szText, float fValue, char cPositive, char cNegative, LPSTR szOut, int nOut)
{
    char szNumber[TRACK_ROW_CHARS];
    BOOL bNegative;

    if (IsPlainNumber(szText)) {
        bNegative = szText[0] == '-';
        snprintf(szNumber, sizeof(szNumber), "%s", szText + (szText[0] == '+' || szText[0] == '-'));
    } else {
        bNegative = fValue < 0.0f;
        snprintf(szNumber, sizeof(szNumber), "%.2f", bNegative ? -fValue : fValue);
    }
    snprintf(szOut, nOut, "%s" DEGREE " %c", szNumber, bNegative ? cNegative : cPositive);
}

/* The stage's own name where it has one, else its category's. */
static LPCSTR StageInWords(const INTENSITY* pIntensity, int nCategory)
{
    static const struct {
        char szStatus[TRACK_STATUS_CHARS];
        LPCSTR szWords;
    } aStage[] = {
        { "SD", "subtropical depression" }, { "SS", "subtropical storm" }, { "EX", "extratropical" },
        { "LO", "low" },                    { "WV", "tropical wave" },     { "DB", "disturbance" },
        { "PT", "post-tropical" },          { "IN", "inland" },            { "DS", "dissipating" },
        { "MD", "monsoon depression" },
    };
    static const LPCSTR aszCategory[CAT_COUNT] = {
        "",
        "tropical depression",
        "tropical storm",
        "category 1 hurricane",
        "category 2 hurricane",
        "category 3 hurricane",
        "category 4 hurricane",
        "category 5 hurricane",
        "subtropical",
        "not a tropical cyclone",
    };
    int i;

    if (nCategory == CAT_SUBTROPICAL || nCategory == CAT_NONTROPICAL)
        for (i = 0; i < (int)(sizeof(aStage) / sizeof(aStage[0])); i++)
            if (strcmp(aStage[i].szStatus, pIntensity->szStatus) == 0)
                return aStage[i].szWords;
    if (nCategory == CAT_NONE)
        return pIntensity->szStatus; /* a status the program does not know, as it stands */
    return aszCategory[nCategory];
}

static int IntensityInWords(const INTENSITY* pIntensity, LPSTR szBuffer, int nLength, int nBuffer)
{
    char szPart[32];

    nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
    nLength = Append(szBuffer, nLength, nBuffer, StageInWords(pIntensity, IntensityCategory(pIntensity)));
    if (pIntensity->nWind > 0) {
        snprintf(szPart, sizeof(szPart), ", %d kt", pIntensity->nWind);
        nLength = Append(szBuffer, nLength, nBuffer, szPart);
    }
    if (pIntensity->nPressure > 0) {
        snprintf(szPart, sizeof(szPart), ", %d mb", pIntensity->nPressure);
        nLength = Append(szBuffer, nLength, nBuffer, szPart);
    }
    return nLength;
}

int DescribeRecord(int nRow, LPSTR szBuffer, int nBuffer)
{
    char szDate[TRACK_ROW_CHARS], szTime[TRACK_ROW_CHARS], szLon[TRACK_ROW_CHARS], szLat[TRACK_ROW_CHARS];
    char szWords[TRACK_ROW_CHARS + 8]; /* a coordinate, its degree sign and hemisphere */
    char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
    float fLon = 0.0f, fLat = 0.0f;
    LPCSTR pszTail;
    INTENSITY in;
    int nLength = 0;

    if (nBuffer <= 0)
        return 0;
    szBuffer[0] = 0;
    if (!SplitRecord(nRow, szDate, szTime, szLon, szLat, &pszTail))
        return 0;
    nLength = Append(szBuffer, nLength, nBuffer, DateInWords(szDate, szWords, sizeof(szWords)) ? szWords : szDate);
    nLength = Append(szBuffer, nLength, nBuffer, " ");
    nLength = Append(szBuffer, nLength, nBuffer, TimeInWords(szTime, szWords, sizeof(szWords)) ? szWords : szTime);
    if ((ParseRecord(szData[nRow], a, b, &fLon, &fLat) & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT)) {
        nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
        CoordinateInWords(szLat, fLat, 'N', 'S', szWords, sizeof(szWords));
        nLength = Append(szBuffer, nLength, nBuffer, szWords);
        nLength = Append(szBuffer, nLength, nBuffer, " ");
        CoordinateInWords(szLon, fLon, 'W', 'E', szWords, sizeof(szWords));
        nLength = Append(szBuffer, nLength, nBuffer, szWords);
    }
    if (ParseIntensity(szData[nRow], &in))
        nLength = IntensityInWords(&in, szBuffer, nLength, nBuffer);
    else if (pszTail[0] != 0) {
        /* text of the user's after the position, as typed */
        nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
        nLength = Append(szBuffer, nLength, nBuffer, pszTail);
    }
    return nLength;
}
