/*
 * scan.cpp -- lines, fields, numbers, coordinates, the gathering of positions and the error,
 * for every reader of files/.
 */
#include "files/scan.h"

#include "files/utf8.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <charconv>

// Only the blank and the tab count here. A carriage return does not, so IsBlank tests for it
// separately.
static BOOL IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The line begins empty and nLine is the number before it, since NextLine adds one.
// ReadHurdat2Storm passes the header's number less one, so errors in a storm read from the middle
// still give the file's line numbers.
void StartLines(LINE* pLine, const char* p, const char* pFileEnd, long nLine)
{
    memset(pLine, 0, sizeof(*pLine));
    pLine->pStart = p;
    pLine->pEnd = p;
    pLine->pNext = p;
    pLine->pFileEnd = pFileEnd;
    pLine->nLine = nLine;
}

BOOL NextLine(LINE* pLine)
{
    const char* p = pLine->pNext;
    const char* pFeed;

    if (p >= pLine->pFileEnd)
        return FALSE;
    pFeed = (const char*)memchr(p, '\n', (size_t)(pLine->pFileEnd - p));
    pLine->pStart = p;
    pLine->bEnded = pFeed != NULL;
    pLine->pEnd = pFeed ? pFeed : pLine->pFileEnd;
    pLine->pNext = pFeed ? pFeed + 1 : pLine->pFileEnd;
    // The length is tested first, so an empty line never looks at the byte before its start.
    if (pLine->pEnd > pLine->pStart && pLine->pEnd[-1] == '\r')
        pLine->pEnd--;
    pLine->nLine++;
    return TRUE;
}

// Blank lines are skipped but still counted, so nLine stays the number in the file.
BOOL NextFilledLine(LINE* pLine)
{
    while (NextLine(pLine))
        if (!IsBlank(pLine->pStart, (long)(pLine->pEnd - pLine->pStart)))
            return TRUE;
    return FALSE;
}

// Counting goes on past nMax, so the result can exceed the fields stored, and a caller must not
// index aField by it alone. "a, ,b," gives 4 fields, the second and fourth empty; an empty line
// gives one empty field.
int SplitFields(const char* pStart, const char* pEnd, FIELD* aField, int nMax)
{
    const char* p = pStart;
    const char* pComma;
    const char* pFirst;
    const char* pLast;
    int n = 0;

    for (;;) {
        /* fields are short: a plain loop beats a library search */
        pComma = p;
        while (pComma < pEnd && *pComma != ',')
            pComma++;
        if (n < nMax) {
            pFirst = p;
            pLast = pComma;
            while (pFirst < pLast && IsSpace(*pFirst))
                pFirst++;
            while (pLast > pFirst && IsSpace(pLast[-1]))
                pLast--;
            aField[n].p = pFirst;
            aField[n].cb = (long)(pLast - pFirst);
        }
        n++;
        if (pComma == pEnd)
            return n;
        p = pComma + 1;
    }
}

BOOL FieldIs(const FIELD* pField, LPCSTR szText)
{
    size_t cb = strlen(szText);

    return (size_t)pField->cb == cb && memcmp(pField->p, szText, cb) == 0;
}

BOOL SameField(const FIELD* pA, const FIELD* pB)
{
    return pA->cb == pB->cb && memcmp(pA->p, pB->p, (size_t)pA->cb) == 0;
}

// No bytes at all count as blank.
BOOL IsBlank(const char* p, long cb)
{
    long i;

    for (i = 0; i < cb; i++)
        if (!IsSpace(p[i]) && p[i] != '\r')
            return FALSE;
    return TRUE;
}

BOOL IsBasin(const char* p, long cb)
{
    return cb == 2 && p[0] >= 'A' && p[0] <= 'Z' && p[1] >= 'A' && p[1] <= 'Z';
}

BOOL HasZeroByte(const char* p, long cb)
{
    return cb > 0 && memchr(p, '\0', (size_t)cb) != NULL;
}

BOOL HasControl(const char* p, long cb, char* pc)
{
    long i;

    // Without the cast, a signed char would make each byte from 0x80 up negative and so below
    // 0x20, and accented letters would be taken for control characters.
    for (i = 0; i < cb; i++)
        if ((unsigned char)p[i] < 0x20 || p[i] == 0x7F) {
            *pc = p[i];
            return TRUE;
        }
    return FALSE;
}

