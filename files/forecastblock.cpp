/*
 * forecastblock.cpp -- the track file's forecast block, written and read back strictly.
 */
#include "files/forecastblock.h"

#include "files/utf8.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_KT 300      /* the most an advisory's reader takes for its centre */
#define MAX_POINT_KT 250 /* and for a forecast point */
#define NO_ID "-"       /* an advisory that gave no id */
#define MAX_RADIUS 1500 /* n mi: far beyond the largest gale radius measured */
#define LINE_CHARS 96   /* the longest line of a sound block, with room */

// Indexed by nStage in both directions: the writer looks the word up, and ReadPoint stores the
// index of the word it matched. The order must therefore follow the STAGE_ values, with the empty
// word at 0 for a point that names no stage.
static const char* const aszStage[] = { "", "inland", "post-tropical", "remnant-low" };
static const int anThreshold[RADII_THRESHOLDS] = { 64, 50, 34 };

static int FormatTime(char* sz, size_t cb, const UTCTIME* pt)
{
    return snprintf(sz, cb, "%04d-%02d-%02dT%02d:%02dZ", pt->nYear, pt->nMonth, pt->nDay, pt->nHour, pt->nMinute);
}

/* Appends one line; FALSE when it does not fit. */
static BOOL Append(char* pOut, long cbOut, long* pcb, const char* szLine)
{
    long cb = (long)strlen(szLine);

    // The 1 is the line feed's. No terminating zero is written, so a block may fill pOut to its
    // last byte; on failure *pcb stays as it was.
    if (*pcb + cb + 1 > cbOut)
        return FALSE;
    memcpy(pOut + *pcb, szLine, (size_t)cb);
    pOut[*pcb + cb] = '\n';
    *pcb += cb + 1;
    return TRUE;
}

long WriteForecastBlock(const FORECAST* pf, char* pOut, long cbOut)
{
    char sz[LINE_CHARS], szTime[24];
    long cb = 0;
    int i, t, n;

    FormatTime(szTime, sizeof szTime, &pf->tmAdvisory);
    snprintf(sz, sizeof sz, "forecast: %s %d %s +%d", pf->szId[0] ? pf->szId : NO_ID, pf->nAdvisory, szTime,
             pf->nAdvisoryHour);
    if (!Append(pOut, cbOut, &cb, sz))
        return -1;
    /* the name in UTF-8, as every text of the track file */
    n = snprintf(sz, sizeof sz, "name: ");
    // A Windows-1252 character takes up to three bytes in UTF-8, so three and the terminating zero
    // must still fit: from n = 92 the text can reach 95, the last index of sz. A longer name is
    // cut between characters.
    for (i = 0; pf->szName[i] != 0 && n + 3 < (int)sizeof sz; i++)
        n += Utf8From1252(pf->szName[i], sz + n);
    sz[n] = 0;
    if (!Append(pOut, cbOut, &cb, sz))
        return -1;
    snprintf(sz, sizeof sz, "centre: %.1f %.1f %d", pf->fLon, pf->fLat, pf->nWind);
    if (!Append(pOut, cbOut, &cb, sz))
        return -1;
    for (t = 0; t < RADII_THRESHOLDS; t++) {
        if (pf->anRadii[t][0] < 0)
            continue;
        snprintf(sz, sizeof sz, "radii: %d %d %d %d %d", anThreshold[t], pf->anRadii[t][0], pf->anRadii[t][1],
                 pf->anRadii[t][2], pf->anRadii[t][3]);
        if (!Append(pOut, cbOut, &cb, sz))
            return -1;
    }
    for (i = 0; i < pf->nPoints; i++) {
        const FORECASTPOINT* pp = &pf->aPoint[i];
        FormatTime(szTime, sizeof szTime, &pp->tmValid);
        // The blank goes out only together with a stage word, because ReadPoint takes a blank
        // after the wind as the promise of one.
        snprintf(sz, sizeof sz, "point: +%d %s %.1f %.1f %d%s%s", pp->nHour, szTime, pp->fLon, pp->fLat, pp->nWind,
                 pp->nStage != STAGE_TROPICAL ? " " : "", aszStage[pp->nStage]);
        if (!Append(pOut, cbOut, &cb, sz))
            return -1;
    }
    return cb;
}

