// The ATCF b-deck reader. A deck it reads gives a whole track (see storm_checks.h); the same
// deck with its last line repeated, as a deck repeats a time for each wind threshold, gives the
// same track.
#include "fuzz/storm_checks.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace zelk::fuzz;

namespace {

// The deck's last line when the text ends with a line feed and that line holds more than
// blanks (and no carriage return, which would change its end); empty otherwise.
std::string_view lastLine(std::string_view text) {
    if (text.empty() || text.back() != '\n') return {};
    const std::string_view body = text.substr(0, text.size() - 1);
    const std::size_t start = body.rfind('\n') == std::string_view::npos ? 0 : body.rfind('\n') + 1;
    std::string_view line = body.substr(start);
    if (start == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a mark only at the file's start
    if (line.find('\r') != std::string_view::npos || line.find_first_not_of(" \t") == std::string_view::npos) return {};
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);  // exactly the input, so a read past it is seen
    const std::string_view text(bytes.data(), bytes.size());
    static STORMTRACK track, again;
    track = sentinelTrack();
    FILEERROR error{};
    if (!ReadBDeck(text.data(), static_cast<long>(text.size()), &track, &error)) {
        checkError(error, text);
        ZELK_CHECK(std::memcmp(&track, &sentinelTrack(), sizeof track) == 0);
        return 0;
    }
    checkTrack(track);

    const std::string_view last = lastLine(text);
    if (last.empty()) return 0;
    const std::string repeated = std::string(text) + std::string(last) + "\n";
    ZELK_CHECK(ReadBDeck(repeated.data(), static_cast<long>(repeated.size()), &again, &error));
    ZELK_CHECK(sameTrack(track, again));
    return 0;
}
