// The b-deck reader over the shared decks of three basins, its traps and its broken lines.
#include "tests/files/fixture.h"

#include <algorithm>
#include <cstring>

using namespace zelk::test;

namespace {

// Reads a deck that must parse. EXPECT reports a failure with its line and text but does not stop
// the test, so the caller still gets a track back: the zeroed one, since a failing reader leaves
// its target alone. A caller that indexes into the rows therefore asserts the record count first.
STORMTRACK read(const std::string& text) {
    STORMTRACK track{};
    FILEERROR error{};
    EXPECT_TRUE(readBDeck(text, &track, &error)) << error.nLine << ": " << error.szText;
    return track;
}

// The deck repeats a time once for each wind threshold, and the reader must fold those lines into
// one position. First and last record together with the count show that neither end was dropped.
TEST(BDeck, EachSampleDeckOpensWithOnePositionForEachTime) {
    struct Case {
        const char* file;
        int records;
        const char* name;
        // Records are written as date, time, longitude, latitude, status, wind and pressure.
        // Longitude comes before latitude and is positive to the west, so 17.2N 37.0W becomes
        // "37.0 17.2".
        const char* first;
        const char* last;
    } cases[] = {
        // 146 lines, several for one time (one per wind threshold): 58 times
        {"bal092008.dat", 58, "Ike 2008", "20080901 0600 37.0 17.2 TD 30 1006", "20080915 1200 71.1 47.2 EX 35 986"},
        {"bal122005.dat", 34, "Katrina 2005", "20050823 1800 75.1 23.1 TD 30 1008", "20050831 0600 82.9 40.1 EX 25 996"},
        {"bep112021.dat", 25, "Kevin 2021", "20210806 1200 102.0 15.0 LO 25 1009", "20210812 1200 120.0 22.9 LO 30 1007"},
        // south latitudes and east longitudes are negative; west again past the 180th meridian
        {"bsh252020.dat", 43, "Harold 2020", "20200331 1800 -153.4 -9.1 DB 20 1004", "20200411 0600 146.0 -36.0 EX 35 990"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const STORMTRACK track = read(fixture(c.file));
        // An assertion and not an expectation, because the count is used below as an index into
        // szRecords.
        ASSERT_EQ(track.rows.nRecords, c.records);
        // nPositions counts the folded times and not the deck's lines: 58 for Ike, not 146.
        EXPECT_EQ(track.nPositions, c.records);
        EXPECT_STREQ(track.rows.szName, c.name);
        EXPECT_STREQ(track.rows.szRecords[0], c.first);
        EXPECT_STREQ(track.rows.szRecords[c.records - 1], c.last);
        // Both counts are zero here, since no sample deck has more than 58 positions and nothing
        // has to be left out to fit the table's 99 rows.
        EXPECT_EQ(track.nOffMap + track.nPastLimit, 0);
    }
}

TEST(BDeck, MinutesOfExtraPointsAndTheCrossingOf180) {
    const std::vector<std::string> katrina = records(read(fixture("bal122005.dat")));
    // The deck keeps the minutes in a field of their own, apart from the YYYYMMDDHH date. Hour 22
    // and minutes 30 must join to 2230; a reader that passed over that field would write 2200.
    EXPECT_NE(std::find(katrina.begin(), katrina.end(), "20050825 2230 80.1 26.0 HU 70 984"), katrina.end());
    EXPECT_NE(std::find(katrina.begin(), katrina.end(), "20050829 1110 89.6 29.3 HU 110 920"), katrina.end());
    const std::vector<std::string> harold = records(read(fixture("bsh252020.dat")));
    // The sign flips between two neighbouring records: 179.7E is written -179.7, and six hours
    // later 178.1W is written 178.1. The assertion guards the dereference of at + 1, which is
    // valid because the track runs on to 11 April.
    const auto at = std::find(harold.begin(), harold.end(), "20200408 0600 -179.7 -19.7 TY 120 939");
    ASSERT_NE(at, harold.end());
    EXPECT_EQ(*(at + 1), "20200408 1200 178.1 -20.6 TY 120 940");
}

// The archive's HURDAT2 and its b-deck hold the same best track.
TEST(BDeck, KatrinaReadsAsHurdat2Has) {
    const std::string hurdat2 = fixture("hurdat2-sample.txt");
    std::vector<STORMENTRY> storms;
    FILEERROR error{};
    ASSERT_TRUE(indexHurdat2(hurdat2, storms, &error));
    STORMTRACK fromHurdat2{};
    // Entry 4 of the sample is Katrina. A shorter index makes at() throw, which fails the test
    // instead of reading past the vector.
    ASSERT_TRUE(readHurdat2Storm(hurdat2, storms.at(4), &fromHurdat2, &error));
    const STORMTRACK fromDeck = read(fixture("bal122005.dat"));
    // The two formats write coordinates differently, tenths without a point in the deck (231N) and
    // decimals in HURDAT2 (23.1N), so equal record texts show that both readers normalise to the
    // same form.
    EXPECT_EQ(records(fromDeck), records(fromHurdat2));
    EXPECT_STREQ(fromDeck.rows.szName, fromHurdat2.rows.szName);
}

const char kSmall[] =
    "AL, 09, 2008090106,   , BEST,   0, 172N,  370W,  30, 1005, TD,   0,    ,    0,    0,    0,    0, 1008,"
    "  180,  60,   0,   0,   L,   0,    ,   0,   0,       NINE, D, \n"
    "AL, 09, 2008090112,   , BEST,   0, 176N,  384W,  35, 1004, TS,  34, NEQ,   50,    0,    0,   50, 1008,"
    "  180,  50,  45,   0,   L,   0,    ,   0,   0,        IKE, D, \n"
    "AL, 09, 2008090112,   , BEST,   0, 176N,  384W,  35, 1004, TS,  50, NEQ,   20,    0,    0,   20\n"
    "AL, 09, 2008090118,   , BEST,   0, 180N,  398W,  40, 1003, TS,  34, NEQ,   60,    0,    0,   60\n";

std::string replaced(const char* from, const char* to) {
    std::string s = kSmall;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, std::strlen(from), to);
}

TEST(BDeck, NamesTechniquesAndIdsOfUnnamedStorms) {
    struct Case {
        std::string text;
        int records;
        const char* name;
    } cases[] = {
        // the last name given, even when the lines after it have none
        {kSmall, 3, "Ike 2008"},
        {replaced("IKE", ""), 3, "Nine 2008"},
        {replaced("IKE", "").replace(std::string(kSmall).find("NINE"), 4, "    "), 3, "AL092008"},
        // an aid's lines, as in an a-deck, are not the best track
        {replaced("2008090118,   , BEST", "2008090118,   , CARQ"), 2, "Ike 2008"},
        {replaced("2008090118,   , BEST,   0", "2008090118,   , BEST,  12"), 2, "Ike 2008"},
        // a southern hemisphere season is named after the year it ends in
        {"SH, 03, 2023120400,   , BEST,   0, 100S,  800E,  25, 1004, DB\n", 1, "SH032024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const STORMTRACK track = read(c.text);
        EXPECT_EQ(track.rows.nRecords, c.records);
        EXPECT_STREQ(track.rows.szName, c.name);
    }
}

// Lines differ in length: only a last line cut short of every line before it is a broken file.
// A byte-order mark and a name in UTF-8 read as in the track file.
TEST(BDeck, AByteOrderMarkUtf8NamesAndLastLinesWithoutALineFeed) {
    const std::string whole = kSmall;
    EXPECT_EQ(read(whole.substr(0, whole.size() - 1)).rows.nRecords, 3) << "no line feed at the very end";
    EXPECT_EQ(read(whole.substr(0, whole.rfind("  60") + 4)).rows.nRecords, 3) << "as long as the line before";
    // Both lines have 8 fields. The last one is no shorter than the shortest before it, so it is
    // accepted although it stops right after the longitude.
    EXPECT_EQ(read("AL, 09, 2008090106,   , BEST,   0, 172N,  370W\nAL, 09, 2008090112,   , BEST,   0, 176N,  384W")
                  .rows.nRecords,
              2)
        << "a deck of short lines";
    const std::string marked = "\xEF\xBB\xBF" + whole;
    EXPECT_EQ(sniffStormFile(marked), FILE_BDECK);
    EXPECT_STREQ(read(marked).rows.szName, "Ike 2008");
    // C3 89 is one letter in UTF-8 and the lone C9 in the next check is the same letter in
    // Windows-1252. Both end as E9, the small letter, because the name is put in lower case after
    // its first letter.
    EXPECT_STREQ(read(replaced("IKE", "JOS\xC3\x89")).rows.szName, "Jos\xE9 2008");
    EXPECT_STREQ(read(replaced("IKE", "JOS\xC9")).rows.szName, "Jos\xE9 2008");
}

TEST(BDeck, BrokenLinesNameTheLineAndLeaveTheTrackAlone) {
    struct Case {
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {replaced("2008090112", "08090112"), 2, "The date \"08090112\" has a two-digit year."},
        {replaced("2008090112", "2008133112"), 2, "The date and hour \"2008133112\" is not YYYYMMDDHH."},
        {replaced("2008090112", "2008090125"), 2, "The date and hour \"2008090125\" is not YYYYMMDDHH."},
        {replaced("2008090112,   ,", "2008090112, 75,"), 2, "The minutes \"75\" are not 0 to 59."},
        {replaced("176N", "176X"), 2, "The latitude \"176X\" has no hemisphere letter N or S."},
        {replaced("384W", "384N"), 2, "The longitude \"384N\" has no hemisphere letter W or E."},
        {replaced("176N", "17.6N"), 2, "The latitude \"17.6N\" is not in tenths of a degree."},
        {replaced("176N", "901N"), 2, "The latitude \"901N\" is out of range."},
        {replaced("384W", "1801E"), 2, "The longitude \"1801E\" is out of range."},
        {replaced("AL, 09, 2008090118", "AL, 10, 2008090118"), 4, "Storm AL 10 in the b-deck of storm AL 09."},
        {replaced("AL, 09, 2008090118,   , BEST,   0, 180N,  398W,  40, 1003, TS,  34, NEQ,   60,    0,    0,   60",
                  "AL, 09, 2008090118,   , BEST"),
         4, "Not a b-deck line (basin, number, date, minutes, technique, hour, latitude, longitude...)."},
        {"AL, 09, 2008090106,   , CARQ,   0, 172N,  370W\n", 1, "The file holds no best-track position."},
        // a zero byte would end the name row at once: "I" and the year would be all, or nothing
        {std::string(kSmall).replace(std::string(kSmall).find("IKE"), 3, std::string("\0IKE", 4)), 2,
         "The storm's name holds a zero byte, which text does not hold."},
        {replaced("IKE", "I\rK"), 2, "The storm's name holds the control character 0x0D, which no name holds."},
        {replaced("IKE", "I\tK"), 2, "The storm's name holds the control character 0x09, which no name holds."},
        // cut in the middle of its last line, which the line feed would otherwise end
        {std::string(kSmall).substr(0, std::string(kSmall).rfind("384W") + 4), 3,
         "The file ends in the middle of this line: it has 8 fields, and every line before it at least 30."},
        {std::string(kSmall).substr(0, std::string(kSmall).rfind("398W") + 4), 4,
         "The file ends in the middle of this line: it has 8 fields, and every line before it at least 17."},
    };
    const STORMTRACK sentinel = sentinelTrack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh copy for each case, so that a track changed by one case cannot hide or cause a
        // failure in the next.
        STORMTRACK track = sentinel;
        FILEERROR error{};
        EXPECT_FALSE(readBDeck(c.text, &track, &error));
        EXPECT_EQ(error.nLine, c.line);
        EXPECT_STREQ(error.szText, c.message);
        // Compares the whole struct, so a reader that fills in some rows and then fails is caught
        // even where no other check looks.
        EXPECT_EQ(std::memcmp(&track, &sentinel, sizeof track), 0);
    }
}

}  // namespace

