/*
 * forecast.h -- the forecast's layers on the map: the cone and the wind field (from the runs of
 * cone.h), the dashed forecast track, its points as NHC's cone graphic marks them, and the
 * line that names the advisory. What they need is made when the forecast, the options or the
 * size change; the paint pass only draws it.
 */
#ifndef ZELK_MAP_FORECAST_H
#define ZELK_MAP_FORECAST_H

#include "platform.h"
#include "track/forecast.h"

#define FORECAST_CAPTION_CHARS 64 /* "Beryl advisory 35 · 0900 UTC 7 Jul 2024" */

/* Whether the forecast layers draw anything: a forecast is held and "Forecast" (bOn) is on. */
BOOL ForecastShown(BOOL bOn);
/* Makes the forecast's pixels for the client rectangle as the options ask; FALSE when memory runs
   out (then it draws none). The drawing calls draw what was made last. */
BOOL MakeForecastLayers(const RECT* prcClient, BOOL bOn, BOOL bWindField);
/* The cone's half cover and boundary, then the wind field. */
void DrawForecastAreas(HDC hDc);
/* The dashed black line from the advisory's position through each forecast point. */
void DrawForecastTrack(HDC hDc);
/* Each forecast point's dot and letter, in the font given (0 draws the dots alone), at scale k. */
void DrawForecastDots(HDC hDc, HFONT hFont, int k);
/* One forecast point's mark centred on (x, y): the dot of its stage holding the letter (none for
   0), or a remnant low's L on its white cell; the legend draws its key with it. */
void DrawForecastDot(HDC hDc, int x, int y, char cLetter, int nStage, HFONT hFont, int k);
/* A square of the cone's look, nReach pixels about (x, y), for the legend. */
void DrawConeSwatch(HDC hDc, int x, int y, int nReach);

/* The caption's text: "Beryl advisory 35 · 0900 UTC 7 Jul 2024" (Windows-1252). */
void ForecastCaption(const FORECAST* pForecast, LPSTR szCaption, int nCaption);
/* A point's letter: D under 34 kt, S to 63, H to 95, M from 96; L for a remnant low. */
char ForecastLetter(const FORECASTPOINT* pPoint);
/* The label of a point with daily labels on: its valid time NHC's short way, "Mon 06Z". */
void ForecastLabel(const FORECASTPOINT* pPoint, LPSTR szLabel, int nLabel);
/* The forecast point whose dot holds the client point (x, y) while the forecast is shown (bOn), or -1. */
int ForecastPointAt(const RECT* prcClient, int x, int y, BOOL bOn);
/* Where point i is drawn, FALSE for one without a pixel. */
BOOL ForecastPointPixel(const RECT* prcClient, int i, POINT* pt);

#endif
