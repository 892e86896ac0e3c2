/*
 * layers.cpp -- the layers over the base map: the track line, the intensity symbols, the daily
 * labels and the legend. Each is made once from the table when the track, the options or the
 * size change (which positions are drawn, in which colour and shape, where each label and the
 * legend go), and drawn from that by every paint.
 */
#include "map/layers.h"

#include "map/forecast.h"
#include "map/labels.h"
#include "map/marker.h"
#include "map/places.h"
#include "map/ring.h"
#include "map/seasonlayer.h"
#include "map/symbol.h"
#include "track/forecast.h"
#include "track/season.h"
#include "track/track.h"

#include <stdio.h>
#include <string.h>

#define LABEL_CHARS 8        /* "Aug 25" and the terminator */
#define LABEL_PIXELS 9       /* the label font's size at the scale of 1 */
#define LEGEND_INSET 4       /* pixels between the legend and the map area's edges */
#define LEGEND_PADDING 3     /* pixels inside the legend's frame */
#define LEGEND_ITEMS 20      /* the scale's seven colours, the two other shapes, no intensity, the forecast's key */
#define LAYER_LABELS (TRACK_RECORD_ROWS + FORECAST_POINTS) /* a label a position and a forecast point */
#define LAYER_MARKERS (TRACK_RECORD_ROWS + FORECAST_POINTS)
#define LEGEND_LETTER 10     /* a legend item's shape: a forecast dot, its letter in nColour */
#define LEGEND_POSTTROP 11   /* a post-tropical forecast dot */
#define LEGEND_REMNANT 12    /* a remnant low's letter */
#define LEGEND_CONE 13       /* the cone's half cover and boundary */
#define FORECAST_DOT_REACH 5
#define FORECAST_CAPTION_INSET 2 /* pixels between the caption and the map area's lower left corner */
#define LEGEND_WORDS_CHARS 24
#define LEGEND_CAPTION 0xFF  /* a legend line of words alone, no symbol */
#define BLACK RGB(0, 0, 0)
#define WHITE RGB(255, 255, 255)

/* What one position shows: made from its record once, when the table changes. */
typedef struct tagLAYERPOSITION {
    BOOL bPlaced; /* its position has a pixel */
    POINT pt;
    BYTE nColour; /* CAT_TD to CAT_H5, or CAT_NONE: from the intensity whatever the options */
    BYTE nShape;  /* SHAPE_ */
    long nDate;   /* YYYYMMDD when its date reads as one, else 0 */
    BOOL bZeroHour;
    BOOL bDrawn;  /* its marker or symbol lies in the window, as the options draw it */
} LAYERPOSITION;

typedef struct tagLEGENDITEM {
    BYTE nColour;
    BYTE nShape;
    LPCSTR szWords;
} LEGENDITEM;

static LAYERPOSITION alp[TRACK_RECORD_ROWS];
static int nPositions;
static LABELPLACE aLabel[LAYER_LABELS];
static char aszLabel[LAYER_LABELS][LABEL_CHARS];
static int anLabelRow[LAYER_LABELS]; /* the record labelled, or -1 - i for forecast point i */
static int nLabels;
static RECT arcMarker[LAYER_MARKERS];
static int nTrackMarkers; /* arcMarker's first ones are the track's; the forecast's dots follow */
static RECT arcCovered[2 * LAYER_MARKERS + 1 + SEASON_STORMS];
static RECT rcCaption; /* the forecast's caption, empty without one */
static char szConeKey[LEGEND_WORDS_CHARS + 16];
static DWORD dwForecastMade;
static LEGENDITEM aLegend[LEGEND_ITEMS];
static int nLegendItems;
static RECT rcLegend;
static int nLegendRow, nLegendText;
static POINT aptGround[2 * 1024]; /* the legend's ground as one path, two points a row */

/* what the layers were made from: a change of any makes them again */
static DWORD dwMade;
static DWORD dwSeasonMade;
static RECT rectMade;
static MAPVIEW viewMade;
static BOOL bMade;
static int nScale = 1;

static HFONT hFontLabel;
static int nFontScale;
static DWORD dwRingMade;

MAPVIEW mapView;

