/*
 * hittest.cpp -- which marker lies under a point of the client area.
 */
#include "map/marker.h"

#include "map/layers.h"
#include "map/places.h"
#include "map/symbol.h"

/* Symbols grow with the window above twice the map's size: the square that finds one grows with it. */
static int HitReach(const RECT* prcClient)
{
    int nReach = mapView.bIntensity ? SYMBOL_REACH * SymbolScale(prcClient) : MARKER_REACH;

    return nReach > MARKER_REACH ? nReach : MARKER_REACH;
}

int MarkerAt(const RECT* prcClient, int x, int y)
{
    const MAPPLACES* pPlaces;
    int i, nReach;

    if (prcClient == NULL)
        return -1;
    pPlaces = PlaceRecords(prcClient);
    nReach = HitReach(prcClient);
    for (i = pPlaces->nRecords - 1; i >= 0; i--) {
        if (!pPlaces->abPlaced[i])
            continue;
        if (x >= pPlaces->apt[i].x - nReach && x <= pPlaces->apt[i].x + nReach && y >= pPlaces->apt[i].y - nReach &&
            y <= pPlaces->apt[i].y + nReach)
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
