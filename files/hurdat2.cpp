/*
 * hurdat2.cpp -- NHC's HURDAT2 best-track archive: for each storm a header line (id, name,
 * count, as in "AL122005,            KATRINA,     34,") and that many data lines
 * ("20050823, 1800,  , TD, 23.1N,  75.1W,  30, 1008, ..."). Editions differ in whether data
 * lines end with a comma; the first six fields are read, and the wind and pressure after them.
 */
#include "files/hurdat2.h"

#include "files/scan.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* the header's id, name and count, and a fourth field that only a last comma may leave empty */
#define HEADER_FIELDS 4
/* date, time, record, status, latitude, longitude; the record is not used */
#define DATA_FIELDS 6
/* and the maximum wind and minimum pressure, which the record's tail carries after the status */
#define TAIL_FIELDS 8

typedef struct tagHEADER {
    FIELD id;
    FIELD name;
    unsigned long nCount;
} HEADER;

/* what the index keeps of a storm's positions */
typedef struct tagSTORMSUM {
    long nOnMap;
    long nFirstDate;
} STORMSUM;

/* two letters for the basin, two digits for the number, four for the year: AL041992 */
static BOOL IsStormId(const FIELD* pField)
{
    return pField->cb == 8 && IsBasin(pField->p, 2) && AllDigits(pField->p + 2, 6);
}

static int YearOf(const char* pId)
{
    return (pId[4] - '0') * 1000 + (pId[5] - '0') * 100 + (pId[6] - '0') * 10 + (pId[7] - '0');
}

/* A header has three fields, and a fourth only when it is the empty one after a last comma. */
static BOOL SplitHeader(const LINE* pLine, HEADER* pHeader, FIELD* pCount)
{
    FIELD aField[HEADER_FIELDS];
    int n = SplitFields(pLine->pStart, pLine->pEnd, aField, HEADER_FIELDS);

    if (n < 3 || n > 4 || (n == 4 && aField[3].cb != 0))
        return FALSE;
    pHeader->id = aField[0];
    pHeader->name = aField[1];
    *pCount = aField[2];
    return TRUE;
}

static BOOL IsHeaderLine(const LINE* pLine)
{
    const char* p = pLine->pStart;
    HEADER header;
    FIELD count;

    /* a data line starts with its date: most lines are told by their first letter */
    while (p < pLine->pEnd && (*p == ' ' || *p == '\t'))
        p++;
    if (p == pLine->pEnd || *p < 'A' || *p > 'Z')
        return FALSE;
    return SplitHeader(pLine, &header, &count) && IsStormId(&header.id);
}

/* a whole number, negative or not, however long: whether it can count is told later */
static BOOL LooksLikeNumber(const FIELD* pField)
{
    const long nSign = pField->cb > 0 && pField->p[0] == '-';

    return pField->cb > nSign && AllDigits(pField->p + nSign, pField->cb - nSign);
}

BOOL LooksLikeHurdat2(const char* pBytes, long cbBytes)
{
    const long cb = cbBytes > 0 ? cbBytes : 0;
    const long nMark = ByteOrderMark(pBytes, cb);
    LINE line;
    HEADER header;
    FIELD count;

    StartLines(&line, pBytes + nMark, pBytes + cb, 0);
    return NextFilledLine(&line) && IsHeaderLine(&line) && SplitHeader(&line, &header, &count) &&
           LooksLikeNumber(&count);
}

/* What is wrong with a count that is not one: its characters, its sign or its size. */
static BOOL CountFault(const FIELD* pCount, long nLine, FILEERROR* pError)
{
    const int cb = (int)pCount->cb;
    const long nSign = cb > 0 && pCount->p[0] == '-';
    long nDigit = nSign;

    if (!LooksLikeNumber(pCount))
        return SetError(pError, nLine, "The number of positions \"%.*s\" is not a count.", cb, pCount->p);
    while (nDigit < cb && pCount->p[nDigit] == '0')
        nDigit++;
    if (nDigit == cb)
        return SetError(pError, nLine, "The number of positions is %.*s, and a storm has at least one.", cb, pCount->p);
    if (nSign)
        return SetError(pError, nLine, "The number of positions \"%.*s\" is negative.", cb, pCount->p);
    return SetError(pError, nLine, "The number of positions \"%.*s\" is more than any storm has.", cb, pCount->p);
}