BOOL AnyLayerOn(void)
{
    return mapView.bTrackLine || mapView.bIntensity || mapView.bDailyLabels || ForecastShown(mapView.bForecast) ||
           ShownSeason() != NULL;
}

void LayersChanged(void)
{
    bMade = FALSE;
}

BOOL LegendHasItems(void)
{
    int i;

    if (!mapView.bIntensity && !ForecastShown(mapView.bForecast))
        return FALSE;
    for (i = 0; i < nLegendItems; i++)
        if (aLegend[i].nShape != SHAPE_MARKER)
            return TRUE;
    return FALSE;
}

void CloseLayers(void)
{
    if (hFontLabel)
        DeleteObject(hFontLabel);
    hFontLabel = 0;
    nFontScale = 0;
    bMade = FALSE;
}

BOOL MapLabel(int i, LPCSTR* pszText, RECT* prc)
{
    if (i < 0 || i >= nLabels)
        return FALSE;
    *pszText = aszLabel[i];
    *prc = aLabel[i].rc;
    return TRUE;
}

BOOL MapLegendItem(int i, LPCSTR* pszWords, RECT* prcLegend)
{
    if (!mapView.bLegend || !LegendHasItems() || hFontLabel == 0 || i < 0 || i >= nLegendItems)
        return FALSE;
    *pszWords = aLegend[i].szWords;
    *prcLegend = rcLegend;
    return TRUE;
}

/* ---- reading the table ----------------------------------------------------------------------- */

/* A position as the layers draw it, from its record's facts and its pixel. */
static void ReadPosition(const RECORDFACTS* prf, BOOL bPlaced, POINT pt, LAYERPOSITION* plp)
{
    memset(plp, 0, sizeof(*plp));
    plp->bPlaced = bPlaced;
    plp->pt = pt;
    if (prf->bDate)
        plp->nDate = prf->time.nYear * 10000L + prf->time.nMonth * 100L + prf->time.nDay;
    plp->bZeroHour = prf->bDate && prf->bTime && prf->time.nHour == 0 && prf->time.nMinute == 0;
    plp->nShape = SHAPE_MARKER;
    if (prf->bIntensity)
        IntensitySymbol(&prf->intensity, &plp->nColour, &plp->nShape);
}

/* The shape the options draw for a position: its symbol with intensity colours on, else the marker. */
static int DrawnShape(const LAYERPOSITION* plp)
{
    return mapView.bIntensity ? plp->nShape : SHAPE_MARKER;
}

static void MarkerBox(const LAYERPOSITION* plp, RECT* prc)
{
    int nReach = ShapeReach(DrawnShape(plp), nScale);

    prc->left = plp->pt.x - nReach;
    prc->top = plp->pt.y - nReach;
    prc->right = plp->pt.x + nReach + 1;
    prc->bottom = plp->pt.y + nReach + 1;
}

/* The map area: the rectangle less the margins of the axes. */
static void MapArea(const RECT* lpRect, RECT* prc)
{
    prc->left = lpRect->left;
    prc->top = lpRect->top;
    prc->right = lpRect->right - XOffset((short)lpRect->right);
    prc->bottom = lpRect->bottom - YOffset((short)lpRect->bottom);
}

/* ---- the labels ------------------------------------------------------------------------------ */

/* The font at 9 pixels times the scale; the largest the platform gives when that is too large. */
static void MakeLabelFont(void)
{
    int n;

    if (hFontLabel != 0 && nFontScale == nScale)
        return;
    DeleteObject(hFontLabel);
    hFontLabel = 0;
    for (n = nScale; n >= 1 && hFontLabel == 0; n--)
        hFontLabel = CreateFont(-LABEL_PIXELS * n, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                "Small Fonts");
    nFontScale = nScale;
}

/* Whether a position can take a label: it lies in the map area, not in the margins of the axes, and has a date. */
static BOOL Labellable(const LAYERPOSITION* plp, const RECT* prcArea)
{
    return plp->bPlaced && plp->nDate != 0 && plp->pt.x >= prcArea->left && plp->pt.x < prcArea->right &&
           plp->pt.y >= prcArea->top && plp->pt.y < prcArea->bottom;
}

