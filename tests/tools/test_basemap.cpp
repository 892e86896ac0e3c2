// The committed base map res/ZELKMAP.bmp and program icon res/ZELKMAP.ico, checked rule by rule.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// With the variable unset the path is relative to the working directory. A file that cannot be
// opened gives an empty vector, not an error, so callers check the size.
Bytes readSourceFile(const std::string& relative) {
    const char* root = std::getenv("ZELK_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads go through at(), so an offset past the end throws instead of reading stray memory. The
// bytes 0x35 0x02 give 0x0235, which is 565.
std::uint32_t le16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

constexpr int kWidth = 565;
constexpr int kHeight = 375;
// 565 pixels of 4 bits take 282.5 bytes, so 283, and rows are padded to a multiple of four.
constexpr int kRowBytes = 284;
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kPixelOffset = kFileHeader + kInfoHeader + 16 * 4;
// Last column and row of the map area, both inclusive: 550 by 358 pixels. The 15 columns to the
// right and the 17 rows below are margin.
constexpr int kMapLastX = 549;
constexpr int kMapLastY = 357;

// These are indices into kTable, the values that a 4-bit pixel holds.
constexpr std::uint8_t kBlack = 0, kDarkGreen = 2, kGrey = 7, kLightGrey = 8, kGreen = 10, kYellow = 11, kBlue = 12,
                       kMagenta = 13, kCyan = 14;

// The standard 16-colour table as red, green, blue.
constexpr std::array<std::array<int, 3>, 16> kTable{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// Column of the drawn meridian 100 - k; the lines of 80, 75, 70 and 65 W stand at 275, 344, 413, 482.
int meridianX(int k) {
    // At multiples of 5 the product is a whole number, and the small term keeps a rounding error
    // from flooring it one too low. For k = 20 it gives 276, which the next line moves to 275; k =
    // 5, 10 and 15 stay at 69, 138 and 207.
    const int x = static_cast<int>(std::floor(13.8 * k + 1e-9));
    return (k == 20 || k == 25 || k == 30 || k == 35) ? x - 1 : x;
}
// Row of the drawn parallel 40 - k. Unlike the meridians, no line is shifted: k = 25 stands at
// 345.
int parallelY(int k) { return static_cast<int>(std::floor(13.8 * k + 1e-9)); }

struct Box {
    int left, top, right, bottom;  // inclusive
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Label {
    int number;
    Box box;
};

// Boxes are 12 by 7 pixels: two digits of 5 columns with a gap of 2. Parallels 39 to 15 are
// labelled in the right margin and meridians 99 to 61 in the bottom one. The geometry tests and
// the digit test both rely on these positions.
std::vector<Label> expectedLabels() {
    std::vector<Label> labels;
    for (int k = 1; k <= 25; ++k) labels.push_back({40 - k, {552, parallelY(k) - 2, 563, parallelY(k) + 4}});
    // The label of 14 breaks the pattern: parallelY(26) is 358, just below the map area, and the
    // rule above would give rows 356 to 362. It stands one row higher.
    labels.push_back({14, {552, 355, 563, 361}});
    for (int k = 1; k <= 39; ++k) {
        // Odd meridians take the upper row and even ones the lower, so neighbouring labels are
        // staggered; the lines are just 13 or 14 pixels apart and a label is 12 wide.
        const int top = (100 - k) % 2 ? 359 : 366;
        labels.push_back({100 - k, {meridianX(k) - 6, top, meridianX(k) + 5, top + 6}});
    }
    return labels;
}

constexpr Box kCornerMark{0, 367, 13, 374};

// Unpacks 4-bit bitmap rows into one byte per pixel with row 0 at the top, so the tests can use
// map coordinates directly. It serves both the map and the icon, which differ in offset, size and
// row length. A file too short for its rows makes the constructor throw.
class Picture {
public:
    Picture(const Bytes& file, std::size_t offset, int width, int height, int rowBytes)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are stored bottom up and the left pixel of a pair is the high nibble. In
                // the map, pixel (3, 0) lies in file row 374, byte 1, low nibble.
                const std::uint8_t b = file.at(offset + static_cast<std::size_t>((height - 1 - y) * rowBytes + x / 2));
                pixels_[static_cast<std::size_t>(y * width + x)] = x % 2 ? b & 0x0F : b >> 4;
            }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Coordinates are not checked. They must lie inside the picture; x = -1 would land on the end
    // of the row above.
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// Loads the bitmap once per suite and shares it through static members, since the tests only read
// it. The accessors are static too, so lambdas without captures can call them and at can be passed
// as a plain function pointer. Icon inherits the suite hooks and so loads the map again for its
// own tests.
class BaseMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        file_ = new Bytes(readSourceFile("res/ZELKMAP.bmp"));
        // A file shorter than 118 + 106500 bytes leaves map_ null. SetUp then fails each test with
        // a clear message, where unpacking would throw.
        if (file_->size() >= kPixelOffset + kRowBytes * kHeight)
            map_ = new Picture(*file_, kPixelOffset, kWidth, kHeight, kRowBytes);
    }
    static void TearDownTestSuite() {
        delete map_;
        delete file_;
        // Cleared because a derived suite uses the same pointers, and SetUp takes a non-null map_
        // as a sign that loading worked.
        map_ = nullptr;
        file_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(map_, nullptr) << "res/ZELKMAP.bmp is missing or short"; }

    static const Bytes& file() { return *file_; }
    static std::uint8_t at(int x, int y) { return map_->at(x, y); }

    template <typename F>
    static void forMapArea(F f) {
        for (int y = 0; y <= kMapLastY; ++y)
            for (int x = 0; x <= kMapLastX; ++x) f(x, y, at(x, y));
    }

    // Calls f for every 4-neighbour of (x, y) inside the map area.
    template <typename F>
    static void forNeighbours(int x, int y, F f) {
        constexpr int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& [dx, dy] : d) {
            const int nx = x + dx, ny = y + dy;
            // Neighbours in the margins are left out, so a corner pixel such as (0, 0) gets two
            // calls instead of four.
            if (nx >= 0 && nx <= kMapLastX && ny >= 0 && ny <= kMapLastY) f(nx, ny, at(nx, ny));
        }
    }

private:
    static inline Bytes* file_ = nullptr;
    static inline Picture* map_ = nullptr;
};

// Searches the 39 lines instead of inverting the formula, because four of them are shifted. Column
// 0 is the frame and does not count as a grid column.
bool isGridColumn(int x) {
    for (int k = 1; k <= 39; ++k)
        if (meridianX(k) == x) return true;
    return false;
}
bool isGridRow(int y) {
    for (int k = 1; k <= 25; ++k)
        if (parallelY(k) == y) return true;
    return false;
}

// ---- format ------------------------------------------------------------------------------

TEST_F(BaseMap, FileHeaderPointsAtTheRowsAndNothingFollowsTheLastRow) {
    // 106500 is 375 rows of 284 bytes.
    EXPECT_EQ(file().size(), kPixelOffset + 106500u);
    EXPECT_EQ(file()[0], 'B');
    EXPECT_EQ(file()[1], 'M');
    EXPECT_EQ(le32(file(), 2), file().size());
    EXPECT_EQ(le32(file(), 6), 0u);
    EXPECT_EQ(le32(file(), 10), kPixelOffset);
}

TEST_F(BaseMap, InfoHeaderFields) {
    // Offsets are relative to the start of the info header, and size picks a 16-bit or a 32-bit
    // read. Zero colours used stands for the full table of 16 at this bit count.
    const struct {
        const char* field;
        std::size_t at, size;
        std::uint32_t value;
    } fields[] = {
        {"size", 0, 4, 40},
        {"width", 4, 4, 565},
        {"height", 8, 4, 375},
        {"planes", 12, 2, 1},
        {"bit count", 14, 2, 4},
        {"compression", 16, 4, 0},
        {"image size", 20, 4, 106500},
        {"x resolution", 24, 4, 0},
        {"y resolution", 28, 4, 0},
        {"colours used", 32, 4, 0},
        {"colours important", 36, 4, 16},
    };
    for (const auto& f : fields) {
        const std::size_t at = kFileHeader + f.at;
        EXPECT_EQ(f.size == 2 ? le16(file(), at) : le32(file(), at), f.value) << f.field;
    }
}

TEST_F(BaseMap, ColourTableIsTheStandardSixteen) {
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = kFileHeader + kInfoHeader + 4 * i;
        // The file stores blue, green, red and a reserved byte, while kTable is in red, green,
        // blue order, hence the reversed indices.
        EXPECT_EQ(file()[at + 0], kTable[i][2]) << "blue of " << i;
        EXPECT_EQ(file()[at + 1], kTable[i][1]) << "green of " << i;
        EXPECT_EQ(file()[at + 2], kTable[i][0]) << "red of " << i;
        EXPECT_EQ(file()[at + 3], 0) << "reserved of " << i;
    }
}

