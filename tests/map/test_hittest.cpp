// Which marker lies under a point: the topmost one whose 13 by 13 square holds it.
#include "map/layers.h"
#include "map/marker.h"
#include "track/track.h"

#include <gtest/gtest.h>

namespace {

constexpr RECT kClient{0, 0, 565, 375};

void Fill(std::initializer_list<const char*> rows) {
    ClearTrack();
    int i = 0;
    for (const char* r : rows) StoreRecord(i++, r);
    StoreStormName("Andrew");
}

TEST(MarkerAt, TheSquareAroundEachMarkerAndTheTopmostWhereTheyOverlap) {
    // (287, 358), and 80.01 17.29 at (275, 313); the third is 5 pixels right of the first
    Fill({"19930620 07:00 79.20 14.07", "19930620 0900 80.01 17.29", "x y 78.84 14.07", "no position"});
    POINT pt;
    ASSERT_TRUE(ProjectPosition(&kClient, 78.84f, 14.07f, &pt));
    ASSERT_EQ(pt.x, 292);
    ASSERT_EQ(pt.y, 358);
    struct Case {
        int x, y, nRow;
    };
    const Case cases[] = {
        {275, 313, 1}, {269, 307, 1}, {281, 319, 1}, {268, 313, -1}, {282, 313, -1}, {275, 306, -1}, {275, 320, -1},
        {281, 358, 0}, {285, 352, 0}, {285, 364, 0}, {280, 358, -1}, {285, 365, -1},
        // where the squares of rows 0 and 2 overlap, row 2 is drawn last and lies on top
        {286, 358, 2}, {293, 358, 2}, {298, 364, 2}, {299, 358, -1},
        {0, 0, -1}, {-5, -5, -1}, {600, 400, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkerAt(&kClient, c.x, c.y), c.nRow) << c.x << "," << c.y;
    EXPECT_EQ(MarkerAt(nullptr, 275, 313), -1);
}

TEST(MarkerAt, FollowsTheTableAndTheClientSize) {
    Fill({"19930620 07:00 79.20 14.07"});
    EXPECT_EQ(MarkerAt(&kClient, 287, 358), 0);
    StoreRecord(0, "19930620 0900 80.01 17.29");
    EXPECT_EQ(MarkerAt(&kClient, 287, 358), -1) << "a changed row is read again";
    EXPECT_EQ(MarkerAt(&kClient, 275, 313), 0);
    StoreRecord(1, "19930620 07:00 79.20 14.07");
    EXPECT_EQ(MarkerAt(&kClient, 287, 358), 1) << "an added row";
    ASSERT_TRUE(RemoveRecord(0));
    EXPECT_EQ(MarkerAt(&kClient, 287, 358), 0) << "a removed row";
    EXPECT_EQ(MarkerAt(&kClient, 275, 313), -1);

    // 1130 by 750: the sample position at (573, 715)
    const RECT big{0, 0, 1130, 750};
    EXPECT_EQ(MarkerAt(&big, 287, 358), -1);
    EXPECT_EQ(MarkerAt(&big, 573, 715), 0);
    EXPECT_EQ(MarkerAt(&kClient, 287, 358), 0);
    ClearTrack();
    EXPECT_EQ(MarkerAt(&kClient, 287, 358), -1);
}

// Above twice the map's size the symbols grow by the whole factor, and so does the square that
// finds one: at 1130 by 750 a symbol reaches 10 pixels; the classic marker always 6.
TEST(MarkerAt, TheSquareGrowsWithTheSymbols) {
    Fill({"19930620 07:00 79.20 14.07 HU 70"});
    const RECT big{0, 0, 1130, 750};
    EXPECT_EQ(MarkerAt(&big, 573 + 9, 715), -1) << "intensity colours off: the marker's square";
    mapView.bIntensity = TRUE;
    EXPECT_EQ(MarkerAt(&big, 573 + 10, 715 - 10), 0);
    EXPECT_EQ(MarkerAt(&big, 573 + 11, 715), -1);
    EXPECT_EQ(MarkerAt(&kClient, 287 + 6, 358), 0) << "at the map's own size the square stays 13 wide";
    EXPECT_EQ(MarkerAt(&kClient, 287 + 7, 358), -1);
    mapView = MAPVIEW{};
    ClearTrack();
}

TEST(MarkerAt, PositionsOffTheMapOrBeyondNumbersHaveNoSquareInTheClient) {
    // 105 W 10 N lies at (-69, 414); an infinite latitude and a longitude that does not parse
    Fill({"a b 105 10", "a b 80 1e39", "a b x 20", "a b 100.05 40.05"});
    EXPECT_EQ(MarkerAt(&kClient, -69, 414), 0) << "off the client, still its own square";
    EXPECT_EQ(MarkerAt(&kClient, -63, 408), 0);
    EXPECT_EQ(MarkerAt(&kClient, 0, 0), 3) << "100.05 W 40.05 N truncates to (0, 0)";
    EXPECT_EQ(MarkerAt(&kClient, 6, 6), 3);
    EXPECT_EQ(MarkerAt(&kClient, 7, 6), -1);
}

}  // namespace
