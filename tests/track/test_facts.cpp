// The facts of each record, kept beside the table: the one reading of a record's position, date,
// time and intensity that the map, the hit test and the details share.
#include "track/facts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What a fresh read of the row gives, field by field, to compare with the kept facts.
void ExpectFactsOf(int nRow, const char* szWhy) {
    const RECORDFACTS& f = TrackFacts()->aRecord[nRow];
    float fLon = 0, fLat = 0;
    const BOOL bPosition = RecordPosition(szData[nRow], &fLon, &fLat);
    EXPECT_EQ(f.bPosition, bPosition) << szWhy << ": row " << nRow;
    if (bPosition) {
        EXPECT_EQ(f.fLon, fLon) << szWhy;
        EXPECT_EQ(f.fLat, fLat) << szWhy;
    }
    RECORDTIME t{};
    const BOOL bBoth = RecordTime(szData[nRow], &t);
    EXPECT_EQ(f.bDate && f.bTime, bBoth) << szWhy << ": row " << nRow;
    if (bBoth) {
        EXPECT_EQ(CompareTimes(&f.time, &t), 0) << szWhy;
    }
    INTENSITY in;
    EXPECT_EQ(f.bIntensity, ParseIntensity(szData[nRow], &in)) << szWhy;
    EXPECT_EQ(f.nCategory, f.bIntensity ? IntensityCategory(&in) : CAT_NONE) << szWhy;
}

void ExpectAllFacts(const char* szWhy) {
    const int n = TrackFacts()->nRecords;
    EXPECT_EQ(n, RecordCount()) << szWhy;
    for (int i = 0; i < n; i++) ExpectFactsOf(i, szWhy);
}

TEST(TrackFacts, FollowEveryChangeOfTheTableAndOnlyAChangeMovesTheirStamp) {
    ClearTrack();
    ExpectAllFacts("cleared");
    StoreRecord(0, "20050825 0000 80.1 26.0 HU 70 985");
    StoreRecord(1, "20050826 06:00 82 25.1 TS 55");
    StoreRecord(2, "not a record at all");
    StoreRecord(3, "20051325 0000 83 24 EX 40");
    ExpectAllFacts("stored");
    const RECORDFACTS& first = TrackFacts()->aRecord[0];
    EXPECT_TRUE(first.bPosition && first.bDate && first.bTime);
    EXPECT_EQ(first.time.nYear * 10000 + first.time.nMonth * 100 + first.time.nDay, 20050825);
    EXPECT_EQ(first.nCategory, CAT_H1);
    EXPECT_FALSE(TrackFacts()->aRecord[3].bDate) << "month 13";
    EXPECT_TRUE(TrackFacts()->aRecord[3].bTime);

    const DWORD dwStill = TrackFacts()->dwChange;
    EXPECT_EQ(TrackFacts()->dwChange, dwStill) << "reading them again changes nothing";
    szData[0][40] = 'x';  // past the terminator: the same facts, though read again
    ExpectAllFacts("written past a terminator");

    ASSERT_TRUE(RemoveRecord(1));
    ExpectAllFacts("removed");
    ASSERT_TRUE(InsertRecord(0, "20050824 1200 79 27 TD 30"));
    ExpectAllFacts("inserted");
    ASSERT_TRUE(ReplaceRecord(1, "20050825", "0000", "81", "26", "HU 80"));
    ExpectAllFacts("replaced");
    std::memcpy(szData[2], "20050827 0600 90 30 SS", 23);  // written in place, past the track's calls
    ExpectAllFacts("written in place");
    EXPECT_EQ(TrackFacts()->aRecord[2].nCategory, CAT_SUBTROPICAL);
    const DWORD dwBefore = TrackFacts()->dwChange;
    szData[3][0] = 0;  // the track now ends at row 3
    EXPECT_EQ(TrackFacts()->nRecords, 3);
    EXPECT_NE(TrackFacts()->dwChange, dwBefore);
    ClearTrack();
    EXPECT_EQ(TrackFacts()->nRecords, 0);
}

}  // namespace
