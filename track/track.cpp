/*
 * track.cpp -- the track table and the position record parse.
 */
#include "track/track.h"


#include <charconv>
#include <cmath>
#include <cstring>

char szData[TRACK_ROWS][TRACK_ROW_CHARS];

/* The table as last opened or saved: beside it, so a change is any difference, whoever made it. */
static char szSaved[TRACK_ROWS][TRACK_ROW_CHARS];

static char szSource[TRACK_SOURCE_CHARS];
static char szSavedSource[TRACK_SOURCE_CHARS];

/* Every write of a row counts, whatever it wrote: see TrackChangeCount. */
static DWORD dwTrackChanges;

/* The name is a row of the table too: a track cleared has no name left, nor a source. */
void ClearTrack(void)
{
    memset(szData, 0, sizeof(szData));
    memset(szSource, 0, sizeof(szSource));
    dwTrackChanges++;
    KeepFacts(0, TRACK_RECORD_ROWS - 1);
}

/* Copies up to nMax - 1 characters of szFrom to szTo, always terminated; returns the length. */
static int CopyCut(LPSTR szTo, LPCSTR szFrom, int nMax)
{
    int n = 0;

    while (n < nMax - 1 && szFrom[n] != 0) {
        szTo[n] = szFrom[n];
        n++;
    }
    szTo[n] = 0;
    return n;
}

/* Joins the four fields with single blanks into a TRACK_BUFFER_CHARS buffer; returns the length. */
int FormatRecord(LPSTR szBuffer, LPCSTR szDate, LPCSTR szTime, LPCSTR szLon, LPCSTR szLat)
{
    LPCSTR aszField[] = { szDate, szTime, szLon, szLat };
    int nLength = 0;
    int i;

    for (i = 0; i < (int)(sizeof(aszField) / sizeof(aszField[0])); i++) {
        if (i > 0 && nLength < TRACK_BUFFER_CHARS - 1)
            szBuffer[nLength++] = ' ';
        nLength += CopyCut(szBuffer + nLength, aszField[i], TRACK_BUFFER_CHARS - nLength);
    }
    szBuffer[nLength] = 0;
    return nLength;
}

/* A text longer than a row is cut to 60 characters, so the row stays terminated. */
void StoreRecord(int nRow, LPCSTR szRecord)
{
    if (nRow >= 0 && nRow < TRACK_RECORD_ROWS) {
        CopyCut(szData[nRow], szRecord, TRACK_ROW_CHARS);
        dwTrackChanges++;
        KeepFacts(nRow, nRow);
    }
}

/* The walk over the records: rows 0 to 98 in order, ending before the first empty row. */
BOOL IsRecord(int nRow)
{
    return nRow >= 0 && nRow < TRACK_RECORD_ROWS && szData[nRow][0] != 0;
}

void StoreStormName(LPCSTR szName)
{
    CopyCut(szData[TRACK_NAME_ROW], szName, TRACK_NAME_CHARS);
    dwTrackChanges++;
}

LPCSTR StormName(void)
{
    return szData[TRACK_NAME_ROW];
}

void StoreTrackSource(LPCSTR szText)
{
    CopyCut(szSource, szText ? szText : "", TRACK_SOURCE_CHARS);
}

LPCSTR TrackSource(void)
{
    return szSource;
}

BOOL TrackChanged(void)
{
    return memcmp(szData, szSaved, sizeof(szData)) != 0 || strcmp(szSource, szSavedSource) != 0;
}

DWORD TrackChangeCount(void)
{
    return dwTrackChanges;
}

void MarkTrackSaved(void)
{
    memcpy(szSaved, szData, sizeof(szData));
    memcpy(szSavedSource, szSource, sizeof(szSource));
}

/* ---- the record parse ---------------------------------------------------------------------- */

/* Bit c for each character c below 64 in the set: white space; white space and the terminator. */
#define WHITE_BITS 0x0000000100003E00ULL
#define TOKEN_END_BITS 0x0000000100003E01ULL

/* Blank, tab, line feed, vertical tab, form feed and carriage return; nothing above 127. */
static BOOL IsWhite(char c)
{
    unsigned char u = (unsigned char)c;
    return u < 64 && ((WHITE_BITS >> u) & 1) != 0;
}