namespace {

// VMAX, MSLP and TY become the record's tail; a line that stops early or a 0 ends it there.
TEST(BDeck, EachRecordCarriesTheStatusWindAndPressureItsLineHas) {
    // The tail is built in the order status, wind, pressure, and the first value missing ends it.
    // A wind of 0 therefore drops the pressure 1005 as well, and a blank status drops all three.
    // The line cut after its wind has 9 fields; the status would be the 11th, so the known wind is
    // left out too.
    struct Case {
        const char* szFrom;
        const char* szTo;
        const char* szRecord;
    } cases[] = {
        {"", "", "20080901 0600 37.0 17.2 TD 30 1005"},
        {"  30, 1005, TD,", "  30,    0, TD,", "20080901 0600 37.0 17.2 TD 30"},
        {"  30, 1005, TD,", "   0, 1005, TD,", "20080901 0600 37.0 17.2 TD"},
        {"  30, 1005, TD,", "  30, 1005,   ,", "20080901 0600 37.0 17.2"},
        {"  30, 1005, TD,", "  30, 1005, XX,", "20080901 0600 37.0 17.2 XX 30 1005"},
        {"  30, 1005, TD,   0,    ,    0,    0,    0,    0, 1008,  180,  60,   0,   0,   L,   0,    ,   0,   0,"
         "       NINE, D, ",
         "  30", "20080901 0600 37.0 17.2"},
    };
    for (const Case& c : cases) {
        const std::string text = replaced(c.szFrom, c.szTo);
        STORMTRACK track{};
        FILEERROR error{};
        ASSERT_TRUE(readBDeck(text, &track, &error)) << c.szTo << ": " << error.szText;
        EXPECT_STREQ(track.rows.szRecords[0], c.szRecord) << c.szTo;
    }
}

}  // namespace
