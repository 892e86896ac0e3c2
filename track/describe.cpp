/*
 * describe.cpp -- a position record in words, for the details shown beside its marker:
 * "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · hurricane category 1, 70 kt, 985 mb".
 */
#include "track/facts.h"
#include "track/season.h"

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

/* "25 Aug 2005" and "22:30 UTC": the record's date and time read as such, else as typed. */
static int WhenInWords(const RECORDFACTS* prf, LPCSTR szDate, LPCSTR szTime, LPSTR szBuffer, int nLength, int nBuffer)
{
    char szWords[TRACK_ROW_CHARS];

    if (prf->bDate)
        snprintf(szWords, sizeof(szWords), "%d %.3s %04d", prf->time.nDay, MonthName(prf->time.nMonth), prf->time.nYear);
    nLength = Append(szBuffer, nLength, nBuffer, prf->bDate ? szWords : szDate);
    nLength = Append(szBuffer, nLength, nBuffer, " ");
    if (prf->bTime)
        snprintf(szWords, sizeof(szWords), "%02d:%02d UTC", prf->time.nHour, prf->time.nMinute);
    return Append(szBuffer, nLength, nBuffer, prf->bTime ? szWords : szTime);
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

/* " · 26.0° N 89.6° W" after the text so far: the latitude, then the longitude. */
static int PositionInWords(LPCSTR szLat, float fLat, LPCSTR szLon, float fLon, LPSTR szBuffer, int nLength, int nBuffer)
{
    char szWords[TRACK_ROW_CHARS + 8]; /* a coordinate, its degree sign and hemisphere */

    nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
    CoordinateInWords(szLat, fLat, 'N', 'S', szWords, sizeof(szWords));
    nLength = Append(szBuffer, nLength, nBuffer, szWords);
    nLength = Append(szBuffer, nLength, nBuffer, " ");
    CoordinateInWords(szLon, fLon, 'W', 'E', szWords, sizeof(szWords));
    return Append(szBuffer, nLength, nBuffer, szWords);
}

/* The stage's own name where it has one, else its category's. */
static LPCSTR StageInWords(const INTENSITY* pIntensity, int nCategory)
{
    const STATUS* pStatus = FindStatus(pIntensity->szStatus);

    if (pStatus != NULL && pStatus->szWords != NULL)
        return pStatus->szWords;
    if (nCategory == CAT_NONE)
        return pIntensity->szStatus; /* a status the program does not know, as it stands */
    return CategoryWords(nCategory);
}

static int IntensityInWords(const INTENSITY* pIntensity, int nCategory, LPSTR szBuffer, int nLength, int nBuffer)
{
    char szPart[32];

    nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
    nLength = Append(szBuffer, nLength, nBuffer, StageInWords(pIntensity, nCategory));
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

int DescribeSeasonPoint(const SEASON* pSeason, int nStorm, int nPoint, LPSTR szBuffer, int nBuffer)
{
    const SEASONPOINT* pPoint = &pSeason->aPoint[nPoint];
    char szDate[12], szTime[8], szLon[16], szLat[16];
    RECORDFACTS rf;
    int nLength = 0;

    if (nBuffer <= 0 || nStorm < 0 || nStorm >= pSeason->nStorms || nPoint < 0 || nPoint >= pSeason->nPoints)
        return 0;
    szBuffer[0] = 0;
    memset(&rf, 0, sizeof(rf));
    snprintf(szDate, sizeof(szDate), "%08ld", pPoint->nDate);
    snprintf(szTime, sizeof(szTime), "%04d", pPoint->nTime);
    snprintf(szLon, sizeof(szLon), "%.1f", pPoint->fLon);
    snprintf(szLat, sizeof(szLat), "%.1f", pPoint->fLat);
    rf.bDate = ReadRecordDate(szDate, 8, &rf.time);
    rf.bTime = ReadRecordTime(szTime, 4, &rf.time);
    rf.intensity = pPoint->intensity;
    rf.nCategory = IntensityCategory(&pPoint->intensity);
    nLength = Append(szBuffer, nLength, nBuffer, pSeason->aStorm[nStorm].szName);
    nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
    nLength = WhenInWords(&rf, szDate, szTime, szBuffer, nLength, nBuffer);
    nLength = PositionInWords(szLat, pPoint->fLat, szLon, pPoint->fLon, szBuffer, nLength, nBuffer);
    if (pPoint->intensity.szStatus[0])
        nLength = IntensityInWords(&rf.intensity, rf.nCategory, szBuffer, nLength, nBuffer);
    return nLength;
}

int DescribeRecord(int nRow, LPSTR szBuffer, int nBuffer)
{
    char szDate[TRACK_ROW_CHARS], szTime[TRACK_ROW_CHARS], szLon[TRACK_ROW_CHARS], szLat[TRACK_ROW_CHARS];
    const RECORDFACTS* prf;
    LPCSTR pszTail;
    int nLength = 0;

    if (nBuffer <= 0)
        return 0;
    szBuffer[0] = 0;
    if (!SplitRecord(nRow, szDate, szTime, szLon, szLat, &pszTail))
        return 0;
    prf = &TrackFacts()->aRecord[nRow];
    nLength = WhenInWords(prf, szDate, szTime, szBuffer, nLength, nBuffer);
    if (prf->bPosition)
        nLength = PositionInWords(szLat, prf->fLat, szLon, prf->fLon, szBuffer, nLength, nBuffer);
    if (prf->bIntensity)
        nLength = IntensityInWords(&prf->intensity, prf->nCategory, szBuffer, nLength, nBuffer);
    else if (pszTail[0] != 0) {
        /* text of the user's after the position, as typed */
        nLength = Append(szBuffer, nLength, nBuffer, " " MIDDLE_DOT " ");
        nLength = Append(szBuffer, nLength, nBuffer, pszTail);
    }
    return nLength;
}
