/*
 * forecast.cpp -- the forecast the track holds, and NHC's cone radii.
 */
#include "track/forecast.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Holds the current forecast and works out the cone around its path. A second copy keeps what was
// last marked as saved, and comparing the two byte by byte tells whether anything is unsaved; a
// counter moves on with each change made through the functions here. For the cone, ConeCircles
// walks the forecast points in order and asks ConeRadius for the radius at each, read from the
// table row of the advisory's year.
FORECAST forecastHeld;
static FORECAST forecastSaved;
static DWORD dwForecastChanges;

void ClearForecast(void)
{
    // Zeroing the bytes also gives an empty forecast the same image as the zero-initialised saved
    // copy, so clearing before any save counts as no change.
    memset(&forecastHeld, 0, sizeof forecastHeld);
    dwForecastChanges++;
}

void StoreForecast(const FORECAST* pForecast)
{
    // An unheld forecast may carry leftover fields; storing zeros instead keeps all empty
    // forecasts equal under memcmp.
    if (!pForecast->bHeld) {
        ClearForecast();
        return;
    }
    forecastHeld = *pForecast;
    dwForecastChanges++;
}

BOOL OfferForecast(const FORECAST* pForecast)
{
    if (!pForecast->bHeld || memcmp(&forecastHeld, pForecast, sizeof forecastHeld) == 0)
        return FALSE;
    // Only an older advisory is refused. With 15:00 held, one of 09:00 is dropped, but a different
    // one also of 15:00 replaces it.
    if (forecastHeld.bHeld && MinutesOf(&forecastHeld.tmAdvisory) > MinutesOf(&pForecast->tmAdvisory))
        return FALSE;
    forecastHeld = *pForecast;
    dwForecastChanges++;
    return TRUE;
}

DWORD ForecastChangeCount(void)
{
    return dwForecastChanges;
}

BOOL ForecastChanged(void)
{
    return memcmp(&forecastHeld, &forecastSaved, sizeof forecastHeld) != 0;
}

void MarkForecastSaved(void)
{
    forecastSaved = forecastHeld;
}

static BOOL IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int DaysInMonth(int nYear, int nMonth)
{
    static const int anDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

    if (nMonth < 1 || nMonth > 12)
        return 0;
    return anDays[nMonth - 1] + (nMonth == 2 && IsLeapYear(nYear));
}

/* Days from 1 Jan 1970 to the first of the month, by the civil calendar. */
static long DaysFromEpoch(int nYear, int nMonth, int nDay)
{
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    long y = nYear - (nMonth <= 2);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153L * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;

    // 1 Jan 1970 gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is
    // 0.
    return era * 146097 + doe - 719468;
}

long MinutesOf(const UTCTIME* pTime)
{
    return (DaysFromEpoch(pTime->nYear, pTime->nMonth, pTime->nDay) * 24 + pTime->nHour) * 60 + pTime->nMinute;
}

/* ---- the cone ------------------------------------------------------------------------------ */

#define CONE_HOURS 8

/* NHC's Atlantic cone radii (n mi): two thirds of the official track errors of the five seasons
   before. Add a row each season; the rows stay in year order. */
static const short anConeHour[CONE_HOURS] = { 12, 24, 36, 48, 60, 72, 96, 120 };
static const struct {
    short nYear;
    short anRadius[CONE_HOURS];
} aConeRow[] = {
    { 2023, { 26, 39, 53, 67, 81, 99, 145, 205 } },
    { 2024, { 26, 41, 55, 70, 88, 102, 151, 220 } },
    { 2025, { 26, 39, 52, 67, 83, 100, 142, 213 } },
    { 2026, { 25, 39, 49, 62, 77, 95, 134, 200 } },
};
#define CONE_ROWS ((int)(sizeof aConeRow / sizeof aConeRow[0]))

static int ConeRow(int nYear)
{
    // Walks back from the newest row, so the rows must stay in year order. 2030 uses the 2026 row,
    // and 2020 stops at the oldest, 2023.
    int i = CONE_ROWS - 1;

    while (i > 0 && aConeRow[i].nYear > nYear)
        i--;
    return i;
}

