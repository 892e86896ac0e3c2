// The track table's operations and the record parse "%s %s %f %f".
#include "track/track.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <charconv>
#include <cstring>
#include <random>
#include <memory>
#include <string>
#include <vector>

namespace {

bool AllZero() {
    for (const auto& row : szData)
        for (char c : row)
            if (c != 0) return false;
    return true;
}

// Taken before any test runs: the table is zero when the program starts.
const bool bZeroAtStart = AllZero();

TEST(TrackTable, ZeroAtStartAndClearedWhole) {
    EXPECT_TRUE(bZeroAtStart);
    EXPECT_EQ(sizeof(szData), 6100u);
    memset(szData, 'x', sizeof(szData));
    ClearTrack();
    EXPECT_TRUE(AllZero());
}

TEST(TrackTable, StoreRecordCutsToARowAndIgnoresOtherRows) {
    ClearTrack();
    std::string sLong(80, '7');
    StoreRecord(0, "19930620 07:00 79.20 14.07");
    StoreRecord(1, sLong.c_str());
    StoreRecord(99, "not a record row");
    StoreRecord(-1, "nor this");
    EXPECT_STREQ(szData[0], "19930620 07:00 79.20 14.07");
    EXPECT_EQ(std::string(szData[1]), std::string(60, '7'));
    EXPECT_EQ(szData[1][60], 0);
    EXPECT_STREQ(StormName(), "");
}

TEST(TrackTable, WalkStopsAtTheFirstEmptyRowAndAfterRow98) {
    ClearTrack();
    StoreRecord(0, "a");
    StoreRecord(1, "   ");
    StoreRecord(3, "after the gap");
    int n = 0;
    while (IsRecord(n)) n++;
    EXPECT_EQ(n, 2);

    for (int i = 0; i < TRACK_ROWS; i++) StoreRecord(i, "1 2 3 4");
    StoreStormName("NAME");
    for (n = 0; IsRecord(n); n++) {}
    EXPECT_EQ(n, 99) << "the storm-name row is never a record";
    EXPECT_FALSE(IsRecord(-1));
}

TEST(TrackTable, StormNameIsCutToTwentyCharacters) {
    ClearTrack();
    StoreStormName("HURRICANE WITH A VERY LONG NAME");
    EXPECT_STREQ(StormName(), "HURRICANE WITH A VER");
    EXPECT_EQ(StormName(), szData[TRACK_NAME_ROW]);
    StoreStormName("");
    EXPECT_STREQ(StormName(), "");
}

TEST(TrackTable, FormatRecordJoinsTheFieldsWithSingleBlanks) {
    char szBuffer[TRACK_BUFFER_CHARS];
    EXPECT_EQ(FormatRecord(szBuffer, "19930620", "07:00", "79.20", "14.07"), 26);
    EXPECT_STREQ(szBuffer, "19930620 07:00 79.20 14.07");
    EXPECT_EQ(FormatRecord(szBuffer, "", "", "", ""), 3);
    EXPECT_STREQ(szBuffer, "   ");
    std::string sHuge(200, 'z');
    EXPECT_EQ(FormatRecord(szBuffer, sHuge.c_str(), "b", "c", "d"), TRACK_BUFFER_CHARS - 1);
    EXPECT_EQ(std::string(szBuffer), std::string(127, 'z'));
}

constexpr float kUnset = -999.0f;
constexpr const char* kUntouched = "#";
constexpr WORD kAll = PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT;
constexpr WORD kTokensAndLon = PARSE_DATE | PARSE_TIME | PARSE_LON;
constexpr WORD kTokens = PARSE_DATE | PARSE_TIME;

struct ParseCase {
    const char* szRow;
    WORD wAssigned;
    const char* szA;  // kUntouched: not stored
    const char* szB;
    float fLon;  // kUnset: not assigned
    float fLat;
};

const float kOneAndAHalfUlp = std::nextafter(1.0f, 2.0f);

const ParseCase aCases[] = {
    // the sample record, and the same with extra white space of every kind
    {"19930620 07:00 79.20 14.07", kAll, "19930620", "07:00", 79.2f, 14.07f},
    {"  19930620   07:00\t79.20 \v\f\r\n 14.07  ", kAll, "19930620", "07:00", 79.2f, 14.07f},
    // an empty Date field shifts the tokens; the latitude is not assigned
    {" 07:00 79.20 14.07", kTokensAndLon, "07:00", "79.20", 14.07f, kUnset},
    // a blank inside a field shifts them too; "07:00" gives 7 and ":00" no number
    {"1993 0620 07:00 79.20 14.07", kTokensAndLon, "1993", "0620", 7.0f, kUnset},
    // a letter after the longitude ends it and the latitude's scan fails at the letter
    {"19930620 07:00 79.20W 14.07", kTokensAndLon, "19930620", "07:00", 79.2f, kUnset},
    {"19930620 07:00 79.20 14.07N", kAll, "19930620", "07:00", 79.2f, 14.07f},
    // a decimal comma ends the number, and the latitude fails at the comma
    {"19930620 07:00 79,20 14.07", kTokensAndLon, "19930620", "07:00", 79.0f, kUnset},
    // a record of three blanks, an empty row, and rows ending early
    {"   ", 0, kUntouched, kUntouched, kUnset, kUnset},
    {"", 0, kUntouched, kUntouched, kUnset, kUnset},
    {"19930620", PARSE_DATE, "19930620", kUntouched, kUnset, kUnset},
    {"19930620 0900", kTokens, "19930620", "0900", kUnset, kUnset},
    {"19930620 0900 80.01", kTokensAndLon, "19930620", "0900", 80.01f, kUnset},
    // signs
    {"d t -79.5 +14", kAll, "d", "t", -79.5f, 14.0f},
    {"d t +-5 1", kTokens, "d", "t", kUnset, kUnset},
    {"d t - 5 1", kTokens, "d", "t", kUnset, kUnset},
    {"d t 0079.2000 -0", kAll, "d", "t", 79.2f, -0.0f},
    // points: a lone point or sign is no number; a point needs a digit on one side only
    {"d t . 14", kTokens, "d", "t", kUnset, kUnset},
    {"d t -. 14", kTokens, "d", "t", kUnset, kUnset},
    {"d t 5. .5", kAll, "d", "t", 5.0f, 0.5f},
    {"d t 1.2.3 x", kAll, "d", "t", 1.2f, 0.3f},
    // exponents; an "e" without digits is taken and has the value of the digits before it
    {"d t 1e2 2.5E-1", kAll, "d", "t", 100.0f, 0.25f},
    {"d t 1e 5", kAll, "d", "t", 1.0f, 5.0f},
    {"d t 1e+x 5", kTokensAndLon, "d", "t", 1.0f, kUnset},
    {"d t 1e+ 5", kAll, "d", "t", 1.0f, 5.0f},
    {"d t 7.5E-2x 3", kTokensAndLon, "d", "t", 0.075f, kUnset},
    {"d t 2e-0 1e00000000000000000000000000000000001", kAll, "d", "t", 2.0f, 10.0f},
    // too large for a float is infinity; tiny is a subnormal or zero, keeping its sign
    {"d t 1e39 -1e99999999999999999999", kAll, "d", "t", INFINITY, -INFINITY},
    {"d t 3.4028235e38 3.4028236e38", kAll, "d", "t", FLT_MAX, INFINITY},
    {"d t 1e-40 1e-46", kAll, "d", "t", 1e-40f, 0.0f},
    {"d t -1e-50 0.00000000000000000000000000000000000000000001", kAll, "d", "t", -0.0f, 1e-44f},
    {"d t 7.1e-46 -0.0e99999", kAll, "d", "t", 1.4e-45f, -0.0f},
    // rounded once from the decimal text: through a double this would round to 1
    {"d t 1.00000005960464477539062500001 16777217", kAll, "d", "t", kOneAndAHalfUlp, 16777216.0f},
    // only decimal numbers: no "inf", "nan" or hexadecimal
    {"d t inf 1", kTokens, "d", "t", kUnset, kUnset},
    {"d t nan 1", kTokens, "d", "t", kUnset, kUnset},
    {"d t 0x10 5", kTokensAndLon, "d", "t", 0.0f, kUnset},
    // tokens of more than 10 characters are consumed and not stored; 10 still fit
    {"199306200700 0900 79.20 14.07", PARSE_TIME | PARSE_LON | PARSE_LAT, kUntouched, "0900", 79.2f, 14.07f},
    {"1234567890 abcdefghij 1 2", kAll, "1234567890", "abcdefghij", 1.0f, 2.0f},
    {"123456789012345678901234567890123456789012345678901234567890", 0, kUntouched, kUntouched, kUnset, kUnset},
    {"d 123456789012345678901234567890123456789012345678901234567", PARSE_DATE, "d", kUntouched, kUnset, kUnset},
    // characters above 127 are never white space; they belong to tokens and end numbers
    {"\xe9t\xe9 07:00 79.20 14.07", kAll, "\xe9t\xe9", "07:00", 79.2f, 14.07f},
    {"a\x85\xa0 b 1 2", kAll, "a\x85\xa0", "b", 1.0f, 2.0f},
    {"d t \xa0"
     "79.20 14.07",
     kTokens, "d", "t", kUnset, kUnset},
    {"d t 79.20\xb0 14.07", kTokensAndLon, "d", "t", 79.2f, kUnset},
    // anything after the fourth conversion is ignored
    {"d t 1 2 3 4 five", kAll, "d", "t", 1.0f, 2.0f},
};

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ParseRecord, TableOfRows) {
    for (const ParseCase& c : aCases) {
        char szA[TRACK_FIELD_CHARS] = "#";
        char szB[TRACK_FIELD_CHARS] = "#";
        float fLon = kUnset, fLat = kUnset;
        WORD wAssigned = ParseRecord(c.szRow, szA, szB, &fLon, &fLat);
        EXPECT_EQ(wAssigned, c.wAssigned) << c.szRow;
        EXPECT_STREQ(szA, c.szA) << c.szRow;
        EXPECT_STREQ(szB, c.szB) << c.szRow;
        EXPECT_TRUE(SameFloat(fLon, c.fLon)) << c.szRow << ": longitude " << fLon << " not " << c.fLon;
        EXPECT_TRUE(SameFloat(fLat, c.fLat)) << c.szRow << ": latitude " << fLat << " not " << c.fLat;
    }
}