/* Whether a position is labelled: at 00 UTC, or the day's first when the day has no 00 UTC position on the map. */
static BOOL Labelled(int i, const RECT* prcArea)
{
    int j;

    if (!Labellable(&alp[i], prcArea))
        return FALSE;
    if (alp[i].bZeroHour)
        return TRUE;
    for (j = 0; j < nPositions; j++)
        if (Labellable(&alp[j], prcArea) && alp[j].nDate == alp[i].nDate && (alp[j].bZeroHour || j < i))
            return FALSE;
    return TRUE;
}

/* The way the track runs at position i: from the drawn position before it to the one after. */
static void Motion(int i, LABELPLACE* pl)
{
    int nBefore = i, nAfter = i;

    while (nBefore > 0 && !alp[nBefore - 1].bPlaced)
        nBefore--;
    if (nBefore > 0)
        nBefore--;
    while (nAfter < nPositions - 1 && !alp[nAfter + 1].bPlaced)
        nAfter++;
    if (nAfter < nPositions - 1)
        nAfter++;
    if (!alp[nBefore].bPlaced)
        nBefore = i;
    if (!alp[nAfter].bPlaced)
        nAfter = i;
    pl->dxMotion = alp[nAfter].pt.x - alp[nBefore].pt.x;
    pl->dyMotion = alp[nAfter].pt.y - alp[nBefore].pt.y;
}

/* Each forecast point in the map area labelled with its valid time, "Mon 06Z", placed by the same rule. */
static void MakeForecastLabels(HDC hDc, const RECT* prcArea)
{
    POINT apt[FORECAST_POINTS + 1];
    BOOL ab[FORECAST_POINTS + 1];
    DWORD dwExtent;
    LABELPLACE* pl;
    int i, n = forecastHeld.nPoints, nBefore, nAfter;

    if (!ForecastShown(mapView.bForecast))
        return;
    ab[0] = ProjectPosition(&rectMade, forecastHeld.fLon, forecastHeld.fLat, &apt[0]);
    for (i = 0; i < n; i++)
        ab[i + 1] = ForecastPointPixel(&rectMade, i, &apt[i + 1]);
    for (i = 1; i <= n && nLabels < LAYER_LABELS; i++) {
        if (!ab[i] || apt[i].x < prcArea->left || apt[i].x >= prcArea->right || apt[i].y < prcArea->top ||
            apt[i].y >= prcArea->bottom || forecastHeld.aPoint[i - 1].nStage == STAGE_REMNANT)
            continue;
        ForecastLabel(&forecastHeld.aPoint[i - 1], aszLabel[nLabels], LABEL_CHARS);
        pl = &aLabel[nLabels];
        dwExtent = GetTextExtent(hDc, aszLabel[nLabels], (int)strlen(aszLabel[nLabels]));
        pl->pt = apt[i];
        pl->nReach = FORECAST_DOT_REACH * nScale;
        pl->nWidth = LOWORD(dwExtent);
        pl->nHeight = HIWORD(dwExtent);
        nBefore = ab[i - 1] ? i - 1 : i;
        nAfter = i < n && ab[i + 1] ? i + 1 : i;
        pl->dxMotion = apt[nAfter].x - apt[nBefore].x;
        pl->dyMotion = apt[nAfter].y - apt[nBefore].y;
        anLabelRow[nLabels++] = -1 - (i - 1);
    }
}

static void MakeLabels(HDC hDc, const RECT* lpRect, int nMarkers)
{
    RECT rcArea;
    HGDIOBJ hOld;
    DWORD dwExtent;
    int i, nMonth, nLastMonth = 0, nLength;
    LABELPLACE* pl;

    nLabels = 0;
    if (!mapView.bDailyLabels)
        return;
    MakeLabelFont();
    if (hFontLabel == 0)
        return;
    MapArea(lpRect, &rcArea);
    hOld = SelectObject(hDc, hFontLabel);
    for (i = 0; i < nPositions; i++) {
        if (!Labelled(i, &rcArea))
            continue;
        nMonth = (int)(alp[i].nDate / 100 % 100);
        if (nMonth != nLastMonth)
            nLength = snprintf(aszLabel[nLabels], LABEL_CHARS, "%.3s %d", MonthName(nMonth), (int)(alp[i].nDate % 100));
        else
            nLength = snprintf(aszLabel[nLabels], LABEL_CHARS, "%d", (int)(alp[i].nDate % 100));
        nLastMonth = nMonth;
        pl = &aLabel[nLabels];
        dwExtent = GetTextExtent(hDc, aszLabel[nLabels], nLength);
        pl->pt = alp[i].pt;
        pl->nReach = ShapeReach(DrawnShape(&alp[i]), nScale);
        pl->nWidth = LOWORD(dwExtent);
        pl->nHeight = HIWORD(dwExtent);
        Motion(i, pl);
        anLabelRow[nLabels++] = i;
    }
    MakeForecastLabels(hDc, &rcArea);
    SelectObject(hDc, hOld);
    PlaceLabels(&rcArea, arcMarker, nMarkers, aLabel, nLabels);
}