/* ---- reading ------------------------------------------------------------------------------- */

/* The line as Windows-1252 text, or FALSE when it is too long or holds what no block line holds. */
static BOOL LineText(const LINE* pLine, char* sz, FILEERROR* pError)
{
    const char* p = pLine->pStart;
    long nCode;
    int n = 0, nTaken;
    char c;

    while (p < pLine->pEnd) {
        nTaken = Utf8To1252(p, pLine->pEnd, &c, &nCode);
        if (nTaken < 0 || (unsigned char)c < 0x20 || c == 0x7F)
            return SetError(pError, pLine->nLine, "The forecast's line holds what is not text of the track's.");
        // Tested before storing, which keeps the last place for the zero: 95 characters pass and
        // the 96th is refused.
        if (n == LINE_CHARS - 1)
            return SetError(pError, pLine->nLine, "The forecast's line is longer than %d characters.", LINE_CHARS - 1);
        sz[n++] = c;
        p += nTaken;
    }
    sz[n] = 0;
    return TRUE;
}

/* Only the name holds more than ASCII. */
static BOOL IsAscii(const char* sz)
{
    for (; *sz != 0; sz++)
        if ((unsigned char)*sz > 0x7E)
            return FALSE;
    return TRUE;
}

/* A whole number of 1 to nDigits digits in [nMin, nMax] at *pp, which moves past it. */
static BOOL TakeNumber(const char** pp, int nDigits, int nMin, int nMax, int* pn)
{
    const char* p = *pp;
    int n = 0, i = 0;

    while (p[i] >= '0' && p[i] <= '9' && i < nDigits)
        n = n * 10 + (p[i++] - '0');
    // A digit left over means the number is too long: with nDigits 3, "1234" is refused rather
    // than read as 123. Neither *pp nor *pn changes on failure.
    if (i == 0 || (p[i] >= '0' && p[i] <= '9') || n < nMin || n > nMax)
        return FALSE;
    *pp = p + i;
    *pn = n;
    return TRUE;
}

static BOOL TakeText(const char** pp, const char* szText)
{
    size_t cb = strlen(szText);

    if (strncmp(*pp, szText, cb) != 0)
        return FALSE;
    *pp += cb;
    return TRUE;
}

/* "2023-09-11T03:00Z", a day that the month has */
static BOOL TakeTime(const char** pp, UTCTIME* pt)
{
    const char* p = *pp;

    // The parts are read through the copy p, and *pp moves only once the whole time holds. The
    // lower bound of 1000 forces a four-digit year, and the day is checked against its month last,
    // when year and month are known.
    if (!TakeNumber(&p, 4, 1000, 9999, &pt->nYear) || !TakeText(&p, "-") || !TakeNumber(&p, 2, 1, 12, &pt->nMonth) ||
        !TakeText(&p, "-") || !TakeNumber(&p, 2, 1, 31, &pt->nDay) || !TakeText(&p, "T") ||
        !TakeNumber(&p, 2, 0, 23, &pt->nHour) || !TakeText(&p, ":") || !TakeNumber(&p, 2, 0, 59, &pt->nMinute) ||
        !TakeText(&p, "Z") || pt->nDay > DaysInMonth(pt->nYear, pt->nMonth))
        return FALSE;
    *pp = p;
    return TRUE;
}