long ByteOrderMark(const char* p, long cb)
{
    return cb >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

/* Whether all of p to pEnd is UTF-8 of characters Windows-1252 holds; each one into szOut,
   when there is one, until it has room for no more. */
static BOOL Utf8Name(const char* p, const char* pEnd, LPSTR szOut, long cbOut, long* pn)
{
    long nCode;
    int cbChar;
    char c;

    *pn = 0;
    while (p < pEnd) {
        cbChar = Utf8To1252(p, pEnd, &c, &nCode);
        if (cbChar <= 0)
            return FALSE;
        // A full buffer stops the writing but not the check, so a bad byte beyond the cut still
        // makes the whole name fail.
        if (szOut && *pn < cbOut - 1)
            szOut[(*pn)++] = c;
        p += cbChar;
    }
    return TRUE;
}

// The first Utf8Name call only checks, so szOut gets decoded text only once the whole name is
// known to decode. Every decoded character is one byte, so the cut cannot split one: the five
// bytes "Jos\xC3\xA9" become four characters.
long NameText(const char* p, long cb, LPSTR szOut, long cbOut)
{
    long n = 0;

    while (n < cb && (unsigned char)p[n] < 0x80)
        n++;
    /* ASCII is the same either way; only a name beyond it is looked at twice */
    if (n == cb || !Utf8Name(p, p + cb, NULL, 0, &n) || !Utf8Name(p, p + cb, szOut, cbOut, &n)) {
        n = cb < cbOut - 1 ? cb : cbOut - 1;
        memcpy(szOut, p, (size_t)n);
    }
    szOut[n] = '\0';
    return n;
}

BOOL ParseCount(const char* p, long cb, unsigned long* pnValue)
{
    // The 32-bit type sets the limit even where unsigned long is wider: 4294967295 is accepted,
    // 4294967296 is refused. On failure *pnValue is left alone.
    uint32_t nValue = 0;

    if (!AllDigits(p, cb))
        return FALSE;
    const auto r = std::from_chars(p, p + cb, nValue);
    if (r.ec != std::errc() || r.ptr != p + cb)
        return FALSE;
    *pnValue = nValue;
    return TRUE;
}

BOOL IsDate(const char* p, long cb)
{
    RECORDTIME time;

    return ReadRecordDate(p, cb, &time);
}

BOOL IsTime(const char* p, long cb)
{
    RECORDTIME time;

    return cb == 4 && ReadRecordTime(p, cb, &time);
}

/* The whole degrees or the decimals: all digits, or none. */
static BOOL ParsePart(const char* p, long cb, uint32_t* pnValue)
{
    // An empty part leaves the caller's zero, which lets "28." and ".5" through. Comparing r.ptr
    // with the end refuses a part such as "2a", or the second point in "1.2.3".
    if (cb == 0)
        return TRUE;
    const auto r = std::from_chars(p, p + cb, *pnValue);
    return r.ec == std::errc() && r.ptr == p + cb;
}

/* Digits with at most one point, copied as they are, so the record keeps the data's precision. */
BOOL DegreesText(const char* p, long cb, BOOL bNegative, LPSTR szOut, double* pfValue)
{
    /* at most 8 digits each: exact in a double */
    static const double afScale[] = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9 };
    const char* pPoint;
    long cbWhole;
    long cbDecimals;
    uint32_t nWhole = 0;
    uint32_t nDecimals = 0;

    /* the sign and the number fit a record field of 10 characters */
    if (cb <= 0 || cb > TRACK_FIELD_CHARS - 2 || (cb == 1 && p[0] == '.'))
        return FALSE;
    pPoint = (const char*)memchr(p, '.', (size_t)cb);
    cbWhole = pPoint ? (long)(pPoint - p) : cb;
    // The count of decimals keeps their leading zeros' weight: "28.05" has nDecimals 5 and
    // cbDecimals 2, so the value is 28 + 5 / 100.
    cbDecimals = pPoint ? cb - cbWhole - 1 : 0;
    if (!ParsePart(p, cbWhole, &nWhole) || !ParsePart(p + cbWhole + 1, cbDecimals, &nDecimals))
        return FALSE;
    *pfValue = nWhole + nDecimals / afScale[cbDecimals];
    /* zero has no sign */
    if (bNegative && *pfValue != 0) {
        *pfValue = -*pfValue;
        *szOut++ = '-';
    }
    memcpy(szOut, p, (size_t)cb);
    szOut[cb] = '\0';
    return TRUE;
}

// This clears the rows and their name too, so the name must be written afterwards. nPositions has
// to be the storm's full count, since AddPosition decides by it from the first position on.
void StartTrack(STORMTRACK* pTrack, long nPositions)
{
    memset(pTrack, 0, sizeof(*pTrack));
    pTrack->nPositions = (int)nPositions;
}

/* A field of 1 to nMaxDigits digits whose value is not zero, as the tail writes it; else FALSE. */
static BOOL TailNumber(const FIELD* pField, long nMaxDigits, unsigned long* pnValue)
{
    return pField != NULL && pField->cb <= nMaxDigits && ParseCount(pField->p, pField->cb, pnValue) && *pnValue > 0;
}