TEST(ParseRecord, SampleValuesAreTheSinglePrecisionOnes) {
    char szA[TRACK_FIELD_CHARS], szB[TRACK_FIELD_CHARS];
    float fLon = 0, fLat = 0;
    ParseRecord("19930620 07:00 79.20 14.07", szA, szB, &fLon, &fLat);
    EXPECT_EQ(static_cast<double>(fLon), 79.19999694824219);
    EXPECT_EQ(static_cast<double>(fLat), 14.069999694824219);
}

// Short decimals take a quicker road than the general conversion; both round once, alike.
TEST(ParseRecord, ShortDecimalsRoundAsTheGeneralConversionDoes) {
    std::mt19937 random(20);
    const char* aszEdges[] = {"16777216", "16777217", "1677721.7", "0.0000000001", "0.00000000001", "9999999.9",
                              "16777215.0", "-0.000", "+33.5", "000000000000000000000012.5", "0.1", "8388609.5"};
    auto check = [](const std::string& sNumber) {
        char szA[TRACK_FIELD_CHARS], szB[TRACK_FIELD_CHARS];
        float fLon = kUnset, fLat = kUnset, fWant = 0.0f;
        const std::string sRow = "d t " + sNumber + " 1";
        const char* szFrom = sNumber.c_str() + (sNumber[0] == '+');
        std::from_chars(szFrom, sNumber.c_str() + sNumber.size(), fWant);
        ASSERT_EQ(ParseRecord(sRow.c_str(), szA, szB, &fLon, &fLat), kAll) << sRow;
        ASSERT_TRUE(SameFloat(fLon, fWant)) << sNumber << ": " << fLon << " not " << fWant;
    };
    for (const char* sz : aszEdges) check(sz);
    for (int i = 0; i < 200000; ++i) {
        // up to 9 digits with the point anywhere among them, or none, and a sign now and then
        std::string s = std::to_string(random() % 1000000000u);
        const std::size_t nPoint = random() % (s.size() + 2);
        if (nPoint <= s.size()) s.insert(nPoint, ".");
        if (random() % 4 == 0) s.insert(0, random() % 2 ? "-" : "+");
        if (s == "." || s == "-." || s == "+.") continue;
        check(s);
    }
}