TEST_F(BaseMap, RowPaddingIsZero) {
    for (int row = 0; row < kHeight; ++row) {
        const std::size_t rowStart = kPixelOffset + static_cast<std::size_t>(row * kRowBytes);
        // The width is odd, so the last pixel, column 564, fills just the high nibble of byte 282.
        // Its low nibble and byte 283 are padding.
        EXPECT_EQ(file()[rowStart + 282] & 0x0F, 0) << "row " << row;
        EXPECT_EQ(file()[rowStart + 283], 0) << "row " << row;
    }
}

// ---- frame, grid, sea column ---------------------------------------------------------------

TEST_F(BaseMap, FrameRunsAlongTheTopAndLeftUnderTheGrid) {
    // The top row stops one pixel short because column 549 is sea over its full height. Where a
    // grid line meets the frame, grey wins over black.
    for (int x = 0; x <= kMapLastX - 1; ++x) EXPECT_EQ(at(x, 0), isGridColumn(x) ? kGrey : kBlack) << "x " << x;
    for (int y = 0; y <= kMapLastY; ++y) EXPECT_EQ(at(0, y), isGridRow(y) ? kGrey : kBlack) << "y " << y;
}

TEST_F(BaseMap, EveryGridLineRunsItsWholeLength) {
    for (int k = 1; k <= 39; ++k)
        for (int y = 0; y <= kMapLastY; ++y)
            ASSERT_EQ(at(meridianX(k), y), kGrey) << "meridian " << 100 - k << " y " << y;
    for (int k = 1; k <= 25; ++k)
        for (int x = 0; x <= kMapLastX - 1; ++x)
            ASSERT_EQ(at(x, parallelY(k)), kGrey) << "parallel " << 40 - k << " x " << x;
}

