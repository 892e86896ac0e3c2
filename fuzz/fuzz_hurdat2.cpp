// The HURDAT2 reader: the index of a file's storms and each storm read into the table. Every
// storm indexed lies inside the file and reads as a whole track of min(99, its count) records
// or fewer when some lie off the map; its picker line fits its buffer and its own id finds it;
// the file written twice over indexes to the same storms twice; and the first storm's season
// holds its year's storms whole.
#include "fuzz/storm_checks.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace zelk::fuzz;

namespace {

constexpr std::size_t kStormsRead = 8;  // the first storms of a long index are enough

bool inside(const char* p, long cb, std::string_view whole) {
    return cb == 0 || (cb > 0 && p >= whole.data() && p + cb <= whole.data() + whole.size());
}

std::string_view idOf(const STORMENTRY& storm) { return std::string_view(storm.pId, 8); }
std::string_view nameOf(const STORMENTRY& storm) { return std::string_view(storm.pName, storm.cbName); }

void checkStorm(std::string_view text, const STORMENTRY& storm) {
    ZELK_CHECK(inside(storm.pId, 8, text) && inside(storm.pName, storm.cbName, text));
    ZELK_CHECK(storm.nOffset >= 0 && static_cast<std::size_t>(storm.nOffset) < text.size() && storm.nLine >= 1);
    ZELK_CHECK(storm.nOnMap >= 0 && storm.nOnMap <= storm.nPositions);
    char line[128];
    const int n = FormatStormLine(&storm, line, sizeof line);
    ZELK_CHECK(n >= 0 && n < static_cast<int>(sizeof line) && static_cast<int>(std::strlen(line)) == n);
    ZELK_CHECK(StormMatches(&storm, std::string(idOf(storm)).c_str()) && StormMatches(&storm, ""));

    static STORMTRACK track;
    track = sentinelTrack();
    FILEERROR error{};
    if (!ReadHurdat2Storm(text.data(), static_cast<long>(text.size()), &storm, &track, &error)) {
        checkError(error, text);
        ZELK_CHECK(std::memcmp(&track, &sentinelTrack(), sizeof track) == 0);
        return;
    }
    checkTrack(track);
    ZELK_CHECK(track.nPositions == static_cast<int>(storm.nPositions));
}

// The season of storm 0: every storm of its year counted, kept whole while there is room, and
// every position kept, as the index has checked each line; the counts nest as NHC's do.
void checkSeason(std::string_view text, const STORMINDEX& storms) {
    static SEASON season;
    FILEERROR error{};
    ZELK_CHECK(ReadHurdat2Season(text.data(), static_cast<long>(text.size()), &storms, 0, &season, &error));
    int nOfYear = 0;
    for (int i = 0; i < storms.nStorms; ++i) nOfYear += storms.pStorms[i].nYear == storms.pStorms[0].nYear;
    ZELK_CHECK(season.nSystems == nOfYear && season.nStorms + season.nStormsLeftOut == nOfYear);
    ZELK_CHECK(season.nStorms <= SEASON_STORMS && season.nPoints <= SEASON_POINTS && season.nBadPoints == 0);
    ZELK_CHECK(season.nMajors <= season.nHurricanes && season.nHurricanes <= season.nNamed &&
               season.nNamed <= season.nSystems && season.lWindSquares >= 0);
    int nPoints = 0;
    for (int i = 0; i < season.nStorms; ++i) {
        ZELK_CHECK(season.aStorm[i].nFirst == nPoints && season.aStorm[i].nPoints > 0);
        nPoints += season.aStorm[i].nPoints;
    }
    ZELK_CHECK(nPoints == season.nPoints);
    char caption[SEASON_CAPTION_CHARS];
    const int n = SeasonCaption(&season, caption);
    ZELK_CHECK(n > 0 && n < SEASON_CAPTION_CHARS && static_cast<int>(std::strlen(caption)) == n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);  // exactly the input, so a read past it is seen
    const std::string_view text(bytes.data(), bytes.size());
    STORMINDEX storms;
    FILEERROR error{};
    if (!IndexHurdat2(text.data(), static_cast<long>(text.size()), &storms, &error)) {
        checkError(error, text);
        ZELK_CHECK(storms.pStorms == nullptr && storms.nStorms == 0);
        return 0;
    }
    ZELK_CHECK(storms.nStorms > 0 && storms.nStorms <= storms.nRoom);
    for (int i = 0; i < storms.nStorms && i < static_cast<int>(kStormsRead); ++i) checkStorm(text, storms.pStorms[i]);
    checkSeason(text, storms);

    if (text.back() == '\n') {
        // a byte-order mark marks only the file's start
        const std::size_t mark = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        const std::string twice = std::string(text) + std::string(text.substr(mark));
        STORMINDEX again;
        ZELK_CHECK(IndexHurdat2(twice.data(), static_cast<long>(twice.size()), &again, &error));
        ZELK_CHECK(again.nStorms == 2 * storms.nStorms);
        for (int i = 0; i < storms.nStorms; ++i) {
            const STORMENTRY& a = again.pStorms[i + storms.nStorms];
            const STORMENTRY& s = storms.pStorms[i];
            ZELK_CHECK(idOf(a) == idOf(s) && nameOf(a) == nameOf(s) && a.nPositions == s.nPositions);
            ZELK_CHECK(a.nOnMap == s.nOnMap && a.nFirstDate == s.nFirstDate &&
                       a.nOffset == s.nOffset + static_cast<long>(text.size() - mark));
        }
        FreeHurdat2Index(&again);
    }
    FreeHurdat2Index(&storms);
    return 0;
}