static BOOL ParseHeader(const LINE* pLine, HEADER* pHeader, FILEERROR* pError)
{
    FIELD count;
    char cControl;

    if (!SplitHeader(pLine, pHeader, &count) || !IsStormId(&pHeader->id))
        return SetError(pError, pLine->nLine, "Not a storm's header line (id, name, number of positions).");
    if (HasZeroByte(pHeader->name.p, pHeader->name.cb))
        return SetError(pError, pLine->nLine, "The storm's name holds a zero byte, which text does not hold.");
    if (HasControl(pHeader->name.p, pHeader->name.cb, &cControl))
        return SetError(pError, pLine->nLine,
                        "The storm's name holds the control character 0x%02X, which no name holds.",
                        (unsigned)(unsigned char)cControl);
    if (!ParseCount(count.p, count.cb, &pHeader->nCount) || pHeader->nCount == 0)
        return CountFault(&count, pLine->nLine, pError);
    return TRUE;
}

/* "28.0N" or "94.8W": the number, then the hemisphere's letter */
static BOOL ParseCoordinate(const FIELD* pField, char cPlus, char cMinus, double fLimit, LPCSTR szWhat, long nLine,
                            LPSTR szOut, double* pfValue, FILEERROR* pError)
{
    const int cb = (int)pField->cb;
    const char* pNumber = pField->p;
    const char* pLetter;
    char cLetter;

    if (cb == 0)
        return SetError(pError, nLine, "The %s is missing.", szWhat);
    pLetter = pField->p + cb - 1;
    cLetter = *pLetter;
    if (cLetter != cPlus && cLetter != cMinus)
        return SetError(pError, nLine, "The %s \"%.*s\" has no hemisphere letter %c or %c.", szWhat, cb, pField->p,
                        cPlus, cMinus);
    while (pNumber < pLetter && (*pNumber == ' ' || *pNumber == '\t'))
        pNumber++;
    while (pLetter > pNumber && (pLetter[-1] == ' ' || pLetter[-1] == '\t'))
        pLetter--;
    if (!DegreesText(pNumber, (long)(pLetter - pNumber), cLetter == cMinus, szOut, pfValue))
        return SetError(pError, nLine, "The %s \"%.*s\" is not a number of degrees.", szWhat, cb, pField->p);
    if (*pfValue > fLimit || *pfValue < -fLimit)
        return SetError(pError, nLine, "The %s \"%.*s\" is out of range.", szWhat, cb, pField->p);
    return TRUE;
}

static BOOL ParseDataLine(const LINE* pLine, POSITION* pPosition, FILEERROR* pError)
{
    FIELD aField[TAIL_FIELDS];
    double fNorth;
    double fWest;
    int nFields = SplitFields(pLine->pStart, pLine->pEnd, aField, TAIL_FIELDS);

    if (nFields < DATA_FIELDS)
        return SetError(pError, pLine->nLine, "A position needs a date, time, record, status, latitude and longitude.");
    if (!IsDate(aField[0].p, aField[0].cb))
        return SetError(pError, pLine->nLine, "The date \"%.*s\" is not YYYYMMDD.", (int)aField[0].cb, aField[0].p);
    if (!IsTime(aField[1].p, aField[1].cb))
        return SetError(pError, pLine->nLine, "The time \"%.*s\" is not hhmm.", (int)aField[1].cb, aField[1].p);
    if (!ParseCoordinate(&aField[4], 'N', 'S', 90.0, "latitude", pLine->nLine, pPosition->szLat, &fNorth, pError) ||
        !ParseCoordinate(&aField[5], 'W', 'E', 180.0, "longitude", pLine->nLine, pPosition->szLon, &fWest, pError))
        return FALSE;
    memcpy(pPosition->szDate, aField[0].p, 8);
    pPosition->szDate[8] = '\0';
    memcpy(pPosition->szTime, aField[1].p, 4);
    pPosition->szTime[4] = '\0';
    pPosition->bOnMap = OnMap(fWest, fNorth);
    /* -999, NHC's missing value, is no count: the tail stops there */
    MakeTail(pPosition, &aField[3], nFields > 6 ? &aField[6] : NULL, nFields > 7 ? &aField[7] : NULL);
    return TRUE;
}