static BOOL EndsToken(char c)
{
    unsigned char u = (unsigned char)c;
    return u < 64 && ((TOKEN_END_BITS >> u) & 1) != 0;
}

static BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static BOOL IsSign(char c)
{
    return c == '+' || c == '-';
}

/*
 * The scan reads a terminated copy of the record, so each loop below stops at the terminator,
 * which is neither white space, a digit, a sign nor a point, and counts no length.
 */
static int SkipWhite(LPCSTR sz, int i)
{
    while (IsWhite(sz[i]))
        i++;
    return i;
}

/*
 * "%s": the longest run of non-white characters, at least one. A token too long for its
 * buffer is consumed whole and not stored, and without szToken none is. Returns the index
 * after it, or -1 for none.
 */
static int ScanToken(LPCSTR sz, int i, LPSTR szToken, BOOL* pbStored)
{
    int nStart = SkipWhite(sz, i);
    int nEnd = nStart;

    while (!EndsToken(sz[nEnd]))
        nEnd++;
    if (nEnd == nStart)
        return -1;
    *pbStored = nEnd - nStart < TRACK_FIELD_CHARS;
    if (*pbStored && szToken != NULL) {
        memcpy(szToken, sz + nStart, nEnd - nStart);
        szToken[nEnd - nStart] = 0;
    }
    return nEnd;
}

static int SkipDigits(LPCSTR sz, int i, int* pnDigits)
{
    int nStart = i;

    while (IsDigit(sz[i]))
        i++;
    *pnDigits += i - nStart;
    return i;
}

/* L such that a mantissa that is not zero lies in [10^(L-1), 10^L): "123" 3, "0.001" -2. */
static long LeadingPlace(LPCSTR sz, int nLength)
{
    long nPlace = 0;
    BOOL bPoint = FALSE;
    BOOL bSeen = FALSE;
    int i;

    for (i = 0; i < nLength && sz[i] != 'e' && sz[i] != 'E'; i++) {
        if (sz[i] == '.') {
            bPoint = TRUE;
        } else if (IsDigit(sz[i])) {
            bSeen = bSeen || sz[i] != '0';
            if (!bPoint && bSeen)
                nPlace++;
            else if (bPoint && !bSeen)
                nPlace--;
        }
    }
    return nPlace;
}

/* The exponent's value, held within a bound far beyond every float so that it cannot overflow. */
static long ExponentOf(LPCSTR sz, int nLength)
{
    LPCSTR pE = (LPCSTR)memchr(sz, 'e', nLength);
    LPCSTR pEnd = sz + nLength;
    long nExponent = 0;
    BOOL bNegative = FALSE;

    if (pE == NULL)
        pE = (LPCSTR)memchr(sz, 'E', nLength);
    if (pE == NULL)
        return 0;
    if (++pE < pEnd && IsSign(*pE))
        bNegative = *pE++ == '-';
    for (; pE < pEnd; pE++)
        if (nExponent < 100000)
            nExponent = nExponent * 10 + (*pE - '0');
    return bNegative ? -nExponent : nExponent;
}

/* The decimal text rounded once to the nearest float; too large is infinity, too small zero. */
static float DecimalToFloat(LPCSTR sz, int nLength)
{
    float fValue = 0.0f;
    LPCSTR szFrom = sz[0] == '+' ? sz + 1 : sz;
    std::from_chars_result r = std::from_chars(szFrom, sz + nLength, fValue, std::chars_format::general);

    if (r.ec == std::errc::result_out_of_range) {
        BOOL bLarge = LeadingPlace(sz, nLength) + ExponentOf(sz, nLength) > 0;
        fValue = bLarge ? HUGE_VALF : 0.0f;
        if (sz[0] == '-')
            fValue = -fValue;
    }
    return fValue;
}

/*
 * "%f": an optional sign, digits with at most one point (one digit at least), then an optional
 * exponent. Every character that can still continue the number is taken, so "1e" or "1e+"
 * before a non-digit is consumed and has the value of "1". Returns the index after the number,
 * or -1 when no number starts here; without pfValue the number is passed over, not converted.
 */
