// What every best-track reader must give when it succeeds: at most 99 records, each one that
// fits a table row and that the paint pass reads as a whole position, with any tail one that
// the tail reader takes, and a name that fits the name row; the table then holds exactly that. When it fails it names a line of the file and
// leaves the track it was given as it was.
#pragma once

#include "files/bdeck.h"
#include "files/hurdat2.h"
#include "files/stormlist.h"
#include "fuzz/check.h"
#include "track/track.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zelk::fuzz {

inline bool terminatedWithin(const char* text, std::size_t room) { return std::memchr(text, '\0', room) != nullptr; }

inline void checkTrack(const STORMTRACK& track) {
    const STORMROWS& rows = track.rows;
    ZELK_CHECK(rows.nRecords >= 0 && rows.nRecords <= TRACK_RECORD_ROWS);
    ZELK_CHECK(track.nOffMap >= 0 && track.nPastLimit >= 0);
    ZELK_CHECK(track.nPositions == rows.nRecords + track.nOffMap + track.nPastLimit);
    // Only a storm of more than 99 positions loses any: those off the map first, then those past the 99th.
    ZELK_CHECK(track.nPositions > TRACK_RECORD_ROWS || rows.nRecords == track.nPositions);
    ZELK_CHECK(track.nPastLimit == 0 || rows.nRecords == TRACK_RECORD_ROWS);
    ZELK_CHECK(terminatedWithin(rows.szName, TRACK_NAME_CHARS) && rows.szName[0] != '\0');
    // a name Save can write: no line break nor other control character
    for (const char* p = rows.szName; *p; ++p) ZELK_CHECK(static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F);
    for (int i = 0; i < rows.nRecords; ++i) {
        const char* record = rows.szRecords[i];
        ZELK_CHECK(terminatedWithin(record, TRACK_ROW_CHARS) && record[0] != '\0');
        char date[TRACK_FIELD_CHARS], time[TRACK_FIELD_CHARS];
        float lon = 0, lat = 0;
        ZELK_CHECK(ParseRecord(record, date, time, &lon, &lat) == (PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT));
        ZELK_CHECK(std::fabs(lon) <= 360.0f && std::fabs(lat) <= 90.0f);
        // anything after the position is a tail the paint pass reads: status, then wind and pressure
        INTENSITY in;
        if (std::count(record, record + std::strlen(record), ' ') > 3) {
            ZELK_CHECK(ParseIntensity(record, &in));
            ZELK_CHECK(in.nWind >= 0 && in.nWind <= 999 && in.nPressure >= 0 && in.nPressure <= 9999);
            ZELK_CHECK(in.nWind > 0 || in.nPressure == 0);
        }
    }
    // Into the table as File > Open puts it there: every record and the name whole.
    ClearTrack();
    for (int i = 0; i < rows.nRecords; ++i) StoreRecord(i, rows.szRecords[i]);
    StoreStormName(rows.szName);
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i)
        ZELK_CHECK(i < rows.nRecords ? std::strcmp(szData[i], rows.szRecords[i]) == 0 : !IsRecord(i));
    ZELK_CHECK(std::strcmp(StormName(), rows.szName) == 0);
}

inline bool sameTrack(const STORMTRACK& a, const STORMTRACK& b) {
    if (a.rows.nRecords != b.rows.nRecords || std::strcmp(a.rows.szName, b.rows.szName) != 0) return false;
    if (a.nPositions != b.nPositions || a.nOffMap != b.nOffMap || a.nPastLimit != b.nPastLimit) return false;
    for (int i = 0; i < a.rows.nRecords; ++i)
        if (std::strcmp(a.rows.szRecords[i], b.rows.szRecords[i]) != 0) return false;
    return true;
}

// What a reader that fails must leave exactly as it was.
inline const STORMTRACK& sentinelTrack() {
    static const STORMTRACK sentinel = [] {
        STORMTRACK t;
        std::memset(&t, 0x5A, sizeof t);
        return t;
    }();
    return sentinel;
}

inline void checkError(const FILEERROR& error, std::string_view text) {
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    ZELK_CHECK(terminatedWithin(error.szText, FILE_ERROR_CHARS) && error.szText[0] != '\0');
    ZELK_CHECK(error.nLine >= 0 && error.nLine <= lines);
}

}  // namespace zelk::fuzz