static long DateNumber(LPCSTR szDate)
{
    long n = 0;
    int i;

    for (i = 0; i < 8; i++)
        n = n * 10 + (szDate[i] - '0');
    return n;
}

/*
 * Reads one storm from its header line, *pLine, on: the header, then exactly its count of data
 * lines, *pLine left on the last. Each position goes into *pTrack when there is one, and is
 * summed up in *pSum.
 */
static BOOL ReadStorm(LINE* pLine, HEADER* pHeader, STORMSUM* pSum, STORMTRACK* pTrack, FILEERROR* pError)
{
    const long nHeaderLine = pLine->nLine;
    POSITION position;
    unsigned long i;

    if (!ParseHeader(pLine, pHeader, pError))
        return FALSE;
    pSum->nOnMap = 0;
    pSum->nFirstDate = 0;
    if (pTrack)
        StartTrack(pTrack, (long)pHeader->nCount);
    for (i = 0; i < pHeader->nCount; i++) {
        if (!NextFilledLine(pLine))
            return SetError(pError, nHeaderLine, "%.*s ends after %lu of its %lu positions.", (int)pHeader->id.cb,
                            pHeader->id.p, i, pHeader->nCount);
        if (IsHeaderLine(pLine))
            return SetError(pError, pLine->nLine, "A new storm begins after %lu of the %lu positions of %.*s.", i,
                            pHeader->nCount, (int)pHeader->id.cb, pHeader->id.p);
        if (!ParseDataLine(pLine, &position, pError))
            return FALSE;
        if (i == 0)
            pSum->nFirstDate = DateNumber(position.szDate);
        pSum->nOnMap += position.bOnMap;
        if (pTrack)
            AddPosition(pTrack, &position);
    }
    return TRUE;
}

static BOOL AddEntry(STORMINDEX* pIndex, const STORMENTRY* pEntry)
{
    STORMENTRY* pMore;
    int nRoom;

    if (pIndex->nStorms == pIndex->nRoom) {
        nRoom = pIndex->nRoom ? 2 * pIndex->nRoom : 64;
        pMore = (STORMENTRY*)realloc(pIndex->pStorms, (size_t)nRoom * sizeof(STORMENTRY));
        if (pMore == NULL)
            return FALSE;
        pIndex->pStorms = pMore;
        pIndex->nRoom = nRoom;
    }
    pIndex->pStorms[pIndex->nStorms++] = *pEntry;
    return TRUE;
}

static BOOL FailIndex(STORMINDEX* pIndex)
{
    FreeHurdat2Index(pIndex);
    return FALSE;
}

BOOL IndexHurdat2(const char* pBytes, long cbBytes, STORMINDEX* pIndex, FILEERROR* pError)
{
    const STORMENTRY* pLast;
    STORMENTRY entry;
    HEADER header;
    STORMSUM sum;
    LINE line;

    memset(pIndex, 0, sizeof(*pIndex));
    if (cbBytes < 0 || (unsigned long)cbBytes > UINT32_MAX)
        return SetError(pError, 0, "The file is too large.");
    StartLines(&line, pBytes + ByteOrderMark(pBytes, cbBytes), pBytes + cbBytes, 0);
    while (NextFilledLine(&line)) {
        memset(&entry, 0, sizeof(entry));
        entry.nOffset = (long)(line.pStart - pBytes);
        entry.nLine = line.nLine;
        if (pIndex->nStorms > 0 && !IsHeaderLine(&line)) {
            pLast = &pIndex->pStorms[pIndex->nStorms - 1];
            SetError(pError, line.nLine, "%.8s has more positions than its count of %ld.", pLast->pId,
                     pLast->nPositions);
            return FailIndex(pIndex);
        }
        if (!ReadStorm(&line, &header, &sum, NULL, pError))
            return FailIndex(pIndex);
        entry.pId = header.id.p;
        entry.pName = header.name.p;
        entry.cbName = header.name.cb;
        entry.nPositions = (long)header.nCount;
        entry.nOnMap = sum.nOnMap;
        entry.nFirstDate = sum.nFirstDate;
        entry.nYear = YearOf(header.id.p);
        if (!AddEntry(pIndex, &entry)) {
            SetError(pError, 0, "There is not enough memory to list the file's storms.");
            return FailIndex(pIndex);
        }
    }
    if (pIndex->nStorms == 0)
        return SetError(pError, 1, "The file holds no storm.");
    return TRUE;
}

