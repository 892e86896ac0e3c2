/*
 * stormfile.h -- the official best-track files that File > Open reads besides track files:
 * NHC's HURDAT2 archive (many storms in one file) and ATCF b-decks (one storm a file), and
 * which kind of file a text is.
 * Each reader is a pure function over the file's bytes: it opens nothing, shows nothing and
 * keeps no state, and gives the storm's records and name, or the line that broke the format.
 */
#ifndef ZELK_STORMFILE_H
#define ZELK_STORMFILE_H

#include "files/stormrows.h"

#include <cstdint>
#include <string_view>
#include <vector>

/* what a file holds, told from its first line that is not blank */
#define FILE_UNKNOWN 0
#define FILE_TRACK 1
#define FILE_HURDAT2 2
#define FILE_BDECK 3

/* the fixed map: positions outside it are the first left out when a storm has too many */
#define MAP_WEST_EDGE 100.0
#define MAP_EAST_EDGE 60.0
#define MAP_NORTH_EDGE 40.0
#define MAP_SOUTH_EDGE 14.0

/* one storm, as it goes into the track table, and what of it the table could not hold */
struct StormTrack {
    STORMROWS rows;
    int nPositions; /* positions in the file */
    int nOffMap;    /* left out because they lie off the map */
    int nPastLimit; /* left out after the 99th */
};

/* one storm of a HURDAT2 file; the views point into the file's bytes */
struct StormEntry {
    std::string_view sId;   /* AL041992 */
    std::string_view sName; /* as the file has it: ANDREW, UNNAMED */
    uint32_t nOffset;       /* of the header line */
    uint32_t nLine;         /* the header's line number */
    uint32_t nPositions;
    uint32_t nFirstDate; /* YYYYMMDD of the first position */
    uint16_t nYear;
};

int SniffStormFile(std::string_view sText);

BOOL IndexHurdat2(std::string_view sText, std::vector<StormEntry>& storms, FILEERROR* pError);
BOOL ReadHurdat2Storm(std::string_view sText, const StormEntry& storm, StormTrack* pTrack, FILEERROR* pError);
BOOL ReadBDeck(std::string_view sText, StormTrack* pTrack, FILEERROR* pError);

/* the picker's line for a storm: id, name, year, position count and first date */
int FormatStormLine(const StormEntry& storm, LPSTR szLine, int nMax);
/* every blank-separated word of the filter is in the storm's id, name or year, in any case */
BOOL StormMatches(const StormEntry& storm, LPCSTR szFilter);

#endif
