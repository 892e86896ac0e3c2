// The forecast of a forecast/advisory (TCM): the shared Lee sample and fragments written for each rule.
#include "files/advisory.h"
#include "tests/files/fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A TCM of Hurricane Test issued at the time given, its centre at 25.0N 80.0W, then the lines.
std::string tcm(const std::string& issued, const std::string& centreAt, const std::string& lines) {
    return "HURRICANE TEST FORECAST/ADVISORY NUMBER 12\n"
           "NWS NATIONAL HURRICANE CENTER MIAMI FL       AL092024\n" +
           issued + "\n\nHURRICANE CENTER LOCATED NEAR 25.0N  80.0W AT " + centreAt +
           "\n\nESTIMATED MINIMUM CENTRAL PRESSURE  970 MB\nMAX SUSTAINED WINDS  80 KT WITH GUSTS TO 100 KT.\n"
           "64 KT....... 20NE  20SE   0SW  10NW.\n34 KT.......120NE 100SE  60SW  90NW.\n12 FT SEAS..200NE 150SE 100SW 180NW.\n\n" +
           lines + "\n$$\n";
}

// The rows are copied out of the reader's result, so a Read stays as it is when the next text is
// read.
struct Read {
    BOOL ok;
    STORMROWS rows;
    FILEERROR error;
};

Read read(const std::string& text) {
    // One ADVISORY serves every call and is overwritten by the next, so nothing may keep a pointer
    // into it.
    static ADVISORY advisory;
    Read r{};
    r.ok = ReadAdvisory(text.data(), (long)text.size(), &advisory, &r.error);
    r.rows = advisory.rows;
    return r;
}

// "DD/HHMM +H" for each point, in order
std::vector<std::string> points(const FORECAST& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.nPoints; ++i) {
        char sz[64];
        const FORECASTPOINT& p = f.aPoint[i];
        // One string holds the whole point, so a failure shows every field at once: "20240630 0600
        // +12 26.0 81.0 85 0" is date, time, forecast hour, latitude, longitude (positive west),
        // knots and stage. The stages seen here are 0 tropical, 1 inland, 2 post-tropical and 3
        // remnant low.
        std::snprintf(sz, sizeof sz, "%04d%02d%02d %02d%02d +%d %.1f %.1f %d %d", p.tmValid.nYear, p.tmValid.nMonth,
                      p.tmValid.nDay, p.tmValid.nHour, p.tmValid.nMinute, p.nHour, p.fLat, p.fLon, p.nWind, p.nStage);
        out.push_back(sz);
    }
    return out;
}

TEST(AdvisoryForecast, LeesSampleGivesItsPointsRadiiAndHours) {
    Read r = read(zelk::test::fixture("tcm-lee-2023-23.txt"));
    ASSERT_TRUE(r.ok) << r.error.nLine << ": " << r.error.szText;
    const FORECAST& f = r.rows.forecast;
    ASSERT_TRUE(f.bHeld);
    EXPECT_STREQ(f.szId, "AL132023");
    EXPECT_STREQ(f.szName, "LEE");
    EXPECT_EQ(f.nAdvisory, 23);
    EXPECT_EQ(f.nAdvisoryHour, 3) << "0300Z: three hours after the 00Z synoptic time";
    EXPECT_FLOAT_EQ(f.fLon, 62.2f);
    EXPECT_EQ(f.nWind, 105);
    // The rows are 64, 50 and 34 kt in that order, the columns NE, SE, SW and NW.
    const short anRadii[3][4] = {{65, 40, 40, 55}, {110, 80, 60, 90}, {150, 140, 100, 140}};
    EXPECT_EQ(std::memcmp(f.anRadii, anRadii, sizeof anRadii), 0) << "the present position's, not the 12 h point's";
    // The hours count from the synoptic time and not from the issue: 11/1200Z is 9 hours after
    // 0300Z, and the advisory hour of 3 makes it +12.
    EXPECT_EQ(points(f), (std::vector<std::string>{
                             "20230911 1200 +12 23.1 63.1 115 0", "20230912 0000 +24 23.6 64.4 120 0",
                             "20230913 0000 +48 24.6 66.4 110 0", "20230914 0000 +72 26.5 67.7 95 0",
                             "20230915 0000 +96 30.2 67.9 85 0", "20230916 0000 +120 35.5 67.0 70 2"}));
}

