// The NHC advisory reader. An advisory it reads gives one record the paint pass reads as a whole
// position in range, with a date and a time of day in UTC and a tail of a known status, and a
// name ending in its year; the text looks like an advisory. The same text in small letters (when
// it holds no entity), or with CR LF line ends, gives the same. A refusal is a sentence about a line of the text, and
// leaves the rows as they were.
#include "files/advisory.h"
#include "files/forecastblock.h"
#include "fuzz/check.h"
#include "track/track.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool terminatedWithin(const char* text, std::size_t room) { return std::memchr(text, '\0', room) != nullptr; }

bool digits(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// A forecast's points come after its advisory in time, each after the one before, within range;
// the track file's block gives it back whole.
void checkForecast(const FORECAST& f) {
    if (!f.bHeld) return;
    ZELK_CHECK(f.nPoints >= 0 && f.nPoints <= FORECAST_POINTS);
    long before = MinutesOf(&f.tmAdvisory);
    for (int i = 0; i < f.nPoints; ++i) {
        const FORECASTPOINT& p = f.aPoint[i];
        ZELK_CHECK(MinutesOf(&p.tmValid) > before);
        ZELK_CHECK(p.tmValid.nDay >= 1 && p.tmValid.nDay <= DaysInMonth(p.tmValid.nYear, p.tmValid.nMonth));
        ZELK_CHECK(std::fabs(p.fLat) <= 90.0f && std::fabs(p.fLon) <= 180.0f && p.nWind >= 0 && p.nWind <= 250);
        ZELK_CHECK(p.nHour > 0);
        before = MinutesOf(&p.tmValid);
    }
    char block[FORECAST_BLOCK_MAX_WRITE];
    const long cb = WriteForecastBlock(&f, block, sizeof block);
    ZELK_CHECK(cb > 0);
    FORECAST back;
    FILEERROR error{};
    LINE line;
    StartLines(&line, block, block + cb, 0);
    ZELK_CHECK(ReadForecastBlock(&line, &back, &error));
    ZELK_CHECK(back.nPoints == f.nPoints && MinutesOf(&back.tmAdvisory) == MinutesOf(&f.tmAdvisory));
}

void checkRows(const STORMROWS& rows) {
    ZELK_CHECK(rows.nRecords == 1);
    const char* record = rows.szRecords[0];
    ZELK_CHECK(terminatedWithin(record, TRACK_ROW_CHARS));
    char date[TRACK_FIELD_CHARS], time[TRACK_FIELD_CHARS];
    float lon = 0, lat = 0;
    ZELK_CHECK(ParseRecord(record, date, time, &lon, &lat) == (PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT));
    ZELK_CHECK(std::fabs(lon) <= 180.0f && std::fabs(lat) <= 90.0f);
    ZELK_CHECK(std::strlen(date) == 8 && digits(date, 8) && std::strlen(time) == 4 && digits(time, 4));
    const int month = (date[4] - '0') * 10 + (date[5] - '0'), day = (date[6] - '0') * 10 + (date[7] - '0');
    ZELK_CHECK(month >= 1 && month <= 12 && day >= 1 && day <= 31);
    const int year = std::atoi(std::string(date, 4).c_str());
    ZELK_CHECK(year >= TRACK_FIRST_YEAR && year <= TRACK_LAST_YEAR);
    ZELK_CHECK((time[0] - '0') * 10 + (time[1] - '0') <= 23 && (time[2] - '0') * 10 + (time[3] - '0') <= 59);
    // the tail: a status the titles give, then perhaps a wind and a pressure
    const char* tail = std::strchr(std::strchr(std::strchr(std::strchr(record, ' ') + 1, ' ') + 1, ' ') + 1, ' ');
    ZELK_CHECK(tail != nullptr);
    char status[8] = "";
    int wind = -1, pressure = -1;
    const int fields = std::sscanf(tail, " %7s %d %d", status, &wind, &pressure);
    ZELK_CHECK(fields >= 1);
    bool known = false;
    for (const char* s : {"TD", "TS", "HU", "SD", "SS", "LO", "DB"}) known = known || std::strcmp(status, s) == 0;
    ZELK_CHECK(known);
    ZELK_CHECK(fields < 2 || (wind > 0 && wind <= TRACK_MAX_WIND));
    ZELK_CHECK(fields < 3 || (pressure >= TRACK_MIN_PRESSURE && pressure <= TRACK_MAX_PRESSURE));
    // the map reads the same intensity back
    INTENSITY in{};
    ZELK_CHECK(ParseIntensity(record, &in));
    ZELK_CHECK(std::strcmp(in.szStatus, status) == 0);
    ZELK_CHECK(in.nWind == (fields >= 2 ? wind : 0) && in.nPressure == (fields >= 3 ? pressure : 0));
    ZELK_CHECK(terminatedWithin(rows.szName, TRACK_NAME_CHARS));
    const std::size_t n = std::strlen(rows.szName);
    ZELK_CHECK(n >= 6 && rows.szName[n - 5] == ' ' && digits(rows.szName + n - 4, 4));
    checkForecast(rows.forecast);
}

bool same(const STORMROWS& a, const STORMROWS& b) {
    return std::strcmp(a.szName, b.szName) == 0 && std::strcmp(a.szRecords[0], b.szRecords[0]) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);  // exactly the input, so a read past it is seen
    const long cb = static_cast<long>(bytes.size());
    static ADVISORY advisory, sentinel, againAdvisory;
    const STORMROWS& rows = advisory.rows;
    const STORMROWS& again = againAdvisory.rows;
    std::memset(&sentinel, 0x5A, sizeof sentinel);
    advisory = sentinel;
    FILEERROR error{};
    const bool looks = LooksLikeAdvisory(bytes.data(), cb);
    if (!ReadAdvisory(bytes.data(), cb, &advisory, &error)) {
        ZELK_CHECK(terminatedWithin(error.szText, FILE_ERROR_CHARS));
        const std::size_t n = std::strlen(error.szText);
        ZELK_CHECK(n > 1 && error.szText[0] >= 'A' && error.szText[0] <= 'Z' && error.szText[n - 1] == '.');
        long lines = 1;
        for (char c : bytes) lines += c == '\n' || c == '\r';
        ZELK_CHECK(error.nLine >= 0 && error.nLine <= lines);
        ZELK_CHECK(std::memcmp(&advisory, &sentinel, sizeof advisory) == 0);
        return 0;
    }
    checkRows(rows);
    const int number = advisory.nNumber;
    ZELK_CHECK(number >= 0 && number <= 99);
    ZELK_CHECK(looks);

    // an entity is only one in small letters: "&NBSP;" in small letters would become a blank
    if (std::memchr(bytes.data(), '&', bytes.size()) != nullptr) return 0;
    std::string lower(bytes.begin(), bytes.end());
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    ZELK_CHECK(ReadAdvisory(lower.data(), static_cast<long>(lower.size()), &againAdvisory, &error) &&
               same(rows, again) && againAdvisory.nNumber == number);

    if (std::memchr(bytes.data(), '\r', bytes.size()) != nullptr) return 0;
    std::string crlf;
    for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (crlf.size() > static_cast<std::size_t>(ADVISORY_MAX_BYTES)) return 0;
    ZELK_CHECK(ReadAdvisory(crlf.data(), static_cast<long>(crlf.size()), &againAdvisory, &error) &&
               same(rows, again) && againAdvisory.nNumber == number);
    return 0;
}