TEST(ParseRecord, ReadsNoFurtherThanOneRowWhenTheTerminatorIsMissing) {
    // "1 1 1 " and 55 ones fill the row to its last character, with no terminator after it
    std::unique_ptr<char[]> row(new char[TRACK_ROW_CHARS]);
    memset(row.get(), '1', TRACK_ROW_CHARS);
    row[1] = ' ';
    row[3] = ' ';
    row[5] = ' ';
    char szA[TRACK_FIELD_CHARS], szB[TRACK_FIELD_CHARS];
    float fLon = kUnset, fLat = kUnset;
    EXPECT_EQ(ParseRecord(row.get(), szA, szB, &fLon, &fLat), kAll);
    EXPECT_EQ(fLon, 1.0f);
    EXPECT_EQ(fLat, INFINITY) << "55 ones to the row's end, about 1.1e54";
}

}  // namespace

namespace {

// A change is any difference from the table last opened or saved, whoever made it; putting a
// row back as it was is no change.
TEST(TrackTable, ChangedOnlyWhileItDiffersFromTheSavedTable) {
    ClearTrack();
    MarkTrackSaved();
    EXPECT_FALSE(TrackChanged());
    StoreRecord(0, "19930620 07:00 79.20 14.07");
    EXPECT_TRUE(TrackChanged());
    StoreStormName("Andrew");
    MarkTrackSaved();
    EXPECT_FALSE(TrackChanged());
    StoreStormName("Bob");
    EXPECT_TRUE(TrackChanged());
    StoreStormName("Andrew");
    EXPECT_FALSE(TrackChanged()) << "the same name stored again";
    ClearTrack();
    EXPECT_TRUE(TrackChanged());
    ClearTrack();
    MarkTrackSaved();
}

}  // namespace

