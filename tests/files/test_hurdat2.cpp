// The HURDAT2 reader over the shared sample, its editions and its broken lines; the picker's
// lines and filter; and the kind of each sample told from its text.
#include "tests/files/fixture.h"

#include <cstdio>
#include <cstring>

using namespace zelk::test;

namespace {

// The two last counts answer different questions. offMap is how many positions the reader left
// out, which happens only to a storm with more than 99; onMap is what the index counts in any
// storm. Ivan has 94 positions with 66 on the map, and since 94 fit the table, offMap is 0 and all
// 94 are records.
struct Expected {
    const char* id;
    int records;
    const char* name;
    const char* first;
    const char* last;
    int offMap;
    int onMap;  // of all its positions, counted apart with awk
};

// Rows stand in the order of the sample file, because the test pairs them with the index by
// position. A storm added to the sample needs its row at the same place, and the tests that take
// Katrina as entry 4 and Ophelia as the last depend on that order too.
const Expected kSample[] = {
    {"AL011851", 14, "AL011851", "18510625 0000 94.8 28.0 HU 80", "18510628 0000 100.2 31.0 TS 40", 0, 12},
    // 118 positions, 41 of them off the map: those go, and the 77 left fit.
    {"AL141971", 77, "Ginger 1971", "19710906 0000 71.5 25.5 TD 25", "19711005 0600 69.9 35.7 EX 25", 41, 77},
    {"AL032004", 30, "Charley 2004", "20040809 1200 59.2 11.4 TD 30 1010", "20040815 1200 71.1 41.2 EX 30 1018", 0, 24},
    {"AL092004", 94, "Ivan 2004", "20040902 1800 27.6 9.7 TD 25 1009", "20040924 0600 94.2 30.1 TD 25 1009", 0, 66},
    {"AL122005", 34, "Katrina 2005", "20050823 1800 75.1 23.1 TD 30 1008", "20050831 0600 82.9 40.1 EX 25 996", 0, 33},
    {"AL252005", 48, "Wilma 2005", "20051015 1800 78.5 17.6 TD 25 1004", "20051026 1800 52.0 45.5 EX 40 990", 0, 43},
    {"AL172017", 47, "Ophelia 2017", "20171006 1200 39.5 31.8 LO 20 1013", "20171017 1800 -5.3 60.1 EX 40 997", 0, 0},
};

// Indexes a text that must be valid. A failure is reported but does not end the test, so a caller
// that goes on to use certain entries checks the size first or uses at().
std::vector<STORMENTRY> index(const std::string& text) {
    std::vector<STORMENTRY> storms;
    FILEERROR error{};
    EXPECT_TRUE(indexHurdat2(text, storms, &error)) << error.nLine << ": " << error.szText;
    return storms;
}

// Reads one storm through its index entry. Pass the same text the entry was made from: an entry
// describes a storm of that text, not a storm in general.
STORMTRACK read(const std::string& text, const STORMENTRY& storm) {
    STORMTRACK track{};
    FILEERROR error{};
    EXPECT_TRUE(readHurdat2Storm(text, storm, &track, &error)) << error.nLine << ": " << error.szText;
    return track;
}

TEST(Hurdat2, EachSampleStormOpensWithItsRecordsAndName) {
    const std::string text = fixture("hurdat2-sample.txt");
    const std::vector<STORMENTRY> storms = index(text);
    // Must hold before the loop, which uses the index of storms for kSample as well.
    ASSERT_EQ(storms.size(), std::size(kSample));
    for (std::size_t i = 0; i < storms.size(); ++i) {
        const Expected& e = kSample[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(idOf(storms[i]), e.id);
        const STORMTRACK track = read(text, storms[i]);
        // Guards the use of e.records - 1 as a row index further down.
        ASSERT_EQ(track.rows.nRecords, e.records);
        EXPECT_STREQ(track.rows.szName, e.name);
        EXPECT_STREQ(track.rows.szRecords[0], e.first);
        EXPECT_STREQ(track.rows.szRecords[e.records - 1], e.last);
        EXPECT_EQ(track.nOffMap, e.offMap);
        EXPECT_EQ(track.nPastLimit, 0);
        // The total includes what was left out: Ginger has 77 records and 41 off the map, and both
        // the track and the entry say 118.
        EXPECT_EQ(track.nPositions, static_cast<int>(storms[i].nPositions));
        EXPECT_EQ(storms[i].nOnMap, e.onMap);
    }
}

TEST(Hurdat2, EastLongitudesAreNegativeAndKeepTheirPrecision) {
    const std::string text = fixture("hurdat2-sample.txt");
    // Ophelia stands last in the sample and has no position on the map, yet all 47 are read,
    // because a storm that fits the table loses none.
    const STORMTRACK ophelia = read(text, index(text).back());
    const std::vector<std::string> r = records(ophelia);
    // 1.5E becomes -1.5. The two last points lie east of Greenwich, so a reader that dropped the
    // hemisphere letter would put them to the west.
    EXPECT_EQ(r[r.size() - 2], "20171017 1200 -1.5 59.3 EX 40 994");
    EXPECT_EQ(r.back(), "20171017 1800 -5.3 60.1 EX 40 997");
}

// The index alone must be enough to list a storm, so the fields are checked without reading its
// track.
TEST(Hurdat2, IndexGivesEachStormsHeaderAndFirstDate) {
    const std::string text = fixture("hurdat2-sample.txt");
    const std::vector<STORMENTRY> storms = index(text);
    const STORMENTRY& katrina = storms[4];
    EXPECT_EQ(nameOf(katrina), "KATRINA");
    EXPECT_EQ(katrina.nYear, 2005);
    EXPECT_EQ(katrina.nPositions, 34);
    // The date is held as one number in the form YYYYMMDD, not as a text.
    EXPECT_EQ(katrina.nFirstDate, 20050823);
    // Lines count from 1 and this is the header's own line. Before it stand four storms with 14 +
    // 118 + 30 + 94 = 256 positions and 4 headers, which makes 260 lines.
    EXPECT_EQ(katrina.nLine, 261);
    char szLine[80];
    FormatStormLine(&katrina, szLine, sizeof szLine);
    EXPECT_STREQ(szLine, "AL122005  KATRINA  2005  34 positions, 33 on the map  from 20050823");
    // Size 12 leaves room for 11 characters and the terminating zero: the 8 of the id, two blanks
    // and the first letter of UNNAMED.
    FormatStormLine(&storms[0], szLine, 12);
    EXPECT_STREQ(szLine, "AL011851  U") << "a short buffer cuts the line";
}

// Words are parted by blanks, and each must be found somewhere in the entry, in either case and as
// a part of a longer text. "2004 i" leaves Ivan alone: Charley has the year, but no i in its id or
// name. An empty filter has no word that could fail, so it lists everything.
TEST(Hurdat2, EveryFilterWordMustMatchIdNameOrYear) {
    const std::string text = fixture("hurdat2-sample.txt");
    const std::vector<STORMENTRY> storms = index(text);
    struct Case {
        const char* filter;
        std::vector<std::string> ids;
    } cases[] = {
        {"", {"AL011851", "AL141971", "AL032004", "AL092004", "AL122005", "AL252005", "AL172017"}},
        {"katrina 2005", {"AL122005"}},
        {"  KaTr  ", {"AL122005"}},
        {"al12", {"AL122005"}},
        {"2005", {"AL122005", "AL252005"}},
        {"2004 i", {"AL092004"}},
        {"unnamed", {"AL011851"}},
        {"katrina 2004", {}},
        {"34", {}},  // the position count is not searched
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const STORMENTRY& s : storms)
            if (StormMatches(&s, c.filter)) ids.push_back(idOf(s));
        // Compares the order as well as the members, so the expected ids stand in the order of the
        // index.
        EXPECT_EQ(ids, c.ids) << '"' << c.filter << '"';
    }
}

// The same file as older editions and other systems write it reads the same.
TEST(Hurdat2, EditionsAndLineEndsReadAlike) {
    const std::string text = fixture("hurdat2-sample.txt");
    std::string trailingComma, crlf, blankLines;
    std::size_t at = 0;
    // The sample has to end in a line feed and hold no empty line. Without the last line feed,
    // find gives npos, npos + 1 wraps to 0 and the loop starts over; an empty line would make
    // line.back() undefined.
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // Header lines already end in a comma, so one is added only where it is missing. A second
        // one would make an extra empty field and test something else.
        trailingComma += line + (line.back() == ',' ? "" : ",") + "\n";
        crlf += line + "\r\n";
        blankLines += line + "\n\n";
        at = end + 1;
    }
    const std::vector<STORMENTRY> plain = index(text);
    // Goes through pointers because an initializer list of strings would copy each whole text.
    for (const std::string* variant : {&trailingComma, &crlf, &blankLines}) {
        const std::vector<STORMENTRY> storms = index(*variant);
        ASSERT_EQ(storms.size(), plain.size());
        for (std::size_t i = 0; i < storms.size(); ++i) {
            // Each text is read with its own entries, since the variants have other lengths and,
            // with blank lines, other line numbers than the plain file.
            EXPECT_EQ(records(read(*variant, storms[i])), records(read(text, plain[i])));
            EXPECT_STREQ(read(*variant, storms[i]).rows.szName, read(text, plain[i]).rows.szName);
        }
    }
}

