// The track as CSV, GeoJSON and KML: what each writes for a table of records, and the forecast's shapes.
#include "files/export.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Typed and best-track records, east and south, and two that do not parse.
const char* const kRecords[] = {
    "20050825 2230 80.1 26.0 HU 70 985",  // a hurricane of a best track
    "20050826 00:00 81.25 25.5",          // typed: no intensity
    "19930620 0700 -5.3 -14.07 TS 40",    // east and south
    "abc 12 xx 10.0",                     // no longitude
    "2005 082 80.0 27.0 SS",              // a date that does not read: no ISO time
    "20050231 1200 079.50 .5 EX 75",      // no such day; the record's own digits, made JSON numbers
    "only two",
};

// The track is shared by all tests, so it is cleared first: rows are stored by index, and those of
// a longer table before would otherwise remain. The two records that do not parse are stored too,
// since the exporter has to skip and count them.
void fillTable(const char* szName) {
    ClearTrack();
    for (int i = 0; i < (int)(sizeof kRecords / sizeof kRecords[0]); ++i) StoreRecord(i, kRecords[i]);
    StoreStormName(szName);
}

std::string exportOf(int nKind, const EXPORTINFO& info, int* pnUnplaced) {
    // The buffer is reused by each call; the returned string is a copy, so two exports can be
    // compared in one expression.
    static char buffer[EXPORT_MAX_BYTES];
    long cb = WriteExport(nKind, &info, buffer, sizeof buffer, pnUnplaced);
    EXPECT_GE(cb, 0);
    // A negative count means the export failed; it has been reported above and must not reach the
    // string as a length.
    return std::string(buffer, cb > 0 ? cb : 0);
}

TEST(Export, CsvHoldsEachPlacedPositionAsItsRecordSaysAndQuotesWhatNeedsIt) {
    // The comma and the quotes force CSV quoting: the field is wrapped in quotes and each quote
    // inside is doubled.
    fillTable("Kat, \"K\"");
    EXPORTINFO info{"NHC HURDAT2 best track", nullptr, nullptr};
    // Starts at a value no export can give, so a count that is never written fails the test.
    int nUnplaced = -1;
    // Records hold longitude positive west and the file wants it positive east: 80.1 becomes
    // -80.1, and -5.3 becomes 5.3. The category comes from the wind (70 kt is 1, 40 kt is TS), or
    // from the status when there is no wind, as with SS. A date that cannot be read leaves
    // time_utc empty, yet the record's own date and time are still written.
    EXPECT_EQ(exportOf(EXPORT_CSV, info, &nUnplaced),
              "storm,kind,time_utc,lat,lon,status,wind_kt,pressure_mb,category,forecast_hour,date,time\r\n"
              "\"Kat, \"\"K\"\"\",observed,2005-08-25T22:30:00Z,26.0,-80.1,HU,70,985,1,,20050825,2230\r\n"
              "\"Kat, \"\"K\"\"\",observed,2005-08-26T00:00:00Z,25.5,-81.25,,,,,,20050826,00:00\r\n"
              "\"Kat, \"\"K\"\"\",observed,1993-06-20T07:00:00Z,-14.07,5.3,TS,40,,TS,,19930620,0700\r\n"
              "\"Kat, \"\"K\"\"\",observed,,27.0,-80.0,SS,,,TS,,2005,082\r\n"
              "\"Kat, \"\"K\"\"\",observed,,0.5,-79.50,EX,75,,1,,20050231,1200\r\n");
    // The record without a longitude and the one with too few fields.
    EXPECT_EQ(nUnplaced, 2);
}

TEST(Export, AnEmptyTrackIsAValidEmptyFileOfEachKind) {
    ClearTrack();
    EXPORTINFO info{"", nullptr, nullptr};
    int n;
    EXPECT_EQ(exportOf(EXPORT_CSV, info, &n),
              "storm,kind,time_utc,lat,lon,status,wind_kt,pressure_mb,category,forecast_hour,date,time\r\n");
    // Still a complete FeatureCollection, so a program reading the file finds an empty list and no
    // syntax error.
    EXPECT_EQ(exportOf(EXPORT_GEOJSON, info, &n), "{\"type\":\"FeatureCollection\",\"features\":[\n]}\n");
    EXPECT_NE(exportOf(EXPORT_KML, info, &n).find("<Folder><name>Track</name>\n</Folder>"), std::string::npos);
}