// Editing a position in its row: the fields as typed, the tail kept only for the same position.
namespace edit {

void Fill(std::initializer_list<const char*> rows, const char* szName = "Katrina 2005") {
    ClearTrack();
    int i = 0;
    for (const char* r : rows) StoreRecord(i++, r);
    StoreStormName(szName);
}

std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); i++) out.push_back(szData[i]);
    return out;
}

TEST(EditRecord, SplitGivesTheTextsAsTypedAndTheTail) {
    struct Case {
        const char* szRecord;
        const char *szDate, *szTime, *szLon, *szLat, *szTail;
    };
    const Case cases[] = {
        {"20050825 2230 80.1 26.0 HU 70 985", "20050825", "2230", "80.1", "26.0", "HU 70 985"},
        {"19930620 07:00 79.20 14.07", "19930620", "07:00", "79.20", "14.07", ""},
        {"  a\tb  c   d   tail text ", "a", "b", "c", "d", "tail text "},
        {"   ", "", "", "", "", ""},
        {"only two", "only", "two", "", "", ""},
    };
    for (const Case& c : cases) {
        Fill({c.szRecord});
        char d[TRACK_ROW_CHARS], t[TRACK_ROW_CHARS], x[TRACK_ROW_CHARS], y[TRACK_ROW_CHARS];
        LPCSTR pszTail = nullptr;
        ASSERT_TRUE(SplitRecord(0, d, t, x, y, &pszTail)) << c.szRecord;
        EXPECT_STREQ(d, c.szDate) << c.szRecord;
        EXPECT_STREQ(t, c.szTime) << c.szRecord;
        EXPECT_STREQ(x, c.szLon) << c.szRecord;
        EXPECT_STREQ(y, c.szLat) << c.szRecord;
        EXPECT_STREQ(pszTail, c.szTail) << c.szRecord;
    }
    char s[TRACK_ROW_CHARS];
    LPCSTR p;
    EXPECT_FALSE(SplitRecord(1, s, s, s, s, &p)) << "an empty row";
    EXPECT_FALSE(SplitRecord(TRACK_NAME_ROW, s, s, s, s, &p)) << "the storm-name row";
}

