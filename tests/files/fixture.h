// The shared samples in tests/data, read whole, and a storm's track as the table would hold it.
#pragma once

#include "files/stormfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zelk::test {

inline std::string fixture(const char* name) {
    const char* root = std::getenv("ZELK_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/data/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> records(const StormTrack& track) {
    return std::vector<std::string>(track.rows.szRecords, track.rows.szRecords + track.rows.nRecords);
}

// A track that a failing read must leave exactly as it was.
inline StormTrack sentinelTrack() {
    StormTrack t{};
    std::snprintf(t.rows.szRecords[0], TRACK_ROW_CHARS, "untouched");
    std::snprintf(t.rows.szName, TRACK_NAME_CHARS, "Untouched");
    t.rows.nRecords = 1;
    return t;
}

}  // namespace zelk::test
