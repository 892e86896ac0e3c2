// Save as KML, GeoJSON and CSV in the real program, each file read back by GDAL, the reader GIS
// programs use: the same points and times, valid polygons, and the positions that do not parse
// left out and told. The track's file and its changed flag stay as they were.
#include "tests/e2e/session.h"
#include "tests/files/fixture.h"
#include "tests/temp_folder.h"

#include "files/advisory.h"
#include "shell/DOCUMENT.h"
#include "track/forecast.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

// What a command prints, with its status.
std::string output(const std::string& command, int* status = nullptr) {
    std::string out;
    // The shell folds stderr into the pipe, so an error from ogrinfo shows in the text a failed
    // assertion prints. If the pipe cannot be opened, the result is empty and *status keeps the
    // value it had.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    // pclose waits for the command to end and gives its wait status, not the bare exit code; 0
    // still means a normal exit with 0.
    const int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

// Counts matches that do not overlap, as each search resumes past the last match: "aa" is found
// twice in "aaaa". `what` must not be empty, or the search would never move on.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

bool haveOgrinfo() { return std::system("command -v ogrinfo >/dev/null 2>&1") == 0; }

// saveAs only queues steps; the files are there once run() has played them, so ogrinfo can be
// called only after run().
class Export : public ProgramTest {
protected:
    Script script;
    TempFolder folder{"e2e-export"};

    // Lee 2023: two best-track positions, a typed one, one east and south, one that does not
    // parse; and advisory 23's forecast.
    void SetUp() override {
        ProgramTest::SetUp();
        // Longitude precedes latitude and counts west as positive: 61.4 22.1 is read back as POINT
        // (-61.4 22.1), and -5.3 -14.07 as POINT (5.3 -14.07).
        const char* const rows[] = {"20230910 1800 61.4 22.1 HU 105 952", "20230911 0000 61.9 22.4 HU 105 950",
                                    "20230911 06:00 62.5 22.8", "20230911 1200 -5.3 -14.07 TS 40", "abc 1200 x 23.0"};
        for (int i = 0; i < 5; ++i) StoreRecord(i, rows[i]);
        // The comma and the quotes would split or end a CSV field that was not quoted and escaped.
        StoreStormName("Lee, \"2023\"");
        // Static, so the pointer given to StoreForecast stays valid after SetUp returns.
        static ADVISORY advisory;
        FILEERROR error;
        const std::string tcm = fixture("tcm-lee-2023-23.txt");
        ASSERT_TRUE(ReadAdvisory(tcm.data(), (long)tcm.size(), &advisory, &error)) << error.szText;
        StoreForecast(&advisory.rows.forecast);
        // With both marked saved, saveAs can check that an export leaves the track unchanged, and
        // run() can close the window with no step to answer a save question.
        MarkTrackSaved();
        MarkForecastSaved();
    }
    // The steps run later, inside runProgram, so they hold the path by value. Between calls only
    // the extension typed differs, and it alone picks the kind of file.
    void saveAs(const fs::path& path) {
        script.onMain([] { clickBar("&File"); });
        script.onPopup([] { clickPopupItem("Save &as..."); });
        script.onCommon([path] {
            ASSERT_NE(fileDialog(), nullptr) << commonTitle();
            typeFileName(path.string());
        });
        script.onCommon([] {
            ASSERT_NE(messageBox(), nullptr) << "the position that does not parse is told";
            EXPECT_EQ(messageText().find("1 position could not be placed and is not in the file."), 0u) << messageText();
            pressButton(QMessageBox::Ok);
        });
        script.onMain([path] {
            EXPECT_TRUE(fs::exists(path)) << path;
            EXPECT_EQ(std::string(szFileName), "") << "an export is never the file Save writes to";
            EXPECT_FALSE(TrackChanged());
        });
    }
    void run() {
        script.onMain([] { requestClose(hWndMain); });
        // The checks inside the steps count only if the steps were played, hence the test for none
        // left.
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
};

TEST_F(Export, GdalReadsEachKindBackWithTheSamePointsTimesAndValidShapes) {
    if (!haveOgrinfo()) GTEST_SKIP() << "ogrinfo (Debian's gdal-bin) is not installed: the files cannot be read back";
    const fs::path dir = folder.path();
    saveAs(dir / "lee.csv");
    saveAs(dir / "lee.geojson");
    saveAs(dir / "lee.kml");
    run();

    int status = 0;
    // The -oo options name the columns GDAL builds the points from; without them the rows would
    // have no geometry to print.
    const std::string csv = output("ogrinfo -ro -al -q " + (dir / "lee.csv").string() +
                                   " -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat", &status);
    ASSERT_EQ(status, 0) << csv;
    EXPECT_EQ(count(csv, "OGRFeature"), 4 + 6) << "four positions placed, six forecast points";
    EXPECT_NE(csv.find("POINT (-61.4 22.1)"), std::string::npos) << csv;
    EXPECT_NE(csv.find("POINT (5.3 -14.07)"), std::string::npos) << "east and south";
    EXPECT_NE(csv.find("time_utc (String) = 2023-09-11T06:00:00Z"), std::string::npos);
    EXPECT_NE(csv.find("storm (String) = Lee, \"2023\""), std::string::npos) << "the quoted name whole";
    EXPECT_NE(csv.find("POINT (-67 35.5)"), std::string::npos) << "the 120 h point";

    // ST_IsValid comes with the SQLite dialect; OGR's own SQL does not have it.
    const std::string json = output("ogrinfo -ro -q " + (dir / "lee.geojson").string() +
                                    " -dialect SQLite -sql \"SELECT kind, ST_IsValid(geometry) AS valid, "
                                    "GeometryType(geometry) AS type FROM lee\"", &status);
    ASSERT_EQ(status, 0) << json;
    // This would also hold for no features at all, 0 against 0; the counts that follow rule that
    // out.
    EXPECT_EQ(count(json, "valid (Integer) = 1"), count(json, "OGRFeature")) << json;
    EXPECT_EQ(count(json, "kind (String) = observed"), 4);
    // The line end keeps out a kind that merely begins with "forecast".
    EXPECT_EQ(count(json, "kind (String) = forecast\n"), 6);
    // The match spans three lines in the order of the SELECT, which ties kind, validity and type
    // to one feature; reordering the columns would break it.
    EXPECT_NE(json.find("kind (String) = cone\n  valid (Integer) = 1\n  type (String) = POLYGON"), std::string::npos) << json;
    for (const char* kt : {"34", "50", "64"})
        EXPECT_NE(json.find(std::string("kind (String) = wind ") + kt + " kt\n  valid (Integer) = 1\n  type (String) = MULTIPOLYGON"),
                  std::string::npos) << kt;

    const std::string kml = output("ogrinfo -ro -q " + (dir / "lee.kml").string() +
                                   " -dialect SQLite -sql \"SELECT Name, ST_IsValid(geometry) AS valid FROM Forecast\"", &status);
    ASSERT_EQ(status, 0) << kml;
    EXPECT_NE(kml.find("Name (String) = Cone of uncertainty\n  valid (Integer) = 1"), std::string::npos) << kml;
    const std::string track = output("ogrinfo -ro -al -q " + (dir / "lee.kml").string() + " Track");
    EXPECT_NE(track.find("Name (String) = 0600 UTC SEP 11"), std::string::npos) << track;
    // The bracket is left open, so a height after the latitude would match too.
    EXPECT_NE(track.find("POINT (-62.5 22.8"), std::string::npos);
}

}  // namespace
