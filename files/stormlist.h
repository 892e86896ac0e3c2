/*
 * stormlist.h -- the storm picker's list: a HURDAT2 storm's line as the picker shows it, and
 * whether the filter the user types keeps it in the list.
 */
#ifndef ZELK_STORMLIST_H
#define ZELK_STORMLIST_H

#include "files/hurdat2.h"

/* id, name, year, number of positions and of those on the map, first date; returns its length */
int FormatStormLine(const STORMENTRY* pStorm, LPSTR szLine, int nMax);
/* every blank-separated word of the filter is in the storm's id, name or year, in any case */
BOOL StormMatches(const STORMENTRY* pStorm, LPCSTR szFilter);

#endif