/* "-62.2" or "22.6": degrees with one decimal, at most nMax either way */
static BOOL TakeDegrees(const char** pp, int nMax, float* pf)
{
    const char* p = *pp;
    int nWhole, nTenth;
    // The sign is kept apart from the digits because the whole part of "-0.5" is 0 and could not
    // carry it.
    BOOL bNegative = *p == '-';

    if (bNegative)
        p++;
    // Compared in tenths so the limit itself passes and nothing beyond it: with nMax 180, "180.0"
    // gives 1800 and is taken, "180.1" gives 1801 and is refused.
    if (!TakeNumber(&p, 3, 0, nMax, &nWhole) || !TakeText(&p, ".") || !TakeNumber(&p, 1, 0, 9, &nTenth) ||
        nWhole * 10 + nTenth > nMax * 10)
        return FALSE;
    *pf = (float)((nWhole * 10 + nTenth) / 10.0 * (bNegative ? -1 : 1));
    *pp = p;
    return TRUE;
}

static BOOL IsId(const char* p)
{
    int i;

    for (i = 0; i < 2; i++)
        if (p[i] < 'A' || p[i] > 'Z')
            return FALSE;
    for (i = 2; i < 8; i++)
        if (p[i] < '0' || p[i] > '9')
            return FALSE;
    return TRUE;
}

static BOOL ReadHead(const char* p, FORECAST* pf)
{
    if (!TakeText(&p, "forecast: ") || !IsAscii(p))
        return FALSE;
    // Without an id szId stays empty from the caller's memset, which WriteForecastBlock turns back
    // into NO_ID.
    if (!TakeText(&p, NO_ID)) {
        if (strlen(p) < 8 || !IsId(p))
            return FALSE;
        memcpy(pf->szId, p, 8);
        pf->szId[8] = 0;
        p += 8;
    }
    return TakeText(&p, " ") && TakeNumber(&p, 3, 0, 999, &pf->nAdvisory) && TakeText(&p, " ") &&
           TakeTime(&p, &pf->tmAdvisory) && TakeText(&p, " +") && TakeNumber(&p, 1, 0, 5, &pf->nAdvisoryHour) &&
           *p == 0;
}

static BOOL ReadName(const char* p, FORECAST* pf)
{
    // The line is already Windows-1252 here, so the length counts characters, not UTF-8 bytes.
    // This limit is what bounds the strcpy.
    if (!TakeText(&p, "name: ") || strlen(p) == 0 || strlen(p) >= FORECAST_NAME_CHARS)
        return FALSE;
    strcpy(pf->szName, p);
    return TRUE;
}

static BOOL ReadCentre(const char* p, FORECAST* pf)
{
    return TakeText(&p, "centre: ") && TakeDegrees(&p, 180, &pf->fLon) && TakeText(&p, " ") &&
           TakeDegrees(&p, 90, &pf->fLat) && TakeText(&p, " ") && TakeNumber(&p, 3, 0, MAX_KT, &pf->nWind) && *p == 0;
}

/* "radii: 64 65 40 40 55" for a threshold after the one before: its index into *pnThreshold */
static BOOL ReadRadii(const char* p, FORECAST* pf, int* pnThreshold)
{
    int nKt, t, q, n;

    if (!TakeText(&p, "radii: ") || !TakeNumber(&p, 2, 34, 64, &nKt))
        return FALSE;
    // The search starts past the last threshold read, so after 50 (index 1) a second 50 or a 64
    // finds no entry and the line is refused; so is a number such as 40 that the range above lets
    // through.
    for (t = *pnThreshold + 1; t < RADII_THRESHOLDS && anThreshold[t] != nKt; t++)
        ;
    if (t == RADII_THRESHOLDS)
        return FALSE;
    for (q = 0; q < RADII_QUADRANTS; q++) {
        if (!TakeText(&p, " ") || !TakeNumber(&p, 4, 0, MAX_RADIUS, &n))
            return FALSE;
        pf->anRadii[t][q] = (short)n;
    }
    *pnThreshold = t;
    return *p == 0;
}

