// The track file reader. A file it takes gives at most 99 records of 1 to 60 characters and a
// name of at most 20, each terminated inside its row; writing what was read and reading that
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
}

bool sameRows(const STORMROWS& a, const STORMROWS& b) {
    if (a.nRecords != b.nRecords || std::strcmp(a.szName, b.szName) != 0) return false;
    for (int i = 0; i < a.nRecords; ++i)
        if (std::strcmp(a.szRecords[i], b.szRecords[i]) != 0) return false;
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
    ZELK_CHECK(ReadTrackFile(written, cb, &again, &error));
    ZELK_CHECK(sameRows(rows, again));

    static char rewritten[TRACKFILE_MAX_WRITE];
    ZELK_CHECK(WriteTrackFile(&again, rewritten, sizeof rewritten, &error) == cb);
    ZELK_CHECK(std::memcmp(written, rewritten, static_cast<std::size_t>(cb)) == 0);
    return 0;
}
