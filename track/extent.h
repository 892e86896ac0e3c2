/*
 * extent.h -- the fixed map's extent in degrees: what the projection spreads over the plot
 * area, and what counts as a position "on the map".
 */
#ifndef ZELK_EXTENT_H
#define ZELK_EXTENT_H

#include "platform.h"

#define MAP_WEST_EDGE 100.0 /* degrees west at the plot area's left edge */
#define MAP_EAST_EDGE 60.0  /* degrees west at its right edge */
#define MAP_NORTH_EDGE 40.0 /* degrees north at its top edge */
#define MAP_SOUTH_EDGE 14.0 /* degrees north at its bottom edge */
#define MAP_LON_SPAN (MAP_WEST_EDGE - MAP_EAST_EDGE)
#define MAP_LAT_SPAN (MAP_NORTH_EDGE - MAP_SOUTH_EDGE)

/* Whether a position, in degrees west and north, lies on the map, its edges included. */
BOOL OnMap(double fWest, double fNorth);
/* The extent as the program names it to the user: "100\260 W to 60\260 W, 14\260 N to 40\260 N". */
#define MAP_EXTENT_CHARS 64
void MapExtentInWords(LPSTR szText);

#endif