/* ---- the legend ------------------------------------------------------------------------------ */

static void AddLegendItem(int nColour, int nShape, LPCSTR szWords)
{
    if (nLegendItems == LEGEND_ITEMS)
        return;
    aLegend[nLegendItems].nColour = (BYTE)nColour;
    aLegend[nLegendItems].nShape = (BYTE)nShape;
    aLegend[nLegendItems].szWords = szWords;
    nLegendItems++;
}

/* Only what is drawn in the window: each colour with its circle, then the other shapes, then the marker. */
static void FindLegendItems(void)
{
    BOOL abColour[CAT_H5 + 1], abShape[SHAPE_COUNT];
    int i;

    nLegendItems = 0;
    if (!mapView.bIntensity)
        return;
    memset(abColour, 0, sizeof(abColour));
    memset(abShape, 0, sizeof(abShape));
    /* a season's caption heads the legend, and its lines' colours are keyed with the track's */
    if (ShownSeason() != NULL)
        AddLegendItem(CAT_NONE, LEGEND_CAPTION, SeasonLayerCaption());
    SeasonColoursDrawn(abColour, &abShape[SHAPE_MARKER]);
    for (i = 0; i < nPositions; i++) {
        if (!alp[i].bDrawn)
            continue;
        abColour[alp[i].nColour] = TRUE;
        abShape[alp[i].nShape] = TRUE;
    }
    for (i = CAT_TD; i <= CAT_H5; i++)
        if (abColour[i])
            AddLegendItem(i, SHAPE_CIRCLE, CategoryLegend(i));
    if (abShape[SHAPE_SQUARE])
        AddLegendItem(CAT_NONE, SHAPE_SQUARE, CategoryLegend(CAT_SUBTROPICAL));
    if (abShape[SHAPE_TRIANGLE])
        AddLegendItem(CAT_NONE, SHAPE_TRIANGLE, CategoryLegend(CAT_NONTROPICAL));
    if (abShape[SHAPE_MARKER])
        AddLegendItem(CAT_NONE, SHAPE_MARKER, CategoryLegend(CAT_NONE));
}

/* The forecast's key: the letters of the points drawn, the post-tropical dot, and the cone. */
static void FindForecastLegendItems(void)
{
    static const struct {
        char cLetter;
        LPCSTR szWords;
    } aLetter[] = { { 'D', "Forecast: under 34 kt" }, { 'S', "Forecast: 34 to 63 kt" },
                    { 'H', "Forecast: 64 to 95 kt" }, { 'M', "Forecast: 96 kt and more" } };
    BOOL abLetter[4] = { FALSE, FALSE, FALSE, FALSE }, bPostTropical = FALSE, bRemnant = FALSE;
    int i, j;

    if (!ForecastShown(mapView.bForecast))
        return;
    for (i = 0; i < forecastHeld.nPoints; i++) {
        const FORECASTPOINT* pp = &forecastHeld.aPoint[i];
        POINT pt;
        if (!ForecastPointPixel(&rectMade, i, &pt) || pt.x < rectMade.left || pt.x >= rectMade.right ||
            pt.y < rectMade.top || pt.y >= rectMade.bottom)
            continue;
        if (pp->nStage == STAGE_REMNANT)
            bRemnant = TRUE;
        else if (pp->nStage == STAGE_POSTTROP)
            bPostTropical = TRUE;
        else
            for (j = 0; j < 4; j++)
                abLetter[j] = abLetter[j] || aLetter[j].cLetter == ForecastLetter(pp);
    }
    for (j = 0; j < 4; j++)
        if (abLetter[j])
            AddLegendItem(aLetter[j].cLetter, LEGEND_LETTER, aLetter[j].szWords);
    if (bPostTropical)
        AddLegendItem('H', LEGEND_POSTTROP, "Forecast: post-tropical");
    if (bRemnant)
        AddLegendItem('L', LEGEND_REMNANT, "Forecast: remnant low");
    if (HasCone(&forecastHeld)) {
        snprintf(szConeKey, sizeof(szConeKey), "cone: 2/3 of NHC's errors, %d", ConeYear(forecastHeld.tmAdvisory.nYear));
        AddLegendItem(0, LEGEND_CONE, szConeKey);
    }
}

