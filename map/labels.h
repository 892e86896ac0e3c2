/*
 * labels.h -- where labels and the legend go: each label in the first place around its position
 * that covers no marker, no other label and no margin, the side away from the direction of
 * motion tried first; the legend in the corner of the map area that covers the fewest.
 */
#ifndef ZELK_MAP_LABELS_H
#define ZELK_MAP_LABELS_H

#include "platform.h"

#define LABEL_GAP 2 /* pixels between a marker's square and its label */

/* A label to place: its position's pixel, its marker's reach, its size and the way the track runs there. */
typedef struct tagLABELPLACE {
    POINT pt;
    int nReach;  /* its marker covers pt.x - nReach to pt.x + nReach, and the same down */
    int nWidth;  /* the label's cell */
    int nHeight;
    int dxMotion; /* from the position before to the one after; 0, 0 when it does not move */
    int dyMotion;
    RECT rc;      /* out: where it goes, right and bottom outside it */
} LABELPLACE;

/* Whether two rectangles (right and bottom outside) share a pixel. */
BOOL BoxesMeet(const RECT* a, const RECT* b);
/* The pixels two rectangles share. */
long SharedPixels(const RECT* a, const RECT* b);

/*
 * Places the labels in their order, each clear of the nMarkers marker squares, of the labels
 * placed before it and of everything outside prcArea; a label with no free place takes the
 * place inside prcArea that covers no other label, if one does, and the fewest marker pixels.
 */
void PlaceLabels(const RECT* prcArea, const RECT* arcMarkers, int nMarkers, LABELPLACE* aLabels, int nLabels);

#define CORNER_LOWER_RIGHT 0
#define CORNER_LOWER_LEFT 1
#define CORNER_UPPER_RIGHT 2
#define CORNER_UPPER_LEFT 3

/* The rectangle of a box of that size in the corner of prcArea, nInset pixels inside it. */
void CornerBox(const RECT* prcArea, int nCorner, int nInset, int nWidth, int nHeight, RECT* prc);
/* The corner where the box covers the fewest of the nBoxes rectangles: lower right on a tie. */
int LeastCoveredCorner(const RECT* prcArea, int nInset, int nWidth, int nHeight, const RECT* arcBoxes, int nBoxes);

#endif