// Finds the lines from the pixels alone and compares them with the formulas, so an extra line
// fails as well as a missing or misplaced one.
TEST_F(BaseMap, FullGreyColumnsAndRowsAreExactlyTheGrid) {
    std::set<int> columns, rows;
    for (int x = 0; x <= kMapLastX; ++x) {
        bool full = true;
        for (int y = 0; y <= kMapLastY; ++y) full = full && at(x, y) == kGrey;
        if (full) columns.insert(x);
    }
    for (int y = 0; y <= kMapLastY; ++y) {
        bool full = true;
        // The sea column is left out here; with it no row could be grey throughout.
        for (int x = 0; x <= kMapLastX - 1; ++x) full = full && at(x, y) == kGrey;
        if (full) rows.insert(y);
    }
    std::set<int> wantColumns, wantRows;
    for (int k = 1; k <= 39; ++k) wantColumns.insert(meridianX(k));
    for (int k = 1; k <= 25; ++k) wantRows.insert(parallelY(k));
    EXPECT_EQ(columns, wantColumns);
    EXPECT_EQ(rows, wantRows);
    EXPECT_EQ(wantRows.count(13) + wantRows.count(345), 2u);
    for (int x : {275, 344, 413, 482}) EXPECT_TRUE(columns.count(x)) << x;
    // These are the places the formula gives before the shift by one.
    for (int x : {276, 345, 414, 483}) EXPECT_FALSE(columns.count(x)) << x;
}