TEST(EditRecord, ReplacePutsTheTailGivenBehindTheFields) {
    struct Case {
        const char* szOld;
        const char *szDate, *szTime, *szLon, *szLat, *szTail;
        const char* szNew;
    };
    const Case cases[] = {
        // a new time at the same place, with the intensity it had
        {"20050825 2230 80.1 26.0 HU 70 985", "20050825", "2300", "80.1", "26.0", "HU 70 985",
         "20050825 2300 80.1 26.0 HU 70 985"},
        // a moved position keeps the intensity it is given: a best track's coordinates mended
        {"20050828 1800 89.6 26.9 HU 115 945", "20050828", "1800", "89.7", "26.9", "HU 115 945",
         "20050828 1800 89.7 26.9 HU 115 945"},
        // a new intensity, and none
        {"20050825 2230 80.1 26.0 HU 70 985", "20050825", "2230", "80.1", "26.0", "TS 60",
         "20050825 2230 80.1 26.0 TS 60"},
        {"20050825 2230 80.1 26.0 HU 70 985", "20050825", "2230", "80.1", "26.0", "", "20050825 2230 80.1 26.0"},
        // a record without a tail, and a tail of the user's own text
        {"19930620 07:00 79.20 14.07", "19930621", "07:00", "79.20", "14.07", "", "19930621 07:00 79.20 14.07"},
        {"19930620 07:00 79.20 14.07 near Cuba", "19930620", "07:00", "79.30", "14.07", "near Cuba",
         "19930620 07:00 79.30 14.07 near Cuba"},
        // the texts it had: the row stays exactly as typed, its odd blanks included
        {" 19930620  07:00 79.20\t14.07 x ", "19930620", "07:00", "79.20", "14.07", "x ",
         " 19930620  07:00 79.20\t14.07 x "},
    };
    for (const Case& c : cases) {
        Fill({"first 0000 90 20", c.szOld, "last 0000 70 30"});
        ASSERT_TRUE(ReplaceRecord(1, c.szDate, c.szTime, c.szLon, c.szLat, c.szTail)) << c.szOld;
        EXPECT_EQ(Rows(), (std::vector<std::string>{"first 0000 90 20", c.szNew, "last 0000 70 30"})) << c.szOld;
        EXPECT_STREQ(StormName(), "Katrina 2005");
    }
}

TEST(EditRecord, ARecordThatWouldPassARowIsRefusedAndTheRowStays) {
    // 23 characters of position and a tail of 36: 60 in all
    const std::string sTail = "HU 70 985 " + std::string(26, 'x');
    const std::string sOld = "20050825 2230 80.1 26.0 " + sTail;
    ASSERT_EQ(sOld.size(), 60u);
    Fill({sOld.c_str()});
    ASSERT_TRUE(ReplaceRecord(0, "20050825", "2300", "80.1", "26.0", sTail.c_str()));
    EXPECT_EQ(std::string(szData[0]), "20050825 2300 80.1 26.0 " + sTail) << "exactly a row still fits";
    EXPECT_FALSE(ReplaceRecord(0, "20050825", "23:00", "80.1", "26.0", sTail.c_str())) << "one more character";
    EXPECT_FALSE(ReplaceRecord(0, std::string(70, '1').c_str(), "2300", "80.1", "26.0", ""))
        << "fields alone too long for a row";
    EXPECT_EQ(std::string(szData[0]), "20050825 2300 80.1 26.0 " + sTail) << "the row as it was, tail and all";
}

TEST(EditRecord, ReadCoordinateTakesOnlyAWholeNumber) {
    struct Case {
        const char* szText;
        bool bNumber;
        float fValue;
    };
    const Case cases[] = {
        {"79.20", true, 79.2f}, {"-150.0", true, -150.0f}, {"+14", true, 14.0f}, {"1e2", true, 100.0f},
        {".5", true, 0.5f},     {"", false, 0},            {"abc", false, 0},    {"79.2W", false, 0},
        {" 79.2", false, 0},    {"79.2 ", false, 0},       {"79,20", false, 0},  {"-", false, 0},
    };
    for (const Case& c : cases) {
        float f = -1.0f;
        EXPECT_EQ(ReadCoordinate(c.szText, &f) != 0, c.bNumber) << c.szText;
        if (c.bNumber) {
            EXPECT_EQ(f, c.fValue) << c.szText;
        }
    }
}