TEST(Export, GeoJsonAndKmlEscapeTheNameAndCarryTheRecordsFields) {
    // The last two bytes are a control character and a single-byte e acute, which is not valid
    // UTF-8 by itself.
    fillTable("A<&>\"\\\x01\xE9");
    EXPORTINFO info{"NHC ATCF b-deck", nullptr, nullptr};
    int n;
    std::string json = exportOf(EXPORT_GEOJSON, info, &n);
    EXPECT_NE(json.find("\"storm\":\"A<&>\\\"\\\\\\u0001\xC3\xA9\""), std::string::npos) << json.substr(0, 300);
    // Longitude comes first in GeoJSON. The position without a readable time is still part of the
    // line, and 079.50 and .5 lose or gain a zero because JSON allows neither form.
    EXPECT_NE(json.find("\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[-80.1,26.0],[-81.25,25.5],[5.3,-14.07],"
                        "[-80.0,27.0],[-79.50,0.5]]}"),
              std::string::npos);
    EXPECT_NE(json.find("\"time_utc\":\"2005-08-25T22:30:00Z\",\"lat\":26.0,\"lon\":-80.1,\"status\":\"HU\",\"wind_kt\":70,"
                        "\"pressure_mb\":985,\"category\":\"1\",\"forecast_hour\":null,\"date\":\"20050825\",\"time\":\"2230\""),
              std::string::npos);
    EXPECT_NE(json.find("\"time_utc\":null,\"lat\":27.0"), std::string::npos);
    std::string kml = exportOf(EXPORT_KML, info, &n);
    // XML 1.0 cannot hold the control character even as a reference, so U+FFFD, the bytes EF BF
    // BD, stands in its place.
    EXPECT_NE(kml.find("<Document><name>A&lt;&amp;&gt;&quot;\\\xEF\xBF\xBD\xC3\xA9</name>"), std::string::npos);
    EXPECT_NE(kml.find("<name>2230 UTC AUG 25</name>"), std::string::npos);
    EXPECT_NE(kml.find("<description>25 Aug 2005 22:30 UTC \xC2\xB7 26.0\xC2\xB0 N 80.1\xC2\xB0 W"), std::string::npos);
    EXPECT_NE(kml.find("<styleUrl>#category-1</styleUrl>"), std::string::npos);
    EXPECT_NE(kml.find("<Point><coordinates>5.3,-14.07</coordinates></Point>"), std::string::npos);
    EXPECT_EQ(kml.find("Forecast"), std::string::npos) << "no forecast held";
}

FORECAST lee() {
    FORECAST f;
    // The loop below uses nPoints as its index, so it must start at 0; a zero nStage means
    // tropical.
    std::memset(&f, 0, sizeof f);
    f.bHeld = TRUE;
    std::strcpy(f.szId, "AL132023");
    std::strcpy(f.szName, "LEE");
    f.nAdvisory = 23;
    f.tmAdvisory = UTCTIME{2023, 9, 11, 3, 0};
    f.nAdvisoryHour = 3;
    f.fLon = 62.2f, f.fLat = 22.6f, f.nWind = 105;
    // The 50 kt row has two quadrants of zero, so its area covers only the NE and NW sides.
    short anRadii[RADII_THRESHOLDS][RADII_QUADRANTS] = {{65, 40, 40, 55}, {110, 0, 0, 90}, {150, 140, 100, 140}};
    std::memcpy(f.anRadii, anRadii, sizeof anRadii);
    // hour, west, north, knots, day and hour of September 2023
    const float afPoint[][6] = {{12, 63.1f, 23.1f, 115, 11, 12}, {24, 64.4f, 23.6f, 120, 12, 0}, {48, 66.4f, 24.6f, 110, 13, 0},
                                {72, 67.7f, 26.5f, 95, 14, 0},   {96, 67.9f, 30.2f, 85, 15, 0}, {120, 67.0f, 35.5f, 70, 16, 0}};
    for (const auto& p : afPoint) {
        FORECASTPOINT& pt = f.aPoint[f.nPoints++];
        pt.nHour = (int)p[0];
        pt.fLon = p[1], pt.fLat = p[2], pt.nWind = (int)p[3];
        pt.tmValid = UTCTIME{2023, 9, (int)p[4], (int)p[5], 0};
    }
    // The sixth point, +120 h, which the CSV then writes with status EX.
    f.aPoint[5].nStage = STAGE_POSTTROP;
    return f;
}

