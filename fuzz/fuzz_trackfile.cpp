// The track file reader. A file it takes gives at most 99 records of 1 to 60 characters, a
// name of at most 20 and at most 8 keys, each once, with a value, each terminated inside its
// row and a key of no other version than one with keys; writing what was read and reading that
// again gives the same rows, and the same bytes when written once more. A file it refuses says
// why. Every read stays inside the bytes it was given.
#include "files/trackfile.h"
#include "fuzz/check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool terminatedWithin(const char* text, std::size_t room) { return std::memchr(text, '\0', room) != nullptr; }

void checkRows(const STORMROWS& rows) {
    ZELK_CHECK(rows.nRecords >= 0 && rows.nRecords <= TRACK_RECORD_ROWS);
    ZELK_CHECK(terminatedWithin(rows.szName, TRACK_NAME_CHARS));
    for (int i = 0; i < rows.nRecords; ++i) {
        ZELK_CHECK(terminatedWithin(rows.szRecords[i], TRACK_ROW_CHARS));
        ZELK_CHECK(rows.szRecords[i][0] != '\0');
    }
    ZELK_CHECK(rows.nKeys >= 0 && rows.nKeys <= ROWS_KEYS);
    for (int i = 0; i < rows.nKeys; ++i) {
        ZELK_CHECK(terminatedWithin(rows.aKeys[i].szKey, ROWS_KEY_CHARS) && rows.aKeys[i].szKey[0] != '\0');
        ZELK_CHECK(terminatedWithin(rows.aKeys[i].szValue, ROWS_VALUE_CHARS) && rows.aKeys[i].szValue[0] != '\0');
        ZELK_CHECK(RowsKey(&rows, rows.aKeys[i].szKey) == rows.aKeys[i].szValue);
    }
}

bool sameRows(const STORMROWS& a, const STORMROWS& b) {
    if (a.nRecords != b.nRecords || std::strcmp(a.szName, b.szName) != 0) return false;
    for (int i = 0; i < a.nRecords; ++i)
        if (std::strcmp(a.szRecords[i], b.szRecords[i]) != 0) return false;
    if (a.nKeys != b.nKeys || std::memcmp(&a.forecast, &b.forecast, sizeof a.forecast) != 0) return false;
    for (int i = 0; i < a.nKeys; ++i)
        if (std::strcmp(a.aKeys[i].szKey, b.aKeys[i].szKey) != 0 ||
            std::strcmp(a.aKeys[i].szValue, b.aKeys[i].szValue) != 0)
            return false;
    return true;
}

void checkError(const FILEERROR& error, long lines) {
    ZELK_CHECK(terminatedWithin(error.szText, FILE_ERROR_CHARS) && error.szText[0] != '\0');
    ZELK_CHECK(error.nLine >= 0 && error.nLine <= lines + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that a read past its end is seen.
    const std::vector<char> bytes(data, data + size);
    static STORMROWS rows, again;
    FILEERROR error;
    if (!ReadTrackFile(bytes.data(), static_cast<long>(bytes.size()), &rows, &error)) {
        checkError(error, static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')));
        return 0;
    }
    checkRows(rows);

    static char written[TRACKFILE_MAX_WRITE];
    const long cb = WriteTrackFile(&rows, written, sizeof written, &error);
    ZELK_CHECK(cb > 0);
    // a track with no key and no forecast is written as version 1, which older builds read
    ZELK_CHECK(written[14] == (rows.nKeys > 0 || rows.forecast.bHeld ? '2' : '1'));
    ZELK_CHECK(ReadTrackFile(written, cb, &again, &error));
    ZELK_CHECK(sameRows(rows, again));

    static char rewritten[TRACKFILE_MAX_WRITE];
    ZELK_CHECK(WriteTrackFile(&again, rewritten, sizeof rewritten, &error) == cb);
    ZELK_CHECK(std::memcmp(written, rewritten, static_cast<std::size_t>(cb)) == 0);
    return 0;
}
