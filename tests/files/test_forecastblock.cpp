// The track file's forecast block: written, read back the same, and refused line by line when damaged.
#include "files/forecastblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// These are the exact bytes the writer must give back, so spacing, order and decimals all count.
// Positions are longitude, then latitude, positive west and north; the last point is therefore
// east and south. The radii run from 64 down to 34 kt, and a tropical point has no stage word.
const char kLee[] =
    "forecast: AL132023 23 2023-09-11T03:00Z +3\n"
    "name: LEE\n"
    "centre: 62.2 22.6 105\n"
    "radii: 64 65 40 40 55\n"
    "radii: 50 110 80 60 90\n"
    "radii: 34 150 140 100 140\n"
    "point: +12 2023-09-11T12:00Z 63.1 23.1 115\n"
    "point: +24 2023-09-12T00:00Z 64.4 23.6 120\n"
    "point: +48 2023-09-13T00:00Z 66.4 24.6 110 inland\n"
    "point: +96 2023-09-15T00:00Z 67.9 30.2 85 remnant-low\n"
    "point: +120 2023-09-16T00:00Z -67.0 -35.5 70 post-tropical\n";

// Reads the block as a track file's reader meets it: the cursor on the empty line before it.
BOOL readBlock(const std::string& text, FORECAST* pf, FILEERROR* pError) {
    LINE line;
    // Counting from 0 on the empty line makes the block's first line number 1.
    StartLines(&line, text.data(), text.data() + text.size(), 0);
    return ReadForecastBlock(&line, pf, pError);
}

TEST(ForecastBlock, ReadsEveryItemAndWritesTheSameBytesBack) {
    // Left without initial values, so whatever is checked below has to be set by the reader.
    FORECAST f;
    FILEERROR e{};
    ASSERT_TRUE(readBlock(kLee, &f, &e)) << e.nLine << ": " << e.szText;
    EXPECT_TRUE(f.bHeld);
    EXPECT_STREQ(f.szId, "AL132023");
    EXPECT_EQ(f.nAdvisory, 23);
    // The minutes left over after whole days are 180, which is 03:00 UTC.
    EXPECT_EQ(MinutesOf(&f.tmAdvisory) % (24 * 60), 3 * 60);
    EXPECT_EQ(f.nAdvisoryHour, 3);
    EXPECT_STREQ(f.szName, "LEE");
    EXPECT_FLOAT_EQ(f.fLon, 62.2f);
    EXPECT_EQ(f.nWind, 105);
    EXPECT_EQ(f.anRadii[RADII_50KT][3], 90);
    ASSERT_EQ(f.nPoints, 5);
    EXPECT_EQ(f.aPoint[2].nStage, STAGE_INLAND);
    EXPECT_EQ(f.aPoint[3].nStage, STAGE_REMNANT);
    EXPECT_EQ(f.aPoint[4].nStage, STAGE_POSTTROP);
    EXPECT_FLOAT_EQ(f.aPoint[4].fLat, -35.5f);
    char out[FORECAST_BLOCK_MAX_WRITE];
    long cb = WriteForecastBlock(&f, out, sizeof out);
    EXPECT_EQ(std::string(out, cb > 0 ? cb : 0), kLee);
    // The first line alone needs 43 bytes with its line end, so 40 cannot hold it; the writer
    // answers -1 rather than a shortened block.
    EXPECT_EQ(WriteForecastBlock(&f, out, 40), -1) << "too small a buffer";
}

TEST(ForecastBlock, AThresholdTheStormDoesNotReachHasNoLine) {
    FORECAST f;
    FILEERROR e{};
    ASSERT_TRUE(readBlock("forecast: AL052024 35 2024-07-07T09:00Z +3\nname: BERYL\ncentre: 95.0 26.1 55\n"
                          "radii: 34 120 90 40 60\n", &f, &e)) << e.szText;
    // An absent threshold reads as -1, since 0 is a valid radius. A block without points is valid
    // too.
    EXPECT_EQ(f.anRadii[RADII_64KT][0], -1);
    EXPECT_EQ(f.anRadii[RADII_34KT][2], 40);
    EXPECT_EQ(f.nPoints, 0);
}

// Each damaged block is refused on the line at fault (1 is the block's first line).
TEST(ForecastBlock, ADamagedLineIsRefusedByItsNumber) {
    const std::string head = "forecast: AL132023 23 2023-09-11T03:00Z +3\nname: LEE\ncentre: 62.2 22.6 105\n";
    struct Case {
        std::string text;
        // For an item that is missing at the end of the text this is the last line there is: 2
        // when the centre never comes.
        long nLine;
    } aCase[] = {
        {"forecast: al132023 23 2023-09-11T03:00Z +3\n", 1},
        {"forecast: AL132023 23 2023-02-30T03:00Z +3\n", 1},
        {"forecast: AL132023 23 2023-09-11T03:00Z\n", 1},
        {"forecast: AL132023 23 2023-09-11T03:00Z +3\ncentre: 62.2 22.6 105\n", 2},
        {"forecast: AL132023 23 2023-09-11T03:00Z +3\nname: LEE\ncentre: 62.25 22.6 105\n", 3},
        {head + "radii: 50 110 80 60 90\nradii: 64 65 40 40 55\n", 5},
        {head + "radii: 64 65 40 40\n", 4},
        {head + "point: +12 2023-09-11T12:00Z 63.1 23.1 300\n", 4},
        {head + "point: +12 2023-09-11T12:00Z 63.1 93.1 115\n", 4},
        {head + "point: +12 2023-09-11T12:00Z 63.1 23.1 115 extratropical\n", 4},
        {head + "point: +12 2023-09-11T02:00Z 63.1 23.1 115\n", 4},
        {head + "point: +24 2023-09-12T00:00Z 64.4 23.6 120\npoint: +12 2023-09-11T12:00Z 63.1 23.1 115\n", 5},
        {head + "point: +12 2023-09-11T12:00Z 63.1 23.1 115\nradii: 64 65 40 40 55\n", 5},
        {head + "point: +12 2023-09-11T12:00Z 63.1 23.1 115", 4},
        {head + "point: +12 2023-09-11T12:00Z 63.1\t23.1 115\n", 4},
        {"forecast: AL132023 23 2023-09-11T03:00Z +3\nname: LEE\n", 2},
    };
    for (const Case& c : aCase) {
        FORECAST f;
        // Cleared for each case, so that a message from the case before cannot satisfy the check
        // for a text.
        FILEERROR e{};
        EXPECT_FALSE(readBlock(c.text, &f, &e)) << c.text;
        EXPECT_EQ(e.nLine, c.nLine) << c.text << e.szText;
        EXPECT_NE(e.szText[0], 0) << c.text;
    }
    std::string eleven = head;
    for (int i = 1; i <= 11; ++i) eleven += "point: +" + std::to_string(i * 12) + " 2023-09-" + std::to_string(11 + i) + "T03:00Z 63.1 23.1 115\n";
    FORECAST f;
    FILEERROR e{};
    EXPECT_FALSE(readBlock(eleven, &f, &e)) << "at most 10 points";
    EXPECT_EQ(e.nLine, 14);
}

}  // namespace