static void MakeLegend(HDC hDc, const RECT* lpRect, int nMarkers)
{
    RECT rcArea;
    HGDIOBJ hOld;
    DWORD dwExtent;
    int i, nWidth = 0, nSymbol = 2 * MARKER_REACH * nScale + 1, nCovered;

    FindLegendItems();
    FindForecastLegendItems();
    if (!mapView.bLegend || !LegendHasItems())
        return;
    MakeLabelFont();
    if (hFontLabel == 0) {
        nLegendItems = 0;
        return;
    }
    hOld = SelectObject(hDc, hFontLabel);
    for (i = 0; i < nLegendItems; i++) {
        dwExtent = GetTextExtent(hDc, aLegend[i].szWords, (int)strlen(aLegend[i].szWords));
        if ((int)LOWORD(dwExtent) > nWidth)
            nWidth = LOWORD(dwExtent);
        nLegendText = HIWORD(dwExtent);
    }
    SelectObject(hDc, hOld);
    nLegendRow = (nLegendText > nSymbol ? nLegendText : nSymbol) + nScale;
    /* what the legend would hide: the drawn positions' markers and the labels */
    memcpy(arcCovered, arcMarker, (size_t)nMarkers * sizeof(RECT));
    for (nCovered = nMarkers, i = 0; i < nLabels; i++)
        arcCovered[nCovered++] = aLabel[i].rc;
    if (rcCaption.right > rcCaption.left)
        arcCovered[nCovered++] = rcCaption;
    nCovered += SeasonLabelBoxes(&arcCovered[nCovered], SEASON_STORMS);
    MapArea(lpRect, &rcArea);
    i = LeastCoveredCorner(&rcArea, LEGEND_INSET * nScale, 2 * LEGEND_PADDING * nScale + 2 + nSymbol + LABEL_GAP * nScale + nWidth,
                           2 * LEGEND_PADDING * nScale + 2 + nLegendItems * nLegendRow - nScale, arcCovered, nCovered);
    CornerBox(&rcArea, i, LEGEND_INSET * nScale,
              2 * LEGEND_PADDING * nScale + 2 + nSymbol + LABEL_GAP * nScale + nWidth,
              2 * LEGEND_PADDING * nScale + 2 + nLegendItems * nLegendRow - nScale, &rcLegend);
}

/* ---- making the layers ----------------------------------------------------------------------- */

static BOOL LayersMadeFor(const MAPPLACES* pPlaces)
{
    return bMade && pPlaces->dwChange == dwMade && pPlaces->nRecords == nPositions && dwForecastMade == ForecastChangeCount() &&
           dwSeasonMade == SeasonChange() &&
           memcmp(&rectMade, &pPlaces->rect, sizeof(RECT)) == 0 && memcmp(&viewMade, &mapView, sizeof(MAPVIEW)) == 0;
}

BOOL LayersUpToDate(const RECT* lpRect)
{
    return LayersMadeFor(PlaceRecords(lpRect)) && dwRingMade == MapRingChange();
}

/* The forecast's pixels, its dots among the markers that labels and the legend keep clear of,
   and its caption's cell at the map area's lower left; the count of markers with the dots. */
