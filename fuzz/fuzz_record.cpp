// The position record scanner. The input is one table row; the scan must agree with the C
// library's own sscanf with "%s %s %f %f" wherever the two follow the same rules, and a record
// formatted from four field texts, cut as the dialog cuts them, must fit its row and scan back;
// the row described, split, put back and removed keeps to its row and buffers.
#include "fuzz/check.h"
#include "track/track.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float kUntouched = -12345.0f;

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// sscanf also reads hexadecimal numbers, infinity and NaN, which the record format does not.
bool sscanfReadsMore(std::string_view text) { return text.find_first_of("xXiInN") != std::string_view::npos; }

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isToken(const char* token) {
    std::size_t n = std::strlen(token);
    if (n == 0 || n > 10) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (isWhite(token[i])) return false;
    return true;
}

// The tail reader: whatever the row, a tail it takes is a status of two capitals and counts in
// range after a whole position, and its category is one of the scale's.
void checkTail(const char* row) {
    INTENSITY in;
    std::memset(&in, 0x5A, sizeof in);
    const BOOL bTail = ParseIntensity(row, &in);
    const int nCategory = IntensityCategory(&in);
    ZELK_CHECK(nCategory >= CAT_NONE && nCategory < CAT_COUNT);
    ZELK_CHECK(in.szStatus[TRACK_STATUS_CHARS - 1] == '\0');
    if (!bTail) {
        ZELK_CHECK(in.szStatus[0] == '\0' && in.nWind == 0 && in.nPressure == 0 && nCategory == CAT_NONE);
        return;
    }
    ZELK_CHECK(in.szStatus[0] >= 'A' && in.szStatus[0] <= 'Z' && in.szStatus[1] >= 'A' && in.szStatus[1] <= 'Z');
    ZELK_CHECK(in.nWind >= 0 && in.nWind <= 999 && in.nPressure >= 0 && in.nPressure <= 9999);
    char date[TRACK_FIELD_CHARS], time[TRACK_FIELD_CHARS];
    float lon = 0, lat = 0;
    ZELK_CHECK((ParseRecord(row, date, time, &lon, &lat) & (PARSE_LON | PARSE_LAT)) == (PARSE_LON | PARSE_LAT));
}

// `row` holds at least 61 characters or a terminator before them.
void checkScan(const char* row) {
    checkTail(row);
    char date[TRACK_FIELD_CHARS], time[TRACK_FIELD_CHARS];
    std::memset(date, '#', sizeof date);
    std::memset(time, '#', sizeof time);
    float lon = kUntouched, lat = kUntouched;
    const WORD got = ParseRecord(row, date, time, &lon, &lat);

    ZELK_CHECK((got & ~(PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT)) == 0);
    ZELK_CHECK(!(got & PARSE_LAT) || (got & PARSE_LON));
    ZELK_CHECK(!(got & PARSE_DATE) || isToken(date));
    ZELK_CHECK(!(got & PARSE_TIME) || isToken(time));
    ZELK_CHECK((got & PARSE_DATE) || date[0] == '#');
    ZELK_CHECK((got & PARSE_TIME) || time[0] == '#');
    ZELK_CHECK((got & PARSE_LON) || sameFloat(lon, kUntouched));
    ZELK_CHECK((got & PARSE_LAT) || sameFloat(lat, kUntouched));

    const std::string text(row, strnlen(row, TRACK_ROW_CHARS));
    if (sscanfReadsMore(text)) return;
    char a[TRACK_ROW_CHARS + 1] = "", b[TRACK_ROW_CHARS + 1] = "";
    float x = kUntouched, y = kUntouched;
    const int n = std::sscanf(text.c_str(), "%s %s %f %f", a, b, &x, &y);
    WORD want = 0;
    if (n >= 1 && std::strlen(a) <= 10) want |= PARSE_DATE;
    if (n >= 2 && std::strlen(b) <= 10) want |= PARSE_TIME;
    if (n >= 3) want |= PARSE_LON;
    if (n >= 4) want |= PARSE_LAT;
    ZELK_CHECK(got == want);
    ZELK_CHECK(!(got & PARSE_DATE) || std::strcmp(date, a) == 0);
    ZELK_CHECK(!(got & PARSE_TIME) || std::strcmp(time, b) == 0);
    ZELK_CHECK(!(got & PARSE_LON) || sameFloat(lon, x));
    ZELK_CHECK(!(got & PARSE_LAT) || sameFloat(lat, y));
}