// Makes one storm of hourly positions whose off-map points are mixed in with the others, so that
// leaving them out cannot be mistaken for cutting the end. They stand at i = 0, 3, 6 and so on;
// ten of them end at i = 27. The total must therefore exceed 3 * (nOffMap - 1), or fewer than
// nOffMap are written, and it must stay within 720, the hours of September.
std::string syntheticStorm(int nOnMap, int nOffMap) {
    char szLine[96];
    std::snprintf(szLine, sizeof szLine, "AL302020,              TESTA,  %5d,\n", nOnMap + nOffMap);
    std::string text = szLine;
    for (int i = 0; i < nOnMap + nOffMap; ++i) {
        // every third position of the first ones lies east of the map, until nOffMap have
        const bool off = i % 3 == 0 && i / 3 < nOffMap;
        // Day, hour and latitude follow from i, so no two positions are alike: i = 25 gives 2
        // September, 0100 and 22.5N. Longitude alone decides the map side, 40.0W off it and 80.0W
        // on it.
        std::snprintf(szLine, sizeof szLine, "202009%02d, %02d00,  , HU, %4.1fN, %5.1fW,  80, -999\n", 1 + i / 24,
                      i % 24, 20.0 + i * 0.1, off ? 40.0 : 80.0);
        text += szLine;
    }
    return text;
}

