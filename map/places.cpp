/*
 * places.cpp -- each record's pixel, projected again only when the facts or the rectangle change.
 */
#include "map/places.h"

#include "map/marker.h"

#include <string.h>

// Callers share this one table, so a call with another rectangle overwrites the places behind
// every pointer returned before.
static MAPPLACES mapPlaces;

const MAPPLACES* PlaceRecords(const RECT* prc)
{
    const TRACKFACTS* pTrack = TrackFacts();
    const RECORDFACTS* prf;
    int i;

    if (mapPlaces.pTrack == pTrack && mapPlaces.dwChange == pTrack->dwChange &&
        memcmp(&mapPlaces.rect, prc, sizeof(RECT)) == 0)
        return &mapPlaces;
    for (i = 0; i < pTrack->nRecords; i++) {
        prf = &pTrack->aRecord[i];
        // A record not placed keeps its row with whatever pixel apt[i] held before, so abPlaced[i]
        // must be read first.
        mapPlaces.abPlaced[i] = prf->bPosition && ProjectPosition(prc, prf->fLon, prf->fLat, &mapPlaces.apt[i]);
    }
    mapPlaces.pTrack = pTrack;
    mapPlaces.nRecords = pTrack->nRecords;
    mapPlaces.rect = *prc;
    mapPlaces.dwChange = pTrack->dwChange;
    return &mapPlaces;
}
