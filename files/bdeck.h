/*
 * bdeck.h -- the ATCF b-deck: one storm's best track, comma-separated, one line per time and
 * wind-radii threshold. A pure function over the file's bytes: it opens nothing, shows nothing
 * and keeps no state, and gives the storm's records and name, or the line that broke the format.
 */
#ifndef ZELK_BDECK_H
#define ZELK_BDECK_H

#include "files/stormrows.h"

/* Whether the file's first line that is not blank begins as a b-deck line does. */
BOOL LooksLikeBDeck(const char* pBytes, long cbBytes);

/* Reads the deck's storm into *pTrack; on FALSE, with *pError, *pTrack stays as it was. */
BOOL ReadBDeck(const char* pBytes, long cbBytes, STORMTRACK* pTrack, FILEERROR* pError);

#endif