TEST(EditRecord, RemoveMovesTheLaterRowsUpAndLeavesTheName) {
    Fill({"a 1 1 1", "b 2 2 2", "c 3 3 3"});
    ASSERT_TRUE(RemoveRecord(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a 1 1 1", "c 3 3 3"}));
    ASSERT_TRUE(RemoveRecord(1));
    ASSERT_TRUE(RemoveRecord(0));
    EXPECT_TRUE(Rows().empty());
    EXPECT_STREQ(StormName(), "Katrina 2005");
    EXPECT_FALSE(RemoveRecord(0)) << "no record left";
    EXPECT_FALSE(ReplaceRecord(0, "a", "b", "c", "d", ""));

    // a full table: the last row empties and the storm-name row is not pulled up into it
    ClearTrack();
    for (int i = 0; i < TRACK_RECORD_ROWS; i++) StoreRecord(i, ("r " + std::to_string(i) + " 80 25").c_str());
    StoreStormName("Full");
    ASSERT_TRUE(RemoveRecord(0));
    EXPECT_STREQ(szData[0], "r 1 80 25");
    EXPECT_STREQ(szData[97], "r 98 80 25");
    EXPECT_EQ(szData[98][0], 0);
    EXPECT_STREQ(StormName(), "Full");
    EXPECT_FALSE(RemoveRecord(TRACK_NAME_ROW));
    EXPECT_FALSE(RemoveRecord(-1));
}

TEST(EditRecord, EitherMarksTheTrackChanged) {
    Fill({"a 1 80 25", "b 2 81 26"});
    MarkTrackSaved();
    ASSERT_TRUE(ReplaceRecord(0, "a", "1", "80", "25", ""));
    EXPECT_FALSE(TrackChanged()) << "the same text again is no change";
    ASSERT_TRUE(ReplaceRecord(0, "a", "1", "80", "24", ""));
    EXPECT_TRUE(TrackChanged());
    MarkTrackSaved();
    ASSERT_TRUE(RemoveRecord(1));
    EXPECT_TRUE(TrackChanged());
}

}  // namespace edit

namespace {

// The tail after the latitude: status, wind, pressure; anything else there is no intensity.
struct TailCase {
    const char* szRow;
    BOOL bTail;
    const char* szStatus;
    int nWind;
    int nPressure;
    int nCategory;
};

const TailCase aTails[] = {
    // the three parts, and the source lacking them from one part on
    {"20050825 2230 80.1 26.0 HU 70 985", TRUE, "HU", 70, 985, CAT_H1},
    {"20050825 2230 80.1 26.0 HU 70", TRUE, "HU", 70, 0, CAT_H1},
    {"20050825 2230 80.1 26.0 HU", TRUE, "HU", 0, 0, CAT_H1},
    {"20050824 1800 76.7 26.2 TS 60 990", TRUE, "TS", 60, 990, CAT_TS},
    {"20050823 1800 75.1 23.1 TD 30 1008", TRUE, "TD", 30, 1008, CAT_TD},
    // no tail at all: every typed record
    {"20050825 2230 80.1 26.0", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0   ", FALSE, "", 0, 0, CAT_NONE},
    {"19930620 07:00 79.20 14.07", FALSE, "", 0, 0, CAT_NONE},
    // the Saffir-Simpson bounds in knots; the wind decides over TD, TS and HU
    {"d t 80 26 TD 33", TRUE, "TD", 33, 0, CAT_TD},
    {"d t 80 26 TD 34", TRUE, "TD", 34, 0, CAT_TS},
    {"d t 80 26 TS 63", TRUE, "TS", 63, 0, CAT_TS},
    {"d t 80 26 HU 64", TRUE, "HU", 64, 0, CAT_H1},
    {"d t 80 26 HU 82", TRUE, "HU", 82, 0, CAT_H1},
    {"d t 80 26 HU 83", TRUE, "HU", 83, 0, CAT_H2},
    {"d t 80 26 HU 95", TRUE, "HU", 95, 0, CAT_H2},
    {"d t 80 26 HU 96", TRUE, "HU", 96, 0, CAT_H3},
    {"d t 80 26 HU 112", TRUE, "HU", 112, 0, CAT_H3},
    {"d t 80 26 HU 113", TRUE, "HU", 113, 0, CAT_H4},
    {"d t 80 26 HU 136", TRUE, "HU", 136, 0, CAT_H4},
    {"d t 80 26 HU 137 902", TRUE, "HU", 137, 902, CAT_H5},
    {"d t 80 26 HU 175 882", TRUE, "HU", 175, 882, CAT_H5},
    // status alone: TD, TS, and a hurricane (or typhoon) of no known wind as category 1
    {"d t 80 26 TD", TRUE, "TD", 0, 0, CAT_TD},
    {"d t 80 26 TS", TRUE, "TS", 0, 0, CAT_TS},
    {"d t 80 26 TY", TRUE, "TY", 0, 0, CAT_H1},
    // subtropical and non-tropical stages keep their colour whatever the wind
    {"d t 80 26 SD 30", TRUE, "SD", 30, 0, CAT_SUBTROPICAL},
    {"d t 80 26 SS 50 1000", TRUE, "SS", 50, 1000, CAT_SUBTROPICAL},
    {"d t 80 26 EX 70 970", TRUE, "EX", 70, 970, CAT_NONTROPICAL},
    {"d t 80 26 LO 25", TRUE, "LO", 25, 0, CAT_NONTROPICAL},
    {"d t 80 26 WV", TRUE, "WV", 0, 0, CAT_NONTROPICAL},
    {"d t 80 26 DB 20 1010", TRUE, "DB", 20, 1010, CAT_NONTROPICAL},
    {"d t 80 26 PT 45", TRUE, "PT", 45, 0, CAT_NONTROPICAL},
    // a status the program does not know goes by the wind, and without one has no category
    {"d t 80 26 XX 70", TRUE, "XX", 70, 0, CAT_H1},
    {"d t 80 26 TC 40 995", TRUE, "TC", 40, 995, CAT_TS},
    {"d t 80 26 ZZ", TRUE, "ZZ", 0, 0, CAT_NONE},
    // a wind of 0 is none: a hurricane then goes by its status
    {"d t 80 26 HU 0 985", TRUE, "HU", 0, 985, CAT_H1},
    // white space of other kinds between the parts, and after them
    {"d t 80 26\tHU  70\t985 \r\n", TRUE, "HU", 70, 985, CAT_H1},
    // garbage after the latitude is no intensity
    {"20050825 2230 80.1 26.0 Katrina", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 70 985 extra", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 70 985 1", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0HU 70 985", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0N HU 70", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 hu 70", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 H 70", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HUR 70", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU70", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 70kt", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU -999", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 70 -999", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 7.5", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 1000", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 HU 70 10000", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 70 985", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80.1 26.0 \xc9X 70", FALSE, "", 0, 0, CAT_NONE},
    // a record whose position does not parse has no tail to read
    {"20050825 2230 80.1 HU 70 985", FALSE, "", 0, 0, CAT_NONE},
    {"20050825 2230 80,1 26.0 HU 70 985", FALSE, "", 0, 0, CAT_NONE},
    {"", FALSE, "", 0, 0, CAT_NONE},
};

TEST(ParseIntensity, TableOfTails) {
    for (const TailCase& c : aTails) {
        INTENSITY in;
        memset(&in, 0x5a, sizeof in);
        EXPECT_EQ(ParseIntensity(c.szRow, &in), c.bTail) << c.szRow;
        EXPECT_EQ(std::string(in.szStatus, strnlen(in.szStatus, sizeof in.szStatus)), c.szStatus) << c.szRow;
        EXPECT_EQ(in.szStatus[TRACK_STATUS_CHARS - 1], 0) << c.szRow;
        EXPECT_EQ(in.nWind, c.nWind) << c.szRow;
        EXPECT_EQ(in.nPressure, c.nPressure) << c.szRow;
        EXPECT_EQ(IntensityCategory(&in), c.nCategory) << c.szRow;
    }
}

TEST(ParseIntensity, ReadsNoFurtherThanOneRow) {
    // a row filled to its last character with no terminator, and garbage beyond it
    std::string sRow = "20050825 2230 80.1 26.0 HU 70 985";
    sRow += std::string(TRACK_ROW_CHARS - sRow.size(), ' ');
    std::unique_ptr<char[]> row(new char[TRACK_ROW_CHARS + 8]);
    memcpy(row.get(), sRow.data(), TRACK_ROW_CHARS);
    memcpy(row.get() + TRACK_ROW_CHARS, "garbage", 8);
    INTENSITY in;
    EXPECT_TRUE(ParseIntensity(row.get(), &in));
    EXPECT_EQ(in.nPressure, 985);
}

}  // namespace

namespace {

// The one reading of a record's date and time: the details, the daily labels, the paste's
// order and the readers' checks all take it.
TEST(RecordTime, YearMonthDayAndEitherClockShape) {
    struct Case {
        const char* szRecord;
        bool bRead;
        RECORDTIME time;
    };
    const Case cases[] = {
        {"20050825 2230 80 25", true, {2005, 8, 25, 22, 30}},
        {"20050825 22:30 80 25", true, {2005, 8, 25, 22, 30}},
        {"18510625 0000", true, {1851, 6, 25, 0, 0}},
        {"20051231 23:59 x", true, {2005, 12, 31, 23, 59}},
        {"20051301 0000 80 25", false, {}},   // month 13
        {"20050800 0000 80 25", false, {}},   // day 0
        {"20050832 0000 80 25", false, {}},   // day 32
        {"20050825 2400 80 25", false, {}},   // hour 24
        {"20050825 2260 80 25", false, {}},   // minute 60
        {"20050825 22.30 80 25", false, {}},  // neither shape
        {"2005082 2230 80 25", false, {}},
        {"200508251 2230 80 25", false, {}},
        {"20050825 223 80 25", false, {}},
        {"+2005082 2230 80 25", false, {}},
        {"20050825", false, {}},              // no time at all
    };
    for (const Case& c : cases) {
        RECORDTIME t{};
        EXPECT_EQ(RecordTime(c.szRecord, &t) != FALSE, c.bRead) << c.szRecord;
        if (c.bRead) {
            EXPECT_EQ(CompareTimes(&t, &c.time), 0) << c.szRecord;
        }
    }
    const RECORDTIME earlier{2005, 8, 25, 22, 30}, later{2005, 8, 26, 0, 0}, nextYear{2006, 1, 1, 0, 0};
    EXPECT_LT(CompareTimes(&earlier, &later), 0);
    EXPECT_GT(CompareTimes(&nextYear, &later), 0);
    EXPECT_STREQ(MonthName(1), "January");
    EXPECT_STREQ(MonthName(12), "December");
    EXPECT_STREQ(MonthName(13), "");
}

TEST(EditRecord, InsertMovesTheLaterRowsDownAndRefusesAFullTrackOrAGap) {
    edit::Fill({"a 1 1 1", "c 3 3 3"});
    ASSERT_TRUE(InsertRecord(1, "b 2 2 2"));
    ASSERT_TRUE(InsertRecord(3, "d 4 4 4"));
    ASSERT_TRUE(InsertRecord(0, "0 0 0 0"));
    EXPECT_EQ(edit::Rows(), (std::vector<std::string>{"0 0 0 0", "a 1 1 1", "b 2 2 2", "c 3 3 3", "d 4 4 4"}));
    EXPECT_FALSE(InsertRecord(6, "z 9 9 9")) << "past the last record";
    EXPECT_FALSE(InsertRecord(-1, "z 9 9 9"));
    EXPECT_EQ(RecordCount(), 5);
    ClearTrack();
    for (int i = 0; i < TRACK_RECORD_ROWS; i++) StoreRecord(i, "r 1 80 25");
    StoreStormName("Full");
    EXPECT_FALSE(InsertRecord(0, "z 9 9 9")) << "a full track";
    EXPECT_STREQ(szData[0], "r 1 80 25");
    EXPECT_STREQ(StormName(), "Full");
}

}  // namespace
