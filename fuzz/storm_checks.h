// What every best-track reader must give when it succeeds: at most 99 records, each one that
// fits a table row and that the paint pass reads as a whole position, and a name that fits the
// name row; the table then holds exactly that. When it fails it names a line of the file.
#pragma once

#include "files/stormfile.h"
#include "fuzz/check.h"
#include "track/track.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zelk::fuzz {

inline bool terminatedWithin(const char* text, std::size_t room) { return std::memchr(text, '\0', room) != nullptr; }

inline void checkTrack(const StormTrack& track) {
    ZELK_CHECK(track.nRecords >= 0 && track.nRecords <= TRACK_RECORD_ROWS);
    ZELK_CHECK(terminatedWithin(track.szName, TRACK_NAME_CHARS) && track.szName[0] != '\0');
    for (int i = 0; i < track.nRecords; ++i) {
        const char* record = track.aszRecord[i];
        ZELK_CHECK(terminatedWithin(record, TRACK_ROW_CHARS) && record[0] != '\0');
        char date[TRACK_FIELD_CHARS], time[TRACK_FIELD_CHARS];
        float lon = 0, lat = 0;
        ZELK_CHECK(ParseRecord(record, date, time, &lon, &lat) == (PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT));
        ZELK_CHECK(std::fabs(lon) <= 360.0f && std::fabs(lat) <= 90.0f);
    }
    StoreStormTrack(&track);
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i)
        ZELK_CHECK(i < track.nRecords ? std::strcmp(szData[i], track.aszRecord[i]) == 0 : !IsRecord(i));
    ZELK_CHECK(std::strcmp(StormName(), track.szName) == 0);
}

inline bool sameTrack(const StormTrack& a, const StormTrack& b) {
    if (a.nRecords != b.nRecords || std::strcmp(a.szName, b.szName) != 0) return false;
    for (int i = 0; i < a.nRecords; ++i)
        if (std::strcmp(a.aszRecord[i], b.aszRecord[i]) != 0) return false;
    return true;
}

inline void checkError(const FileError& error, std::string_view text) {
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    ZELK_CHECK(terminatedWithin(error.szMessage, FILE_MESSAGE_CHARS) && error.szMessage[0] != '\0');
    ZELK_CHECK(error.nLine >= 0 && error.nLine <= lines);
}

}  // namespace zelk::fuzz