// The input split at line feeds into the dialog's four fields, each cut to 10 characters.
void checkFormat(std::string_view input) {
    std::string field[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t end = std::min(input.find('\n'), input.size());
        field[i] = std::string(input.substr(0, end));
        field[i] = field[i].substr(0, std::min(std::strlen(field[i].c_str()), std::size_t{10}));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    char buffer[TRACK_BUFFER_CHARS];
    const int n = FormatRecord(buffer, field[0].c_str(), field[1].c_str(), field[2].c_str(), field[3].c_str());
    const std::string want = field[0] + " " + field[1] + " " + field[2] + " " + field[3];
    ZELK_CHECK(n == static_cast<int>(want.size()) && n >= 3 && n <= 43);
    ZELK_CHECK(want == buffer);

    ClearTrack();
    StoreRecord(0, buffer);
    ZELK_CHECK(IsRecord(0) && !IsRecord(1));
    ZELK_CHECK(std::strcmp(szData[0], buffer) == 0);
    checkScan(szData[0]);
}

// The row in words, split into its texts, put back and removed: each keeps to its row and buffer.
void checkEdit(const char* row) {
    ClearTrack();
    StoreRecord(0, row);
    StoreStormName("name");
    if (!IsRecord(0)) return;
    const std::string stored = szData[0];

    char words[TRACK_DETAILS_CHARS];
    std::memset(words, '#', sizeof words);
    const int n = DescribeRecord(0, words, sizeof words);
    ZELK_CHECK(n >= 0 && n < TRACK_DETAILS_CHARS && words[n] == 0 && static_cast<int>(std::strlen(words)) == n);

    char date[TRACK_ROW_CHARS], time[TRACK_ROW_CHARS], lon[TRACK_ROW_CHARS], lat[TRACK_ROW_CHARS];
    LPCSTR tail = nullptr;
    ZELK_CHECK(SplitRecord(0, date, time, lon, lat, &tail));
    for (const char* text : {date, time, lon, lat})
        for (const char* c = text; *c; ++c) ZELK_CHECK(!isWhite(*c));
    ZELK_CHECK(tail >= szData[0] && tail <= szData[0] + stored.size());
    ZELK_CHECK(*tail == 0 || !isWhite(*tail));

    // its own texts leave the row as it was; a new latitude keeps the row to 60 characters
    const std::string ownTail = tail;
    ZELK_CHECK(ReplaceRecord(0, date, time, lon, lat, ownTail.c_str()));
    ZELK_CHECK(stored == szData[0]);
    // a new latitude either fits the row with the tail whole, or leaves the row as it was (a
    // latitude of "1.5" already is no new one: the same texts leave the row, blanks and all)
    if (std::strcmp(lat, "1.5") != 0 && ReplaceRecord(0, date, time, lon, "1.5", ownTail.c_str()))
        ZELK_CHECK(std::string(szData[0]).find(" 1.5" + std::string(ownTail.empty() ? "" : " ") + ownTail) !=
                   std::string::npos);
    else
        ZELK_CHECK(stored == szData[0]);
    ZELK_CHECK(std::strlen(szData[0]) <= TRACK_ROW_CHARS - 1 && IsRecord(0) && !IsRecord(1));
    ZELK_CHECK(RemoveRecord(0));
    ZELK_CHECK(!IsRecord(0) && std::strcmp(StormName(), "name") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // A whole row without a terminator, as a read past the row would find it; or a shorter text.
    if (size >= TRACK_ROW_CHARS) {
        std::vector<char> row(text, text + TRACK_ROW_CHARS);
        checkScan(row.data());
        row.push_back(0);
        checkEdit(row.data());
    } else {
        const std::string row(text, size);
        checkScan(row.c_str());
        checkEdit(row.c_str());
    }
    checkFormat(std::string_view(text, size));
    return 0;
}
