// A forecast/advisory's forecast lines, one at a time, as the advisory reader meets them (plain text).
#include "files/forecastlines.h"
#include "track/forecast.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int valid(const char* sz, VALIDLINE* pv) { return ForecastValidLine(sz, (long)std::strlen(sz), pv); }

TEST(ForecastLines, ValidLinesGiveTheirPointOrSayWhatTheyAre) {
    struct Case {
        const char* sz;
        // The time is hours times 100 plus minutes, so 0600Z is 600 and 0000Z is 0.
        int nKind, nDay, nHhmm;
        // North and west are positive: 15.2S 170.3E gives -15.2 and -170.3.
        float fLat, fLon;
        // POST-TROP/INLAND counts as post-tropical and not inland, while POST-TROP/REMNT LOW
        // counts as a remnant.
        int nStage;
    } aCase[] = {
        {"FORECAST VALID 11/1200Z 23.1N 63.1W", VALID_POINT, 11, 1200, 23.1f, 63.1f, STAGE_TROPICAL},
        {"OUTLOOK VALID 16/0000Z 35.5N 67.0W...POST-TROP/EXTRATROP", VALID_POINT, 16, 0, 35.5f, 67.0f, STAGE_POSTTROP},
        {"FORECAST VALID 30/1800Z 31.0N 90.2W...INLAND", VALID_POINT, 30, 1800, 31.0f, 90.2f, STAGE_INLAND},
        {"FORECAST VALID 01/0600Z 33.9N 88.0W...POST-TROP/INLAND", VALID_POINT, 1, 600, 33.9f, 88.0f, STAGE_POSTTROP},
        {"FORECAST VALID 02/0600Z 36.0N 85.0W...POST-TROP/REMNT LOW", VALID_POINT, 2, 600, 36.0f, 85.0f, STAGE_REMNANT},
        {"FORECAST VALID 12/0000Z 15.2S 170.3E", VALID_POINT, 12, 0, -15.2f, -170.3f, STAGE_TROPICAL},
        {"FORECAST VALID 09/1800Z...DISSIPATED", VALID_DISSIPATED, 9, 1800, 0, 0, 0},
        {"FORECAST VALID 32/1800Z 23.1N 63.1W", VALID_BAD, 0, 0, 0, 0, 0},
        {"FORECAST VALID 11/2460Z 23.1N 63.1W", VALID_BAD, 0, 0, 0, 0, 0},
        {"FORECAST VALID 11/120Z 23.1N 63.1W", VALID_BAD, 0, 0, 0, 0, 0},
        {"FORECAST VALID 11/1200Z 93.1N 63.1W", VALID_BAD, 0, 0, 0, 0, 0},
        {"FORECAST VALID 11/1200Z 23.1N 63.1X", VALID_BAD, 0, 0, 0, 0, 0},
        {"FORECAST VALID 11/1200Z 23.1N 63.1W...OVER THE MOON", VALID_BAD, 0, 0, 0, 0, 0},
        {"FORECAST VALID 11/1200Z 23.15N 63.1W", VALID_BAD, 0, 0, 0, 0, 0},
        {"REPEAT...CENTER LOCATED NEAR 22.6N 62.2W AT 11/0300Z", VALID_NONE, 0, 0, 0, 0, 0},
        {"NEXT ADVISORY AT 11/0900Z", VALID_NONE, 0, 0, 0, 0, 0},
    };
    for (const Case& c : aCase) {
        VALIDLINE v{};
        // VALID_BAD is a FORECAST VALID line that breaks the pattern; VALID_NONE is some other
        // line, which the advisory may well contain.
        ASSERT_EQ(valid(c.sz, &v), c.nKind) << c.sz;
        if (c.nKind == VALID_BAD || c.nKind == VALID_NONE) continue;
        EXPECT_EQ(v.nDay, c.nDay) << c.sz;
        EXPECT_EQ(v.nHhmm, c.nHhmm) << c.sz;
        // A DISSIPATED line has a day and a time but no position or stage to compare.
        if (c.nKind != VALID_POINT) continue;
        EXPECT_FLOAT_EQ(v.fLat, c.fLat) << c.sz;
        EXPECT_FLOAT_EQ(v.fLon, c.fLon) << c.sz;
        EXPECT_EQ(v.nStage, c.nStage) << c.sz;
    }
}

TEST(ForecastLines, MaxWindAndRadii) {
    int n = 0;
    // The length is passed by hand and must change with the text: this line has 31 characters.
    EXPECT_TRUE(MaxWindLine("MAX WIND 115 KT...GUSTS 140 KT.", 31, &n));
    EXPECT_EQ(n, 115);
    // The present wind is worded differently and must not be taken for a forecast point's.
    EXPECT_FALSE(MaxWindLine("MAX SUSTAINED WINDS 105 KT WITH GUSTS TO 130 KT.", 47, &n));
    struct Case {
        const char* sz;
        BOOL bRadii;
        int nKt;
        // In the order NE, SE, SW, NW. A line with a quadrant missing or out of order is refused
        // whole, as is 40 KT, which is not one of the thresholds 34, 50 and 64. The seas line has
        // the same four quadrants but no wind threshold.
        short an[4];
    } aCase[] = {
        {"64 KT....... 65NE 40SE 40SW 55NW.", TRUE, 64, {65, 40, 40, 55}},
        {"34 KT.......150NE 140SE 100SW 140NW.", TRUE, 34, {150, 140, 100, 140}},
        {"50 KT... 40NE 0SE 0SW 30NW.", TRUE, 50, {40, 0, 0, 30}},
        {"12 FT SEAS.. 90NE 60SE 60SW 90NW.", FALSE, 0, {0}},
        {"40 KT....... 65NE 40SE 40SW 55NW.", FALSE, 0, {0}},
        {"64 KT....... 65NE 40SE 40SW.", FALSE, 0, {0}},
        {"64 KT....... 65NE 40SW 40SE 55NW.", FALSE, 0, {0}},
    };
    for (const Case& c : aCase) {
        int nKt = 0;
        short an[4] = {0, 0, 0, 0};
        ASSERT_EQ(RadiiLine(c.sz, (long)std::strlen(c.sz), &nKt, an), c.bRadii) << c.sz;
        // A refused line promises nothing about its outputs, so they are not compared.
        if (!c.bRadii) continue;
        EXPECT_EQ(nKt, c.nKt) << c.sz;
        EXPECT_EQ(std::memcmp(an, c.an, sizeof an), 0) << c.sz;
    }
}

}  // namespace
