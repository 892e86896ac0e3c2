/*
 * forecast.cpp -- the forecast's layers: the cone and wind field as runs of pixels, the dashed
 * forecast track, the points' dots and letters as NHC's cone graphic draws them, and the
 * advisory's caption. Pens are made once; the pixels when the forecast, options or size change.
 */
#include "map/forecast.h"

#include "map/cone.h"
#include "map/marker.h"
#include "map/symbol.h"

#include <stdio.h>
#include <string.h>

#define BLACK RGB(0, 0, 0)
#define WHITE RGB(255, 255, 255)
#define DOT_REACH 5        /* a dot: the pixels within 5.5 of its centre pixel, times the scale */

static HPEN ahRunPen[RUN_KINDS];
static HPEN hDashPen, hBlackPen, hWhitePen, hSeaPen;
static BOOL bRunsMade;
static POINT aptForecast[FORECAST_POINTS + 1]; /* the advisory's position, then each point's */
static BOOL abForecast[FORECAST_POINTS + 1];

static BOOL MakePens(void)
{
    static const COLORREF acrRun[RUN_KINDS] = { WHITE, WHITE, RGB(255, 215, 0), RGB(255, 140, 0), RGB(220, 0, 0) };
    int i;

    if (hDashPen != 0)
        return TRUE;
    for (i = 0; i < RUN_KINDS; i++)
        ahRunPen[i] = CreatePen(i == RUN_CONE_EDGE ? PS_SOLID : PS_DOT, 0, acrRun[i]);
    hDashPen = CreatePen(PS_DASH, 0, BLACK);
    hBlackPen = CreatePen(PS_SOLID, 0, BLACK);
    hWhitePen = CreatePen(PS_SOLID, 0, WHITE);
    hSeaPen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    return hDashPen != 0 && hBlackPen != 0 && hWhitePen != 0 && hSeaPen != 0;
}

BOOL ForecastShown(BOOL bOn)
{
    return forecastHeld.bHeld && bOn;
}

BOOL ForecastPointPixel(const RECT* prcClient, int i, POINT* pt)
{
    const FORECASTPOINT* pp = &forecastHeld.aPoint[i];

    return i >= 0 && i < forecastHeld.nPoints && ProjectPosition(prcClient, pp->fLon, pp->fLat, pt);
}

BOOL MakeForecastLayers(const RECT* prcClient, BOOL bOn, BOOL bWindField)
{
    static DWORD dwMade;
    static RECT rectMade;
    static BOOL bWindMade;
    int i;

    if (!ForecastShown(bOn) || !MakePens()) {
        bRunsMade = FALSE;
        return TRUE;
    }
    /* the cone takes a fraction of a millisecond: made again only for another forecast, size or wind field */
    if (bRunsMade && dwMade == ForecastChangeCount() && bWindMade == bWindField &&
        memcmp(&rectMade, prcClient, sizeof(RECT)) == 0)
        return TRUE;
    abForecast[0] = ProjectPosition(prcClient, forecastHeld.fLon, forecastHeld.fLat, &aptForecast[0]);
    for (i = 0; i < forecastHeld.nPoints; i++)
        abForecast[i + 1] = ForecastPointPixel(prcClient, i, &aptForecast[i + 1]);
    bRunsMade = MakeForecastRuns(&forecastHeld, prcClient, bWindField);
    dwMade = ForecastChangeCount();
    rectMade = *prcClient;
    bWindMade = bWindField;
    return bRunsMade;
}

void DrawForecastAreas(HDC hDc)
{
    const MAPRUN* pRuns;
    HGDIOBJ hOld;
    int n, i, nKind = -1;

    if (!bRunsMade || !forecastHeld.bHeld)
        return;
    n = ForecastRuns(&pRuns);
    hOld = SelectObject(hDc, ahRunPen[RUN_CONE]);
    for (i = 0; i < n; i++) {
        const MAPRUN* pr = &pRuns[i];
        if (pr->nKind != nKind)
            SelectObject(hDc, ahRunPen[nKind = pr->nKind]);
        /* a half-cover run starts on a pixel with x + y even, and the dotted pen sets every other one */
        MoveTo(hDc, pr->x0, pr->y);
        LineTo(hDc, pr->x1 + 1, pr->y);
    }
    SelectObject(hDc, hOld);
}

void DrawForecastTrack(HDC hDc)
{
    POINT apt[FORECAST_POINTS + 1];
    HGDIOBJ hOld;
    int n = 0, i;

    if (!bRunsMade || !forecastHeld.bHeld)
        return;
    for (i = 0; i <= forecastHeld.nPoints; i++)
        if (abForecast[i])
            apt[n++] = aptForecast[i];
    if (n < 2)
        return;
    hOld = SelectObject(hDc, hDashPen);
    Polyline(hDc, apt, n);
    SelectObject(hDc, hOld);
}

char ForecastLetter(const FORECASTPOINT* pp)
{
    if (pp->nStage == STAGE_REMNANT)
        return 'L';
    /* NHC's letters: depression, storm, hurricane, major hurricane (category 3 up) */
    int nCategory = WindCategory(pp->nWind);

    return nCategory == CAT_TD ? 'D' : nCategory == CAT_TS ? 'S' : nCategory < CAT_H3 ? 'H' : 'M';
}