static BOOL ReadPoint(const char* p, FORECAST* pf)
{
    // Filled apart from *pf, so that the point joins aPoint only after every check has passed.
    FORECASTPOINT pt;
    int s;

    memset(&pt, 0, sizeof pt);
    if (!TakeText(&p, "point: +") || !TakeNumber(&p, 3, 1, FORECAST_MAX_HOURS, &pt.nHour) || !TakeText(&p, " ") ||
        !TakeTime(&p, &pt.tmValid) || !TakeText(&p, " ") || !TakeDegrees(&p, 180, &pt.fLon) || !TakeText(&p, " ") ||
        !TakeDegrees(&p, 90, &pt.fLat) || !TakeText(&p, " ") || !TakeNumber(&p, 3, 0, MAX_POINT_KT, &pt.nWind))
        return FALSE;
    if (*p == ' ') {
        p++;
        // Starts at 1 to pass over the empty word, which would otherwise match a line ending in a
        // lone blank.
        for (s = 1; s < (int)(sizeof aszStage / sizeof aszStage[0]) && strcmp(p, aszStage[s]) != 0; s++)
            ;
        if (s == (int)(sizeof aszStage / sizeof aszStage[0]))
            return FALSE;
        pt.nStage = s;
    } else if (*p != 0)
        return FALSE;
    if (pf->nPoints == FORECAST_POINTS)
        return FALSE;
    if (pf->nPoints > 0 && MinutesOf(&pt.tmValid) <= MinutesOf(&pf->aPoint[pf->nPoints - 1].tmValid))
        return FALSE;
    // The first point has no predecessor and is measured against the advisory's time, which
    // ReadHead has stored by then.
    if (pf->nPoints == 0 && MinutesOf(&pt.tmValid) <= MinutesOf(&pf->tmAdvisory))
        return FALSE;
    pf->aPoint[pf->nPoints++] = pt;
    return TRUE;
}

BOOL ReadForecastBlock(LINE* pLine, FORECAST* pf, FILEERROR* pError)
{
    static const char* const aszItem[] = { "the forecast's advisory (\"forecast: AL132023 23 2023-09-11T03:00Z +3\")",
                                           "the storm's name (\"name: LEE\")",
                                           "the advisory's position and wind (\"centre: 62.2 22.6 105\")" };
    char sz[LINE_CHARS];
    int nItem = 0, nThreshold = -1;
    BOOL bOk;

    memset(pf, 0, sizeof *pf);
    // All bits set makes each short -1, the mark of a threshold the storm does not reach; the
    // zeros from the line before would read as a radius of 0.
    memset(pf->anRadii, 0xff, sizeof pf->anRadii);
    while (NextLine(pLine)) {
        // A last line without its line feed could have lost characters and still parse: a wind of
        // 115 cut to 11 is in range.
        if (!pLine->bEnded)
            return SetError(pError, pLine->nLine, "The file ends in the middle of this line; it may be cut short.");
        if (!LineText(pLine, sz, pError))
            return FALSE;
        // The first three items are told by their place, the rest by how they begin. Radii are
        // accepted only until the first point; after it such a line goes to ReadPoint, which
        // refuses it.
        if (nItem == 0)
            bOk = ReadHead(sz, pf);
        else if (nItem == 1)
            bOk = ReadName(sz, pf);
        else if (nItem == 2)
            bOk = IsAscii(sz) && ReadCentre(sz, pf);
        else if (strncmp(sz, "radii: ", 7) == 0 && pf->nPoints == 0)
            bOk = IsAscii(sz) && ReadRadii(sz, pf, &nThreshold);
        else
            bOk = IsAscii(sz) && ReadPoint(sz, pf);
        if (!bOk) {
            if (nItem < 3)
                return SetError(pError, pLine->nLine, "This line should give %s.", aszItem[nItem]);
            return SetError(pError, pLine->nLine,
                            "This line is not a sound forecast point or wind radii line (a point: \"point: +12 "
                            "2023-09-11T12:00Z 63.1 23.1 115\").");
        }
        nItem++;
    }
    if (nItem < 3)
        return SetError(pError, pLine->nLine, "The forecast ends before %s.", aszItem[nItem]);
    // Set last, so that a block refused at any line leaves a forecast that is not held.
    pf->bHeld = TRUE;
    return TRUE;
}