#define SHORT_MANTISSA 16777216L /* 2^24: every integer up to it is a float */

static int ScanNumber(LPCSTR sz, int i, float* pfValue)
{
    static const float afPower[] = { 1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f };
    int nStart = SkipWhite(sz, i);
    int nDigits = 0;
    int nAfter = 0;
    long nMantissa = 0;
    BOOL bExponent = FALSE;
    int nValueEnd, nExponentStart;

    i = nStart;
    if (IsSign(sz[i]))
        i++;
    for (; IsDigit(sz[i]); i++, nDigits++)
        if (nMantissa <= SHORT_MANTISSA)
            nMantissa = nMantissa * 10 + (sz[i] - '0');
    if (sz[i] == '.')
        for (i++; IsDigit(sz[i]); i++, nDigits++, nAfter++)
            if (nMantissa <= SHORT_MANTISSA)
                nMantissa = nMantissa * 10 + (sz[i] - '0');
    if (nDigits == 0)
        return -1;
    nValueEnd = i;
    if (sz[i] == 'e' || sz[i] == 'E') {
        i++;
        if (IsSign(sz[i]))
            i++;
        nExponentStart = i;
        nDigits = 0;
        i = SkipDigits(sz, i, &nDigits);
        bExponent = i > nExponentStart;
        if (bExponent)
            nValueEnd = i;
    }
    if (pfValue == NULL)
        return i;
    /*
     * Digits that make an integer of at most 2^24 with at most 10 after the point, and no exponent:
     * both that integer and the power of ten are exact floats, so one float division rounds the
     * value once, as the general conversion does.
     */
    if (!bExponent && nMantissa <= SHORT_MANTISSA && nAfter <= 10) {
        *pfValue = (float)nMantissa / afPower[nAfter];
        if (sz[nStart] == '-')
            *pfValue = -*pfValue;
    } else {
        *pfValue = DecimalToFloat(sz + nStart, nValueEnd - nStart);
    }
    return i;
}

/*
 * The scan "%s %s %f %f" over a terminated copy: sets a bit in *pwAssigned for each target
 * assigned and returns the index after the latitude, or -1 when the scan ended before it.
 * Without targets the tokens and numbers are only passed over.
 */
static int ScanFields(LPCSTR szScan, LPSTR szDateToken, LPSTR szTimeToken, float* pfLon, float* pfLat,
                      WORD* pwAssigned)
{
    BOOL bStored = FALSE;
    int i = 0;

    *pwAssigned = 0;
    if ((i = ScanToken(szScan, i, szDateToken, &bStored)) < 0)
        return -1;
    if (bStored)
        *pwAssigned |= PARSE_DATE;
    if ((i = ScanToken(szScan, i, szTimeToken, &bStored)) < 0)
        return -1;
    if (bStored)
        *pwAssigned |= PARSE_TIME;
    if ((i = ScanNumber(szScan, i, pfLon)) < 0)
        return -1;
    *pwAssigned |= PARSE_LON;
    if ((i = ScanNumber(szScan, i, pfLat)) < 0)
        return -1;
    *pwAssigned |= PARSE_LAT;
    return i;
}

/* A record is at most one row's characters; the copy is terminated there. */
static void CopyRecord(LPSTR szScan, LPCSTR szRecord)
{
    int nLength = (int)strnlen(szRecord, TRACK_ROW_CHARS);

    memcpy(szScan, szRecord, nLength);
    szScan[nLength] = 0;
}

/*
 * Reads a record (at most one row's characters) with "%s %s %f %f": the date token, the time
 * token, the longitude and the latitude. The scan ends at the first conversion that fails; the
 * result has a bit for each target assigned. A token of more than 10 characters is skipped.
 */
WORD ParseRecord(LPCSTR szRecord, LPSTR szDateToken, LPSTR szTimeToken, float* pfLon, float* pfLat)
{
    static char szScan[TRACK_ROW_CHARS + 1];
    WORD wAssigned = 0;

    CopyRecord(szScan, szRecord);
    ScanFields(szScan, szDateToken, szTimeToken, pfLon, pfLat, &wAssigned);
    return wAssigned;
}

