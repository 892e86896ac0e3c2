// The NHC advisory reader: the shared TCP and TCM and fragments of both forms, the text a paste
// brings (line ends, blanks, character sets, a web page's entities), the UTC day, NHC's mph and
// knots, and every refusal with its message.
#include "files/advisory.h"
#include "tests/files/fixture.h"

#include <cstring>
#include <regex>
#include <string>

using namespace zelk::test;

namespace {

// One reading flattened for the tests: either the single row made from an advisory, or the
// refusal. Check ok first, since record holds a row in one case and a message in the other.
struct Read {
    bool ok;
    std::string record;  // the one record, or the error's text
    // Empty after a refusal; read() has by then checked the untouched name itself.
    std::string name;
    // The line the refusal points at, counted from 1, or 0 where it concerns the text as a whole,
    // such as a missing SUMMARY block. A success also gives 0.
    long line;
    // Stays at the -1 that read() puts in before the call when the text is refused. After a
    // success, 0 means that neither the id nor the title gave a number.
    int number;
};

// Runs ReadAdvisory on a struct filled with marks beforehand, so that a refusal which wrote part
// of its result shows up. The strings are copied into Read because the advisory and the error end
// with this function.
Read read(const std::string& text) {
    ADVISORY advisory{};
    // A reference and not a copy, so it shows what ReadAdvisory leaves in the advisory, including
    // the name put in on the next line.
    const STORMROWS& rows = advisory.rows;
    std::snprintf(advisory.rows.szName, TRACK_NAME_CHARS, "Untouched");
    // A successful reading can give 0 for the number, so the mark has to be a value no storm has.
    advisory.nNumber = -1;
    FILEERROR error{};
    if (!ReadAdvisory(text.data(), static_cast<long>(text.size()), &advisory, &error)) {
        // EXPECT and not ASSERT: gtest's fatal macros return without a value, which does not
        // compile in a function that returns a Read.
        EXPECT_STREQ(rows.szName, "Untouched") << "a refusal leaves the rows as they were";
        return {false, error.szText, "", error.nLine, advisory.nNumber};
    }
    EXPECT_EQ(rows.nRecords, 1);
    // One advisory gives one position, so the first record is the whole result.
    return {true, rows.szRecords[0], rows.szName, 0, advisory.nNumber};
}

// The pattern is a regular expression: a bare dot matches any character, so cases that need real
// dots write them as \\. in the source. In the replacement a dollar sign is special. Every match
// is replaced, and a pattern that matches nothing gives the text back unchanged without a word, so
// a mistyped case tests the plain advisory.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    return std::regex_replace(s, std::regex(from), to);
}

// The mixed case NHC has used since 2017, top of the product through the SUMMARY block.
const char* const kIan =
    "BULLETIN\n"
    "Hurricane Ian Advisory Number  22\n"
    "NWS National Hurricane Center Miami FL       AL092022\n"
    "1100 AM EDT Wed Sep 28 2022\n"
    "\n"
    "...EYEWALL OF IAN MOVING ONSHORE...\n"
    "\n"
    "SUMMARY OF 1100 AM EDT...1500 UTC...INFORMATION\n"
    "----------------------------------------------\n"
    "LOCATION...26.7N 82.2W\n"
    "ABOUT 20 MI...30 KM WNW OF NAPLES FLORIDA\n"
    "MAXIMUM SUSTAINED WINDS...155 MPH...250 KM/H\n"
    "PRESENT MOVEMENT...NNE OR 20 DEGREES AT 9 MPH...15 KM/H\n"
    "MINIMUM CENTRAL PRESSURE...937 MB...27.67 INCHES\n"
    "\n"
    "WATCHES AND WARNINGS\n";

// A TCP in capitals with its summary's times, status words and position put in.
std::string tcp(const std::string& title, const std::string& issued, const std::string& summary,
                const std::string& location = "17.7N 72.5W", const std::string& id = "AL092012") {
    return "BULLETIN\n" + title + "\nNWS NATIONAL HURRICANE CENTER MIAMI FL       " + id + "\n" + issued +
           "\n \nSUMMARY OF " + summary + "...INFORMATION\n-----\nLOCATION..." + location +
           "\nMAXIMUM SUSTAINED WINDS...70 MPH...110 KM/H\nMINIMUM CENTRAL PRESSURE...990 MB...29.23 INCHES\n \n$$\n";
}

// For cases where only the two times matter; the position and the id stay at tcp()'s defaults.
std::string isaacTcp(const std::string& issued, const std::string& summary) {
    return tcp("TROPICAL STORM ISAAC ADVISORY NUMBER 16", issued, summary);
}