TEST_F(BaseMap, GreyOnlyOnGridLines) {
    forMapArea([](int x, int y, std::uint8_t c) {
        if (c == kGrey) {
            EXPECT_TRUE(isGridColumn(x) || isGridRow(y)) << x << "," << y;
        }
    });
}

TEST_F(BaseMap, LastColumnOfTheMapIsSea) {
    for (int y = 0; y <= kMapLastY; ++y) EXPECT_EQ(at(kMapLastX, y), kBlue) << "y " << y;
}

// ---- margins, labels, corner mark ----------------------------------------------------------

TEST_F(BaseMap, MarginsAreYellowExceptLabelInkAndTheCornerMark) {
    const auto labels = expectedLabels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x <= kMapLastX && y <= kMapLastY) continue;
            bool inLabel = false;
            // The boxes mark where ink may stand. Whether the ink forms the right digits is left
            // to the label test further down.
            for (const Label& l : labels) inLabel = inLabel || l.box.holds(x, y);
            const std::uint8_t c = at(x, y);
            if (kCornerMark.holds(x, y))
                EXPECT_TRUE(c == kMagenta || c == kCyan) << x << "," << y << " is " << int(c);
            else if (inLabel)
                EXPECT_TRUE(c == kBlack || c == kYellow) << x << "," << y << " is " << int(c);
            else
                EXPECT_EQ(c, kYellow) << x << "," << y;
        }
}

TEST_F(BaseMap, CornerMarkHasGlyphAndGround) {
    std::map<int, int> count;
    for (int y = kCornerMark.top; y <= kCornerMark.bottom; ++y)
        for (int x = kCornerMark.left; x <= kCornerMark.right; ++x) ++count[at(x, y)];
    EXPECT_GT(count[kMagenta], 0);
    // Looking up a colour that never occurs yields 0, so a mark without glyph or ground fails here
    // and needs no separate case.
    EXPECT_GT(count[kCyan], count[kMagenta]);
}

using Cell = std::array<std::array<bool, 5>, 7>;

// Copies a 5 by 7 block as ink or no ink. Black counts as ink and other colours do not, so the
// yellow gap between the digits has to be checked on its own.
Cell cellAt(int left, int top, std::uint8_t (*pixel)(int, int)) {
    Cell cell{};
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) cell[row][col] = pixel(left + col, top + row) == kBlack;
    return cell;
}

bool blank(const Cell& c) {
    for (const auto& row : c)
        for (bool ink : row)
            if (ink) return false;
    return true;
}