/* The whole text is one number as the record's "%f" reads it: no blank before it, nothing after. */
BOOL ReadCoordinate(LPCSTR szText, float* pfValue)
{
    char szScan[TRACK_ROW_CHARS + 1];
    int nLength = (int)strnlen(szText, TRACK_ROW_CHARS + 1);
    int nEnd;

    if (nLength == 0 || nLength > TRACK_ROW_CHARS || IsWhite(szText[0]))
        return FALSE;
    memcpy(szScan, szText, nLength);
    szScan[nLength] = 0;
    nEnd = ScanNumber(szScan, 0, pfValue);
    return nEnd == nLength;
}

/* ---- the record tail: status, wind, pressure ------------------------------------------------ */

#define WIND_DIGITS 3     /* knots: at most 999 */
#define PRESSURE_DIGITS 4 /* mb: at most 9999 */

static BOOL IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

/* An unsigned run of 1 to nMaxDigits digits ending the token; returns the index after it or -1. */
static int ScanCount(LPCSTR sz, int i, int nMaxDigits, int* pnValue)
{
    int nValue = 0;
    int nStart = i;

    while (IsDigit(sz[i]) && i - nStart < nMaxDigits)
        nValue = nValue * 10 + (sz[i++] - '0');
    if (i == nStart || !EndsToken(sz[i]))
        return -1;
    *pnValue = nValue;
    return i;
}

/*
 * The tail after the latitude: a blank, a status of two capitals, then optionally a blank and the
 * wind, then optionally a blank and the pressure, and nothing more but white space. Anything
 * else there is text of the user's and means no intensity.
 */
BOOL ParseIntensity(LPCSTR szRecord, INTENSITY* pIntensity)
{
    char szScan[TRACK_ROW_CHARS + 1];
    WORD wAssigned = 0;
    INTENSITY in;
    int i;

    memset(pIntensity, 0, sizeof(*pIntensity));
    memset(&in, 0, sizeof(in));
    CopyRecord(szScan, szRecord);
    i = ScanFields(szScan, NULL, NULL, NULL, NULL, &wAssigned);
    if (i < 0 || !IsWhite(szScan[i]))
        return FALSE;
    i = SkipWhite(szScan, i);
    if (!IsUpper(szScan[i]) || !IsUpper(szScan[i + 1]) || !EndsToken(szScan[i + 2]))
        return FALSE;
    in.szStatus[0] = szScan[i];
    in.szStatus[1] = szScan[i + 1];
    i = SkipWhite(szScan, i + 2);
    if (szScan[i] != 0) {
        if ((i = ScanCount(szScan, i, WIND_DIGITS, &in.nWind)) < 0)
            return FALSE;
        i = SkipWhite(szScan, i);
    }
    if (szScan[i] != 0) {
        if ((i = ScanCount(szScan, i, PRESSURE_DIGITS, &in.nPressure)) < 0)
            return FALSE;
        i = SkipWhite(szScan, i);
    }
    if (szScan[i] != 0)
        return FALSE;
    *pIntensity = in;
    return TRUE;
}

/* The Saffir-Simpson scale's lower bounds in knots, from tropical storm up. */
int WindCategory(int nWind)
{
    static const int anFloor[] = { 34, 64, 83, 96, 113, 137 };
    static const int anCategory[] = { CAT_TS, CAT_H1, CAT_H2, CAT_H3, CAT_H4, CAT_H5 };
    int nCategory = CAT_TD;
    int i;

    for (i = 0; i < (int)(sizeof(anFloor) / sizeof(anFloor[0])); i++)
        if (nWind >= anFloor[i])
            nCategory = anCategory[i];
    return nCategory;
}

/* A status the program knows goes by its table row; any other by the wind, else it has no category. */
int IntensityCategory(const INTENSITY* pIntensity)
{
    const STATUS* pStatus;

    if (pIntensity->szStatus[0] == 0)
        return CAT_NONE;
    pStatus = FindStatus(pIntensity->szStatus);
    if (pStatus != NULL && !pStatus->bByWind)
        return pStatus->nKind;
    if (pIntensity->nWind > 0)
        return WindCategory(pIntensity->nWind);
    return pStatus != NULL ? pStatus->nKind : CAT_NONE;
}

