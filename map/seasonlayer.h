/*
 * seasonlayer.h -- the season under the track: each storm a line through its positions over a
 * black underline, a dot at each 00 UTC position and its name at its first position on the map.
 * Made once for a rectangle, the options and the season, and drawn from that by every paint.
 */
#ifndef ZELK_MAP_SEASONLAYER_H
#define ZELK_MAP_SEASONLAYER_H

#include "platform.h"

#define SEASON_LINE_COLOUR RGB(224, 224, 224) /* every storm's line without intensity colours */

/*
 * Makes the layer of the season shown (none: an empty layer) for the map rectangle lpRect, clipped
 * to its map area prcArea, at scale k, its lines in their categories' colours when bColours; the names placed clear of the
 * nMarkers track markers in arcMarkers, measured in hFont, which hDc is left with as it had.
 */
void MakeSeasonLayer(HDC hDc, const RECT* lpRect, const RECT* prcArea, int k, BOOL bColours, HFONT hFont, const RECT* arcMarkers,
                     int nMarkers);
/* Draws the layer last made: the underlines in hBlack, the lines and dots in ahColour's pen of
   their category (CAT_NONE to CAT_H5) or in the line colour, the names in hFont. */
void DrawSeasonLayer(HDC hDc, HFONT hFont, HPEN hBlack, const HPEN* ahColour);
/* Marks the colours (CAT_TD to CAT_H5) the layer last made draws; abNoIntensity[0] for a line of
   no intensity. */
void SeasonColoursDrawn(BOOL* abColour, BOOL* pbNoIntensity);
/*
 * The storm whose line, as the layer last made draws it, passes within nReach pixels of (x, y),
 * the nearest; -1 for none. *pnPoint is then its position nearest the pointer (in aPoint).
 */
int SeasonStormAt(int x, int y, int nReach, int* pnPoint);
/* The storm stepped to by keyboard, drawn in white over its underline; -1 for none. */
void StepSeasonStorm(int nStorm);
int SteppedSeasonStorm(void);

/* The cells of the storms' names the layer last made writes, at most nMax into arc; how many. */
int SeasonLabelBoxes(RECT* arc, int nMax);

/* The caption of the season shown ("" for none), as made with the layer. */
LPCSTR SeasonLayerCaption(void);

#endif
