/*
 * hittest.cpp -- which marker lies under a point of the client area.
 */
#include "map/marker.h"

#include "map/places.h"

int MarkerAt(const RECT* prcClient, int x, int y)
{
    const MAPPLACES* pPlaces;
    int i;

    if (prcClient == NULL)
        return -1;
    pPlaces = PlaceRecords(prcClient);
    for (i = pPlaces->nRecords - 1; i >= 0; i--) {
        if (!pPlaces->abPlaced[i])
            continue;
        if (x >= pPlaces->apt[i].x - MARKER_REACH && x <= pPlaces->apt[i].x + MARKER_REACH &&
            y >= pPlaces->apt[i].y - MARKER_REACH && y <= pPlaces->apt[i].y + MARKER_REACH)
            return i;
    }
    return -1;
}

BOOL MarkerCentre(const RECT* prcClient, int nRow, POINT* pt)
{
    const MAPPLACES* pPlaces;

    if (prcClient == NULL || !IsRecord(nRow))
        return FALSE;
    pPlaces = PlaceRecords(prcClient);
    if (!pPlaces->abPlaced[nRow])
        return FALSE;
    *pt = pPlaces->apt[nRow];
    return TRUE;
}
