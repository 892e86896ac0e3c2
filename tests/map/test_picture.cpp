// The printed page's heading line and where the page puts the enlarged map.
#include "map/picture.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HeadingCase {
    const char* name;
    std::vector<const char*> records;
    const char* heading;
};

TEST(Heading, NamesTheStormItsFirstAndLastDateAndItsPositions) {
    const HeadingCase cases[] = {
        {"ANDREW",
         {"19920816 09:00 79.20 14.07", "19920820 09:00 70.00 20.00", "19920828 06:00 91.00 31.00"},
         "ANDREW, 19920816 to 19920828, 3 positions"},
        {"", {"19920816 09:00 79.20 14.07", "19920828 06:00 91.00 31.00"}, "19920816 to 19920828, 2 positions"},
        {"HUGO", {"19890910 09:00 30.00 13.00"}, "HUGO, 19890910, 1 position"},
        {"SAME", {"19890910 09:00 30.00 13.00", "19890910 15:00 31.00 14.00"}, "SAME, 19890910, 2 positions"},
        // records of blanks have no date token: the dates come from the records that have one
        {"GAPS",
         {"   ", "19890910 09:00 30.00 13.00", "19890912 09:00 30.00 13.00", "   "},
         "GAPS, 19890910 to 19890912, 4 positions"},
        {"BLANK", {"   "}, "BLANK, 1 position"},
        {"EMPTY", {}, "EMPTY, no positions"},
        {"", {}, "No positions"},
        {"A NAME OF 20 LETTERS",
         {"1234567890 x 1 1", "0987654321 x 1 1"},
         "A NAME OF 20 LETTERS, 1234567890 to 0987654321, 2 positions"},
    };
    for (const HeadingCase& c : cases) {
        ClearTrack();
        for (std::size_t i = 0; i < c.records.size(); ++i) StoreRecord(static_cast<int>(i), c.records[i]);
        StoreStormName(c.name);
        char szHeading[HEADING_CHARS];
        MakeHeading(szHeading);
        EXPECT_STREQ(szHeading, c.heading);
    }
    ClearTrack();
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) StoreRecord(i, "1234567890 x 1 1");
    StoreStormName("A NAME OF 20 LETTERS");
    char szHeading[HEADING_CHARS];
    MakeHeading(szHeading);
    EXPECT_STREQ(szHeading, "A NAME OF 20 LETTERS, 1234567890, 99 positions") << "the longest heading fits";
    ClearTrack();
}

struct LayoutCase {
    int pageWidth, pageHeight, textHeight, mapWidth, mapHeight;
    int factor, x, y;
};

TEST(PageLayout, TheLargestWholeFactorThatFitsCentredUnderTheHeading) {
    const LayoutCase cases[] = {
        // A4 portrait at 300 dpi with 3.53 mm margins, the default window's client: across decides
        {2397, 3424, 58, 565, 351, 4, (2397 - 2260) / 2, (3424 - 87 - 1404) / 2 + 87},
        // the same client on A4 landscape: down decides
        {3424, 2397, 58, 565, 351, 6, (3424 - 3390) / 2, (2397 - 87 - 2106) / 2 + 87},
        // an exact fit leaves no space around the block
        {100, 115, 10, 50, 50, 2, 0, 15},
        // a client larger than the page prints at its own size, from the edge it does not fit
        {100, 100, 10, 300, 80, 1, 0, 17},
        {100, 100, 10, 50, 300, 1, 25, 15},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageWidth) + "x" + std::to_string(c.pageHeight));
        EXPECT_EQ(PageFactor(c.pageWidth, c.pageHeight, c.textHeight, c.mapWidth, c.mapHeight), c.factor);
        const POINT at = PageMapOrigin(c.pageWidth, c.pageHeight, c.textHeight, c.mapWidth, c.mapHeight);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
}

}  // namespace