// Nothing is left out up to 99. Above that the off-map positions go first, and only if the rest is
// still too long is it cut after the 99th: 130 positions less 10 off the map are 120, and 120 less
// 99 gives the 21 counted as past the limit.
TEST(Hurdat2, MoreThan99LeavesOutOffMapPositionsFirstThenThoseAfterThe99th) {
    struct Case {
        int onMap, offMap;
        int records, leftOffMap, leftPast;
    } cases[] = {
        {99, 0, 99, 0, 0},
        {90, 9, 99, 0, 0},      // 99 in all: the off-map ones stay, as typed ones would
        {90, 10, 90, 10, 0},    // 100: the ten off the map go
        {120, 10, 99, 10, 21},  // still too many: the ones after the 99th go too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onMap + c.offMap);
        const std::string text = syntheticStorm(c.onMap, c.offMap);
        const STORMENTRY storm = index(text).at(0);
        // The index counts the on-map positions of the whole storm, so 120 stands here even where
        // only 99 become records.
        EXPECT_EQ(storm.nOnMap, c.onMap);
        const STORMTRACK track = read(text, storm);
        EXPECT_EQ(track.rows.nRecords, c.records);
        EXPECT_EQ(track.nOffMap, c.leftOffMap);
        EXPECT_EQ(track.nPastLimit, c.leftPast);
        // Records, left off the map and past the limit add up to this total: 99 + 10 + 21 = 130.
        EXPECT_EQ(track.nPositions, c.onMap + c.offMap);
        EXPECT_STREQ(track.rows.szName, "Testa 2020");
    }
}

