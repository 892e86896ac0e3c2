/*
 * forecastlines.cpp -- a forecast/advisory's forecast lines, read from their plain text.
 */
#include "files/forecastlines.h"

#include "files/scan.h"
#include "track/forecast.h"

#include <string.h>

/* A cursor over one line's text. */
typedef struct tagCURSOR {
    // The text has no terminating zero to rely on, so every read is checked against pEnd first.
    const char* p;
    const char* pEnd;
} CURSOR;

static BOOL Take(CURSOR* pc, const char* szText)
{
    size_t cb = strlen(szText);

    // The cursor stays put when the text does not match, so a caller may try another text or pass
    // over an optional one by ignoring the result.
    if ((size_t)(pc->pEnd - pc->p) < cb || memcmp(pc->p, szText, cb) != 0)
        return FALSE;
    pc->p += cb;
    return TRUE;
}

static BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/* 1 to nMax digits; FALSE for none or more */
static BOOL TakeNumber(CURSOR* pc, int nMax, int* pn)
{
    int n = 0, i = 0;

    while (pc->p + i < pc->pEnd && IsDigit(pc->p[i])) {
        if (i == nMax)
            return FALSE;
        n = n * 10 + (pc->p[i++] - '0');
    }
    if (i == 0)
        return FALSE;
    pc->p += i;
    *pn = n;
    return TRUE;
}

/* "23.1N" or "63.1W": degrees with one decimal and the hemisphere, south and east negative */
static BOOL TakeCoordinate(CURSOR* pc, char cPositive, char cNegative, int nMax, float* pf)
{
    int nWhole, nTenth;
    char c;

    // Ends with a check for a character left, since the hemisphere letter is read next. On failure
    // the cursor may stand in the middle, so callers give up the line.
    if (!TakeNumber(pc, 3, &nWhole) || !Take(pc, ".") || !TakeNumber(pc, 1, &nTenth) || pc->p == pc->pEnd)
        return FALSE;
    c = *pc->p++;
    if ((c != cPositive && c != cNegative) || nWhole * 10 + nTenth > nMax * 10)
        return FALSE;
    *pf = (float)((nWhole * 10 + nTenth) / 10.0);
    if (c == cNegative)
        *pf = -*pf;
    return TRUE;
}

static BOOL AtEnd(const CURSOR* pc)
{
    return pc->p == pc->pEnd;
}

/* The suffix after a point's position: none, or "..." and the stage. */
static BOOL TakeStage(CURSOR* pc, int* pnStage)
{
    static const struct {
        const char* sz;
        int nStage;
    } aSuffix[] = {
        { "...POST-TROP/EXTRATROP", STAGE_POSTTROP },
        { "...POST-TROP/REMNT LOW", STAGE_REMNANT },
        { "...POST-TROP/INLAND", STAGE_POSTTROP },
        { "...INLAND", STAGE_INLAND },
    };
    size_t i;

    *pnStage = STAGE_TROPICAL;
    if (AtEnd(pc))
        return TRUE;
    for (i = 0; i < sizeof aSuffix / sizeof aSuffix[0]; i++) {
        // A copy, because Take moves past a matching start even when more text follows; the suffix
        // must run to the line's end.
        CURSOR c = *pc;
        if (Take(&c, aSuffix[i].sz) && AtEnd(&c)) {
            *pnStage = aSuffix[i].nStage;
            return TRUE;
        }
    }
    return FALSE;
}

int ForecastValidLine(const char* p, long cb, VALIDLINE* pValid)
{
    CURSOR c = { p, p + cb };
    int nDay, nHhmm;
    const char* pTime;

    // Only here can the line be something else. Once it begins as a VALID line, a mismatch is
    // VALID_BAD, which makes the advisory fail instead of silently losing a point.
    if (!Take(&c, "FORECAST VALID ") && !Take(&c, "OUTLOOK VALID "))
        return VALID_NONE;
    if (!TakeNumber(&c, 2, &nDay) || !Take(&c, "/"))
        return VALID_BAD;
    pTime = c.p;
    // The width is measured because TakeNumber also accepts fewer digits: "600Z" is refused, not
    // read as 0600. The remainder by 100 catches minutes such as those of 1275, which lies below
    // 2359.
    if (!TakeNumber(&c, 4, &nHhmm) || c.p - pTime != 4 || !Take(&c, "Z") || nDay < 1 || nDay > 31 ||
        nHhmm % 100 > 59 || nHhmm > 2359)
        return VALID_BAD;
    pValid->nDay = nDay;
    pValid->nHhmm = nHhmm;
    // Day and time are set for this result too, but position and stage are not.
    if (Take(&c, "...DISSIPATED") && AtEnd(&c))
        return VALID_DISSIPATED;
    if (!Take(&c, " ") || !TakeCoordinate(&c, 'N', 'S', 90, &pValid->fLat) || !Take(&c, " ") ||
        !TakeCoordinate(&c, 'W', 'E', 180, &pValid->fLon) || !TakeStage(&c, &pValid->nStage))
        return VALID_BAD;
    return VALID_POINT;
}

