// The kind of a file: a track file when it begins with the track file's first line (after a
// byte-order mark, maybe); an NHC advisory when a line of its first 64 KiB is an advisory's
// title; otherwise told from its first line that is not blank (after a byte-order mark, maybe,
// too), the same whatever follows that line and however many blank lines come before it.
#include "files/advisory.h"
#include "files/stormkind.h"
#include "files/trackfile.h"
#include "fuzz/check.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// Where the line after the first line that is not blank starts, a byte-order mark at the start
// not counted; npos when that line is the last.
std::size_t afterFirstFilledLine(std::string_view text) {
    std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return std::string_view::npos;
        if (!isBlankLine(text.substr(at, end - at))) return end + 1;
        at = end + 1;
    }
    return std::string_view::npos;
}

int kindOf(std::string_view text) { return SniffStormFile(text.data(), static_cast<long>(text.size())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);  // exactly the input, so a read past it is seen
    const std::string_view text(bytes.data(), bytes.size());
    const int kind = kindOf(text);
    ZELK_CHECK(kind == FILE_UNKNOWN || kind == FILE_TRACK || kind == FILE_HURDAT2 || kind == FILE_BDECK ||
               kind == FILE_ADVISORY);
    const std::string_view bom = "\xEF\xBB\xBF";
    const std::string_view start = text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
    ZELK_CHECK((kind == FILE_TRACK) == (start.substr(0, std::strlen(TRACKFILE_MAGIC)) == TRACKFILE_MAGIC));
    if (kind == FILE_TRACK) return 0;
    // an advisory's title may stand on any line, after other text
    ZELK_CHECK((kind == FILE_ADVISORY) == (kind != FILE_HURDAT2 && kind != FILE_BDECK &&
                                           LooksLikeAdvisory(text.data(), static_cast<long>(text.size()))));
    if (kind == FILE_ADVISORY) return 0;

    // blank lines go after a byte-order mark, which marks only the file's start
    const std::string blanksFirst =
        std::string(text.substr(0, text.size() - start.size())) + "\n  \n\t\r\n" + std::string(start);
    ZELK_CHECK(kindOf(blanksFirst) == kind);

    const std::size_t next = afterFirstFilledLine(text);
    if (next != std::string_view::npos) {
        ZELK_CHECK(kindOf(text.substr(0, next)) == kind);
        ZELK_CHECK(kindOf(std::string(text.substr(0, next)) + "AL,x\n") == kind);
    }
    return 0;
}