// Every label reads as its number: each digit looks the same wherever it stands, and the ten differ.
TEST_F(BaseMap, LabelsAreTwoDigitsOfOneFaceTwoPixelsApart) {
    std::map<int, Cell> face;
    for (const Label& l : expectedLabels()) {
        const Cell tens = cellAt(l.box.left, l.box.top, at);
        // The units digit starts 7 columns in: 5 for the tens digit and 2 for the gap.
        const Cell units = cellAt(l.box.left + 7, l.box.top, at);
        EXPECT_FALSE(blank(tens)) << l.number;
        EXPECT_FALSE(blank(units)) << l.number;
        for (int y = l.box.top; y <= l.box.bottom; ++y)
            for (int x = l.box.left + 5; x <= l.box.left + 6; ++x)
                EXPECT_EQ(at(x, y), kYellow) << "gap of " << l.number;
        for (const auto& [digit, cell] : {std::pair{l.number / 10, tens}, std::pair{l.number % 10, units}}) {
            // The first sighting of a digit becomes its reference. A later emplace inserts nothing
            // and returns that reference, so label 38 is held against the 3 and the 8 seen in
            // label 39 and 38 itself.
            const auto [it, fresh] = face.emplace(digit, cell);
            EXPECT_TRUE(fresh || it->second == cell) << "digit " << digit << " differs in label " << l.number;
        }
    }
    // The labels run from 14 to 39 and from 61 to 99, which uses all ten digits. A smaller count
    // would leave pairs untested below.
    ASSERT_EQ(face.size(), 10u);
    for (const auto& [a, ca] : face)
        for (const auto& [b, cb] : face)
            if (a < b) {
                EXPECT_NE(ca, cb) << a << " and " << b << " look alike";
            }
    // The face fills its 5 x 7 cell: some digit inks each edge row and column.
    bool top = false, bottom = false, left = false, right = false;
    for (const auto& [d, c] : face)
        for (int i = 0; i < 5; ++i) top |= c[0][i], bottom |= c[6][i];
    for (const auto& [d, c] : face)
        for (int i = 0; i < 7; ++i) left |= c[i][0], right |= c[i][4];
    EXPECT_TRUE(top && bottom && left && right);
}

// ---- geography -----------------------------------------------------------------------------

TEST_F(BaseMap, CoastLinesPartLandFromSea) {
    // Looks at fill colours and at side neighbours only. Land and sea may therefore touch at a
    // corner, and grey grid pixels separate them as well as black ones do.
    forMapArea([](int x, int y, std::uint8_t c) {
        if (c != kDarkGreen && c != kLightGrey) return;
        forNeighbours(x, y, [&](int nx, int ny, std::uint8_t n) {
            EXPECT_NE(n, kBlue) << "land " << x << "," << y << " beside sea " << nx << "," << ny;
        });
    });
}

TEST_F(BaseMap, BlackPartsTheTwoLandColours) {
    forMapArea([](int x, int y, std::uint8_t c) {
        // Checking from the dark green side is enough, because being neighbours works both ways.
        if (c != kDarkGreen) return;
        forNeighbours(x, y, [&](int nx, int ny, std::uint8_t n) {
            EXPECT_NE(n, kLightGrey) << x << "," << y << " beside " << nx << "," << ny;
        });
    });
}

// The column holding 83.3 W and the row holding 28.3 N bound the light-grey land.
TEST_F(BaseMap, LightGreyOnlyInTheWestAndSouthWest) {
    // The bounds come to column 230 (13.8 * 16.7 = 230.46) and row 161 (13.8 * 11.7 = 161.46).
    const int lastX = static_cast<int>(13.8 * (100 - 83.3));
    const int firstY = static_cast<int>(13.8 * (40 - 28.3));
    int count = 0;
    forMapArea([&](int x, int y, std::uint8_t c) {
        if (c != kLightGrey) return;
        ++count;
        EXPECT_LE(x, lastX) << x << "," << y;
        EXPECT_GE(y, firstY) << x << "," << y;
    });
    // A map with no light grey at all would satisfy both bounds, so the amount is checked too.
    EXPECT_GT(count, 5000);
}

TEST_F(BaseMap, UnusedColoursAreAbsent) {
    std::map<int, int> count;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ++count[at(x, y)];
    // The two lists together name all 16 indices, so a new colour in the picture means moving its
    // index from one to the other. Margins are counted too.
    for (int c : {1, 3, 4, 5, 6, 9, 15}) EXPECT_EQ(count[c], 0) << "colour " << c;
    for (int c : {0, 2, 7, 8, 10, 11, 12, 13, 14}) EXPECT_GT(count[c], 0) << "colour " << c;
}