TEST(AdvisoryForecast, FragmentsForEachRule) {
    const std::string jun29 = "0900 PM EDT SAT JUN 29 2024";
    // 2100Z belongs to the 1800Z synoptic time, so 30/0600Z is 9 + 3 = 12 hours on.
    const std::string jun29utc = "2100 UTC SAT JUN 29 2024";
    struct Case {
        const char* what;
        std::string text;
        // Only what must come out is listed; the outlook after DISSIPATED has no entry because the
        // list ends there.
        std::vector<std::string> points;
    } aCase[] = {
        {"the month rolls over after a 30-day month's end",
         tcm(jun29utc, "29/2100Z",
             "FORECAST VALID 30/0600Z 26.0N 81.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n\n"
             "FORECAST VALID 30/1800Z 27.0N 82.0W...INLAND\nMAX WIND  60 KT...GUSTS  75 KT.\n\n"
             "FORECAST VALID 01/0600Z 28.0N 83.0W...POST-TROP/INLAND\nMAX WIND  30 KT...GUSTS  40 KT.\n"),
         {"20240630 0600 +12 26.0 81.0 85 0", "20240630 1800 +24 27.0 82.0 60 1", "20240701 0600 +36 28.0 83.0 30 2"}},
        {"December runs on into January",
         tcm("2100 UTC TUE DEC 31 2024", "31/2100Z",
             "FORECAST VALID 01/0600Z 26.0N 81.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n"),
         {"20250101 0600 +12 26.0 81.0 85 0"}},
        {"DISSIPATED ends the forecast; a missing 60 h is no gap in the list",
         tcm(jun29utc, "29/2100Z",
             "FORECAST VALID 30/0600Z 26.0N 81.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n\n"
             "FORECAST VALID 01/1800Z 27.0N 82.0W...POST-TROP/REMNT LOW\nMAX WIND  25 KT...GUSTS  35 KT.\n\n"
             "FORECAST VALID 02/1800Z...DISSIPATED\n\nOUTLOOK VALID 03/1800Z 30.0N 84.0W\nMAX WIND 20 KT...GUSTS 30 KT.\n"),
         {"20240630 0600 +12 26.0 81.0 85 0", "20240701 1800 +48 27.0 82.0 25 3"}},
        {"no forecast at all", tcm(jun29utc, "29/2100Z", "NEXT ADVISORY AT 30/0300Z."), {}},
    };
    for (const Case& c : aCase) {
        Read r = read(c.text);
        ASSERT_TRUE(r.ok) << c.what << ": line " << r.error.nLine << ": " << r.error.szText;
        // Held even in the case without points: a TCM that was read is a forecast, if an empty
        // one.
        EXPECT_TRUE(r.rows.forecast.bHeld) << c.what;
        EXPECT_EQ(points(r.rows.forecast), c.points) << c.what;
        EXPECT_EQ(r.rows.forecast.nAdvisoryHour, 3) << c.what;
        EXPECT_EQ(r.rows.forecast.anRadii[RADII_50KT][0], -1) << c.what << ": no 50 kt line";
        EXPECT_EQ(r.rows.forecast.anRadii[RADII_64KT][2], 0) << c.what;
    }
    (void)jun29;
}

TEST(AdvisoryForecast, APointThatBreaksThePatternRefusesTheWholePasteByItsLine) {
    const std::string issued = "2100 UTC SAT JUN 29 2024";
    const std::string good = "FORECAST VALID 30/0600Z 26.0N 81.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n\n";
    // the first forecast line of tcm() is line 13
    struct Case {
        const char* what;
        std::string lines;
        long nLine;
        // A part of the error text is enough, so the rest of the message can be reworded freely.
        const char* words;
    } aCase[] = {
        {"a day over 31", "FORECAST VALID 32/0600Z 26.0N 81.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n", 13, "FORECAST VALID"},
        {"a latitude over 90", "FORECAST VALID 30/0600Z 96.0N 81.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n", 13, "FORECAST VALID"},
        {"no MAX WIND", "FORECAST VALID 30/0600Z 26.0N 81.0W\n\nFORECAST VALID 30/1800Z 27.0N 82.0W\nMAX WIND 85 KT...GUSTS 105 KT.\n",
         13, "MAX WIND"},
        {"not after the one before", good + "FORECAST VALID 30/0600Z 27.0N 82.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n", 16,
         "not after"},
        {"before the advisory", "FORECAST VALID 29/1800Z 27.0N 82.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n", 13, "not after"},
        {"a day the month has not", good + "FORECAST VALID 31/0600Z 27.0N 82.0W\nMAX WIND  85 KT...GUSTS 105 KT.\n", 16,
         "no such day"},
    };
    for (const Case& c : aCase) {
        Read r = read(tcm(issued, "29/2100Z", c.lines));
        EXPECT_FALSE(r.ok) << c.what;
        // A missing MAX WIND is reported on its FORECAST VALID line, 13, and not on the blank line
        // where the wind should have been.
        EXPECT_EQ(r.error.nLine, c.nLine) << c.what << ": " << r.error.szText;
        EXPECT_NE(std::string(r.error.szText).find(c.words), std::string::npos) << c.what << ": " << r.error.szText;
    }
}

TEST(AdvisoryForecast, APublicAdvisoryCarriesNone) {
    Read r = read(zelk::test::fixture("tcp-isaac-2012-16.txt"));
    ASSERT_TRUE(r.ok) << r.error.szText;
    // A public advisory reads without error but holds no forecast, unlike a TCM without points,
    // where bHeld is TRUE and nPoints is 0.
    EXPECT_FALSE(r.rows.forecast.bHeld);
}

}  // namespace