const char kSmall[] =
    "AL122005,            KATRINA,      3,\n"
    "20050823, 1800,  , TD, 23.1N,  75.1W,  30, 1008,  -999\n"
    "20050824, 0000,  , TD, 23.4N,  75.7W,  30, 1007,  -999\n"
    "20050824, 0600,  , TD, 23.8N,  76.2W,  30, 1007,  -999\n";

// Replaces the first match only. The blanks in front of a search text such as "      3," are part
// of it: they tie the match to the header's count and keep a 3 in the data lines out.
std::string replaced(const char* from, const char* to) {
    std::string s = kSmall;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, std::strlen(from), to);
}

TEST(Hurdat2, BrokenLinesNameTheLineAndLeaveTheTrackAlone) {
    struct Case {
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {replaced("      3,", "      4,"), 1, "AL122005 ends after 3 of its 4 positions."},
        {replaced("      3,", "      2,"), 4, "AL122005 has more positions than its count of 2."},
        {replaced("      3,", "      x,"), 1, "The number of positions \"x\" is not a count."},
        {replaced("      3,", "      0,"), 1, "The number of positions is 0, and a storm has at least one."},
        {replaced("      3,", "     -0,"), 1, "The number of positions is -0, and a storm has at least one."},
        {replaced("      3,", "     -2,"), 1, "The number of positions \"-2\" is negative."},
        {replaced("      3,", " 99999999999,"), 1,
         "The number of positions \"99999999999\" is more than any storm has."},
        {replaced("      3,", " 99999999999999,"), 1,
         "The number of positions \"99999999999999\" is more than any storm has."},
        {replaced("      3,", "     +3,"), 1, "The number of positions \"+3\" is not a count."},
        {replaced("AL122005", "AL12200"), 1, "Not a storm's header line (id, name, number of positions)."},
        {replaced("20050824, 0000", "20051324, 0000"), 3, "The date \"20051324\" is not YYYYMMDD."},
        {replaced("20050824, 0000", "20050824, 2400"), 3, "The time \"2400\" is not hhmm."},
        {replaced("23.4N", "23.4X"), 3, "The latitude \"23.4X\" has no hemisphere letter N or S."},
        {replaced("75.7W", "75.7N"), 3, "The longitude \"75.7N\" has no hemisphere letter W or E."},
        {replaced("23.4N", "91.0N"), 3, "The latitude \"91.0N\" is out of range."},
        {replaced("75.7W", "180.1E"), 3, "The longitude \"180.1E\" is out of range."},
        {replaced("23.4N", "2a.4N"), 3, "The latitude \"2a.4N\" is not a number of degrees."},
        {replaced("23.4N", "2.3.4N"), 3, "The latitude \"2.3.4N\" is not a number of degrees."},
        {replaced("23.4N", "23.4000000N"), 3, "The latitude \"23.4000000N\" is not a number of degrees."},
        {replaced("23.4N", "N"), 3, "The latitude \"N\" is not a number of degrees."},
        {replaced(", TD, 23.8N,  76.2W,  30, 1007,  -999", ", TD, 23.8N"), 4,
         "A position needs a date, time, record, status, latitude and longitude."},
        {replaced("20050824, 0600", "AL132005,  LEE,  1,\n20050824, 0600"), 4,
         "A new storm begins after 2 of the 3 positions of AL122005."},
        {"", 1, "The file holds no storm."},
        {" \n\n", 1, "The file holds no storm."},
        // a zero byte would end the name row at once, the year with it
        {std::string(kSmall).replace(std::string(kSmall).find("KATRINA"), 7, std::string("\0KATRINA", 8)), 1,
         "The storm's name holds a zero byte, which text does not hold."},
        // Save could never write such a name: a line break in it, or any other control character
        {replaced("KATRINA", "KAT\rRINA"), 1,
         "The storm's name holds the control character 0x0D, which no name holds."},
        {replaced("KATRINA", "KAT\x1BRINA"), 1,
         "The storm's name holds the control character 0x1B, which no name holds."},
        {replaced("KATRINA", "KAT\x7FRINA"), 1,
         "The storm's name holds the control character 0x7F, which no name holds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<STORMENTRY> storms;
        FILEERROR error{};
        // The index must find these faults by itself, those in the position lines included, so
        // that a file it accepts can be listed and opened without surprises in its lines.
        EXPECT_FALSE(indexHurdat2(c.text, storms, &error));
        EXPECT_EQ(error.nLine, c.line);
        EXPECT_STREQ(error.szText, c.message);
    }
    // The reader of one storm checks its lines as well, and on failure leaves its track alone.
    const std::vector<STORMENTRY> storms = index(kSmall);
    // A known pattern in the whole track, so that a partial write shows, which a zeroed track
    // could hide where zeros are written.
    const STORMTRACK sentinel = sentinelTrack();
    STORMTRACK track = sentinel;
    FILEERROR error{};
    EXPECT_FALSE(readHurdat2Storm(replaced("23.4N", "23.4X"), storms[0], &track, &error));
    EXPECT_EQ(error.nLine, 3);
    EXPECT_EQ(std::memcmp(&track, &sentinel, sizeof track), 0);
    // The entry describes four lines but the text has three characters. The reader has to refuse
    // it rather than trust the entry and run past the end.
    EXPECT_FALSE(readHurdat2Storm("AL1", storms[0], &track, &error));
    EXPECT_EQ(std::memcmp(&track, &sentinel, sizeof track), 0);
}

// Blanks before a header are passed over wherever the header stands, not only before the first.
TEST(Hurdat2, AnIndentedHeaderStartsAStormAfterTheFirstToo) {
    // The position has just the six fields a line must have: date, time, record, status, latitude
    // and longitude. It ends in a line feed so that kSmall can follow it.
    const std::string indented = std::string(13, ' ') + "AL132005,  LEE,  1,\n20050824, 0600,  , TD, 23.8N,  76.2W\n";
    for (const std::string& text : {std::string(kSmall) + indented, indented + kSmall}) {
        SCOPED_TRACE(text);
        const std::vector<STORMENTRY> storms = index(text);
        ASSERT_EQ(storms.size(), 2u);
        // The storms hold 3 and 1 positions, and the sum is 4 in either order. An indented header
        // taken for a data line would break the first storm's count instead.
        EXPECT_EQ(records(read(text, storms[0])).size() + records(read(text, storms[1])).size(), 4u);
    }
}

// An east longitude is negated, and for 0.0E that would give "-0.0". The row must say "0.0", while
// 23.1S keeps its minus as -23.1.
TEST(Hurdat2, SouthLatitudesAreNegativeAndZeroHasNoSign) {
    const std::string text = replaced("23.1N,  75.1W", "23.1S,   0.0E");
    const STORMTRACK track = read(text, index(text).at(0));
    EXPECT_STREQ(track.rows.szRecords[0], "20050823 1800 0.0 -23.1 TD 30 1008");
}

// A byte-order mark and names in UTF-8 read as the track file reads them; a name that is not
// UTF-8 is Windows-1252 already.
TEST(Hurdat2, AByteOrderMarkAndUtf8NamesReadAsInTheTrackFile) {
    const std::string marked = "\xEF\xBB\xBF" + std::string(kSmall);
    // The mark takes three bytes before the first id and has to be passed over in each step that
    // sees the text: telling the kind, indexing and reading.
    EXPECT_EQ(sniffStormFile(marked), FILE_HURDAT2);
    EXPECT_STREQ(read(marked, index(marked)[0]).rows.szName, "Katrina 2005");
    const struct {
        const char* name;  // in the file
        const char* row;   // the name row, Windows-1252
        // What the list shows: the name in Windows-1252, but with its capitals kept. Only the name
        // row is put in lower case after the first letter.
        const char* listed;
    } cases[] = {
        {"JOS\xC3\x89", "Jos\xE9 2005", "JOS\xC9"},     // UTF-8
        {"JOS\xC9", "Jos\xE9 2005", "JOS\xC9"},         // Windows-1252
        {"\xC3\x89MILE", "\xC9mile 2005", "\xC9MILE"},  // the capital kept, the rest lower
        {"CAF\xC3", "Caf\xE3 2005", "CAF\xC3"},         // a cut sequence: not UTF-8
    };
    for (const auto& c : cases) {
        const std::string text = replaced("KATRINA", c.name);
        const std::vector<STORMENTRY> storms = index(text);
        EXPECT_STREQ(read(text, storms[0]).rows.szName, c.row) << c.name;
        char szLine[128];
        FormatStormLine(&storms[0], szLine, sizeof szLine);
        // The name starts at column 10, after the 8 characters of the id and two blanks, so the
        // compared length is 10 plus that of the name. The rest of the line is the same as
        // elsewhere and is left out.
        EXPECT_EQ(std::string(szLine).substr(0, 10 + std::strlen(c.listed)), std::string("AL122005  ") + c.listed)
            << c.name;
    }
    // the filter finds it by its letters, in either case
    const std::string jose = replaced("KATRINA", "JOS\xC3\x89");
    // The filter is given in Windows-1252, as the entry's name is after conversion. E9 and C9 are
    // the small and the capital of one letter, so ignoring case has to reach beyond A to Z.
    EXPECT_TRUE(StormMatches(&index(jose)[0], "jos\xE9"));
    EXPECT_TRUE(StormMatches(&index(jose)[0], "JOS\xC9"));
    // The accented letter must really be compared: a match that stopped after "jos" or passed over
    // the fourth letter would accept this.
    EXPECT_FALSE(StormMatches(&index(jose)[0], "josa"));
}

// The function gets the text and nothing else. It has to tell the kinds apart by the shape of the
// first line that is not blank, and it leaves finer faults to the reader of that kind, which can
// name the line.
TEST(StormFile, KindComesFromTheTextNotTheName) {
    EXPECT_EQ(sniffStormFile(fixture("hurdat2-sample.txt")), FILE_HURDAT2);
    for (const char* deck : {"bal092008.dat", "bal122005.dat", "bep112021.dat", "bsh252020.dat"})
        EXPECT_EQ(sniffStormFile(fixture(deck)), FILE_BDECK) << deck;
    // Blank lines, with or without a carriage return, may stand before the header.
    EXPECT_EQ(sniffStormFile("\r\n  \nEP092011,              IRENE,     39,\n"), FILE_HURDAT2);
    // a count that cannot be is the HURDAT2 reader's to name
    EXPECT_EQ(sniffStormFile("EP092011,              IRENE,     -2,\n"), FILE_HURDAT2);
    EXPECT_EQ(sniffStormFile("EP092011,              IRENE,     99999999999999,\n"), FILE_HURDAT2);
    EXPECT_EQ(sniffStormFile("\xEF\xBB\xBF" + fixture("hurdat2-sample.txt")), FILE_HURDAT2);
    EXPECT_EQ(sniffStormFile("\xEF\xBB\xBF" + fixture("bal092008.dat")), FILE_BDECK);
    EXPECT_EQ(sniffStormFile("ZELKMAP track 1\nAndrew\n19930620 07:00 79.20 14.07\n"), FILE_TRACK);
    EXPECT_EQ(sniffStormFile("\xEF\xBB\xBFZELKMAP track 2\n"), FILE_TRACK)
        << "a later version is the track reader's to refuse";
    // Near misses that must not be claimed by a reader: track rows without the file's first line,
    // a header with a filled fourth field, where a trailing comma would be accepted, and a deck
    // line that stops after three fields.
    for (const char* other : {"", "\n\n", "19930620 07:00 79.20 14.07\n", "AL122005, KATRINA, 34, extra\n",
                              "AL, 12, 2005082318\n", "hello, world\n"})
        EXPECT_EQ(sniffStormFile(other), FILE_UNKNOWN) << other;
}

}  // namespace