// Bright green is the whole fill of an island of a pixel or two: black or grid all round it.
TEST_F(BaseMap, BrightGreenFillsOnlyTheSmallestIslands) {
    forMapArea([](int x, int y, std::uint8_t c) {
        if (c != kGreen) return;
        // Counts the pixel itself and its green side neighbours. Two adjacent pixels give 2 each;
        // in a row of three the middle one gives 3 and fails.
        int greens = 1;
        forNeighbours(x, y, [&](int nx, int ny, std::uint8_t n) {
            EXPECT_TRUE(n == kBlack || n == kGrey || n == kGreen) << x << "," << y << " beside " << nx << "," << ny;
            greens += n == kGreen;
        });
        EXPECT_LE(greens, 2) << x << "," << y;
    });
}

// Magenta borders lie on the light-grey land (a light-grey pixel in the 3 x 3 round each), or across Hispaniola (74.5
// to 68.3 W, 17.5 to 20.1 N).
TEST_F(BaseMap, MagentaBordersOnlyOnLightGreyLandAndHispaniola) {
    // Degrees west are subtracted from 100 and degrees north from 40 before scaling, which gives
    // columns 351 to 437 and rows 274 to 310.
    const Box hispaniola{static_cast<int>(13.8 * 25.5), static_cast<int>(13.8 * 19.9), static_cast<int>(13.8 * 31.7),
                         static_cast<int>(13.8 * 22.5)};
    int onHispaniola = 0;
    forMapArea([&](int x, int y, std::uint8_t c) {
        if (c != kMagenta) return;
        if (hispaniola.holds(x, y)) {
            ++onHispaniola;
            return;
        }
        bool nearGrey = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) nearGrey |= at(x + dx, y + dy) == kLightGrey;
        EXPECT_TRUE(nearGrey) << x << "," << y;
    });
    EXPECT_GT(onHispaniola, 10);
}

// Places well inside land or open sea, in the grid's scale, land where the world has it.
TEST_F(BaseMap, GeographySitsOnTheGrid) {
    // The colour must match exactly, so a place added here must not fall on a grid line, coast or
    // border. Central Cuba, for example, falls on 285,251.
    const struct {
        const char* place;
        double west, north;
        std::uint8_t colour;
    } places[] = {
        {"Tennessee", 86.3, 35.7, kDarkGreen},    {"central Florida", 81.5, 28.3, kDarkGreen},
        {"central Cuba", 79.3, 21.8, kDarkGreen}, {"Hispaniola", 70.6, 19.1, kDarkGreen},
        {"Puebla", 98.3, 19.3, kLightGrey},       {"Guatemala", 90.4, 15.3, kLightGrey},
        {"Yucatan", 89.3, 20.3, kLightGrey},      {"Gulf of Mexico", 90.5, 25.5, kBlue},
        {"Sargasso Sea", 65.5, 30.5, kBlue},      {"Caribbean Sea", 75.5, 15.5, kBlue},
    };
    for (const auto& p : places) {
        const int x = static_cast<int>(13.8 * (100 - p.west));
        const int y = static_cast<int>(13.8 * (40 - p.north));
        EXPECT_EQ(at(x, y), p.colour) << p.place << " at " << x << "," << y;
    }
}

// ---- the icon ------------------------------------------------------------------------------

class Icon : public BaseMap {
protected:
    // A fatal failure in BaseMap::SetUp returns from that function alone, so the icon is still
    // read and checked here; the test body is then skipped.
    void SetUp() override {
        BaseMap::SetUp();
        icon_ = readSourceFile("res/ZELKMAP.ico");
        // The expected size is 766 bytes: 126 up to the pixels, 512 for 32 rows of 16 bytes, and
        // 128 for 32 mask rows of 4 bytes.
        ASSERT_EQ(icon_.size(), kIconImage + 512 + 128) << "res/ZELKMAP.ico";
    }
    static constexpr std::size_t kIconDib = 6 + 16;
    // Start of the pixels: the image header is 40 bytes and the 16 palette entries take 64.
    static constexpr std::size_t kIconImage = kIconDib + 40 + 64;
    Bytes icon_;
};