/* ---- editing a record in its row ----------------------------------------------------------- */

/* Copies the run of non-white characters at sz into szTo (cut to a row); returns the end of the run. */
static LPCSTR CopyText(LPSTR szTo, LPCSTR sz)
{
    int n = 0;

    while (IsWhite(*sz))
        sz++;
    while (!EndsToken(*sz)) {
        if (n < TRACK_ROW_CHARS - 1)
            szTo[n++] = *sz;
        sz++;
    }
    szTo[n] = 0;
    return sz;
}

BOOL SplitRecord(int nRow, LPSTR szDate, LPSTR szTime, LPSTR szLon, LPSTR szLat, LPCSTR* pszTail)
{
    LPCSTR sz;

    if (!IsRecord(nRow))
        return FALSE;
    sz = CopyText(szDate, szData[nRow]);
    sz = CopyText(szTime, sz);
    sz = CopyText(szLon, sz);
    sz = CopyText(szLat, sz);
    while (IsWhite(*sz))
        sz++;
    *pszTail = sz;
    return TRUE;
}

BOOL ReplaceRecord(int nRow, LPCSTR szDate, LPCSTR szTime, LPCSTR szLon, LPCSTR szLat, LPCSTR szTail)
{
    char szOldDate[TRACK_ROW_CHARS], szOldTime[TRACK_ROW_CHARS];
    char szOldLon[TRACK_ROW_CHARS], szOldLat[TRACK_ROW_CHARS];
    char szBuffer[TRACK_BUFFER_CHARS];
    LPCSTR pszOldTail;
    int nLength;
    int nTail = (int)strlen(szTail);

    if (!SplitRecord(nRow, szOldDate, szOldTime, szOldLon, szOldLat, &pszOldTail))
        return FALSE;
    /* the same texts leave the row exactly as it stands, blanks and all */
    if (strcmp(szDate, szOldDate) == 0 && strcmp(szTime, szOldTime) == 0 && strcmp(szLon, szOldLon) == 0 &&
        strcmp(szLat, szOldLat) == 0 && strcmp(szTail, pszOldTail) == 0)
        return TRUE;
    nLength = FormatRecord(szBuffer, szDate, szTime, szLon, szLat);
    /* a record is never cut: one that would pass a row is refused whole */
    if (nLength >= TRACK_BUFFER_CHARS - 1 || nLength + (nTail > 0 ? 1 + nTail : 0) > TRACK_ROW_CHARS - 1)
        return FALSE;
    AppendTail(szBuffer, nLength, szTail);
    StoreRecord(nRow, szBuffer);
    return TRUE;
}

BOOL RemoveRecord(int nRow)
{
    int i;

    if (!IsRecord(nRow))
        return FALSE;
    for (i = nRow; i + 1 < TRACK_RECORD_ROWS; i++)
        memcpy(szData[i], szData[i + 1], TRACK_ROW_CHARS);
    memset(szData[TRACK_RECORD_ROWS - 1], 0, TRACK_ROW_CHARS);
    dwTrackChanges++;
    KeepFacts(nRow, TRACK_RECORD_ROWS - 1);
    return TRUE;
}

/* ---- the records as a whole ---------------------------------------------------------------- */

int RecordCount(void)
{
    int n = 0;

    while (IsRecord(n))
        n++;
    return n;
}

BOOL InsertRecord(int nRow, LPCSTR szRecord)
{
    int nRecords = RecordCount();
    int i;

    if (nRow < 0 || nRow > nRecords || nRecords == TRACK_RECORD_ROWS)
        return FALSE;
    for (i = nRecords; i > nRow; i--)
        StoreRecord(i, szData[i - 1]);
    StoreRecord(nRow, szRecord);
    return TRUE;
}

BOOL RecordPosition(LPCSTR szRecord, float* pfLon, float* pfLat)
{
    char szDate[TRACK_FIELD_CHARS], szTime[TRACK_FIELD_CHARS];

    return (ParseRecord(szRecord, szDate, szTime, pfLon, pfLat) & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT);
}
