// A position record in words, for the details beside its marker.
#include "track/track.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The program's text is Windows-1252: the middle dot is 0xB7 and the degree sign 0xB0.
std::string Cp1252(std::string s) {
    for (auto [from, to] : {std::pair<const char*, const char*>{"·", "\xB7"}, {"°", "\xB0"}}) {
        for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
    }
    return s;
}

std::string Described(const char* szRecord) {
    ClearTrack();
    StoreRecord(0, szRecord);
    char sz[TRACK_DETAILS_CHARS];
    const int n = DescribeRecord(0, sz, sizeof sz);
    EXPECT_EQ(n, static_cast<int>(std::string(sz).size())) << szRecord;
    return sz;
}

TEST(DescribeRecord, OnlyWhatTheRecordHasInWords) {
    struct Case {
        const char* szRecord;
        const char* szWords;
    };
    const Case cases[] = {
        {"20050825 2230 80.1 26.0 HU 70 985", "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · category 1 hurricane, 70 kt, 985 mb"},
        {"19930620 07:00 79.20 14.07", "20 Jun 1993 07:00 UTC · 14.07° N 79.20° W"},
        {"20050823 1800 75.1 23.1 TD 30 1008", "23 Aug 2005 18:00 UTC · 23.1° N 75.1° W · tropical depression, 30 kt, 1008 mb"},
        {"20050829 1110 89.6 29.3 HU 110", "29 Aug 2005 11:10 UTC · 29.3° N 89.6° W · category 3 hurricane, 110 kt"},
        {"20050831 0600 84.6 38.6 EX 25 990", "31 Aug 2005 06:00 UTC · 38.6° N 84.6° W · extratropical, 25 kt, 990 mb"},
        {"20211101 1200 -5.5 -12.25 SS 40", "1 Nov 2021 12:00 UTC · 12.25° S 5.5° E · subtropical storm, 40 kt"},
        {"20050825 2230 80.1 26.0 HU", "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · category 1 hurricane"},
        // a status the program does not know stands as it is; with a wind it goes by the wind
        {"20050825 2230 80.1 26.0 XX", "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · XX"},
        {"20050825 2230 80.1 26.0 XX 120", "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · category 4 hurricane, 120 kt"},
        // dates and times not in the usual shape, as typed
        {"25/8/2005 10pm 80.1 26.0", "25/8/2005 10pm · 26.0° N 80.1° W"},
        {"20051325 2460 80.1 26.0", "20051325 2460 · 26.0° N 80.1° W"},
        {"2005082 22:3 80.1 26.0", "2005082 22:3 · 26.0° N 80.1° W"},
        // coordinates that are not plain numbers: the values the map reads
        {"20050825 2230 80.1 26N", "25 Aug 2005 22:30 UTC · 26.00° N 80.1° W"},
        {"20050825 2230 80.1W 26", "25 Aug 2005 22:30 UTC"},
        {"20050825 2230 +80.1 2.6e1", "25 Aug 2005 22:30 UTC · 26.00° N 80.1° W"},
        // text after the position that is no intensity, as typed
        {"20050825 2230 80.1 26.0 landfall near Miami", "25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · landfall near Miami"},
        // no position: the date and time alone
        {"20050825 2230 here", "25 Aug 2005 22:30 UTC"},
    };
    for (const Case& c : cases) EXPECT_EQ(Described(c.szRecord), Cp1252(c.szWords)) << c.szRecord;
}

TEST(DescribeRecord, CutToTheBufferAndNothingForNoRecord) {
    ClearTrack();
    StoreRecord(0, "20050825 2230 80.1 26.0 HU 70 985");
    char sz[12];
    EXPECT_EQ(DescribeRecord(0, sz, sizeof sz), 11);
    EXPECT_STREQ(sz, "25 Aug 2005");
    EXPECT_EQ(DescribeRecord(1, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(DescribeRecord(TRACK_NAME_ROW, sz, sizeof sz), 0);
    EXPECT_EQ(DescribeRecord(0, sz, 0), 0);
}

}  // namespace