/* The letter centred on (x, y): TRANSPARENT over a dot, on a white cell of its own for a remnant low. */
static void Letter(HDC hDc, int x, int y, char c, COLORREF crText, BOOL bCell)
{
    DWORD dwExtent = GetTextExtent(hDc, &c, 1);
    int nOldMode = SetBkMode(hDc, bCell ? OPAQUE : TRANSPARENT);
    COLORREF crOld = SetTextColor(hDc, crText);

    TextOut(hDc, x - LOWORD(dwExtent) / 2, y - HIWORD(dwExtent) / 2, &c, 1);
    SetTextColor(hDc, crOld);
    SetBkMode(hDc, nOldMode);
}

void DrawForecastDot(HDC hDc, int x, int y, char cLetter, int nStage, HFONT hFont, int k)
{
    BOOL bTropical = nStage == STAGE_TROPICAL || nStage == STAGE_INLAND;
    HGDIOBJ hOldFont = 0;

    if (!MakePens())
        return;
    if (hFont != 0)
        hOldFont = SelectObject(hDc, hFont);
    if (nStage == STAGE_REMNANT) {
        if (hFont != 0)
            Letter(hDc, x, y, 'L', BLACK, TRUE);
    } else {
        /* black for a tropical point, white ringed black for a post-tropical one */
        DrawSymbol(hDc, x, y, SHAPE_CIRCLE, k, bTropical ? hBlackPen : hWhitePen, hBlackPen);
        if (hFont != 0 && cLetter != 0)
            Letter(hDc, x, y, cLetter, bTropical ? WHITE : BLACK, FALSE);
    }
    if (hFont != 0)
        SelectObject(hDc, hOldFont);
}

void DrawForecastDots(HDC hDc, HFONT hFont, int k)
{
    int i;

    if (!bRunsMade || !forecastHeld.bHeld)
        return;
    for (i = 0; i < forecastHeld.nPoints; i++)
        if (abForecast[i + 1])
            DrawForecastDot(hDc, aptForecast[i + 1].x, aptForecast[i + 1].y, ForecastLetter(&forecastHeld.aPoint[i]),
                            forecastHeld.aPoint[i].nStage, hFont, k);
}

void DrawConeSwatch(HDC hDc, int x, int y, int nReach)
{
    HGDIOBJ hOld;
    int dy;

    if (!MakePens())
        return;
    hOld = SelectObject(hDc, hSeaPen);
    /* the cone's look in a square of the sea's blue: a white edge round white half cover */
    for (dy = -nReach; dy <= nReach; dy++) {
        MoveTo(hDc, x - nReach, y + dy);
        LineTo(hDc, x + nReach + 1, y + dy);
    }
    for (dy = -nReach; dy <= nReach; dy++) {
        BOOL bEdge = dy == -nReach || dy == nReach;
        int x0 = x - nReach + ((x - nReach + y + dy) & 1);
        SelectObject(hDc, bEdge ? hWhitePen : ahRunPen[RUN_CONE]);
        MoveTo(hDc, bEdge ? x - nReach : x0, y + dy);
        LineTo(hDc, x + nReach + 1, y + dy);
        if (!bEdge) {
            SelectObject(hDc, hWhitePen);
            MoveTo(hDc, x - nReach, y + dy);
            LineTo(hDc, x - nReach + 1, y + dy);
            MoveTo(hDc, x + nReach, y + dy);
            LineTo(hDc, x + nReach + 1, y + dy);
        }
    }
    SelectObject(hDc, hOld);
}

/* "BERYL" as "Beryl", "TWO-E" as "Two-E" */
static void TitleCase(LPCSTR szName, LPSTR szOut, int nOut)
{
    int i;
    BOOL bStart = TRUE;

    for (i = 0; szName[i] != 0 && i < nOut - 1; i++) {
        char c = szName[i];
        if (!bStart && c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        szOut[i] = c;
        bStart = c == ' ' || c == '-';
    }
    szOut[i] = 0;
}

void ForecastCaption(const FORECAST* pf, LPSTR szCaption, int nCaption)
{
    char szName[FORECAST_NAME_CHARS];

    TitleCase(pf->szName, szName, sizeof szName);
    snprintf(szCaption, (size_t)nCaption, "%s advisory %d \xB7 %02d%02d UTC %d %.3s %d", szName, pf->nAdvisory,
             pf->tmAdvisory.nHour, pf->tmAdvisory.nMinute, pf->tmAdvisory.nDay,
             MonthName(pf->tmAdvisory.nMonth), pf->tmAdvisory.nYear);
}

void ForecastLabel(const FORECASTPOINT* pp, LPSTR szLabel, int nLabel)
{
    static const char aszDay[7][4] = { "Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed" }; /* 1 Jan 1970 was a Thursday */
    long nDays = MinutesOf(&pp->tmValid) / (24L * 60L);

    snprintf(szLabel, (size_t)nLabel, "%s %02dZ", aszDay[((nDays % 7) + 7) % 7], pp->tmValid.nHour);
}

int ForecastPointAt(const RECT* prcClient, int x, int y, BOOL bOn)
{
    int k = SymbolScale(prcClient), i, nReach = DOT_REACH * k;
    POINT pt;

    if (!ForecastShown(bOn))
        return -1;
    for (i = forecastHeld.nPoints - 1; i >= 0; i--)
        if (ForecastPointPixel(prcClient, i, &pt) && (x - pt.x) * (x - pt.x) + (y - pt.y) * (y - pt.y) <= nReach * nReach + nReach)
            return i;
    return -1;
}
