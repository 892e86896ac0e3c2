/*
 * places.h -- what the map makes of each record, beside the track's facts of it: its pixel on
 * a rectangle. Made when the track's facts or the rectangle change, read by the paint pass and
 * the hit test alike, indexed by the row; a layer that places more (labels, shapes) adds it here.
 */
#ifndef ZELK_MAP_PLACES_H
#define ZELK_MAP_PLACES_H

#include "track/facts.h"

typedef struct tagMAPPLACES {
    const TRACKFACTS* pTrack; /* the facts the places were made from */
    int nRecords;
    RECT rect;                            /* the rectangle projected onto */
    DWORD dwChange;                       /* the facts' change they were made at */
    BOOL abPlaced[TRACK_RECORD_ROWS];     /* the record has a position with a pixel */
    POINT apt[TRACK_RECORD_ROWS];         /* its pixel; in one array, so a run of them is a path */
} MAPPLACES;

/* The records placed on the rectangle as the table is now; the same table for every caller. */
const MAPPLACES* PlaceRecords(const RECT* prc);

#endif