TEST_F(Icon, DirectoryAndHeaderDescribeOne32By32FourBitImage) {
    EXPECT_EQ(le16(icon_, 0), 0u);
    EXPECT_EQ(le16(icon_, 2), 1u);
    EXPECT_EQ(le16(icon_, 4), 1u);
    EXPECT_EQ(icon_[6], 32);
    EXPECT_EQ(icon_[7], 32);
    EXPECT_EQ(icon_[8], 16);
    EXPECT_EQ(icon_[9], 0);
    EXPECT_EQ(le16(icon_, 10), 1u);
    EXPECT_EQ(le16(icon_, 12), 4u);
    EXPECT_EQ(le32(icon_, 14), icon_.size() - kIconDib);
    EXPECT_EQ(le32(icon_, 18), kIconDib);
    EXPECT_EQ(le32(icon_, kIconDib + 0), 40u);
    EXPECT_EQ(le32(icon_, kIconDib + 4), 32u);
    EXPECT_EQ(le32(icon_, kIconDib + 8), 64u);  // colour rows and mask
    EXPECT_EQ(le16(icon_, kIconDib + 12), 1u);
    EXPECT_EQ(le16(icon_, kIconDib + 14), 4u);
    EXPECT_EQ(le32(icon_, kIconDib + 16), 0u);
}

TEST_F(Icon, PaletteIsTheStandardSixteenAndTheMaskIsClear) {
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = kIconDib + 40 + 4 * i;
        EXPECT_EQ(icon_[at + 0], kTable[i][2]);
        EXPECT_EQ(icon_[at + 1], kTable[i][1]);
        EXPECT_EQ(icon_[at + 2], kTable[i][0]);
        EXPECT_EQ(icon_[at + 3], 0);
    }
    // A clear mask bit lets the colour pixel show, so an all-zero mask makes the whole square
    // opaque.
    for (std::size_t i = kIconImage + 512; i < icon_.size(); ++i) EXPECT_EQ(icon_[i], 0) << "mask byte " << i;
}

TEST_F(Icon, LandAndSeaOnlyWithLittleOverAQuarterLand) {
    const Picture icon(icon_, kIconImage, 32, 32, 16);
    int land = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t c = icon.at(x, y);
            EXPECT_TRUE(c == kDarkGreen || c == kBlue) << x << "," << y;
            land += c == kDarkGreen;
        }
    // The bounds work out to 256 and 358, both exclusive, so 257 to 357 land pixels pass.
    EXPECT_GT(land, 1024 / 4);
    EXPECT_LT(land, 1024 * 35 / 100);
}

// Each icon pixel shows what most of its block of the map area shows; grid and frame tell nothing.
TEST_F(Icon, IsAMiniatureOfTheMap) {
    const Picture icon(icon_, kIconImage, 32, 32, 16);
    int agree = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            int land = 0, seen = 0;
            // Multiplying before dividing makes the blocks meet without gaps or overlap. They are
            // 11 or 12 rows high and 17 or 18 columns wide; the first two start at columns 0 and
            // 17.
            for (int y = j * 358 / 32; y < (j + 1) * 358 / 32; ++y)
                for (int x = i * 550 / 32; x < (i + 1) * 550 / 32; ++x) {
                    const std::uint8_t c = at(x, y);
                    if (c == kGrey || x == 0 || y == 0) continue;
                    ++seen;
                    land += c != kBlue;
                }
            // A tie counts as land, since the test is 2 * land >= seen.
            agree += (2 * land >= seen) == (icon.at(i, j) == kDarkGreen);
        }
    // The limit is 993 of 1024, so up to 31 icon pixels may differ from their block.
    EXPECT_GE(agree, 1024 * 97 / 100);
}

}  // namespace
