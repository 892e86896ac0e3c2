// The base map generator: it reproduces the committed files, and its rules hold on tiny made-up maps.
#include "dcw.h"
#include "encode.h"
#include "geography.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zelk::basemap {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector and no error, so two missing files would
// compare equal.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the generator as a separate process, as a user would, and compares its three outputs with
// the files in the source tree.
TEST(Generator, ReproducesTheCommittedFilesByteForByte) {
    const char* root = std::getenv("ZELK_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "ZELK_SOURCE_DIR names the source tree";
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("zelk-basemap-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The single quotes hold a path with blanks together as one argument when the shell splits the
    // command.
    const std::string command = std::string("'") + ZELK_BASEMAP_EXE + "' '" + ZELK_DCW_FILE + "' '" +
                                (dir / "map.bmp").string() + "' '" + (dir / "map.ico").string() + "' '" +
                                (dir / "map.svg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path source = root;
    const Bytes bitmap = readFile(dir / "map.bmp");
    const Bytes icon = readFile(dir / "map.ico");
    const Bytes svg = readFile(dir / "map.svg");
    // The outputs are in memory by now, so the folder can go before the comparisons, whatever they
    // find.
    fs::remove_all(dir);
    // Without this, an unreadable output and an unreadable committed bitmap would pass as equal.
    EXPECT_FALSE(bitmap.empty());
    EXPECT_TRUE(bitmap == readFile(source / "res/ZELKMAP.bmp")) << "run the basemap_update target";
    EXPECT_TRUE(icon == readFile(source / "res/ZELKMAP.ico")) << "run the basemap_update target";
    EXPECT_TRUE(svg == readFile(source / "res/zelkmap.svg")) << "run the basemap_update target";
}

TEST(Generator, MissingDataFileIsAnError) { EXPECT_THROW(DcwFile("/nonexistent/dcw.nc"), std::runtime_error); }

TEST(Generator, DataHoldsTheRegionsOfTheMap) {
    const DcwFile file(ZELK_DCW_FILE);
    std::vector<std::string> codes;
    for (const Region& r : loadRegions(file)) codes.push_back(r.area.code);
    for (const char* code : {"USFL", "USTX", "MX", "GT", "CU", "HT", "DO", "BS", "PR"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    // Codes are compared whole, so the states USFL and USTX above do not count as US.
    for (const char* code : {"US", "CA", "USCA", "CO", "VE"})
        EXPECT_EQ(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// ---- rules on made-up regions --------------------------------------------------------------

Ring square(double left, double top, double right, double bottom) {
    // A closed ring: the first corner is repeated at the end. Edges are in pixel units with y
    // growing downwards, so square(30, 43, 50, 53) holds the centres of columns 30 to 49 and rows
    // 43 to 52.
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

Region region(const char* code, Kind kind, std::vector<Ring> rings) { return {{code, std::move(rings)}, kind}; }

TEST(Rasterize, PixelsWhoseCentresLieInsideBelongToTheRing) {
    // Centres 10.5 .. 19.5 lie inside 10.2 .. 19.8; 9.5 and 20.5 do not.
    const Ownership owners = rasterize({region("AA", Kind::Island, {square(10.2, 30.2, 19.8, 39.8)})});
    // The scan goes two pixels beyond the expected land on each side, so land spilling over an
    // edge fails too.
    for (int y = 28; y <= 42; ++y)
        for (int x = 8; x <= 22; ++x)
            EXPECT_EQ(owners.land(x, y), x >= 10 && x <= 19 && y >= 30 && y <= 39) << x << "," << y;
}

// The square runs on to x = 600, so the centre of column 549 lies inside it; that column must stay
// free of land all the same.
TEST(Rasterize, LandNeverReachesTheLastColumn) {
    const Ownership owners = rasterize({region("AA", Kind::Island, {square(540, 100, 600, 110)})});
    EXPECT_TRUE(owners.land(548, 105));
    EXPECT_FALSE(owners.land(549, 105));
}

// The sides are 0.45 and 0.3, which gives areas of about 0.2 and 0.09. Neither square holds a
// centre: the first begins at 100.55, just past 100.5.
TEST(Rasterize, IsletsKeepOnePixelFromATenthOfAPixelUp) {
    // Both squares lie between pixel centres; 0.2 square pixels reach the islet area, 0.09 do not.
    const Ownership owners = rasterize({region("AA", Kind::Island, {square(100.55, 50.55, 101.0, 51.0)}),
                                        region("BB", Kind::Island, {square(200.6, 50.6, 200.9, 50.9)})});
    EXPECT_TRUE(owners.land(100, 50));
    EXPECT_FALSE(owners.land(200, 50));
    // Counting over both squares' surroundings shows that the islet got a single pixel and that
    // the smaller square left none in a neighbouring pixel.
    int land = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 90; x < 210; ++x) land += owners.land(x, y);
    EXPECT_EQ(land, 1);
}

class Paint : public ::testing::Test {
protected:
    // The ownership must come from the same regions that are drawn, so it is rasterized here first
    // and both are handed on together.
    void paint(const std::vector<Region>& regions) {
        regions_ = regions;
        owners_ = rasterize(regions_);
        drawGeography(canvas_, regions_, owners_);
    }
    std::uint8_t at(int x, int y) const { return canvas_.at(x, y); }

    std::vector<Region> regions_;
    Ownership owners_;
    // No check in these tests expects kYellow, so a pixel that drawing should have covered but
    // left alone shows up as a failure.
    Canvas canvas_{kWidth, kHeight, kYellow};
};

// Mainland: a western country of x 30..49 (left) beside one of x 50..69, north of them a state.
// Between grid lines 13/27/41/55/69 and rows 41/55/69 nothing below tests a grid pixel by chance.
std::vector<Region> mainland() {
    return {region("MX", Kind::Western, {square(30, 43, 50, 53)}),
            region("GT", Kind::Western, {square(50, 43, 70, 53)}),
            region("USTX", Kind::Northern, {square(30, 33, 70, 43)})};
}

TEST_F(Paint, CoastIsOneBlackPixelInsideTheLand) {
    paint(mainland());
    for (int x = 30; x <= 69; ++x) EXPECT_EQ(at(x, 33), kBlack) << x;  // north coast of the state
    // The countries end at y = 53, so their last row of centres is 52. The range includes x = 49,
    // where the border between the two countries meets the coast: black wins there.
    for (int x = 30; x <= 69; ++x) EXPECT_EQ(at(x, 52), kBlack) << x;  // south coast
    for (int y = 33; y <= 52; ++y) EXPECT_EQ(at(30, y), kBlack) << y;  // west coast
    EXPECT_EQ(at(29, 40), kBlue);
    EXPECT_EQ(at(35, 35), kDarkGreen);
    EXPECT_EQ(at(35, 50), kLightGrey);
}

TEST_F(Paint, BordersAreOnePixelWideMagentaBetweenWesternCountriesBlackElsewhere) {
    paint(mainland());
    // Row 43 is checked in the loop below, and row 52 is left out because it is coast.
    for (int y = 44; y <= 51; ++y) {
        EXPECT_EQ(at(49, y), kMagenta) << y;  // the left one of the two unlike neighbours
        EXPECT_EQ(at(48, y), kLightGrey) << y;
        EXPECT_EQ(at(50, y), kLightGrey) << y;
    }
    // Columns 30 and 69 are left out as coast. At x = 49 the magenta border starts right under the
    // black one, in row 43.
    for (int x = 31; x <= 68; ++x) {
        EXPECT_EQ(at(x, 42), kBlack) << x;  // the upper one: the state's side
        EXPECT_EQ(at(x, 43), x == 49 ? kMagenta : kLightGrey) << x;
    }
}

// The coast takes the outer pixel all round, so a w x h island keeps (w - 2) x (h - 2) pixels of
// fill: 1, 2 and 3 for the small ones. The islands are further rings of the Western regions MX and
// GT, so the kind alone does not decide the fill.
TEST_F(Paint, IslandsOfWesternCountriesAreDarkGreenAndTheSmallestBrightGreen) {
    auto regions = mainland();
    regions[0].area.rings.push_back(square(100, 100, 110, 110));  // a 10 x 10 island of MX
    regions[1].area.rings.push_back(square(200, 100, 203, 103));  // 3 x 3: one pixel of fill
    regions[1].area.rings.push_back(square(300, 100, 304, 103));  // 4 x 3: two pixels of fill
    regions[1].area.rings.push_back(square(400, 100, 405, 103));  // 5 x 3: three, stays dark green
    paint(regions);
    EXPECT_EQ(at(105, 105), kDarkGreen);
    EXPECT_EQ(at(100, 105), kBlack);
    EXPECT_EQ(at(201, 101), kGreen);
    EXPECT_EQ(at(301, 101), kGreen);
    EXPECT_EQ(at(302, 101), kGreen);
    for (int x = 401; x <= 403; ++x) EXPECT_EQ(at(x, 101), kDarkGreen) << x;
}

// HT lies west of DO but comes after it in the list: the border still falls on the left pixel,
// column 109, so list order does not matter.
TEST_F(Paint, HispaniolaBorderIsMagentaOtherIslandBordersBlack) {
    paint({region("DO", Kind::Island, {square(110, 100, 130, 110)}),
           region("HT", Kind::Island, {square(100, 100, 110, 110)}),
           region("MF", Kind::Island, {square(200, 100, 210, 110)}),
           region("SX", Kind::Island, {square(210, 100, 220, 110)}),
           region("USFL", Kind::Northern, {square(300, 100, 400, 200)})});
    EXPECT_EQ(at(109, 105), kMagenta);
    EXPECT_EQ(at(209, 105), kBlack);
    EXPECT_EQ(at(208, 105), kDarkGreen);
}

// The size is a 14-byte file header, a 40-byte info header, 16 palette entries of 4 bytes and two
// rows of 4 bytes. Three 4-bit pixels fill a byte and a half, padded to 4 bytes: the bottom row 4,
// 5, 6 comes first as 45 60 00 00.
TEST(Encode, RowsAreBottomUpHighNibbleLeftAndPaddedToWords) {
    Canvas c(3, 2, 0);
    c.set(0, 0, 1), c.set(1, 0, 2), c.set(2, 0, 3);
    c.set(0, 1, 4), c.set(1, 1, 5), c.set(2, 1, 6);
    const Bytes b = encodeBitmap(c);
    ASSERT_EQ(b.size(), 14u + 40 + 64 + 8);
    // Pixel data starts after the headers and palette, at 14 + 40 + 64 = 118.
    const Bytes rows(b.begin() + 118, b.end());
    EXPECT_EQ(rows, (Bytes{0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0}));
}

}  // namespace
}  // namespace zelk::basemap