static int MakeForecastPlaces(HDC hDc, const RECT* lpRect, int nMarkers)
{
    char szCaption[FORECAST_CAPTION_CHARS];
    RECT rcArea;
    HGDIOBJ hOld;
    DWORD dwExtent;
    POINT pt;
    int i, nReach = FORECAST_DOT_REACH * nScale;

    memset(&rcCaption, 0, sizeof(rcCaption));
    MakeForecastLayers(lpRect, mapView.bForecast, mapView.bWindField);
    if (!ForecastShown(mapView.bForecast))
        return nMarkers;
    for (i = 0; i < forecastHeld.nPoints && nMarkers < LAYER_MARKERS; i++) {
        if (!ForecastPointPixel(lpRect, i, &pt))
            continue;
        arcMarker[nMarkers].left = (short)(pt.x - nReach), arcMarker[nMarkers].top = (short)(pt.y - nReach);
        arcMarker[nMarkers].right = (short)(pt.x + nReach + 1), arcMarker[nMarkers].bottom = (short)(pt.y + nReach + 1);
        if (BoxesMeet(&arcMarker[nMarkers], lpRect))
            nMarkers++;
    }
    MakeLabelFont();
    if (hFontLabel == 0)
        return nMarkers;
    MapArea(lpRect, &rcArea);
    ForecastCaption(&forecastHeld, szCaption, sizeof(szCaption));
    hOld = SelectObject(hDc, hFontLabel);
    dwExtent = GetTextExtent(hDc, szCaption, (int)strlen(szCaption));
    SelectObject(hDc, hOld);
    rcCaption.left = rcArea.left + FORECAST_CAPTION_INSET;
    rcCaption.bottom = rcArea.bottom - FORECAST_CAPTION_INSET;
    rcCaption.right = rcCaption.left + LOWORD(dwExtent);
    rcCaption.top = rcCaption.bottom - HIWORD(dwExtent);
    return nMarkers;
}

static void DrawForecastCaptionCell(HDC hDc)
{
    char szCaption[FORECAST_CAPTION_CHARS];
    HGDIOBJ hOld;

    if (!ForecastShown(mapView.bForecast) || hFontLabel == 0 || rcCaption.right <= rcCaption.left)
        return;
    ForecastCaption(&forecastHeld, szCaption, sizeof(szCaption));
    hOld = SelectObject(hDc, hFontLabel);
    TextOut(hDc, rcCaption.left, rcCaption.top, szCaption, (int)strlen(szCaption));
    SelectObject(hDc, hOld);
}

/* The season's lines, dots and names, the names clear of the track's markers, in the label font. */
static void MakeSeasonLayerFor(HDC hDc, const RECT* lpRect, int nMarkers)
{
    RECT rcArea;

    if (ShownSeason() != NULL)
        MakeLabelFont();
    MapArea(lpRect, &rcArea);
    MakeSeasonLayer(hDc, lpRect, &rcArea, nScale, mapView.bIntensity, hFontLabel, arcMarker, nMarkers);
}

static void MakeLayers(HDC hDc, const RECT* lpRect, const MAPPLACES* pPlaces)
{
    int i, nMarkers = 0;

    nScale = SymbolScale(lpRect);
    rectMade = *lpRect;
    nPositions = pPlaces->nRecords;
    for (i = 0; i < nPositions; i++) {
        ReadPosition(&pPlaces->pTrack->aRecord[i], pPlaces->abPlaced[i], pPlaces->apt[i], &alp[i]);
        if (!alp[i].bPlaced)
            continue;
        MarkerBox(&alp[i], &arcMarker[nMarkers]);
        alp[i].bDrawn = BoxesMeet(&arcMarker[nMarkers], lpRect);
        if (alp[i].bDrawn)
            nMarkers++;
    }
    nTrackMarkers = nMarkers;
    nMarkers = MakeForecastPlaces(hDc, lpRect, nMarkers);
    MakeLabels(hDc, lpRect, nMarkers);
    MakeSeasonLayerFor(hDc, lpRect, nMarkers);
    MakeLegend(hDc, lpRect, nMarkers);
    dwMade = pPlaces->dwChange;
    dwForecastMade = ForecastChangeCount();
    dwSeasonMade = SeasonChange();
    viewMade = mapView;
    bMade = TRUE;
}

/* ---- drawing --------------------------------------------------------------------------------- */

