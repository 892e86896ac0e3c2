/*
 * bdeck.cpp -- ATCF b-decks: one storm's best track, comma-separated, one line per time and
 * wind-radii threshold ("AL, 12, 2005082522, 30, BEST,   0, 260N,  801W, ..."). The lines of
 * one time give one position; lines of other techniques (an a-deck's aids) are passed over.
 */
#include "files/bdeck.h"

#include "files/scan.h"

#include <stdio.h>
#include <string.h>

/* the fields read: basin, number, date and hour, minutes, technique, forecast hour, latitude,
   longitude, and the name, which short lines leave out */
#define DECK_FIELDS_NEEDED 8
#define DECK_NAME_FIELD 27
/* the record's tail: the maximum wind (VMAX), the minimum pressure (MSLP) and the status (TY) */
#define DECK_WIND_FIELD 8
#define DECK_PRESSURE_FIELD 9
#define DECK_STATUS_FIELD 10

typedef struct tagDECK {
    FIELD basin;
    FIELD number;
    FIELD name;
    int nYear;
} DECK;

typedef struct tagDECKLINE {
    FIELD aField[DECK_NAME_FIELD + 1];
    int nFields;
} DECKLINE;

static BOOL IsAlnum(const FIELD* pField)
{
    long i;
    char c;

    for (i = 0; i < pField->cb; i++) {
        c = pField->p[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return FALSE;
    }
    return pField->cb > 0;
}

static void Split(const LINE* pLine, DECKLINE* pDeckLine)
{
    pDeckLine->nFields = SplitFields(pLine->pStart, pLine->pEnd, pDeckLine->aField, DECK_NAME_FIELD + 1);
}

/* "AL, 12, 2005082318,   , BEST,   0, 231N,  751W, ...": a basin, a date and a latitude */
BOOL LooksLikeBDeck(const char* pBytes, long cbBytes)
{
    FIELD aField[DECK_FIELDS_NEEDED];
    const FIELD* pDtg = &aField[2];
    const FIELD* pLat = &aField[6];
    const long cb = cbBytes > 0 ? cbBytes : 0;
    LINE line;

    StartLines(&line, pBytes + ByteOrderMark(pBytes, cb), pBytes + cb, 0);
    if (!NextFilledLine(&line) || SplitFields(line.pStart, line.pEnd, aField, DECK_FIELDS_NEEDED) < DECK_FIELDS_NEEDED)
        return FALSE;
    return IsBasin(aField[0].p, aField[0].cb) && AllDigits(pDtg->p, pDtg->cb) && (pDtg->cb == 8 || pDtg->cb == 10) &&
           pLat->cb > 0 && (pLat->p[pLat->cb - 1] == 'N' || pLat->p[pLat->cb - 1] == 'S');
}

/* "231N" in tenths of a degree: "23.1", negative for the letter cMinus */
static BOOL ParseTenths(const FIELD* pField, char cPlus, char cMinus, double fLimit, LPCSTR szWhat, long nLine,
                        LPSTR szOut, double* pfValue, FILEERROR* pError)
{
    const int cb = (int)pField->cb;
    char szNumber[TRACK_FIELD_CHARS];
    char cLetter = cb > 0 ? pField->p[cb - 1] : '\0';
    long nDigits = cb - 1;
    long n = 0;

    if (cb == 0 || (cLetter != cPlus && cLetter != cMinus))
        return SetError(pError, nLine, "The %s \"%.*s\" has no hemisphere letter %c or %c.", szWhat, cb, pField->p,
                        cPlus, cMinus);
    if (!AllDigits(pField->p, nDigits) || nDigits > 5)
        return SetError(pError, nLine, "The %s \"%.*s\" is not in tenths of a degree.", szWhat, cb, pField->p);
    /* "5" is half a degree: "0.5" */
    if (nDigits == 1)
        szNumber[n++] = '0';
    memcpy(szNumber + n, pField->p, (size_t)(nDigits - 1));
    n += nDigits - 1;
    szNumber[n++] = '.';
    szNumber[n++] = pField->p[nDigits - 1];
    if (!DegreesText(szNumber, n, cLetter == cMinus, szOut, pfValue) || *pfValue > fLimit || *pfValue < -fLimit)
        return SetError(pError, nLine, "The %s \"%.*s\" is out of range.", szWhat, cb, pField->p);
    return TRUE;
}

static BOOL ParseTime(const DECKLINE* pDeckLine, long nLine, POSITION* pPosition, FILEERROR* pError)
{
    const FIELD* pDtg = &pDeckLine->aField[2];
    const FIELD* pMinutes = &pDeckLine->aField[3];
    const char* p = pDtg->p;
    unsigned long nMinutes = 0;

    if (pDtg->cb == 8 && AllDigits(p, 8))
        return SetError(pError, nLine, "The date \"%.*s\" has a two-digit year.", (int)pDtg->cb, p);
    if (pDtg->cb != 10 || !IsDate(p, 8) || !AllDigits(p + 8, 2) || DigitsValue(p + 8, 2) > 23)
        return SetError(pError, nLine, "The date and hour \"%.*s\" is not YYYYMMDDHH.", (int)pDtg->cb, p);
    if (pMinutes->cb > 0 && (pMinutes->cb > 2 || !ParseCount(pMinutes->p, pMinutes->cb, &nMinutes) || nMinutes > 59))
        return SetError(pError, nLine, "The minutes \"%.*s\" are not 0 to 59.", (int)pMinutes->cb, pMinutes->p);
    memcpy(pPosition->szDate, p, 8);
    pPosition->szDate[8] = '\0';
    pPosition->szTime[0] = p[8];
    pPosition->szTime[1] = p[9];
    pPosition->szTime[2] = (char)('0' + nMinutes / 10);
    pPosition->szTime[3] = (char)('0' + nMinutes % 10);
    pPosition->szTime[4] = '\0';
    return TRUE;
}

/* A southern hemisphere season runs from July to June and is named after the year it ends in. */
static int SeasonYear(const FIELD* pBasin, LPCSTR szDate)
{
    const int nYear = DigitsValue(szDate, 4);
    const int nMonth = DigitsValue(szDate + 4, 2);

    return FieldIs(pBasin, "SH") && nMonth >= 7 ? nYear + 1 : nYear;
}

static BOOL IsBestTrack(const DECKLINE* pDeckLine)
{
    const FIELD* pHour = &pDeckLine->aField[5];

    return FieldIs(&pDeckLine->aField[4], "BEST") &&
           (FieldIs(pHour, "0") || FieldIs(pHour, "00") || FieldIs(pHour, "000"));
}

/* What the walk over the deck keeps from line to line. */
typedef struct tagDECKWALK {
    DECK deck;
    long nPositions;  /* one for each new time */
    int nFewest;      /* fields of the shortest line so far */
    RECORDTIME last;  /* the time of the last position */
    POSITION position; /* the line's position, once its line is checked */
    double fWest, fNorth;
} DECKWALK;

/* The line's fields as a b-deck's; a last line shorter than every line before it is a file cut short. */
static BOOL CheckFields(const LINE* pLine, const DECKLINE* pDeckLine, DECKWALK* pWalk, FILEERROR* pError)
{
    const FIELD* aField = pDeckLine->aField;

    /* lines differ in length, but a last line without its line feed that is shorter than
       every line before it is a file cut short */
    if (!pLine->bEnded && pWalk->nFewest > 0 && pDeckLine->nFields < pWalk->nFewest)
        return SetError(pError, pLine->nLine,
                        "The file ends in the middle of this line: it has %d fields, and every line before it "
                        "at least %d.",
                        pDeckLine->nFields, pWalk->nFewest);
    if (pWalk->nFewest == 0 || pDeckLine->nFields < pWalk->nFewest)
        pWalk->nFewest = pDeckLine->nFields;
    if (pDeckLine->nFields < DECK_FIELDS_NEEDED || !IsBasin(aField[0].p, aField[0].cb) || !IsAlnum(&aField[1]) ||
        aField[1].cb != 2)
        return SetError(pError, pLine->nLine,
                        "Not a b-deck line (basin, number, date, minutes, technique, hour, latitude, longitude...).");
    return TRUE;
}

/* The storm's name: the last one the deck gives, for it changes as the storm grows (INVEST, NINE, IKE). */
static BOOL CheckName(const DECKLINE* pDeckLine, long nLine, DECK* pDeck, FILEERROR* pError)
{
    const FIELD* pName = &pDeckLine->aField[DECK_NAME_FIELD];
    char cControl;

    if (pDeckLine->nFields <= DECK_NAME_FIELD)
        return TRUE;
    if (HasZeroByte(pName->p, pName->cb))
        return SetError(pError, nLine, "The storm's name holds a zero byte, which text does not hold.");
    if (HasControl(pName->p, pName->cb, &cControl))
        return SetError(pError, nLine, "The storm's name holds the control character 0x%02X, which no name holds.",
                        (unsigned)(unsigned char)cControl);
    if (pName->cb > 0)
        pDeck->name = *pName;
    return TRUE;
}

/*
 * Checks a best-track line: its time, its latitude and longitude into pWalk->position, that it
 * is of the deck's storm, and its name; FALSE, having said why, when any is wrong.
 */
static BOOL CheckPositionLine(const DECKLINE* pDeckLine, long nLine, DECKWALK* pWalk, FILEERROR* pError)
{
    const FIELD* aField = pDeckLine->aField;
    DECK* pDeck = &pWalk->deck;
    POSITION* pPosition = &pWalk->position;

    if (!ParseTime(pDeckLine, nLine, pPosition, pError) ||
        !ParseTenths(&aField[6], 'N', 'S', 90.0, "latitude", nLine, pPosition->szLat, &pWalk->fNorth, pError) ||
        !ParseTenths(&aField[7], 'W', 'E', 180.0, "longitude", nLine, pPosition->szLon, &pWalk->fWest, pError))
        return FALSE;
    if (pWalk->nPositions == 0) {
        pDeck->basin = aField[0];
        pDeck->number = aField[1];
        pDeck->nYear = SeasonYear(&pDeck->basin, pPosition->szDate);
    } else if (!SameField(&aField[0], &pDeck->basin) || !SameField(&aField[1], &pDeck->number)) {
        return SetError(pError, nLine, "Storm %.*s %.*s in the b-deck of storm %.*s %.*s.", (int)aField[0].cb,
                        aField[0].p, (int)aField[1].cb, aField[1].p, (int)pDeck->basin.cb, pDeck->basin.p,
                        (int)pDeck->number.cb, pDeck->number.p);
    }
    return CheckName(pDeckLine, nLine, pDeck, pError);
}

/* The checked line's position, with its tail, unless it is another wind threshold of the last
   time; counted, and with pTrack put into it. */
static void AddDeckPosition(const DECKLINE* pDeckLine, DECKWALK* pWalk, STORMTRACK* pTrack)
{
    const FIELD* aField = pDeckLine->aField;
    POSITION* pPosition = &pWalk->position;
    RECORDTIME time;

    /* one line for each wind threshold of the same time: one position */
    ReadRecordDate(pPosition->szDate, 8, &time);
    ReadRecordTime(pPosition->szTime, 4, &time);
    if (pWalk->nPositions > 0 && CompareTimes(&time, &pWalk->last) == 0)
        return;
    pWalk->last = time;
    pPosition->bOnMap = OnMap(pWalk->fWest, pWalk->fNorth);
    /* VMAX, MSLP and TY: a short line or a 0 (not known) ends the tail there */
    MakeTail(pPosition, pDeckLine->nFields > DECK_STATUS_FIELD ? &aField[DECK_STATUS_FIELD] : NULL,
             pDeckLine->nFields > DECK_WIND_FIELD ? &aField[DECK_WIND_FIELD] : NULL,
             pDeckLine->nFields > DECK_PRESSURE_FIELD ? &aField[DECK_PRESSURE_FIELD] : NULL);
    pWalk->nPositions++;
    if (pTrack)
        AddPosition(pTrack, pPosition);
}

/*
 * Checks every line of the deck and counts its positions, one for each new time, in
 * *pnPositions; with pTrack, puts them into it as well.
 */
static BOOL ReadDeck(const char* pBytes, long cbBytes, DECK* pDeck, long* pnPositions, STORMTRACK* pTrack,
                     FILEERROR* pError)
{
    DECKWALK walk;
    DECKLINE deckLine;
    LINE line;

    memset(&walk, 0, sizeof(walk));
    StartLines(&line, pBytes + ByteOrderMark(pBytes, cbBytes), pBytes + cbBytes, 0);
    while (NextFilledLine(&line)) {
        Split(&line, &deckLine);
        if (!CheckFields(&line, &deckLine, &walk, pError))
            return FALSE;
        if (!IsBestTrack(&deckLine))
            continue;
        if (!CheckPositionLine(&deckLine, line.nLine, &walk, pError))
            return FALSE;
        AddDeckPosition(&deckLine, &walk, pTrack);
    }
    *pDeck = walk.deck;
    *pnPositions = walk.nPositions;
    if (walk.nPositions == 0)
        return SetError(pError, line.nLine, "The file holds no best-track position.");
    return TRUE;
}

BOOL ReadBDeck(const char* pBytes, long cbBytes, STORMTRACK* pTrack, FILEERROR* pError)
{
    char szId[16];
    long nPositions;
    DECK deck;
    int nId;

    if (cbBytes < 0)
        cbBytes = 0;
    /* the whole deck is checked, and its positions counted, before the track is touched */
    if (!ReadDeck(pBytes, cbBytes, &deck, &nPositions, NULL, pError))
        return FALSE;
    StartTrack(pTrack, nPositions);
    ReadDeck(pBytes, cbBytes, &deck, &nPositions, pTrack, pError);
    nId = snprintf(szId, sizeof(szId), "%.2s%.2s%04d", deck.basin.p, deck.number.p, deck.nYear);
    NameRow(deck.name.p, deck.name.cb, szId, nId, deck.nYear, pTrack->rows.szName);
    return TRUE;
}