// A record reads UTC date, UTC time, longitude, latitude, status, knots and millibars. Longitude
// comes first, though the advisory gives latitude first, and west is positive: 17.7N 72.5W becomes
// "72.5 17.7", and 10.25S 5.3E becomes "-5.3 -10.25". Wind and pressure are left off when the text
// stops before them. The name's year is the id's if that fits the issuance: 2005 stays for an
// advisory of January 2006, while 1999 gives way to 2012.
TEST(Advisory, RealAdvisoriesAndFragmentsGiveTheirPositionAndName) {
    // A file that cannot be opened fails the check inside fixture() and comes back as empty text,
    // so the cases below then fail as well. ZELK_SOURCE_DIR, or else the working directory, must
    // be the source root.
    const std::string isaac = fixture("tcp-isaac-2012-16.txt");
    // The shortened cases cut the text just before a marker. If a marker is not found, find gives
    // npos and the whole text is kept, and the case fails because its record then has a wind and
    // pressure it does not expect.
    const std::string lee = fixture("tcm-lee-2023-23.txt");
    struct Case {
        const char* what;
        std::string text;
        const char* record;
        const char* name;
    } cases[] = {
        {"the shared TCP", isaac, "20120825 0300 72.5 17.7 TS 60 990", "Isaac 2012"},
        {"the shared TCM, its forecasts not read", lee, "20230911 0300 62.2 22.6 HU 105 950", "Lee 2023"},
        {"mixed case, 155 mph", kIan, "20220928 1500 82.2 26.7 HU 135 937", "Ian 2022"},
        {"the top of the TCP through the position", isaac.substr(0, isaac.find("ABOUT 65 MI")),
         "20120825 0300 72.5 17.7 TS", "Isaac 2012"},
        {"the top through the wind", isaac.substr(0, isaac.find("PRESENT MOVEMENT")), "20120825 0300 72.5 17.7 TS 60",
         "Isaac 2012"},
        {"the top of the TCM through the centre", lee.substr(0, lee.find("POSITION ACCURATE")),
         "20230911 0300 62.2 22.6 HU", "Lee 2023"},
        {"an intermediate advisory, no day change",
         tcp("TROPICAL STORM ISAAC INTERMEDIATE ADVISORY NUMBER 16A", "200 AM EDT SAT AUG 25 2012",
             "200 AM EDT...0600 UTC"),
         "20120825 0600 72.5 17.7 TS 60 990", "Isaac 2012"},
        {"a corrected advisory", replaceAll(isaac, "NUMBER  16", "NUMBER 16...CORRECTED"),
         "20120825 0300 72.5 17.7 TS 60 990", "Isaac 2012"},
        {"a special advisory",
         tcp("HURRICANE IAN SPECIAL ADVISORY NUMBER 23", "100 PM EDT WED SEP 28 2022", "100 PM EDT...1700 UTC",
             "26.7N 82.2W", "AL092022"),
         "20220928 1700 82.2 26.7 HU 60 990", "Ian 2022"},
        {"south and east are negative, the advisory's own precision",
         tcp("TROPICAL STORM ISAAC ADVISORY NUMBER 16", "1100 PM EDT FRI AUG 24 2012", "1100 PM EDT...0300 UTC",
             "10.25S 5.3E"),
         "20120825 0300 -5.3 -10.25 TS 60 990", "Isaac 2012"},
        {"a storm that lasts into January keeps its id's year",
         tcp("TROPICAL STORM ZETA ADVISORY NUMBER 20", "1100 PM AST SAT DEC 31 2005", "1100 PM AST...0300 UTC",
             "24.4N 38.1W", "AL302005"),
         "20060101 0300 38.1 24.4 TS 60 990", "Zeta 2005"},
        {"in January, a storm of the year before keeps its id's year",
         tcp("TROPICAL STORM ZETA ADVISORY NUMBER 24", "1100 AM AST MON JAN 02 2006", "1100 AM AST...1500 UTC",
             "23.9N 39.8W", "AL302005"),
         "20060102 1500 39.8 23.9 TS 60 990", "Zeta 2005"},
        {"an id of another year is not the advisory's", replaceAll(isaac, "AL092012", "AL091999"),
         "20120825 0300 72.5 17.7 TS 60 990", "Isaac 2012"},
        {"no id: the issuance's year", replaceAll(isaac, "AL092012", ""), "20120825 0300 72.5 17.7 TS 60 990",
         "Isaac 2012"},
        {"a second advisory after the first is not read", isaac + kIan, "20120825 0300 72.5 17.7 TS 60 990",
         "Isaac 2012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recognising and reading have to agree: a text the reader accepts but this check turns
        // down would not be known as an advisory.
        EXPECT_TRUE(LooksLikeAdvisory(c.text.data(), static_cast<long>(c.text.size())));
        const Read r = read(c.text);
        // On a refusal the record holds the error's text, so this prints the line and the reason.
        ASSERT_TRUE(r.ok) << r.line << ": " << r.record;
        EXPECT_EQ(r.record, c.record);
        EXPECT_EQ(r.name, c.name);
        // the map reads the tail back as the intensity it says
        INTENSITY in{};
        // ParseIntensity gets the whole record, date and coordinates included, and has to find the
        // status and figures in it.
        ASSERT_TRUE(ParseIntensity(r.record.c_str(), &in));
        char tail[40];
        // Builds the tail again from the parsed values, with n as the place to write next. For TS,
        // 60 and 990 it grows from " TS" (n is 3) to " TS 60" (n is 6) to " TS 60 990".
        int n = std::snprintf(tail, sizeof tail, " %s", in.szStatus);
        // A zero stands for a figure the record does not have, so a record that ends at its status
        // is compared by " TS" alone.
        if (in.nWind) n += std::snprintf(tail + n, sizeof tail - n, " %d", in.nWind);
        if (in.nPressure) std::snprintf(tail + n, sizeof tail - n, " %d", in.nPressure);
        // Compares as many characters from the record's end as the tail has, 10 for " TS 60 990".
        // A figure that was lost, added or swapped in parsing makes the two differ.
        EXPECT_EQ(r.record.substr(r.record.size() - std::strlen(tail)), tail);
    }
}

// The longer kinds contain the shorter ones: "SUBTROPICAL STORM" has "TROPICAL STORM" inside it,
// so a plain search for the latter would give TS where SS is due. Post-tropical cyclones and
// remnants both become LO, and a potential tropical cyclone becomes DB. A storm without a name yet
// takes its spelled number as one, basin letter included, as in "Two-E 2012".
TEST(Advisory, TheTitleGivesTheStatus) {
    struct Case {
        const char* title;
        const char* status;
        const char* name;
    } cases[] = {
        {"TROPICAL DEPRESSION NINE ADVISORY NUMBER 1", "TD", "Nine 2012"},
        {"Tropical Storm Isaac Advisory Number 16", "TS", "Isaac 2012"},
        {"HURRICANE ISAAC ADVISORY NUMBER 30", "HU", "Isaac 2012"},
        {"SUBTROPICAL DEPRESSION TWO ADVISORY NUMBER 3", "SD", "Two 2012"},
        {"Subtropical Storm Alberto Advisory Number 4", "SS", "Alberto 2012"},
        {"POST-TROPICAL CYCLONE SANDY ADVISORY NUMBER 31", "LO", "Sandy 2012"},
        {"Remnants of Isaac Advisory Number 40", "LO", "Isaac 2012"},
        {"POTENTIAL TROPICAL CYCLONE TEN ADVISORY NUMBER 2", "DB", "Ten 2012"},
        {"Tropical Depression Two-E Advisory Number 1", "TD", "Two-E 2012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Issued on the evening of the 24th local time, which is 0300 UTC on the 25th, hence the
        // later date in the expected record.
        const Read r = read(tcp(c.title, "1100 PM EDT FRI AUG 24 2012", "1100 PM EDT...0300 UTC"));
        ASSERT_TRUE(r.ok) << r.record;
        EXPECT_EQ(r.record, std::string("20120825 0300 72.5 17.7 ") + c.status + " 60 990");
        EXPECT_EQ(r.name, c.name);
    }
}

// In AL092012 the digits 09 are the storm's number and 2012 its year. An id whose year does not
// fit the advisory is passed over, and the title is tried instead: AL011999 with "Nine" gives 9,
// not 1. Only a whole spelled number counts, so NINETY and TWENTYONE give 0, while TWO-E gives 2
// without its basin letter.
TEST(Advisory, TheStormsNumberComesFromItsIdElseFromADepressionsSpelledTitle) {
    const std::string isaac = fixture("tcp-isaac-2012-16.txt");
    const char* const issued = "1100 PM EDT FRI AUG 24 2012";
    const char* const summary = "1100 PM EDT...0300 UTC";
    struct Case {
        const char* what;
        std::string text;
        int number;
    } cases[] = {
        {"the shared TCP's id", isaac, 9},
        {"the shared TCM's id", fixture("tcm-lee-2023-23.txt"), 13},
        {"the id wins over a spelled title",
         tcp("TROPICAL DEPRESSION NINE ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", "AL142012"), 14},
        {"a storm into January, its id of the year before",
         tcp("TROPICAL STORM ZETA ADVISORY NUMBER 24", "1100 AM AST MON JAN 02 2006", "1100 AM AST...1500 UTC",
             "23.9N 39.8W", "AL302005"),
         30},
        {"no id, a named storm", replaceAll(isaac, "AL092012", ""), 0},
        {"an id of another year, a named storm", replaceAll(isaac, "AL092012", "AL091999"), 0},
        {"no id, TD Nine", tcp("TROPICAL DEPRESSION NINE ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", ""), 9},
        {"an id of another year, Potential Tropical Cyclone Nine",
         tcp("Potential Tropical Cyclone Nine Advisory Number 2", issued, summary, "17.7N 72.5W", "AL011999"), 9},
        {"no id, TD Twenty-One",
         tcp("Tropical Depression Twenty-One Advisory Number 1", issued, summary, "17.7N 72.5W", ""), 21},
        {"no id, TD Thirty-One",
         tcp("TROPICAL DEPRESSION THIRTY-ONE ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", ""), 31},
        {"no id, TD Ten", tcp("TROPICAL DEPRESSION TEN ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", ""), 10},
        {"no id, TD Two-E", tcp("TROPICAL DEPRESSION TWO-E ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", ""), 2},
        {"no id, a name that starts like a number",
         tcp("TROPICAL STORM NINETY ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", ""), 0},
        {"no id, a number run together",
         tcp("TROPICAL DEPRESSION TWENTYONE ADVISORY NUMBER 1", issued, summary, "17.7N 72.5W", ""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.text);
        ASSERT_TRUE(r.ok) << r.line << ": " << r.record;
        // The number is checked apart from the name, because a named storm still has the number of
        // its id: Isaac is 9.
        EXPECT_EQ(r.number, c.number);
    }
    EXPECT_EQ(read("no advisory").number, -1) << "a refusal leaves the number as it was";
}

// Tells whether a track was named while its storm had only a number, so that "Nine 2012" can be
// matched with "Isaac 2012", storm 9. Case and outer blanks do not matter, but both names need the
// same year. A storm number of 0 gives no match, and neither does "Isaac 2012" with itself, since
// the question is about number names and not about equal ones.
TEST(Advisory, ATracksNameIsTheStormsNumberSpelledOutAndItsYear) {
    struct Case {
        const char* track;
        const char* storm;
        int number;
        bool same;
    } cases[] = {
        {"Nine 2012", "Isaac 2012", 9, true},       {"  NINE 2012 ", "Isaac 2012", 9, true},
        {"nine 2012", "Isaac 2012", 9, true},       {"Twenty-One 2020", "Nana 2020", 21, true},
        {"Two-E 2012", "Bud 2012", 2, true},        {"Nine 2011", "Isaac 2012", 9, false},
        {"Nine", "Isaac 2012", 9, false},           {"Ten 2012", "Isaac 2012", 9, false},
        {"Isaac 2012", "Isaac 2012", 9, false},     {"Nine 2012", "Isaac 2012", 0, false},
        {"Twentyone 2020", "Nana 2020", 21, false}, {"Nine Nine 2012", "Isaac 2012", 9, false},
        {"Nine 2012", "Isaac", 9, false},           {"", "Isaac 2012", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.track) + " / " + c.storm);
        // BOOL is an integer type, so comparing it with FALSE first makes any nonzero answer count
        // as true.
        EXPECT_EQ(IsNumberName(c.track, c.storm, c.number) != FALSE, c.same);
    }
}

// Each case changes only the bytes around or between the words, so one expected record serves them
// all. In the UTF-8 case the literal is split after \xA0 because a hex escape takes in every hex
// digit that follows, and "72" would become part of it.
TEST(Advisory, WhatAPasteBringsAroundTheTextChangesNothing) {
    // fixture() opens the file in binary, so its line ends arrive as stored and the CR LF and CR
    // cases can replace each "\n" themselves.
    const std::string isaac = fixture("tcp-isaac-2012-16.txt");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"CR LF", replaceAll(isaac, "\n", "\r\n")},
        {"CR alone", replaceAll(isaac, "\n", "\r")},
        {"blanks and tabs before and after each line", replaceAll(isaac, "\n", "  \n \t ")},
        {"UTF-8 with a byte-order mark and no-break spaces",
         "\xEF\xBB\xBF" + replaceAll(isaac, "LOCATION...17.7N 72.5W",
                                     "LOCATION...17.7N\xC2\xA0"
                                     "72.5W")},
        {"Windows-1252 no-break spaces and a letter of its own",
         replaceAll(replaceAll(isaac, "\n", "\xA0\n"), "HAITI", "HA\xEFTI")},
        {"a web page's entities",
         "&lt;pre&gt;" + replaceAll(isaac, "WATCHES AND WARNINGS", "WATCHES &amp; WARNINGS") + "&lt;/pre&gt;"},
        {"a web page's no-break space", replaceAll(isaac, "17.7N 72.5W", "17.7N&nbsp;72.5W")},
        {"byte-order marks where pieces were joined",
         replaceAll(isaac, "\nTROPICAL STORM", "\n\xEF\xBB\xBFTROPICAL STORM")},
        {"a character beyond Windows-1252", replaceAll(isaac, "BULLETIN", "BULLETIN \xE2\x86\x92")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.text);
        ASSERT_TRUE(r.ok) << r.line << ": " << r.record;
        EXPECT_EQ(r.record, "20120825 0300 72.5 17.7 TS 60 990");
        EXPECT_EQ(r.name, "Isaac 2012");
    }
}