BOOL MaxWindLine(const char* p, long cb, int* pnKnots)
{
    CURSOR c = { p, p + cb };

    // What follows " KT", such as the gusts, is not looked at.
    return Take(&c, "MAX WIND ") && TakeNumber(&c, 3, pnKnots) && Take(&c, " KT");
}

BOOL RadiiLine(const char* p, long cb, int* pnThreshold, short anRadii[4])
{
    static const char* const aszQuadrant[4] = { "NE", "SE", "SW", "NW" };
    CURSOR c = { p, p + cb };
    int nKt, n, q;

    if (!TakeNumber(&c, 2, &nKt) || (nKt != 34 && nKt != 50 && nKt != 64) || !Take(&c, " KT..."))
        return FALSE;
    // The run of dots after the first three may have any length.
    while (Take(&c, "."))
        ;
    for (q = 0; q < 4; q++) {
        Take(&c, " ");
        if (!TakeNumber(&c, 4, &n) || !Take(&c, aszQuadrant[q]))
            return FALSE;
        // Stored as they are read, so a line refused later may leave some distances behind;
        // NoteForecastLine therefore passes a local array.
        anRadii[q] = (short)n;
    }
    Take(&c, ".");
    *pnThreshold = nKt;
    return AtEnd(&c);
}

/* ---- the forecast of a whole advisory --------------------------------------------------------- */


void StartForecastScan(FORECASTSCAN* pScan)
{
    memset(pScan, 0, sizeof *pScan);
    memset(pScan->anRadii, 0xff, sizeof pScan->anRadii);
}

void NoteForecastLine(FORECASTSCAN* pScan, const char* p, long cb, long nLine)
{
    VALIDLINE valid;
    int nKind, nKt;
    short anRadii[4];

    if (pScan->bEnded || pScan->nBadLine)
        return;
    if (cb >= 20 && memcmp(p, "MAX SUSTAINED WINDS ", 20) == 0 && pScan->nPoints == 0) {
        pScan->bInWinds = TRUE;
        return;
    }
    nKind = ForecastValidLine(p, cb, &valid);
    if (nKind == VALID_BAD) {
        pScan->nBadLine = nLine;
        return;
    }
    if (nKind == VALID_DISSIPATED) {
        pScan->bEnded = TRUE;
        return;
    }
    if (nKind == VALID_POINT) {
        pScan->bInWinds = FALSE;
        // FORECAST_LINES is one more than a forecast may hold: the extra point is stored so that
        // FinishForecast can name its line, and a further one is marked as bad.
        if (pScan->nPoints == FORECAST_LINES) {
            pScan->nBadLine = nLine;
            return;
        }
        pScan->aValid[pScan->nPoints] = valid;
        pScan->anLine[pScan->nPoints] = nLine;
        pScan->anWind[pScan->nPoints++] = -1;
        return;
    }
    // A wind of -1 is still open, so the first MAX WIND line under a point counts and later ones
    // do not.
    if (pScan->nPoints > 0 && pScan->anWind[pScan->nPoints - 1] < 0 && MaxWindLine(p, cb, &nKt)) {
        pScan->anWind[pScan->nPoints - 1] = nKt;
        return;
    }
    // Radii after the first VALID line belong to forecast points and are passed over, as is a
    // second line for a threshold already filled.
    if (pScan->bInWinds && RadiiLine(p, cb, &nKt, anRadii)) {
        int t = nKt == 64 ? RADII_64KT : nKt == 50 ? RADII_50KT : RADII_34KT;
        if (pScan->anRadii[t][0] < 0)
            memcpy(pScan->anRadii[t], anRadii, sizeof anRadii);
    }
}

