// A position record in words, for the details beside its marker.
#include "track/track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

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

// One status table for the map and the details: each status the program knows gives its kind as
// the category, the details say the table's words (or its category's), and the legend's name for
// that category says the same in fewer words ("Category 1" within "category 1 hurricane").
TEST(StatusTable, TheCategoriesTheLegendAndTheDetailsAgree) {
    const auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const auto words = [](const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    int nStatuses = 0;
    for (const STATUS* p; (p = StatusAt(nStatuses)) != nullptr; nStatuses++) {
        for (const char* szWind : {"", " 70"}) {
            const std::string record = std::string("20050825 2230 80.1 26.0 ") + p->szCode + szWind;
            ClearTrack();
            StoreRecord(0, record.c_str());
            INTENSITY in;
            ASSERT_TRUE(ParseIntensity(szData[0], &in)) << record;
            const int nCategory = IntensityCategory(&in);
            EXPECT_EQ(nCategory, p->bByWind && szWind[0] ? CAT_H1 : p->nKind) << record;
            EXPECT_EQ(FindStatus(p->szCode), p) << record;
            const std::string stage = p->szWords ? p->szWords : CategoryWords(nCategory);
            EXPECT_EQ(Described(record.c_str()),
                      Cp1252("25 Aug 2005 22:30 UTC · 26.0° N 80.1° W · " + stage + (szWind[0] ? ", 70 kt" : "")))
                << record;
            // every word of the legend's name is one of the category's or the stage's own
            const std::vector<std::string> said = words(lower(CategoryWords(nCategory)) + " " + lower(stage));
            for (const std::string& w : words(lower(CategoryLegend(nCategory))))
                EXPECT_NE(std::find(said.begin(), said.end(), w), said.end())
                    << record << ": the legend's \"" << CategoryLegend(nCategory) << "\" and the details' \"" << stage << "\"";
        }
    }
    EXPECT_GE(nStatuses, 4) << "TD, TS, HU and TY at least";
    // each category a record can have is named in the legend and, but for none, in the details
    for (int nCategory = CAT_NONE; nCategory < CAT_COUNT; nCategory++) {
        EXPECT_STRNE(CategoryLegend(nCategory), "") << nCategory;
        EXPECT_EQ(CategoryWords(nCategory)[0] == 0, nCategory == CAT_NONE) << nCategory;
    }
}

}  // namespace
