// A season read from a HURDAT2 archive: every storm of the picked storm's year, counted NHC's
// way, over the real 2004 season, the shared sample and small archives of our own.
#include "tests/files/fixture.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace zelk::test;

namespace {

// One data line of HURDAT2, the wind and pressure after the six fields.
std::string Line(const char* date, const char* time, const char* status, double lat, double lon, int wind) {
    char sz[160];
    std::snprintf(sz, sizeof sz, "%s, %s,  , %s, %4.1fN, %5.1fW, %3d, 1000,\n", date, time, status, lat, lon, wind);
    return sz;
}

std::string Header(const char* id, const char* name, int count) {
    char sz[80];
    std::snprintf(sz, sizeof sz, "%s, %18s, %6d,\n", id, name, count);
    return sz;
}

// n positions six hours apart from the date's 00 UTC, all in the one status and wind.
std::string Storm(const char* id, const char* name, const char* date, const char* status, int wind, int n) {
    std::string text = Header(id, name, n);
    static const char* kTimes[] = {"0000", "0600", "1200", "1800"};
    for (int i = 0; i < n; ++i) {
        char szDate[24];
        std::snprintf(szDate, sizeof szDate, "%.6s%02d", date, std::atoi(date + 6) + i / 4 % 20);
        text += Line(szDate, kTimes[i % 4], status, 20.0 + i * 0.01, 70.0 + i * 0.01, wind);
    }
    return text;
}

struct Read {
    SEASON season;
    std::string caption;
};

// The season of storm nStorm of the text; a SEASON is too large for the stack.
const Read& ReadSeason(const std::string& text, int nStorm) {
    static Read read;
    STORMINDEX index{};
    FILEERROR error{};
    EXPECT_TRUE(IndexHurdat2(text.data(), static_cast<long>(text.size()), &index, &error)) << error.szText;
    EXPECT_TRUE(ReadHurdat2Season(text.data(), static_cast<long>(text.size()), &index, nStorm, &read.season, &error))
        << error.szText;
    FreeHurdat2Index(&index);
    char sz[SEASON_CAPTION_CHARS];
    SeasonCaption(&read.season, sz);
    read.caption = sz;
    return read;
}

int StormCalled(const SEASON& season, const char* name) {
    for (int i = 0; i < season.nStorms; ++i)
        if (std::strcmp(season.aStorm[i].szName, name) == 0)
            return i;
    return -1;
}

// 2030, our own: a subtropical storm, an unnamed depression, a hurricane into the next year,
// and a storm of the year before that must not count.
std::string OwnSeason() {
    return Storm("AL202029", "OLDER", "20291201", "HU", 100, 8) +                       // 2029: not in 2030's season
           Storm("AL012030", "ALPHA", "20300601", "SS", 40, 6) +                        // subtropical: a storm
           Storm("AL022030", "UNNAMED", "20300701", "TD", 30, 5) +                      // a system, not a storm
           Header("AL032030", "ZETA", 6) +                                              // across the year end
           Line("20301231", "0600", "TS", 25.0, 60.0, 60) + Line("20301231", "1200", "HU", 25.5, 61.0, 100) +
           Line("20301231", "1800", "HU", 26.0, 62.0, 110) + Line("20310101", "0000", "HU", 26.5, 63.0, 90) +
           Line("20310101", "0300", "HU", 26.7, 63.5, 90) + Line("20310101", "0600", "EX", 27.0, 64.0, 50);
}

TEST(Season, CountsAndCaptionNhcsWay) {
    struct Case {
        const char* what;
        std::string text;
        int storm;  // the picked storm, whose year is read
        int systems, named, hurricanes, majors, kept;
        const char* caption;
    };
    const std::string sample = fixture("hurdat2-sample.txt");
    const Case kCases[] = {
        {"2004, the whole season", fixture("hurdat2-2004.txt"), 3, 16, 15, 9, 6, 16,
         "2004 Atlantic season: 15 storms, 9 hurricanes, 6 major \xB7 ACE 227"},
        // the sample holds two storms of 2005, Katrina and Wilma: 58.92 rounds down
        {"2005 of the sample", sample, 4, 2, 2, 2, 2, 2,
         "2005 Atlantic season: 2 storms, 2 hurricanes, 2 major \xB7 ACE 59"},
        // one storm is still a season; ACE 4.91 under 10 keeps a decimal
        {"1851 of the sample", sample, 0, 1, 1, 1, 0, 1,
         "1851 Atlantic season: 1 storm, 1 hurricane, 0 major \xB7 ACE 4.9"},
        // SS 40 x6 (4 synoptic... all six) = 0.96; Zeta: 60,100,110,90 at synoptic times, 03 UTC and EX not
        {"2030, our own", OwnSeason(), 2, 3, 2, 1, 1, 3,
         "2030 Atlantic season: 2 storms, 1 hurricane, 1 major \xB7 ACE 4.3"},
        {"an eastern Pacific year", Storm("EP052031", "ELIDA", "20310701", "HU", 120, 4), 0, 1, 1, 1, 1, 1,
         "2031 eastern Pacific season: 1 storm, 1 hurricane, 1 major \xB7 ACE 5.8"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Read& read = ReadSeason(c.text, c.storm);
        EXPECT_EQ(read.season.nSystems, c.systems);
        EXPECT_EQ(read.season.nNamed, c.named);
        EXPECT_EQ(read.season.nHurricanes, c.hurricanes);
        EXPECT_EQ(read.season.nMajors, c.majors);
        EXPECT_EQ(read.season.nStorms, c.kept);
        EXPECT_EQ(read.caption, c.caption);
    }
}

TEST(Season, StormsKeepEveryPositionNamesAndYearEnd) {
    const Read& read = ReadSeason(OwnSeason(), 1);
    const SEASON& s = read.season;
    ASSERT_EQ(s.nStorms, 3);
    EXPECT_STREQ(s.aStorm[0].szName, "Alpha 2030");
    EXPECT_STREQ(s.aStorm[0].szLabel, "Alpha");
    EXPECT_STREQ(s.aStorm[1].szName, "AL022030");  // unnamed: the id, as the track would be named
    EXPECT_STREQ(s.aStorm[1].szLabel, "AL022030");
    const SEASONSTORM& zeta = s.aStorm[2];
    ASSERT_EQ(zeta.nPoints, 6);
    EXPECT_EQ(s.aPoint[zeta.nFirst + 5].nDate, 20310101L);  // the next year's positions stay with it
    EXPECT_EQ(s.aPoint[zeta.nFirst + 4].nTime, 300);
    EXPECT_FLOAT_EQ(s.aPoint[zeta.nFirst + 1].fLon, 61.0f);
    EXPECT_FLOAT_EQ(s.aPoint[zeta.nFirst + 1].fLat, 25.5f);
    EXPECT_STREQ(s.aPoint[zeta.nFirst + 1].intensity.szStatus, "HU");
    EXPECT_EQ(s.aPoint[zeta.nFirst + 1].intensity.nWind, 100);
    EXPECT_EQ(s.aPoint[zeta.nFirst + 1].intensity.nPressure, 1000);

    // Ivan's 94 and a storm of 240 positions are kept whole: a season is not the table's 99 rows
    const Read& ivan = ReadSeason(fixture("hurdat2-2004.txt"), 0);
    EXPECT_EQ(ivan.season.aStorm[StormCalled(ivan.season, "Ivan 2004")].nPoints, 94);
    const Read& longOne = ReadSeason(Storm("AL012032", "LONG", "20320801", "TS", 50, 240), 0);
    EXPECT_EQ(longOne.season.aStorm[0].nPoints, 240);
    EXPECT_EQ(longOne.season.nPoints, 240);
}

TEST(Season, PastItsRoomStormsAreLeftOutAndStillCounted) {
    struct Case {
        const char* what;
        int storms, positions;  // of each storm
        int kept, leftOut;
    };
    const Case kCases[] = {
        {"61 storms: the 61st left out", SEASON_STORMS + 1, 4, SEASON_STORMS, 1},
        // 3 x 4000 positions: the third no longer fits 10,000 and is left out whole
        {"12,000 positions", 3, 4000, 2, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int i = 0; i < c.storms; ++i) {
            char szId[32];
            std::snprintf(szId, sizeof szId, "AL%02d2033", i + 1);
            text += Storm(szId, "SOME", "20330801", "HU", 70, c.positions);
        }
        const Read& read = ReadSeason(text, 0);
        EXPECT_EQ(read.season.nStorms, c.kept);
        EXPECT_EQ(read.season.nStormsLeftOut, c.leftOut);
        EXPECT_LE(read.season.nPoints, SEASON_POINTS);
        EXPECT_EQ(read.season.nSystems, c.storms);
        EXPECT_EQ(read.season.nHurricanes, c.storms);
    }
}

TEST(Season, PositionsThatDoNotParseAreLeftOutAndCounted) {
    std::string text = OwnSeason();
    STORMINDEX index{};
    FILEERROR error{};
    ASSERT_TRUE(IndexHurdat2(text.data(), static_cast<long>(text.size()), &index, &error));
    // the bytes change under the index: Zeta's second and Alpha's first latitudes lose their letters
    const std::size_t zeta = text.find("25.5N"), alpha = text.find("20.0N", text.find("ALPHA"));
    ASSERT_NE(zeta, std::string::npos);
    ASSERT_NE(alpha, std::string::npos);
    text[zeta + 4] = 'X';
    text[alpha + 4] = 'Q';
    static SEASON season;
    ASSERT_TRUE(ReadHurdat2Season(text.data(), static_cast<long>(text.size()), &index, 1, &season, &error));
    EXPECT_EQ(season.nBadPoints, 2);
    EXPECT_EQ(season.aStorm[0].nPoints, 5);
    EXPECT_EQ(season.aStorm[2].nPoints, 5);
    EXPECT_FLOAT_EQ(season.aPoint[season.aStorm[2].nFirst + 1].fLat, 26.0f);
    EXPECT_FALSE(ReadHurdat2Season(text.data(), static_cast<long>(text.size()), &index, index.nStorms, &season, &error));
    FreeHurdat2Index(&index);
}

}  // namespace
