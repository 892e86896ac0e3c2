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

// The heading as a person writes it (Windows-1252: \xB7 the middle dot, \x96 the en dash): the
// kind word from the strongest tropical stage, the dates written out across months and years,
// how many of the positions lie on the map; dates that do not read as dates as typed.
TEST(Heading, ReadsAsAPersonWritesItForEachSpanOfDates) {
    const HeadingCase cases[] = {
        {"Ivan 2004",
         {"20040902 1800 27.6 9.7 TD 25 1009", "20040905 1800 47.5 11.0 HU 115 950", "20040924 0000 93.0 29.0 TD 30 1009"},
         "Hurricane Ivan \xB7 2\x96" "24 September 2004 (UTC) \xB7 1 of 3 positions on the map"},
        {"Katrina 2005",
         {"20050823 1800 75.1 23.1 TD 30 1008", "20050826 0000 80.3 25.9 TS 50 997", "20050901 0600 82.9 40.1 EX 25 996"},
         "Tropical storm Katrina \xB7 23 August \x96 1 September 2005 (UTC) \xB7 2 of 3 positions on the map"},
        {"Zeta 2005",
         {"20051230 0000 37.0 25.0 TD 30", "20060106 1200 50.0 22.0 TD 25"},
         "Tropical depression Zeta \xB7 30 December 2005 \x96 6 January 2006 (UTC) \xB7 0 of 2 positions on the map"},
        {"Alberto 2018", {"20180525 1200 86.5 19.5 SS 35", "20180525 1800 86.5 20.0 SS 40"},
         "Alberto \xB7 25 May 2018 (UTC) \xB7 2 positions on the map"},
        {"ANDREW", {"19920816 09:00 79.20 25.07", "19920828 06:00 91.00 31.00"},
         "ANDREW \xB7 16\x96" "28 August 1992 (UTC) \xB7 2 positions on the map"},
        {"", {"19920816 09:00 79.20 25.07"}, "16 August 1992 (UTC) \xB7 1 position on the map"},
        // records of blanks have no date: the dates come from the records that have one
        {"GAPS", {"   ", "19890910 09:00 70.00 23.00", "19890912 09:00 70.00 23.00", "   "},
         "GAPS \xB7 10\x96" "12 September 1989 (UTC) \xB7 2 of 4 positions on the map"},
        {"TYPED", {"d1 t 80 27", "d2 t 81 28"}, "TYPED \xB7 d1 \x96 d2 \xB7 2 positions on the map"},
        {"A NAME OF 20 LETTERS", {"1234567890 x 1 1", "0987654321 x 1 1"},
         "A NAME OF 20 LETTERS \xB7 1234567890 \x96 0987654321 \xB7 0 of 2 positions on the map"},
        {"EMPTY", {}, "EMPTY \xB7 no positions"},
        {"", {}, "No positions"},
    };
    for (const HeadingCase& c : cases) {
        ClearTrack();
        for (std::size_t i = 0; i < c.records.size(); ++i) StoreRecord(static_cast<int>(i), c.records[i]);
        StoreStormName(c.name);
        char szHeading[HEADING_CHARS];
        MakeHeading(szHeading);
        EXPECT_STREQ(szHeading, c.heading);
        char szSource[HEADING_CHARS];
        EXPECT_FALSE(MakeSourceLine(szSource)) << "a typed track names no source";
    }
    ClearTrack();
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) StoreRecord(i, "20050828 1800 88.6 26.0 HU 150 902");
    StoreStormName("A NAME OF 20 LETTERS");
    StoreTrackSource("NHC HURDAT2 best track");
    char szHeading[HEADING_CHARS];
    MakeHeading(szHeading);
    EXPECT_STREQ(szHeading, "Hurricane A NAME OF 20 LETTERS \xB7 28 August 2005 (UTC) \xB7 99 positions on the map");
    char szSource[HEADING_CHARS];
    EXPECT_TRUE(MakeSourceLine(szSource));
    EXPECT_STREQ(szSource, "Source: NHC HURDAT2 best track");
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
