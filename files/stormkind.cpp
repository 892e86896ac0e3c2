/*
 * stormkind.cpp -- the kind of a file: the first reader whose test the text passes.
 */
#include "files/stormkind.h"

#include "files/advisory.h"
#include "files/bdeck.h"
#include "files/hurdat2.h"
#include "files/trackfile.h"

int SniffStormFile(const char* pBytes, long cbBytes)
{
    if (LooksLikeTrackFile(pBytes, cbBytes))
        return FILE_TRACK;
    if (LooksLikeHurdat2(pBytes, cbBytes))
        return FILE_HURDAT2;
    if (LooksLikeBDeck(pBytes, cbBytes))
        return FILE_BDECK;
    if (LooksLikeAdvisory(pBytes, cbBytes))
        return FILE_ADVISORY;
    return FILE_UNKNOWN;
}