typedef struct tagLAYERPENS {
    HPEN hBlack;
    HPEN hWhite;
    HPEN ahColour[CAT_H5 + 1]; /* the scale's colours, and the classic cyan at CAT_NONE */
} LAYERPENS;

static BOOL MakePens(LAYERPENS* pp)
{
    BOOL bMadeAll;
    int i;

    pp->hBlack = CreatePen(PS_SOLID, 0, BLACK);
    pp->hWhite = CreatePen(PS_SOLID, 0, WHITE);
    bMadeAll = pp->hBlack != 0 && pp->hWhite != 0;
    for (i = 0; i <= CAT_H5; i++) {
        pp->ahColour[i] = CreatePen(PS_SOLID, 0, SymbolColour(i));
        bMadeAll = bMadeAll && pp->ahColour[i] != 0;
    }
    return bMadeAll;
}

static void DeletePens(LAYERPENS* pp)
{
    int i;

    DeleteObject(pp->hBlack);
    DeleteObject(pp->hWhite);
    for (i = 0; i <= CAT_H5; i++)
        DeleteObject(pp->ahColour[i]);
}

/* The pen of a position's line and marker: its colour with intensity colours on, else the classic cyan or white. */
static HPEN PositionPen(const LAYERPENS* pp, const LAYERPOSITION* plp)
{
    return mapView.bIntensity ? pp->ahColour[plp->nColour] : pp->ahColour[CAT_NONE];
}

/*
 * A line from each placed record to the next; a record without a place breaks it. With the
 * intensity colours each segment takes its first position's colour over a black underline,
 * dotted where that position is not tropical; without them the line is white.
 */
static void DrawTrackLine(HDC hDc, const LAYERPENS* pp)
{
    HGDIOBJ hOld;
    int i;

    hOld = SelectObject(hDc, mapView.bIntensity ? pp->hBlack : pp->hWhite);
    for (i = 0; i + 1 < nPositions; i++) {
        if (!alp[i].bPlaced || !alp[i + 1].bPlaced)
            continue;
        if (mapView.bIntensity) {
            UnderlineSegment(hDc, alp[i].pt, alp[i + 1].pt, nScale);
        } else {
            MoveTo(hDc, alp[i].pt.x, alp[i].pt.y);
            LineTo(hDc, alp[i + 1].pt.x, alp[i + 1].pt.y);
        }
    }
    for (i = 0; mapView.bIntensity && i + 1 < nPositions; i++) {
        if (!alp[i].bPlaced || !alp[i + 1].bPlaced)
            continue;
        SelectObject(hDc, PositionPen(pp, &alp[i]));
        ColourSegment(hDc, alp[i].pt, alp[i + 1].pt, nScale, alp[i].nShape == SHAPE_TRIANGLE);
    }
    SelectObject(hDc, hOld);
}

static void DrawMarkersAndSymbols(HDC hDc, const LAYERPENS* pp)
{
    int i;

    for (i = 0; i < nPositions; i++)
        if (alp[i].bPlaced)
            DrawSymbol(hDc, alp[i].pt.x, alp[i].pt.y, DrawnShape(&alp[i]), nScale, PositionPen(pp, &alp[i]),
                       pp->hBlack);
}

static void DrawLabels(HDC hDc)
{
    HGDIOBJ hOld;
    int i;

    if (nLabels == 0 || hFontLabel == 0)
        return;
    hOld = SelectObject(hDc, hFontLabel);
    for (i = 0; i < nLabels; i++)
        TextOut(hDc, aLabel[i].rc.left, aLabel[i].rc.top, aszLabel[i], (int)strlen(aszLabel[i]));
    SelectObject(hDc, hOld);
}