int ConeYear(int nYear)
{
    return aConeRow[ConeRow(nYear)].nYear;
}

float ConeRadius(int nYear, float fHour)
{
    const short* anRadius = aConeRow[ConeRow(nYear)].anRadius;
    int i;

    if (fHour <= anConeHour[0])
        return anRadius[0];
    for (i = 1; i < CONE_HOURS; i++)
        if (fHour <= anConeHour[i]) {
            // Linear between table hours: hour 84 of 2025 gives f = 12 / 24 = 0.5, so 100 + 0.5 x
            // 42 = 121.
            float f = (fHour - anConeHour[i - 1]) / (float)(anConeHour[i] - anConeHour[i - 1]);
            return anRadius[i - 1] + f * (float)(anRadius[i] - anRadius[i - 1]);
        }
    return anRadius[CONE_HOURS - 1];
}

BOOL HasCone(const FORECAST* pForecast)
{
    return pForecast->szId[0] == 'A' && pForecast->szId[1] == 'L';
}

int ConeCircles(const FORECAST* pf, CONECIRCLE* aCircle)
{
    double fHour = pf->nAdvisoryHour, fLon = pf->fLon, fLat = pf->fLat, fRadius = CONE_START_RADIUS;
    int n = 0, i, k, nSteps;

    aCircle[n].fLon = fLon, aCircle[n].fLat = fLat, aCircle[n++].fRadius = fRadius;
    for (i = 0; i < pf->nPoints; i++) {
        const FORECASTPOINT* pp = &pf->aPoint[i];
        double fNextRadius = ConeRadius(pf->tmAdvisory.nYear, (float)pp->nHour);
        // Skipping points not later than the last one used keeps nSteps at least 1, so t never
        // divides by zero.
        if (pp->nHour <= fHour)
            continue;
        // Rounding up keeps each step within CONE_STEP_MINUTES, and the last step, t = 1, lands on
        // the point itself.
        nSteps = (int)ceil((pp->nHour - fHour) * 60.0 / CONE_STEP_MINUTES);
        // The caller's array needs room for CONE_MAX_CIRCLES; once it is full, further circles are
        // dropped.
        for (k = 1; k <= nSteps && n < CONE_MAX_CIRCLES; k++) {
            double t = (double)k / nSteps;
            aCircle[n].fLon = fLon + t * (pp->fLon - fLon);
            aCircle[n].fLat = fLat + t * (pp->fLat - fLat);
            aCircle[n++].fRadius = fRadius + t * (fNextRadius - fRadius);
        }
        fHour = pp->nHour, fLon = pp->fLon, fLat = pp->fLat, fRadius = fNextRadius;
    }
    return n;
}

/* What a forecast point's wind and stage make it, in words. */
static LPCSTR ForecastInWords(const FORECASTPOINT* pp)
{
    // The stage goes before the wind, so a remnant low is never named by a wind category.
    if (pp->nStage == STAGE_REMNANT)
        return "remnant low";
    if (pp->nStage == STAGE_POSTTROP)
        return "post-tropical cyclone";
    return CategoryWords(WindCategory(pp->nWind));
}

int DescribeForecastPoint(const FORECASTPOINT* pp, LPSTR szBuffer, int nBuffer)
{
    const UTCTIME* pt = &pp->tmValid;
    int n;

    if (nBuffer <= 0)
        return 0;
    n = snprintf(szBuffer, (size_t)nBuffer,
                 "Forecast for %d %.3s %d %02d:%02d UTC (+%d h) \xB7 %.1f\xB0 %c %.1f\xB0 %c \xB7 %s, %d kt", pt->nDay,
                 MonthName(pt->nMonth), pt->nYear, pt->nHour, pt->nMinute, pp->nHour, fabs(pp->fLat),
                 pp->fLat < 0 ? 'S' : 'N', fabs(pp->fLon), pp->fLon < 0 ? 'E' : 'W', ForecastInWords(pp), pp->nWind);
    // snprintf returns the length the whole text needs, so for a cut text the length actually
    // stored is returned.
    return n < nBuffer ? n : nBuffer - 1;
}