/* The month after, December to January. */
static void NextMonth(int* pnYear, int* pnMonth)
{
    if (++*pnMonth > 12) {
        *pnMonth = 1;
        ++*pnYear;
    }
}

BOOL FinishForecast(const FORECASTSCAN* pScan, int nYear, int nMonth, int nDay, int nHhmm, FORECAST* pf, FILEERROR* pError)
{
    UTCTIME tmBefore = { nYear, nMonth, nDay, nHhmm / 100, nHhmm % 100 };
    UTCTIME tmSynoptic = tmBefore;
    long nSynoptic;
    int i;

    if (pScan->nBadLine) {
        if (pScan->nPoints == FORECAST_LINES)
            return SetError(pError, pScan->nBadLine, "The advisory holds more than %d forecast points.", FORECAST_POINTS);
        return SetError(pError, pScan->nBadLine,
                        "The advisory's forecast point is not a time and a position such as \"FORECAST VALID "
                        "11/1200Z 23.1N 63.1W\".");
    }
    if (pScan->nPoints > FORECAST_POINTS)
        return SetError(pError, pScan->anLine[FORECAST_POINTS], "The advisory holds more than %d forecast points.",
                        FORECAST_POINTS);
    pf->tmAdvisory = tmBefore;
    // Back to the six-hourly synoptic time: 0300Z gives 0000Z and 2100Z gives 1800Z.
    tmSynoptic.nHour -= tmSynoptic.nHour % 6;
    tmSynoptic.nMinute = 0;
    nSynoptic = MinutesOf(&tmSynoptic);
    pf->nAdvisoryHour = (int)((MinutesOf(&tmBefore) - nSynoptic) / 60);
    memcpy(pf->anRadii, pScan->anRadii, sizeof pf->anRadii);
    pf->nPoints = 0;
    for (i = 0; i < pScan->nPoints; i++) {
        const VALIDLINE* pv = &pScan->aValid[i];
        FORECASTPOINT* pp = &pf->aPoint[pf->nPoints];
        UTCTIME tm = tmBefore;
        // Lines give the day alone. A day smaller than the one before means the next month: after
        // the 30th, day 1 falls in the following month, and from December in the next year as
        // well.
        if (pv->nDay < tmBefore.nDay)
            NextMonth(&tm.nYear, &tm.nMonth);
        tm.nDay = pv->nDay;
        tm.nHour = pv->nHhmm / 100;
        tm.nMinute = pv->nHhmm % 100;
        if (tm.nDay > DaysInMonth(tm.nYear, tm.nMonth))
            return SetError(pError, pScan->anLine[i], "The advisory's forecast point is on day %d of %s %d, which has no such day.",
                            tm.nDay, MonthName(tm.nMonth), tm.nYear);
        // tmBefore is the advisory's time for the first point and the preceding point's after
        // that, so times must strictly rise.
        if (MinutesOf(&tm) <= MinutesOf(&tmBefore))
            return SetError(pError, pScan->anLine[i], "The advisory's forecast point at %02d/%04dZ is not after the time before it.",
                            pv->nDay, pv->nHhmm);
        if (pScan->anWind[i] < 0)
            return SetError(pError, pScan->anLine[i], "The advisory's forecast point has no MAX WIND line under it.");
        if (pScan->anWind[i] > 250)
            return SetError(pError, pScan->anLine[i], "The advisory's forecast wind of %d knots is more than any storm's.",
                            pScan->anWind[i]);
        pp->tmValid = tm;
        // Counted from the synoptic time, not the advisory's: for an advisory at 11/0300Z, the
        // point at 11/1200Z is hour 12, not 9.
        pp->nHour = (int)((MinutesOf(&tm) - nSynoptic) / 60);
        if (pp->nHour > FORECAST_MAX_HOURS)
            return SetError(pError, pScan->anLine[i], "The advisory's forecast point at %02d/%04dZ is more than a week after it.",
                            pv->nDay, pv->nHhmm);
        pp->fLon = pv->fLon, pp->fLat = pv->fLat;
        pp->nWind = pScan->anWind[i];
        pp->nStage = pv->nStage;
        pf->nPoints++;
        tmBefore = tm;
    }
    // Reached only when each point has passed. The id, name, centre and present wind of *pf are
    // not set here.
    pf->bHeld = TRUE;
    return TRUE;
}
