// The shared samples in tests/data, read whole, and a storm's track as the table would hold it.
#pragma once

#include "files/bdeck.h"
#include "files/hurdat2.h"
#include "files/stormkind.h"
#include "files/stormlist.h"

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

inline std::vector<std::string> records(const STORMTRACK& track) {
    return std::vector<std::string>(track.rows.szRecords, track.rows.szRecords + track.rows.nRecords);
}

// The readers over a string's bytes, and the index as a list the test keeps.
inline BOOL indexHurdat2(const std::string& text, std::vector<STORMENTRY>& storms, FILEERROR* pError) {
    STORMINDEX index;
    const BOOL bRead = IndexHurdat2(text.data(), static_cast<long>(text.size()), &index, pError);
    storms.assign(index.pStorms, index.pStorms + index.nStorms);
    FreeHurdat2Index(&index);
    return bRead;
}

inline BOOL readHurdat2Storm(const std::string& text, const STORMENTRY& storm, STORMTRACK* pTrack, FILEERROR* pError) {
    return ReadHurdat2Storm(text.data(), static_cast<long>(text.size()), &storm, pTrack, pError);
}

inline BOOL readBDeck(const std::string& text, STORMTRACK* pTrack, FILEERROR* pError) {
    return ReadBDeck(text.data(), static_cast<long>(text.size()), pTrack, pError);
}

inline int sniffStormFile(const std::string& text) {
    return SniffStormFile(text.data(), static_cast<long>(text.size()));
}

inline std::string idOf(const STORMENTRY& storm) { return std::string(storm.pId, 8); }
inline std::string nameOf(const STORMENTRY& storm) { return std::string(storm.pName, storm.cbName); }

// A track that a failing read must leave exactly as it was.
inline STORMTRACK sentinelTrack() {
    STORMTRACK t{};
    std::snprintf(t.rows.szRecords[0], TRACK_ROW_CHARS, "untouched");
    std::snprintf(t.rows.szName, TRACK_NAME_CHARS, "Untouched");
    t.rows.nRecords = 1;
    return t;
}

}  // namespace zelk::test