/* The rectangle filled white one row at a time, and framed in black round its inside. */
static void FramedBox(HDC hDc, const RECT* prc, const LAYERPENS* pp)
{
    POINT apt[5];
    HGDIOBJ hOld;
    int y, n;

    for (y = prc->top, n = 0; y < prc->bottom && n + 2 <= (int)(sizeof(aptGround) / sizeof(aptGround[0])); y++) {
        aptGround[n].x = (y - prc->top) % 2 ? prc->right - 1 : prc->left, aptGround[n++].y = y;
        aptGround[n].x = (y - prc->top) % 2 ? prc->left : prc->right - 1, aptGround[n++].y = y;
    }
    hOld = SelectObject(hDc, pp->hWhite);
    Polyline(hDc, aptGround, n);
    SelectObject(hDc, pp->hBlack);
    apt[0].x = prc->left, apt[0].y = prc->top;
    apt[1].x = prc->right - 1, apt[1].y = prc->top;
    apt[2].x = prc->right - 1, apt[2].y = prc->bottom - 1;
    apt[3].x = prc->left, apt[3].y = prc->bottom - 1;
    apt[4] = apt[0];
    Polyline(hDc, apt, 5);
    SelectObject(hDc, hOld);
}

static void DrawLegend(HDC hDc, const LAYERPENS* pp)
{
    int nSymbolReach = MARKER_REACH * nScale, x, y, i;
    HGDIOBJ hOld;
    HPEN hFill;

    if (!mapView.bLegend || !LegendHasItems() || hFontLabel == 0)
        return;
    FramedBox(hDc, &rcLegend, pp);
    hOld = SelectObject(hDc, hFontLabel);
    x = rcLegend.left + 1 + LEGEND_PADDING * nScale;
    y = rcLegend.top + 1 + LEGEND_PADDING * nScale;
    for (i = 0; i < nLegendItems; i++, y += nLegendRow) {
        if (aLegend[i].nShape == LEGEND_CAPTION) {
            TextOut(hDc, x, y + nSymbolReach - nLegendText / 2, aLegend[i].szWords, (int)strlen(aLegend[i].szWords));
            continue;
        }
        if (aLegend[i].nShape == LEGEND_LETTER || aLegend[i].nShape == LEGEND_POSTTROP ||
            aLegend[i].nShape == LEGEND_REMNANT) {
            DrawForecastDot(hDc, x + nSymbolReach, y + nSymbolReach,
                            aLegend[i].nShape == LEGEND_LETTER ? (char)aLegend[i].nColour : 0,
                            aLegend[i].nShape == LEGEND_LETTER    ? STAGE_TROPICAL
                            : aLegend[i].nShape == LEGEND_REMNANT ? STAGE_REMNANT
                                                                  : STAGE_POSTTROP,
                            hFontLabel, nScale);
            SelectObject(hDc, hFontLabel);
        } else if (aLegend[i].nShape == LEGEND_CONE) {
            DrawConeSwatch(hDc, x + nSymbolReach, y + nSymbolReach, nSymbolReach);
        } else {
            hFill = aLegend[i].nShape == SHAPE_CIRCLE || aLegend[i].nShape == SHAPE_MARKER ? pp->ahColour[aLegend[i].nColour]
                                                                                            : pp->hWhite;
            DrawSymbol(hDc, x + nSymbolReach, y + nSymbolReach, aLegend[i].nShape, nScale, hFill, pp->hBlack);
        }
        TextOut(hDc, x + 2 * nSymbolReach + 1 + LABEL_GAP * nScale, y + nSymbolReach - nLegendText / 2,
                aLegend[i].szWords, (int)strlen(aLegend[i].szWords));
    }
    SelectObject(hDc, hOld);
}

void DrawLayers(HDC hDc, const RECT* lpRect, BOOL bWindow)
{
    const MAPPLACES* pPlaces = PlaceRecords(lpRect);
    LAYERPENS pens;

    if (!LayersMadeFor(pPlaces))
        MakeLayers(hDc, lpRect, pPlaces);
    dwRingMade = MapRingChange();
    if (MakePens(&pens)) {
        DrawForecastAreas(hDc);
        DrawSeasonLayer(hDc, hFontLabel, pens.hBlack, pens.ahColour);
        if (mapView.bTrackLine)
            DrawTrackLine(hDc, &pens);
        DrawForecastTrack(hDc);
        DrawMarkersAndSymbols(hDc, &pens);
        DrawForecastDots(hDc, hFontLabel, nScale);
        if (bWindow)
            DrawMapRing(hDc, lpRect);
        DrawLabels(hDc);
        DrawForecastCaptionCell(hDc);
        DrawLegend(hDc, &pens);
    }
    DeletePens(&pens);
}
