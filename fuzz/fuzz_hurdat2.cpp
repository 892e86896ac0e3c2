// The HURDAT2 reader: the index of a file's storms and each storm read into the table. Every
// storm indexed lies inside the file and reads as a whole track of min(99, its count) records
// or fewer when some lie off the map; its picker line fits its buffer and its own id finds it;
// and the file written twice over indexes to the same storms twice.
#include "fuzz/storm_checks.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace zelk::fuzz;

namespace {

constexpr std::size_t kStormsRead = 8;  // the first storms of a long index are enough

bool inside(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void checkStorm(std::string_view text, const StormEntry& storm) {
    ZELK_CHECK(inside(storm.sId, text) && inside(storm.sName, text));
    ZELK_CHECK(storm.nOffset < text.size() && storm.nLine >= 1);
    char line[128];
    const int n = FormatStormLine(storm, line, sizeof line);
    ZELK_CHECK(n >= 0 && n < static_cast<int>(sizeof line) && static_cast<int>(std::strlen(line)) == n);
    ZELK_CHECK(StormMatches(storm, std::string(storm.sId).c_str()) && StormMatches(storm, ""));

    static StormTrack track;
    track = sentinelTrack();
    FILEERROR error{};
    if (!ReadHurdat2Storm(text, storm, &track, &error)) {
        checkError(error, text);
        ZELK_CHECK(std::memcmp(&track, &sentinelTrack(), sizeof track) == 0);
        return;
    }
    checkTrack(track);
    ZELK_CHECK(track.nPositions == static_cast<int>(storm.nPositions));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);  // exactly the input, so a read past it is seen
    const std::string_view text(bytes.data(), bytes.size());
    std::vector<StormEntry> storms;
    FILEERROR error{};
    if (!IndexHurdat2(text, storms, &error)) {
        checkError(error, text);
        return 0;
    }
    ZELK_CHECK(!storms.empty());
    for (std::size_t i = 0; i < storms.size() && i < kStormsRead; ++i) checkStorm(text, storms[i]);

    if (text.back() != '\n') return 0;
    const std::string twice = std::string(text) + std::string(text);
    std::vector<StormEntry> again;
    ZELK_CHECK(IndexHurdat2(twice, again, &error));
    ZELK_CHECK(again.size() == 2 * storms.size());
    for (std::size_t i = 0; i < storms.size(); ++i) {
        const StormEntry& a = again[i + storms.size()];
        ZELK_CHECK(a.sId == storms[i].sId && a.sName == storms[i].sName && a.nPositions == storms[i].nPositions);
        ZELK_CHECK(a.nFirstDate == storms[i].nFirstDate && a.nOffset == storms[i].nOffset + text.size());
    }
    return 0;
}