namespace {

// The record's tail from a data line's status, wind and pressure, each missing one ending it there.
TEST(Hurdat2, EachRecordCarriesItsStatusWindAndPressureWhileTheyAreKnown) {
    // A bad latitude refuses the file, but a bad status, wind or pressure only shortens the
    // record. The status must be two capitals, so "H" and "hu" leave no tail at all. A wind of
    // -999, 0, 1000 or 7x ends the tail after the status, even with a good pressure behind it.
    // Leading zeros are dropped: 070 and 0985 give 70 and 985.
    struct Case {
        const char* szLine;
        const char* szRecord;
    } cases[] = {
        {"20050825, 2230, L, HU, 26.0N,  80.1W,  70,  985, 0, 0", "20050825 2230 80.1 26.0 HU 70 985"},
        {"18510625, 0000,  , HU, 28.0N,  94.8W,  80, -999, -999", "18510625 0000 94.8 28.0 HU 80"},
        {"18510625, 0000,  , TS, 28.0N,  94.8W, -999, 1000, -999", "18510625 0000 94.8 28.0 TS"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  70,  985,", "20050825 0000 80.1 26.0 HU 70 985"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  70", "20050825 0000 80.1 26.0 HU 70"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W", "20050825 0000 80.1 26.0 HU"},
        {"20050825, 0000,  ,   , 26.0N,  80.1W,  70,  985", "20050825 0000 80.1 26.0"},
        {"20050825, 0000,  , H, 26.0N,  80.1W,  70,  985", "20050825 0000 80.1 26.0"},
        {"20050825, 0000,  , hu, 26.0N,  80.1W,  70,  985", "20050825 0000 80.1 26.0"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  0,  985", "20050825 0000 80.1 26.0 HU"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  70,  0", "20050825 0000 80.1 26.0 HU 70"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  1000,  985", "20050825 0000 80.1 26.0 HU"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  7x,  985", "20050825 0000 80.1 26.0 HU"},
        {"20050825, 0000,  , HU, 26.0N,  80.1W,  070,  0985", "20050825 0000 80.1 26.0 HU 70 985"},
    };
    for (const Case& c : cases) {
        // A storm with a count of 1 around the line under test. The line is written without its
        // line feed in the table, so one is added here.
        const std::string text = std::string("AL122005,            KATRINA,      1,\n") + c.szLine + "\n";
        std::vector<STORMENTRY> storms;
        FILEERROR error{};
        ASSERT_TRUE(indexHurdat2(text, storms, &error)) << c.szLine << ": " << error.szText;
        STORMTRACK track{};
        ASSERT_TRUE(readHurdat2Storm(text, storms.at(0), &track, &error)) << c.szLine;
        EXPECT_STREQ(track.rows.szRecords[0], c.szRecord) << c.szLine;
        // The row is parsed back with the same function that reads typed rows' intensity. A status
        // alone is a tail too: "HU" makes 26 characters, and the parse must succeed.
        INTENSITY in;
        // every record here has 23 characters before its tail; every tail written reads back
        EXPECT_EQ(ParseIntensity(track.rows.szRecords[0], &in), std::strlen(c.szRecord) > 23) << c.szRecord;
    }
}

}  // namespace

#include "files/scan.h"

namespace {

// A row holds 60 characters: a tail that would not fit them is left out whole, never cut.
TEST(Hurdat2, ATailThatWouldNotFitTheRowIsLeftOutWhole) {
    // Builds the position by hand to control the lengths exactly. Date, time, longitude and
    // latitude with three blanks between them come to 8 + 4 + 10 + 10 + 3 = 35 characters, which
    // leaves 25 for the tail and the blank before it.
    POSITION position{};
    std::strcpy(position.szDate, "20050825");
    std::strcpy(position.szTime, "2230");
    std::strcpy(position.szLon, "80.1234567");
    std::strcpy(position.szLat, "26.0123456");
    position.bOnMap = TRUE;
    STORMTRACK track{};
    // Given 2, the number of positions added below. It has to come before the first AddPosition on
    // this track.
    StartTrack(&track, 2);
    std::strcpy(position.szTail, "HU 70 985 and more to fil");  // 35 + 1 + 25 = 61
    // The same position is changed and added again, so each row has to be written during the call.
    // A row that only pointed at szTail would show the second tail in both.
    AddPosition(&track, &position);
    std::strcpy(position.szTail, "HU 70 985 and more to fi");  // 35 + 1 + 24 = 60
    AddPosition(&track, &position);
    EXPECT_STREQ(track.rows.szRecords[0], "20050825 2230 80.1234567 26.0123456");
    EXPECT_STREQ(track.rows.szRecords[1], "20050825 2230 80.1234567 26.0123456 HU 70 985 and more to fi");
}

}  // namespace