// The parts are told apart by their order alone, so a missing wind must also drop the pressure, or
// it would be read as the wind. "HU", "150", "902" give "HU 150 902"; with a wind of "-999" only
// "HU" is left.
void MakeTail(POSITION* pPosition, const FIELD* pStatus, const FIELD* pWind, const FIELD* pPressure)
{
    char* szTail = pPosition->szTail;
    unsigned long nWind, nPressure;
    int n;

    szTail[0] = '\0';
    if (pStatus == NULL || pStatus->cb != 2 || pStatus->p[0] < 'A' || pStatus->p[0] > 'Z' || pStatus->p[1] < 'A' ||
        pStatus->p[1] > 'Z')
        return;
    n = snprintf(szTail, TRACK_ROW_CHARS, "%.2s", pStatus->p);
    if (!TailNumber(pWind, 3, &nWind))
        return;
    n += snprintf(szTail + n, TRACK_ROW_CHARS - n, " %lu", nWind);
    /* leading zeros are dropped: "0985" and "985" are the same pressure */
    if (TailNumber(pPressure, 4, &nPressure))
        snprintf(szTail + n, TRACK_ROW_CHARS - n, " %lu", nPressure);
}

void AddPosition(STORMTRACK* pTrack, const POSITION* pPosition)
{
    char szBuffer[TRACK_BUFFER_CHARS];
    size_t cb;

    if (pTrack->nPositions > TRACK_RECORD_ROWS && !pPosition->bOnMap) {
        pTrack->nOffMap++;
        return;
    }
    if (pTrack->rows.nRecords == TRACK_RECORD_ROWS) {
        pTrack->nPastLimit++;
        return;
    }
    cb = (size_t)FormatRecord(szBuffer, pPosition->szDate, pPosition->szTime, pPosition->szLon, pPosition->szLat);
    cb = (size_t)AppendTail(szBuffer, (int)cb, pPosition->szTail);
    memcpy(pTrack->rows.szRecords[pTrack->rows.nRecords++], szBuffer, cb + 1);
}

/* Windows-1252's lower-case letters beyond ASCII: \x9A \x9C \x9E pair with \x8A \x8C \x8E,
   \xFF with \x9F, and \xE0 to \xFE (but \xF7, the division sign) with \xC0 to \xDE */
char Lower1252(char c)
{
    // The ranges are compared unsigned, as a signed char would put the accented letters below
    // zero. 0xD7, the multiplication sign, lies among the capitals but has no lower case.
    const unsigned char b = (unsigned char)c;

    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return (char)(b + 0x20);
    if (b == 0x8A || b == 0x8C || b == 0x8E)
        return (char)(b + 0x10);
    return b == 0x9F ? (char)0xFF : c;
}

char Upper1252(char c)
{
    const unsigned char b = (unsigned char)c;

    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return (char)(b - 0x20);
    if (b == 0x9A || b == 0x9C || b == 0x9E)
        return (char)(b - 0x10);
    return b == 0xFF ? (char)0x9F : c;
}

static BOOL IsLetter(char c)
{
    // A letter is a character whose two cases differ. 0xDF, the sharp s, has no capital in
    // Windows-1252 and must be named here, or the letter after it would be made a capital.
    return Lower1252(c) != Upper1252(c) || (unsigned char)c == 0xDF;
}

void NameRow(const char* pName, long cbName, const char* pId, long cbId, int nYear, LPSTR szRow)
{
    /* the name is cut so that the year still fits the row */
    const long nRoom = TRACK_NAME_CHARS - 1 - 5;
    char szName[TRACK_NAME_CHARS];
    BOOL bWordStart = TRUE;
    long cbText;
    long n = 0;
    long i;

    if (cbName == 0) {
        n = cbId < TRACK_NAME_CHARS - 1 ? cbId : TRACK_NAME_CHARS - 1;
        memcpy(szRow, pId, (size_t)n);
        szRow[n] = '\0';
        return;
    }
    // The name is decoded before its case is changed, because Upper1252 and Lower1252 work on
    // single Windows-1252 bytes. The extra one is for the terminator that NameText counts in its
    // size.
    cbText = NameText(pName, cbName, szName, nRoom + 1);

    for (i = 0; i < cbText; i++) {
        szRow[n++] = bWordStart ? Upper1252(szName[i]) : Lower1252(szName[i]);
        // Any character that is no letter starts a new word, not just a blank: "O'NEIL" becomes
        // "O'Neil".
        bWordStart = !IsLetter(szName[i]);
    }
    snprintf(szRow + n, (size_t)(TRACK_NAME_CHARS - n), " %d", nYear);
}

// The constant FALSE lets a reader report and fail in one return statement. A caller that wants no
// text may pass NULL.
BOOL SetError(FILEERROR* pError, long nLine, LPCSTR szFormat, ...)
{
    va_list args;
    int n;

    if (pError == NULL)
        return FALSE;
    pError->nLine = nLine;
    va_start(args, szFormat);
    n = vsnprintf(pError->szText, sizeof(pError->szText), szFormat, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so a result of the buffer's size
    // or more means it was cut.
    if (n >= (int)sizeof(pError->szText)) {
        pError->szText[sizeof(pError->szText) - 2] = '.';
        pError->szText[sizeof(pError->szText) - 1] = '\0';
    }
    return FALSE;
}