void FreeHurdat2Index(STORMINDEX* pIndex)
{
    free(pIndex->pStorms);
    memset(pIndex, 0, sizeof(*pIndex));
}

static BOOL IsUnnamed(const FIELD* pName)
{
    return pName->cb == 0 || FieldIs(pName, "UNNAMED");
}

BOOL ReadHurdat2Storm(const char* pBytes, long cbBytes, const STORMENTRY* pStorm, STORMTRACK* pTrack, FILEERROR* pError)
{
    HEADER header;
    STORMSUM sum;
    LINE line;

    if (pStorm->nOffset < 0 || pStorm->nOffset >= cbBytes)
        return SetError(pError, pStorm->nLine, "The storm is not in the file.");
    /* the whole storm is checked before the track is touched */
    StartLines(&line, pBytes + pStorm->nOffset, pBytes + cbBytes, pStorm->nLine - 1);
    NextLine(&line);
    if (!ReadStorm(&line, &header, &sum, NULL, pError))
        return FALSE;
    StartLines(&line, pBytes + pStorm->nOffset, pBytes + cbBytes, pStorm->nLine - 1);
    NextLine(&line);
    ReadStorm(&line, &header, &sum, pTrack, pError);
    if (IsUnnamed(&header.name))
        NameRow(NULL, 0, header.id.p, header.id.cb, YearOf(header.id.p), pTrack->rows.szName);
    else
        NameRow(header.name.p, header.name.cb, header.id.p, header.id.cb, YearOf(header.id.p), pTrack->rows.szName);
    return TRUE;
}

/* ---- a season: every storm of one year ---- */

/* The basin's word in a caption: AL Atlantic, EP eastern Pacific, CP central Pacific. */
static LPCSTR BasinWord(const char* pId)
{
    if (pId[0] == 'A' && pId[1] == 'L')
        return "Atlantic";
    if (pId[0] == 'E' && pId[1] == 'P')
        return "eastern Pacific";
    if (pId[0] == 'C' && pId[1] == 'P')
        return "central Pacific";
    return "";
}

/* One data line as a season keeps it; FALSE when it does not parse. */
static BOOL ReadSeasonPoint(const LINE* pLine, SEASONPOINT* pPoint)
{
    char szRecord[TRACK_BUFFER_CHARS];
    POSITION position;
    FILEERROR error;

    if (!ParseDataLine(pLine, &position, &error) || !ReadCoordinate(position.szLon, &pPoint->fLon) ||
        !ReadCoordinate(position.szLat, &pPoint->fLat))
        return FALSE;
    pPoint->nDate = DateNumber(position.szDate);
    pPoint->nTime = DigitsValue(position.szTime, 4);
    /* the tail read as the table reads a record's, so a season's intensity is the track's */
    snprintf(szRecord, sizeof(szRecord), "%s %s %s %s %s", position.szDate, position.szTime, position.szLon,
             position.szLat, position.szTail);
    if (!ParseIntensity(szRecord, &pPoint->intensity))
        memset(&pPoint->intensity, 0, sizeof(pPoint->intensity));
    return TRUE;
}

/* what a storm of the season reached, as NHC counts it */
typedef struct tagREACHED {
    BOOL bNamed;
    BOOL bHurricane;
    BOOL bMajor;
} REACHED;

static BOOL StatusIs(const SEASONPOINT* pPoint, LPCSTR szCode)
{
    return strcmp(pPoint->intensity.szStatus, szCode) == 0;
}

/* ACE counts the synoptic times alone, while the storm is a tropical or subtropical storm or a hurricane */
static void CountPoint(const SEASONPOINT* pPoint, REACHED* pReached, SEASON* pSeason)
{
    const BOOL bHurricane = StatusIs(pPoint, "HU");
    const BOOL bNamed = bHurricane || StatusIs(pPoint, "TS") || StatusIs(pPoint, "SS");
    const long nWind = pPoint->intensity.nWind;

    pReached->bNamed |= bNamed;
    pReached->bHurricane |= bHurricane;
    pReached->bMajor |= bHurricane && nWind >= 96;
    if (bNamed && pPoint->nTime % 600 == 0)
        pSeason->lWindSquares += nWind * nWind;
}