TEST(Export, TheForecastFollowsTheTrackInEachKind) {
    fillTable("Lee 2023");
    FORECAST f = lee();
    EXPORTINFO info{"NHC advisories", &f, nullptr};
    int n;
    std::string csv = exportOf(EXPORT_CSV, info, &n);
    // A forecast point has no pressure, so that field stays empty; HU and category 4 follow from
    // the 115 kt.
    EXPECT_NE(csv.find("Lee 2023,forecast,2023-09-11T12:00:00Z,23.1,-63.1,HU,115,,4,12,20230911,1200\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",forecast,"), std::string::npos);
    // The stage changes the status to EX, but the category still follows the wind: 70 kt is 1.
    EXPECT_NE(csv.find("35.5,-67.0,EX,70,,1,120,"), std::string::npos) << "post-tropical at 120 h";
    std::string json = exportOf(EXPORT_GEOJSON, info, &n);
    // The line starts at the present centre, 62.2 W 22.6 N, and only then goes to the +12 h point.
    EXPECT_NE(json.find("\"kind\":\"forecast track\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[-62.2,22.6],[-63.1,23.1]"),
              std::string::npos);
    EXPECT_NE(json.find("\"kind\":\"cone\"},\"geometry\":{\"type\":\"Polygon\""), std::string::npos);
    EXPECT_NE(json.find("\"kind\":\"wind 50 kt\"},\"geometry\":{\"type\":\"MultiPolygon\""), std::string::npos);
    std::string kml = exportOf(EXPORT_KML, info, &n);
    EXPECT_NE(kml.find("<Folder><name>Forecast</name>"), std::string::npos);
    EXPECT_NE(kml.find("<name>Cone of uncertainty</name><styleUrl>#cone</styleUrl>"), std::string::npos);
}

TEST(Export, KindFromTheExtension) {
    // The case of the extension does not count.
    EXPECT_EQ(ExportKindOf("/tmp/a.CSV"), EXPORT_CSV);
    EXPECT_EQ(ExportKindOf("storm.geojson"), EXPORT_GEOJSON);
    EXPECT_EQ(ExportKindOf("Katrina 2005.kml"), EXPORT_KML);
    EXPECT_EQ(ExportKindOf("a.kmz"), 0);
    // A name that is only an extension has no kind; 0 is the answer for whatever cannot be
    // exported.
    EXPECT_EQ(ExportKindOf(".kml"), 0);
    EXPECT_EQ(ExportKindOf("track.trk"), 0);
}

// A season under the track: each storm of two positions a LineString with its name, east-positive.
TEST(Export, GeoJsonAndKmlHoldEachStormOfTheSeasonAsItsLine) {
    // Static because a SEASON is too large for the stack.
    static SEASON season;
    std::memset(&season, 0, sizeof season);
    season.nYear = 1998;
    const struct {
        const char* name;
        std::vector<SEASONPOINT> points;
    } storms[] = {
        {"Mitch 1998", {{80.0f, 16.0f, 19981027, 1200, {"HU", 130, 924}}, {83.8f, 17.2f, 19981027, 1800, {"HU", 155, 905}}}},
        {"AL151998", {{70.0f, 20.0f, 19981101, 0, {"TD", 25, 1008}}}},  // one position: no line
        {"Zo\xEB & <Z> 1998", {{-5.5f, 40.0f, 19981201, 0, {"EX", 40, 990}}, {-6.0f, 41.0f, 19981201, 600, {"EX", 35, 995}}}},
    };
    for (const auto& storm : storms) {
        SEASONSTORM& st = season.aStorm[season.nStorms++];
        std::strcpy(st.szName, storm.name);
        // Storms share one array of points, so nFirst is taken before the storm's own are added:
        // the three start at 0, 2 and 3.
        st.nFirst = season.nPoints;
        st.nPoints = static_cast<int>(storm.points.size());
        for (const SEASONPOINT& p : storm.points) season.aPoint[season.nPoints++] = p;
    }
    // The track is filled as well, so that the order of season and track in the file can be
    // checked.
    fillTable("Andrew");
    EXPORTINFO info{"NHC HURDAT2 best track", nullptr, &season};
    int n;
    const std::string json = exportOf(EXPORT_GEOJSON, info, &n);
    EXPECT_NE(json.find("{\"type\":\"Feature\",\"properties\":{\"storm\":\"Mitch 1998\",\"source\":\"NHC HURDAT2 best "
                        "track\",\"kind\":\"season\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[-80.0,16.0],"
                        "[-83.8,17.2]]}}"),
              std::string::npos)
        << json.substr(0, 400);
    EXPECT_NE(json.find("\"storm\":\"Zo\xC3\xAB & <Z> 1998\""), std::string::npos);
    // Here -5.5 in the west-positive season is 5.5 degrees east.
    EXPECT_NE(json.find("[[5.5,40.0],[6.0,41.0]]"), std::string::npos);
    EXPECT_EQ(json.find("AL151998"), std::string::npos);
    EXPECT_LT(json.find("\"kind\":\"season\""), json.find("\"kind\":\"track\"")) << "under the track, as on the map";
    const std::string kml = exportOf(EXPORT_KML, info, &n);
    EXPECT_NE(kml.find("<Folder><name>Season</name>\n<Placemark><name>Mitch 1998</name><styleUrl>#season</styleUrl>"
                       "<LineString><tessellate>1</tessellate><coordinates>-80.0,16.0 -83.8,17.2</coordinates>"),
              std::string::npos);
    EXPECT_NE(kml.find("<name>Zo\xC3\xAB &amp; &lt;Z&gt; 1998</name>"), std::string::npos);
    EXPECT_EQ(exportOf(EXPORT_CSV, info, &n), exportOf(EXPORT_CSV, EXPORTINFO{"NHC HURDAT2 best track", nullptr, nullptr}, &n))
        << "a spreadsheet holds the track's positions alone";
}

}  // namespace