// No table of time zones is needed: the local time is put on the 24-hour clock and compared with
// the UTC time. 1100 PM is 2300, and 0300 is earlier, so the day moves on from the 24th to the
// 25th; 1200 AM is 0000, and 0400 is later, so the day stays. In the last case the summary's 700
// PM (1900) keeps 2300 UTC on the 24th, where the issuance's 1130 PM (2330) would wrongly move it
// to the 25th.
TEST(Advisory, TheUtcDayIsTheNextOneWhenItsHourComesEarlierThanTheLocalOne) {
    struct Case {
        const char* issued;
        const char* summary;
        const char* when;
    } cases[] = {
        {"1100 PM EDT FRI AUG 24 2012", "1100 PM EDT...0300 UTC", "20120825 0300"},
        {"800 PM EDT FRI AUG 24 2012", "800 PM EDT...0000 UTC", "20120825 0000"},
        {"700 PM EDT FRI AUG 24 2012", "700 PM EDT...2300 UTC", "20120824 2300"},
        {"200 AM EDT SAT AUG 25 2012", "200 AM EDT...0600 UTC", "20120825 0600"},
        {"1200 AM EDT SAT AUG 25 2012", "1200 AM EDT...0400 UTC", "20120825 0400"},
        {"1200 PM EDT SAT AUG 25 2012", "1200 PM EDT...1600 UTC", "20120825 1600"},
        {"1100 AM HST FRI AUG 24 2012", "1100 AM HST...2100 UTC", "20120824 2100"},
        // month, year and leap day
        {"1100 PM EDT FRI AUG 31 2012", "1100 PM EDT...0300 UTC", "20120901 0300"},
        {"1100 PM EST SAT DEC 31 2005", "1100 PM EST...0400 UTC", "20060101 0400"},
        {"1000 PM EST WED FEB 28 2024", "1000 PM EST...0300 UTC", "20240229 0300"},
        {"1000 PM EST TUE FEB 28 2023", "1000 PM EST...0300 UTC", "20230301 0300"},
        // the summary's local time rules where the issuance line is later
        {"1130 PM EDT FRI AUG 24 2012", "700 PM EDT...2300 UTC", "20120824 2300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.issued);
        const Read r = read(isaacTcp(c.issued, c.summary));
        ASSERT_TRUE(r.ok) << r.record;
        // The first 13 characters are the date, a blank and the time: 8 + 1 + 4.
        EXPECT_EQ(r.record.substr(0, 13), c.when);
    }
}

// The centre line gives only a day and a time, such as 30/2100Z, so its month and year have to
// come from the issuance. Day 30 in an advisory of 1 October is 30 September, and day 31 in one of
// 1 January 2024 is 31 December 2023.
TEST(Advisory, TheForecastAdvisorysCentreDayMayBeTheDayBeforeItsIssuance) {
    // Lee's centre moved to another day; its forecast points, which would then lie weeks ahead, left out
    const std::string whole = fixture("tcm-lee-2023-23.txt");
    // The closing "$$" is put back because the cut takes it away along with the forecasts.
    const std::string lee = whole.substr(0, whole.find("FORECAST VALID")) + "$$\n";
    const std::string octFirst = replaceAll(replaceAll(lee, "0300 UTC MON SEP 11 2023", "0300 UTC SUN OCT 01 2023"),
                                            "AT 11/0300Z", "AT 30/2100Z");
    EXPECT_EQ(read(octFirst).record, "20230930 2100 62.2 22.6 HU 105 950");
    // Here the step back crosses the year as well as the month.
    const std::string newYear = replaceAll(replaceAll(lee, "0300 UTC MON SEP 11 2023", "0300 UTC MON JAN 01 2024"),
                                           "AT 11/0300Z", "AT 31/2100Z");
    EXPECT_EQ(read(newYear).record, "20231231 2100 62.2 22.6 HU 105 950");
}

// NHC writes its knots (multiples of 5) as mph = knots x 1.15078 to the nearest 5.
TEST(Advisory, MphBecomeKnotsAsNhcMakesThem) {
    // Each pair is mph, then knots. For 100 kt, 100 x 1.15078 is 115.08, written as 115 mph; for
    // 50 kt it is 57.54, written as 60. Since 45 kt gives 51.79, written as 50, no multiple of 5
    // knots is ever written as 55 mph, which is why the table has gaps.
    const int table[][2] = {
        {25, 20},   {30, 25},   {35, 30},   {40, 35},   {45, 40},   {50, 45},   {60, 50},   {65, 55},
        {70, 60},   {75, 65},   {80, 70},   {85, 75},   {90, 80},   {100, 85},  {105, 90},  {110, 95},
        {115, 100}, {120, 105}, {125, 110}, {130, 115}, {140, 120}, {145, 125}, {150, 130}, {155, 135},
        {160, 140}, {165, 145}, {175, 150}, {180, 155}, {185, 160},
    };
    for (const auto& row : table) EXPECT_EQ(KnotsFromMph(row[0]), row[1]) << row[0] << " mph";
    // figures the table never gives: the nearest 5 knots
    EXPECT_EQ(KnotsFromMph(55), 50);
    // 80 kt is written as 90 mph and 85 kt as 100, so 95 falls between them. 95 / 1.15078 is
    // 82.55, nearest to 85.
    EXPECT_EQ(KnotsFromMph(95), 85);
    // 135 / 1.15078 is 117.31, nearest to 115.
    EXPECT_EQ(KnotsFromMph(135), 115);
    // 170 / 1.15078 is 147.73, nearest to 150.
    EXPECT_EQ(KnotsFromMph(170), 150);
    // Not a multiple of 5 to begin with: 37 / 1.15078 is 32.15, which goes down to 30.
    EXPECT_EQ(KnotsFromMph(37), 30);
    // the advisory's wind goes through the table
    EXPECT_EQ(read(replaceAll(kIan, "155 MPH", "60 MPH")).record, "20220928 1500 82.2 26.7 HU 50 937");
}

// The messages are compared word for word, so a change of wording in the reader has to be made
// here too. The line is that of the faulty value, or 0 where a whole line or block is absent. A
// date can be refused at the line that moved it out of range: 31 December 2100 at 1100 PM EDT
// fails at the SUMMARY line, 14, whose 0300 UTC makes it 1 January 2101, and not at the issuance
// line, 8.
TEST(Advisory, EachRefusalSaysWhatIsMissingOrWrong) {
    // Several cases differ from a good advisory by one character, such as the letter O for a zero
    // in "99O MB". Length is judged apart from value: "0000070 MPH" is refused although it would
    // come to 70.
    const std::string isaac = fixture("tcp-isaac-2012-16.txt");
    const std::string lee = fixture("tcm-lee-2023-23.txt");
    struct Case {
        const char* what;
        std::string text;
        const char* message;
        long line;
    } cases[] = {
        {"empty", "",
         "This text is not an NHC advisory: it has no title line such as \"Tropical Storm Isaac Advisory Number 16\".",
         0},
        {"a best track", fixture("bal122005.dat"),
         "This text is not an NHC advisory: it has no title line such as \"Tropical Storm Isaac Advisory Number 16\".",
         0},
        {"no storm before the words", "\xEF\xBB\xBF\n\xEF\xBB\xBF? Advisory Number 0\n",
         "This text is not an NHC advisory: it has no title line such as \"Tropical Storm Isaac Advisory Number 16\".",
         0},
        {"a discussion", replaceAll(isaac, "ADVISORY NUMBER", "DISCUSSION NUMBER"),
         "This text is not an NHC advisory: it has no title line such as \"Tropical Storm Isaac Advisory Number 16\".",
         0},
        {"a kind NHC does not advise on", replaceAll(isaac, "TROPICAL STORM ISAAC ADVISORY", "TYPHOON ISAAC ADVISORY"),
         "The advisory's title names no storm of a kind NHC advises on (Tropical Storm Isaac, Hurricane Ian...).", 6},
        {"no issuance line", replaceAll(isaac, "1100 PM EDT FRI AUG 24 2012", ""),
         "This text is an NHC advisory, but it has no line with the time and date it was issued, such as \"1100 PM "
         "EDT FRI AUG 24 2012\".",
         0},
        {"no such day", replaceAll(isaac, "AUG 24 2012", "FEB 30 2012"),
         "The advisory's date is day 30 of February 2012, which has no such day.", 8},
        {"a year before NHC's first", replaceAll(isaac, "AUG 24 2012", "AUG 24 0212"),
         "The advisory's date is in the year 212, before any advisory of NHC's.", 8},
        {"no SUMMARY block", replaceAll(isaac, "SUMMARY OF", "SUMARY OF"),
         "This text is an NHC advisory, but it has no SUMMARY block.", 0},
        {"no UTC time", replaceAll(isaac, "\\.\\.\\.0300 UTC", ""),
         "This text is an NHC advisory, but its SUMMARY line gives no UTC time such as 0300 UTC.", 14},
        {"no LOCATION line", replaceAll(isaac, "LOCATION\\.\\.\\.17.7N 72.5W\n", ""),
         "This text is an NHC advisory, but its SUMMARY block has no LOCATION line.", 0},
        {"a LOCATION beyond the block",
         replaceAll(isaac, "LOCATION\\.\\.\\.17.7N 72.5W\n", "\nLOCATION...17.7N 72.5W\n"),
         "This text is an NHC advisory, but its SUMMARY block has no LOCATION line.", 0},
        {"no hemisphere letters", replaceAll(isaac, "17.7N 72.5W", "17.7 72.5"),
         "The advisory's position \"17.7 72.5\" is not a latitude and a longitude such as 17.7N 72.5W.", 16},
        {"latitude beyond 90", replaceAll(isaac, "17.7N 72.5W", "97.7N 72.5W"),
         "The advisory's latitude 97.7N is not a number of degrees up to 90.", 16},
        {"longitude beyond 180", replaceAll(isaac, "17.7N 72.5W", "17.7N 192.5W"),
         "The advisory's longitude 192.5W is not a number of degrees up to 180.", 16},
        {"a latitude that is no number", replaceAll(isaac, "17.7N 72.5W", "1.7.7N 72.5W"),
         "The advisory's latitude 1.7.7N is not a number of degrees up to 90.", 16},
        {"a wind that is no number", replaceAll(isaac, "70 MPH\\.\\.\\.110", "SEVENTY MPH...110"),
         "The advisory's maximum sustained winds \"SEVENTY MPH\" are not a number of mph.", 19},
        {"a wind beyond any storm's", replaceAll(isaac, "70 MPH\\.\\.\\.110", "7000 MPH...110"),
         "The advisory's maximum sustained winds of 7000 mph are more than any storm's.", 19},
        {"a TCM wind beyond any storm's", replaceAll(lee, "WINDS 105 KT", "WINDS 1050 KT"),
         "The advisory's maximum sustained winds of 1050 knots are more than any storm's.", 14},
        {"a pressure that is no number", replaceAll(isaac, "990 MB\\.\\.\\.", "99O MB..."),
         "The advisory's minimum central pressure \"99O MB\" is not a number of mb.", 21},
        {"a TCM without its centre", replaceAll(lee, "CENTER LOCATED NEAR", "CENTER NEAR"),
         "This text is an NHC forecast/advisory, but it has no line with the CENTER LOCATED NEAR its position.", 0},
        {"a TCM centre without its time", replaceAll(lee, " AT 11/0300Z", ""),
         "The advisory's CENTER LOCATED NEAR line gives no time such as AT 11/0300Z.", 8},
        {"a TCM centre on a day the month lacks", replaceAll(lee, "11/0300Z", "31/0300Z"),
         "The advisory's centre is given on day 31 of September 2023, which has no such day.", 8},
        {"a TCM centre days from its issuance", replaceAll(lee, "11/0300Z", "20/0300Z"),
         "The advisory's centre is given on day 20, but it was issued on September 11.", 8},
        {"a TCM wind that is no number", replaceAll(lee, "WINDS 105 KT", "WINDS 1O5 KT"),
         "The advisory's maximum sustained winds \"1O5 KT WITH GUSTS TO 130 KT.\" are not a number of knots.", 14},
        // the record's limits: every date in the years 1851 to 2100, a wind up to 250 kt, a pressure
        // from 850 to 1100 mb, each refused beyond them and never taken as its limit
        {"issued in 9999", replaceAll(isaac, "AUG 24 2012", "AUG 24 9999"),
         "The advisory's date is in the year 9999, after 2100.", 8},
        {"a TCM of 1 January 1851 whose centre was the night before",
         replaceAll(replaceAll(lee, "0300 UTC MON SEP 11 2023", "0300 UTC WED JAN 01 1851"), "AT 11/0300Z", "AT 31/2100Z"),
         "The advisory's position falls on 31 December 1850, outside the years 1851 to 2100.", 8},
        {"a TCP of the last evening of 2100, in UTC the next year",
         replaceAll(isaac, "1100 PM EDT FRI AUG 24 2012", "1100 PM EDT FRI DEC 31 2100"),
         "The advisory's position falls on 1 January 2101, outside the years 1851 to 2100.", 14},
        {"a wind over 250 kt in mph", replaceAll(isaac, "70 MPH\\.\\.\\.110", "345 MPH...110"),
         "The advisory's maximum sustained winds of 345 mph are more than any storm's.", 19},
        {"a TCM wind over 250 kt", replaceAll(lee, "WINDS 105 KT", "WINDS 255 KT"),
         "The advisory's maximum sustained winds of 255 knots are more than any storm's.", 14},
        {"a wind of too many digits", replaceAll(isaac, "70 MPH\\.\\.\\.110", "0000070 MPH...110"),
         "The advisory's maximum sustained winds \"0000070 MPH\" are too long a number for any storm's.", 19},
        {"a pressure of 1 mb", replaceAll(isaac, "990 MB\\.\\.\\.", "1 MB..."),
         "The advisory's minimum central pressure \"1 MB\" is not from 850 to 1100 mb, as any storm's is.", 21},
        {"a pressure of 9999 mb", replaceAll(lee, " 950 MB", " 9999 MB"),
         "The advisory's minimum central pressure \"9999 MB\" is not from 850 to 1100 mb, as any storm's is.", 13},
        {"a pressure of too many digits", replaceAll(isaac, "990 MB\\.\\.\\.", "0000990 MB..."),
         "The advisory's minimum central pressure \"0000990 MB\" is not from 850 to 1100 mb, as any storm's is.", 21},
        {"a latitude longer than a record holds", replaceAll(isaac, "17.7N 72.5W", "17.77777777777777777N 72.5W"),
         "The advisory's position \"17.77777777777777777N 72.5W\" is too long: a record holds a coordinate of at most 9 "
         "characters.",
         16},
        {"over 64 KiB", isaac + std::string(64 * 1024, ' '),
         "This text is longer than 64 KiB, far longer than an NHC advisory.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.text);
        // If a text is wrongly accepted, the record made from it is printed; the message check
        // below would have no sense then, so the test stops here.
        ASSERT_FALSE(r.ok) << r.record;
        EXPECT_EQ(r.record, c.message);
        EXPECT_EQ(r.line, c.line);
    }
}

// The other side of the limits refused above. 290 mph / 1.15078 is 252.0, which rounds to 250 kt
// and is taken, while 345 mph comes to 300 kt and is not. Issued at 1100 PM EDT on 30 December
// 2100, the position falls on the 31st in UTC, the last day allowed. The status stays the title's
// even at 250 kt, so TS there is expected.
TEST(Advisory, TheRecordsLimitsThemselvesAreRead) {
    const std::string isaac = fixture("tcp-isaac-2012-16.txt");
    const std::string lee = fixture("tcm-lee-2023-23.txt");
    struct Case {
        const char* what;
        std::string text;
        const char* record;
    } cases[] = {
        {"250 kt", replaceAll(lee, "WINDS 105 KT", "WINDS 250 KT"), "20230911 0300 62.2 22.6 HU 250 950"},
        {"290 mph, NHC's for 250 kt", replaceAll(isaac, "70 MPH\\.\\.\\.110", "290 MPH...110"),
         "20120825 0300 72.5 17.7 TS 250 990"},
        {"850 mb", replaceAll(lee, " 950 MB", " 850 MB"), "20230911 0300 62.2 22.6 HU 105 850"},
        {"1100 mb", replaceAll(isaac, "990 MB\\.\\.\\.", "1100 MB..."), "20120825 0300 72.5 17.7 TS 60 1100"},
        {"the first day of 1851",
         replaceAll(replaceAll(isaac, "1100 PM EDT FRI AUG 24 2012", "1100 AM EDT WED JAN 01 1851"),
                    "SUMMARY OF 1100 PM EDT\\.\\.\\.0300 UTC", "SUMMARY OF 1100 AM EDT...1500 UTC"),
         "18510101 1500 72.5 17.7 TS 60 990"},
        {"the last day of 2100 in UTC", replaceAll(isaac, "FRI AUG 24 2012", "THU DEC 30 2100"),
         "21001231 0300 72.5 17.7 TS 60 990"},
    };
    for (const Case& c : cases) {
        const Read r = read(c.text);
        // Not fatal, so one limit that fails does not hide the result of the others.
        EXPECT_TRUE(r.ok) << c.what << ": " << r.record;
        EXPECT_EQ(r.record, c.record) << c.what;
    }
}

// This check looks for a title within the first 64 KiB and is looser than ReadAdvisory, which also
// refuses by length and content. The files here hold storm names, dates and positions too, so
// those alone must not be enough.
TEST(Advisory, OnlyAdvisoriesLookLikeOne) {
    const std::string isaac = fixture("tcp-isaac-2012-16.txt");
    for (const char* other : {"bal122005.dat", "hurdat2-sample.txt", "bsh252020.dat"}) {
        const std::string text = fixture(other);
        EXPECT_FALSE(LooksLikeAdvisory(text.data(), static_cast<long>(text.size()))) << other;
    }
    // A typed track with a storm's name, a date and coordinates, but no advisory title.
    const std::string track = "ZELKMAP track 1\nAndrew\n19930620 07:00 79.20 14.07\n";
    EXPECT_FALSE(LooksLikeAdvisory(track.data(), static_cast<long>(track.size())));
    // Empty input comes as a null pointer with length 0, and the answer has to be no.
    EXPECT_FALSE(LooksLikeAdvisory(nullptr, 0));
    // an advisory too long to read still looks like one, so Open says why it is refused
    const std::string longer = isaac + std::string(64 * 1024, ' ');
    // The title is near the top, so the blanks added after it make no difference here, though they
    // take the text over the length that ReadAdvisory accepts.
    EXPECT_TRUE(LooksLikeAdvisory(longer.data(), static_cast<long>(longer.size())));
    // a title past the first 64 KiB is not looked for
    const std::string late = std::string(64 * 1024, '\n') + isaac;
    // The 65536 line feeds fill the searched part exactly, so the advisory begins at the first
    // byte beyond it.
    EXPECT_FALSE(LooksLikeAdvisory(late.data(), static_cast<long>(late.size())));
}

}  // namespace