static void NameSeasonStorm(const HEADER* pHeader, SEASONSTORM* pStorm)
{
    const int nYear = YearOf(pHeader->id.p);
    size_t cbLabel;

    if (IsUnnamed(&pHeader->name)) {
        NameRow(NULL, 0, pHeader->id.p, pHeader->id.cb, nYear, pStorm->szName);
        strcpy(pStorm->szLabel, pStorm->szName);
        return;
    }
    NameRow(pHeader->name.p, pHeader->name.cb, pHeader->id.p, pHeader->id.cb, nYear, pStorm->szName);
    /* the label is the name without the year NameRow puts after it */
    cbLabel = strlen(pStorm->szName);
    if (cbLabel > 5)
        cbLabel -= 5;
    memcpy(pStorm->szLabel, pStorm->szName, cbLabel);
    pStorm->szLabel[cbLabel] = '\0';
}

/* One storm of the season, counted, and kept whole when the season has room for all its positions. */
static void ReadSeasonStorm(const char* pBytes, long cbBytes, const STORMENTRY* pEntry, SEASON* pSeason)
{
    SEASONSTORM* pStorm = &pSeason->aStorm[pSeason->nStorms];
    const int nFirst = pSeason->nPoints;
    const BOOL bKept = pSeason->nStorms < SEASON_STORMS && pEntry->nPositions <= SEASON_POINTS - nFirst;
    REACHED reached;
    SEASONPOINT point;
    FILEERROR error;
    HEADER header;
    LINE line;
    unsigned long i;

    pSeason->nSystems++;
    if (!bKept)
        pSeason->nStormsLeftOut++;
    memset(&reached, 0, sizeof(reached));
    StartLines(&line, pBytes + pEntry->nOffset, pBytes + cbBytes, pEntry->nLine - 1);
    if (!NextLine(&line) || !ParseHeader(&line, &header, &error))
        return;
    for (i = 0; i < header.nCount && NextFilledLine(&line) && !IsHeaderLine(&line); i++) {
        if (!ReadSeasonPoint(&line, &point)) {
            pSeason->nBadPoints++;
            continue;
        }
        CountPoint(&point, &reached, pSeason);
        if (bKept)
            pSeason->aPoint[pSeason->nPoints++] = point;
    }
    pSeason->nNamed += reached.bNamed;
    pSeason->nHurricanes += reached.bHurricane;
    pSeason->nMajors += reached.bMajor;
    if (!bKept)
        return;
    NameSeasonStorm(&header, pStorm);
    pStorm->nFirst = nFirst;
    pStorm->nPoints = pSeason->nPoints - nFirst;
    pSeason->nStorms++;
}

BOOL ReadHurdat2Season(const char* pBytes, long cbBytes, const STORMINDEX* pIndex, int nStorm, SEASON* pSeason,
                       FILEERROR* pError)
{
    const STORMENTRY* pPicked;
    BOOL bOneBasin = TRUE;
    int i;

    if (nStorm < 0 || nStorm >= pIndex->nStorms)
        return SetError(pError, 0, "The storm is not in the file.");
    pPicked = &pIndex->pStorms[nStorm];
    memset(pSeason, 0, offsetof(SEASON, aPoint));
    pSeason->nPoints = 0;
    pSeason->nStormsLeftOut = 0;
    pSeason->nBadPoints = 0;
    pSeason->nYear = pPicked->nYear;
    for (i = 0; i < pIndex->nStorms; i++) {
        const STORMENTRY* pEntry = &pIndex->pStorms[i];

        if (pEntry->nYear != pPicked->nYear || pEntry->nOffset < 0 || pEntry->nOffset >= cbBytes)
            continue;
        bOneBasin = bOneBasin && memcmp(pEntry->pId, pPicked->pId, 2) == 0;
        ReadSeasonStorm(pBytes, cbBytes, pEntry, pSeason);
    }
    if (bOneBasin)
        strcpy(pSeason->szBasin, BasinWord(pPicked->pId));
    return TRUE;
}
