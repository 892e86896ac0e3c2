/*
 * layers.h -- the map's layers above the base map, in one order for the window, the page and
 * the picture: cone, wind field, season, track line, forecast line, markers and symbols,
 * forecast dots, the selected position's ring, labels, legend. What they need is made when the
 * track, the options or the size change, and the paint pass only draws it.
 */
#ifndef ZELK_MAP_LAYERS_H
#define ZELK_MAP_LAYERS_H

#include "platform.h"

/* The map's optional layers, each drawn by DrawMap on every device context. */
typedef struct tagMAPVIEW {
    BOOL bTrackLine;   /* "Track &line" */
    BOOL bIntensity;   /* "&Intensity colours" */
    BOOL bDailyLabels; /* "&Daily labels" */
    BOOL bLegend;      /* "L&egend", drawn while it has something to explain */
    BOOL bForecast;    /* "&Forecast": the forecast held, its cone and its points */
    BOOL bWindField;   /* "&Wind field": the advisory's wind radii, with the forecast */
} MAPVIEW;
extern MAPVIEW mapView; /* all FALSE at start: the map as it always was */

/* Whether an option that draws over the base map is on: without one the map is the classic picture. */
BOOL AnyLayerOn(void);
/* Draws the layers over the base map already on hDc, lpRect being the map's rectangle; the
   selected position's ring only on the window's own picture (bWindow), never on a page. */
void DrawLayers(HDC hDc, const RECT* lpRect, BOOL bWindow);
/* Whether the layers drawn last on lpRect are the ones DrawLayers would draw now: nothing they
   are made from (the track, the options, the size, the selection's ring) has changed. */
BOOL LayersUpToDate(const RECT* lpRect);
/* Takes what the layers were made from as out of date: after the options change, or a layer's data. */
void LayersChanged(void);
/* Whether the legend of the map last drawn has something to explain: an intensity drawn in the window. */
BOOL LegendHasItems(void);
/* Label i of the map last drawn: its text and its cell; FALSE past the last. */
BOOL MapLabel(int i, LPCSTR* pszText, RECT* prc);
/* The legend of the map last drawn: its box and item i's words; FALSE past the last or with no legend drawn. */
BOOL MapLegendItem(int i, LPCSTR* pszWords, RECT* prcLegend);
/* Deletes what the layers hold: the label font. */
void CloseLayers(void);

#endif
