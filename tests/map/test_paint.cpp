// The paint pass: the base map stretched over the client area, the markers of the stored
// positions, and the storm name as the title, in a window of the real window core.
#include "map/paint.h"
#include "track/track.h"

#include "map/marker.h"
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/state.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"
#include "platform/user/testing.h"
#include "tests/map/classic_marker.h"
#include "tests/platform/gdi/pixels.h"
#include "tests/platform/user/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Counts every allocation in this test program, to see that a paint pass makes none.
static std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: GCC would otherwise pair the free with a new-expression and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace zelk;

namespace {

constexpr gdi::Pixel kCyan = 0xFF00FFFFu;

LONG PaintProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (wMsg == WM_PAINT) return PaintMap(hWnd);
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

// The committed base map, decoded on its own, as the picture a native-size paint must show.
const gdi::Surface& baseMap() {
    static gdi::Surface map = [] {
        gdi::Surface s;
        const auto dib = kernel::findResource(kernel::ResType::Bitmap, "BM_ZELK_MAP");
        EXPECT_TRUE(dib && gdi::decodeDib(*dib, s));
        return s;
    }();
    return map;
}

// The glyph centred on (x, y): row y and column x from -6 to 6, and the diamond |dx|+|dy| = 6.
bool inGlyph(int dx, int dy) {
    if (dx < -6 || dx > 6 || dy < -6 || dy > 6) return false;
    return dx == 0 || dy == 0 || std::abs(dx) + std::abs(dy) == 6;
}

class PaintPass : public ::testing::Test {
protected:
    test::RecordingBackend native;
    HWND hwnd = 0;

    void SetUp() override {
        user::setBackend(&native);
        ClearTrack();
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = PaintProc;
        wc.hInstance = 1;
        wc.hbrBackground = (HBRUSH)12;
        wc.lpszClassName = "PAINTPASS";
        ASSERT_TRUE(RegisterClass(&wc));
        hBmZelkMap = LoadBitmap(1, "BM_ZELK_MAP");
        ASSERT_NE(hBmZelkMap, 0);
        hDcMemory = CreateCompatibleDC(0);
        ASSERT_NE(hDcMemory, 0);
    }
    void TearDown() override {
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::resetQueue();
        user::setBackend(nullptr);
        DeleteDC(hDcMemory);
        DeleteObject(hBmZelkMap);
        ClearTrack();
    }

    // Opens the window with this client size and handles its paint messages.
    void openAndPaint(int width, int height) {
        hwnd = CreateWindow("PAINTPASS", "Zelk Area Storm Tracking Map", WS_OVERLAPPEDWINDOW, 0, 0, width, height, 0, 0,
                            1, nullptr);
        ASSERT_NE(hwnd, 0);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        paintPending();
    }
    void paintPending() {
        MSG msg;
        while (user::takeMessage(msg)) DispatchMessage(&msg);
    }
    const gdi::Surface& surface() const { return *user::testing::clientSurface(hwnd); }

    static void store(int nRow, const char* szRecord) { StoreRecord(nRow, szRecord); }

    // Every pixel of the glyph centred on (x, y) that lies in the client is cyan.
    void expectMarkerAt(int x, int y) const {
        const gdi::Surface& s = surface();
        int checked = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const int px = x + dx, py = y + dy;
                if (!inGlyph(dx, dy) || px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
                ASSERT_EQ(s.at(px, py), kCyan) << "glyph of (" << x << ", " << y << ") at " << px << ", " << py;
                ++checked;
            }
        EXPECT_GT(checked, 0) << "no glyph pixel of (" << x << ", " << y << ") lies in the client";
    }
    // The pixels of the picture that are not the base map's are exactly the glyphs at these centres.
    void expectMapWithMarkersAt(std::initializer_list<POINT> centres) const {
        const gdi::Surface& s = surface();
        const gdi::Surface& map = baseMap();
        ASSERT_EQ(s.width, map.width);
        ASSERT_EQ(s.height, map.height);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                bool marked = false;
                for (const POINT& c : centres) marked = marked || inGlyph(x - c.x, y - c.y);
                ASSERT_EQ(s.at(x, y), marked ? kCyan : map.at(x, y)) << "pixel " << x << ", " << y;
            }
    }
};

TEST_F(PaintPass, NativeSizeShowsTheBaseMapPixelForPixelAndAnEmptyTitle) {
    openAndPaint(565, 375);
    expectMapWithMarkersAt({});
    EXPECT_EQ(user::testing::windowTitle(hwnd), "");
}

TEST_F(PaintPass, NativeSizeShowsTheMapWithTheSampleMarkers) {
    store(0, "19930620 07:00 79.20 14.07");  // (287, 358)
    store(1, "19930620 0900 80.01 17.29");   // (275, 313)
    store(2, "x y 100.05 40.05");            // truncation toward zero: (0, 0)
    std::strcpy(szData[TRACK_NAME_ROW], "Andrew");
    openAndPaint(565, 375);
    expectMapWithMarkersAt({{287, 358}, {275, 313}, {0, 0}});
    EXPECT_EQ(user::testing::windowTitle(hwnd), "Andrew");
}

TEST_F(PaintPass, MarkersFollowTheClientSize) {
    struct Case {
        int width, height;
        POINT centre;
    };
    // margins 27/33, 13/8 and 13/14 give these products of the sample position
    const Case cases[] = {{1130, 750, {573, 715}}, {565, 200, {287, 191}}, {549, 316, {278, 301}}};
    store(0, "19930620 07:00 79.20 14.07");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        openAndPaint(c.width, c.height);
        ASSERT_EQ(surface().width, c.width);
        ASSERT_EQ(surface().height, c.height);
        expectMarkerAt(c.centre.x, c.centre.y);
        DestroyWindow(hwnd);
    }
}

TEST_F(PaintPass, ShrunkMapCombinesDroppedPixelsByAnd) {
    openAndPaint(282, 187);  // about half in each direction: each pixel ANDs a 2 by 2 block or so
    const gdi::Surface& s = surface();
    const gdi::Surface& map = baseMap();
    // the label band's yellow and the map's blue AND to blue's components where they meet
    for (int x = 0; x < s.width; x += 37) {
        const int sx0 = x * 565 / 282, sx1 = (x + 1) * 565 / 282;
        const int sy0 = 186 * 375 / 187, sy1 = 375;
        gdi::Pixel expected = 0xFFFFFFFFu;
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx) expected &= map.at(sx, sy);
        EXPECT_EQ(s.at(x, 186), expected) << "column " << x;
    }
}

TEST_F(PaintPass, NinetyNineRowsGiveNinetyNineMarkersAndTheNameRowNone) {
    // 99 positions on whole degrees: 11 meridians by 9 parallels, every one on the map
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "d t %d %d", 97 - 3 * (i % 11), 37 - 2 * (i / 11));
        store(i, szRow);
    }
    std::strcpy(szData[TRACK_NAME_ROW], "d t 62 16");  // a record-like name is only a title
    openAndPaint(565, 375);
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        const int lon = 97 - 3 * (i % 11), lat = 37 - 2 * (i / 11);
        expectMarkerAt(552 * (100 - lon) / 40, 359 * (40 - lat) / 26);  // the plot area is 552 by 359
    }
    const gdi::Surface& s = surface();
    EXPECT_EQ(s.at(524, 331), baseMap().at(524, 331)) << "the storm-name row is never a record";
    EXPECT_EQ(user::testing::windowTitle(hwnd), "d t 62 16");
}

TEST_F(PaintPass, WalkStopsAtTheFirstEmptyRowAndSkipsUnparsedPositions) {
    store(0, "19930620 07:00 79.20 14.07");
    store(1, "19930620 07:00 80,5 20");     // longitude 80, latitude not assigned: no marker
    store(3, "19930620 0900 80.01 17.29");  // after the empty row 2: never drawn
    openAndPaint(565, 375);
    expectMapWithMarkersAt({{287, 358}});
}

TEST_F(PaintPass, RepaintsAfterNewAndKeepsTheTitleInStep) {
    store(0, "19930620 07:00 79.20 14.07");
    std::strcpy(szData[TRACK_NAME_ROW], "Andrew");
    openAndPaint(565, 375);
    EXPECT_EQ(user::testing::windowTitle(hwnd), "Andrew");
    ClearTrack();
    InvalidateRect(hwnd, nullptr, TRUE);
    paintPending();
    expectMapWithMarkersAt({});
    EXPECT_EQ(user::testing::windowTitle(hwnd), "");
}

// A paint reads again a row whose text changed in place, whatever changed in it, and projects again
// at a new size.
TEST_F(PaintPass, ARowChangedInPlaceOrANewSizeIsDrawnAnew) {
    store(0, "19930620 07:00 79.20 14.07");  // (287, 358)
    store(1, "19930620 0900 80.01 17.29");   // (275, 313)
    openAndPaint(565, 375);
    expectMapWithMarkersAt({{287, 358}, {275, 313}});
    std::memcpy(szData[1], "19930620 0900 80.01 17.99", 25);  // the same length: 40 N less 0.7 degrees
    InvalidateRect(hwnd, nullptr, TRUE);
    paintPending();
    expectMapWithMarkersAt({{287, 358}, {275, 303}});
    szData[0][26] = 'x';  // past the terminator: nothing the parse reads
    szData[1][23] = '2';  // back to 17.29
    InvalidateRect(hwnd, nullptr, TRUE);
    paintPending();
    expectMapWithMarkersAt({{287, 358}, {275, 313}});
    DestroyWindow(hwnd);
    openAndPaint(1130, 750);
    expectMarkerAt(573, 715);
}

TEST_F(PaintPass, APaintPassAllocatesNothingAndLeavesNoDrawingObject) {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) store(i, "19930620 07:00 79.20 14.07");
    std::strcpy(szData[TRACK_NAME_ROW], "Andrew");
    openAndPaint(565, 375);  // the first paint sets the title
    const int objects = gdi::liveObjectCount();
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG msg;
    ASSERT_TRUE(user::takeMessage(msg));
    ASSERT_EQ(msg.message, WM_PAINT);
    native.presented.reserve(native.presented.size() + 8);  // the recording back end's own storage
    const long before = g_allocations.load();
    DispatchMessage(&msg);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
    expectMarkerAt(287, 358);
}

// ---- the view options ------------------------------------------------------------------------

constexpr gdi::Pixel kSea = 0xFF0000FFu;
constexpr gdi::Pixel kWhite = 0xFFFFFFFFu;
constexpr gdi::Pixel kBlack = 0xFF000000u;
constexpr gdi::Pixel kGrey = 0xFF808080u;

// Every character a 3 by 5 block in a cell 4 wide, a blank 2 wide: labels whose pixels a test can say.
class BlockGlyphs final : public gdi::TextRenderer {
public:
    POINT extent(std::string_view, int) override { return {0, 0}; }
    void draw(gdi::Surface&, gdi::Box, int, int, std::string_view, int) override {}
    bool glyphs(std::string_view face, int pixelHeight, gdi::FontGlyphs& out) override {
        lastFace = std::string(face);
        lastHeight = pixelHeight;
        out.height = 5;
        for (int c = 33; c < 256; ++c) {
            out.advance[c] = 4;
            for (int y = 0; y < 5; ++y) out.rows[c][y] = 0x7;
        }
        out.advance[' '] = 2;
        return true;
    }
    std::string lastFace;
    int lastHeight = -1;
};

int blockWidth(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == ' ' ? 2 : 4;
    return n;
}

// The label's cell at (left, top) as BlockGlyphs draws it: white, with each character's block black.
bool inBlockText(const std::string& s, int left, int top, int x, int y, bool& black) {
    if (y < top || y >= top + 5 || x < left || x >= left + blockWidth(s)) return false;
    int at = left;
    black = false;
    for (char c : s) {
        if (c != ' ' && x >= at && x < at + 3) black = true;
        at += c == ' ' ? 2 : 4;
    }
    return true;
}

// The map as it was drawn before any option existed: the stretched base map, then the glyph's nine
// strokes one MoveTo or LineTo at a time for each record whose position parses, in table order.
void classicPicture(HDC hDc, const RECT& rect) {
    StretchBlt(hDc, 0, 0, rect.right, rect.bottom, hDcMemory, 0, 0, MAP_WIDTH, MAP_HEIGHT, SRCCOPY);
    for (int i = 0; IsRecord(i); ++i) {
        char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
        float lon = 0, lat = 0;
        POINT pt;
        if (ParseRecord(szData[i], a, b, &lon, &lat) != (PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT) ||
            !ProjectPosition(&rect, lon, lat, &pt))
            continue;
        ClassicMarker(hDc, pt.x, pt.y);
    }
}

// Katrina 2005 as the readers write it: tails, 00 UTC times, and a record of the user's own.
const char* const kKatrina[] = {
    "20050823 1800 75.1 23.1 TD 30 1008", "20050824 0000 75.7 23.4 TD 30 1007",
    "20050824 1200 76.5 24.5 TS 40 1003", "20050825 0000 77.6 26.0 TS 50 997",
    "20050825 2230 80.1 26.0 HU 70 985",  "20050826 0000 80.3 25.9 HU 70 984",
    "20050827 0000 83.6 24.4 HU 100 959", "20050828 1200 88.6 26.0 HU 150 902",
    "20050829 1110 89.6 29.3 HU 110 920", "20050830 0000 88.6 34.1 TD 30 985",
    "20050831 0000 82.9 40.1 EX 25 996",  "20050901 00:00 79.0 42.0",
};

class ViewOptions : public PaintPass {
protected:
    BlockGlyphs glyphs;

    void SetUp() override {
        PaintPass::SetUp();
        mapView = MAPVIEW{};
        gdi::setTextRenderer(&glyphs);
    }
    void TearDown() override {
        mapView = MAPVIEW{};
        CloseMapView();  // the fixture's map and memory device context, and the label font
        hDcMemory = 0;
        hBmZelkMap = 0;
        gdi::setTextRenderer(nullptr);
        PaintPass::TearDown();
    }
    // The map view opened on a window of this size, as start-up does, then painted.
    void openMapView(int width, int height) {
        DeleteDC(hDcMemory);
        DeleteObject(hBmZelkMap);
        hwnd = CreateWindow("PAINTPASS", "", WS_OVERLAPPEDWINDOW, 0, 0, width, height, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd, 0);
        ASSERT_TRUE(OpenMapView(hwnd, 1, "BM_ZELK_MAP"));
        ShowWindow(hwnd, SW_SHOWNORMAL);
        paintPending();
    }
    // The same, over a plain sea instead of the base map: tiny pictures a test can say whole.
    void openOverSea(int width, int height, gdi::Pixel ground = kSea) {
        openMapView(width, height);
        DeleteObject(hBmZelkMap);
        gdi::Surface sea;
        sea.resize(MAP_WIDTH, MAP_HEIGHT, ground);
        hBmZelkMap = gdi::createBitmap(std::move(sea));
        repaint();
    }
    // as the shell does after any change of the options
    void repaint() {
        PrepareMapView();
        InvalidateRect(hwnd, nullptr, FALSE);
        paintPending();
    }
    static void storeAll(std::initializer_list<const char*> rows) {
        ClearTrack();
        int i = 0;
        for (const char* row : rows) StoreRecord(i++, row);
    }
};

// With every option off, the paint is the classic picture byte for byte, whatever the records carry.
TEST_F(ViewOptions, EveryOptionOffIsTheClassicPictureByteForByte) {
    const POINT sizes[] = {{565, 375}, {549, 316}, {1130, 750}, {300, 170}};
    for (POINT size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + " by " + std::to_string(size.y));
        ClearTrack();
        for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
            char szRow[TRACK_ROW_CHARS];
            std::snprintf(szRow, sizeof szRow, "200508%02d %s %d.%d %d.%d HU %d 9%02d", 1 + i % 28,
                          i % 4 ? "0600" : "0000", 61 + i % 45, i % 10, 12 + i % 31, i % 7, 20 + i, i);
            StoreRecord(i, szRow);
        }
        StoreRecord(7, "20050801 0000 80,5 20 HU 70");  // no position: no marker, in both pictures
        openMapView(size.x, size.y);
        gdi::Surface classic;
        classic.resize(size.x, size.y);
        HDC hClassic = gdi::createSurfaceDC(&classic, RECT{0, 0, size.x, size.y});
        SelectObject(hDcMemory, hBmZelkMap);
        classicPicture(hClassic, RECT{0, 0, size.x, size.y});
        gdi::releaseSurfaceDC(hClassic);
        ASSERT_EQ(surface().pixels, classic.pixels);
        // each option on changes the picture, and off again gives back the same bytes
        for (BOOL MAPVIEW::*option : {&MAPVIEW::bTrackLine, &MAPVIEW::bIntensity, &MAPVIEW::bDailyLabels}) {
            mapView.*option = TRUE;
            repaint();
            EXPECT_NE(surface().pixels, classic.pixels);
            mapView.*option = FALSE;
        }
        mapView.bLegend = TRUE;  // the legend alone: nothing, as it keys the intensity colours
        repaint();
        EXPECT_EQ(surface().pixels, classic.pixels);
        mapView.bLegend = FALSE;
        repaint();
        EXPECT_EQ(surface().pixels, classic.pixels);
        CloseMapView();
        DestroyWindow(hwnd);
        hDcMemory = CreateCompatibleDC(0);
        hBmZelkMap = LoadBitmap(1, "BM_ZELK_MAP");
    }
}

// In a 60 by 40 client (margins 1 and 1, a plot area of 59 by 39): positions on 5-degree steps.
TEST_F(ViewOptions, TrackLineJoinsEachPositionToTheNextUnderTheMarkersAndBreaksAtABadRecord) {
    // (0,0) (14,7) (29,15) [no position] (44,22) (58,39) off the bottom; (-14, 7) off the left
    storeAll({"d t 100 40", "d t 90 35", "d t 80 30", "d t eighty 30", "d t 70 25", "d t 60.1 14", "d t 110 35"});
    mapView.bTrackLine = TRUE;
    openOverSea(60, 40);
    const POINT centres[] = {{0, 0}, {14, 7}, {29, 15}, {44, 22}, {58, 39}, {-14, 7}};
    for (int i = 0; i < 5; ++i) expectMarkerAt(centres[i].x, centres[i].y);
    // the expected picture: sea, the lines (0,0)-(14,7)-(29,15), (44,22)-(58,39)-(-14,7), then the glyphs
    gdi::Surface want;
    want.resize(60, 40, kSea);
    HDC hDc = gdi::createSurfaceDC(&want, RECT{0, 0, 60, 40});
    HPEN hWhite = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    HPEN hOld = SelectObject(hDc, hWhite);
    MoveTo(hDc, 0, 0);
    LineTo(hDc, 14, 7);
    LineTo(hDc, 29, 15);
    MoveTo(hDc, 44, 22);
    LineTo(hDc, 58, 39);
    LineTo(hDc, -14, 7);
    SelectObject(hDc, hOld);
    DeleteObject(hWhite);
    for (const POINT& c : centres) Marker(hDc, c.x, c.y);
    gdi::releaseSurfaceDC(hDc);
    EXPECT_EQ(surface().pixels, want.pixels) << zelk::test::drawing(surface(), kSea);
    EXPECT_EQ(surface().at(37, 19), kSea) << "no segment to or from the record without a position";
    EXPECT_EQ(surface().at(22, 11), kWhite) << "a segment between two markers";
}

TEST_F(ViewOptions, IntensityColoursFollowTheCategoryAndRecordsWithoutOneStayCyan) {
    struct Case {
        const char* szTail;
        COLORREF cr;
    };
    // the colours the manual names, light yellow to pink as the hurricanes strengthen
    const Case cases[] = {
        {"", RGB(0, 255, 255)},            {" TD 30", RGB(255, 221, 204)},     {" TS 50 997", RGB(238, 255, 187)},
        {" HU 70", RGB(255, 255, 119)},    {" HU 90", RGB(238, 221, 0)},       {" HU 100", RGB(238, 187, 68)},
        {" HU 120", RGB(255, 153, 153)},   {" HU 150 902", RGB(255, 136, 221)}, {" SS 45", RGB(238, 136, 255)},
        {" EX 70 970", RGB(187, 221, 119)}, {" LO", RGB(187, 221, 119)},       {" Katrina", RGB(0, 255, 255)},
        {" ZZ", RGB(0, 255, 255)},         {" HU", RGB(255, 255, 119)},
    };
    ClearTrack();
    int i = 0;
    for (const Case& c : cases) StoreRecord(i++, ("d t 80 27" + std::string(c.szTail)).c_str());
    mapView.bIntensity = TRUE;
    openOverSea(60, 40);
    // every record at (29, 19): one marker over the other, so the last one's colour shows
    for (const Case& c : cases) {
        ClearTrack();
        StoreRecord(0, ("d t 80 27" + std::string(c.szTail)).c_str());
        repaint();
        const gdi::Pixel want = gdi::pixelFromColorRef(c.cr);
        EXPECT_TRUE(zelk::test::pixelsAre(surface(), want, kSea, [](int x, int y) { return inGlyph(x - 29, y - 19); }))
            << c.szTail;
    }
    // the nine colours differ from each other, from cyan and from every colour of the base map
    std::vector<gdi::Pixel> seen{kCyan};
    for (int y = 0; y < baseMap().height; ++y)
        for (int x = 0; x < baseMap().width; ++x) seen.push_back(baseMap().at(x, y));
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (int j = 1; j <= 9; ++j) {  // TD to EX
        const gdi::Pixel p = gdi::pixelFromColorRef(cases[j].cr);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), p), 0) << std::hex << p;
        seen.push_back(p);
    }
}

// Red-green colour blindness as Machado, Oliveira and Fernandes (2009) simulate it at full severity,
// on linear sRGB.
enum Vision { kNormal, kDeuteranope, kProtanope, kVisions };
constexpr double kSimulation[kVisions][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
};

// CIELAB (D65) of an sRGB pixel as a reader with that vision sees it.
std::array<double, 3> cielab(gdi::Pixel p, Vision v) {
    const auto linear = [](unsigned c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double rgb[3] = {linear((p >> 16) & 0xFF), linear((p >> 8) & 0xFF), linear(p & 0xFF)};
    double seen[3];
    for (int i = 0; i < 3; ++i) {
        const double m = kSimulation[v][i][0] * rgb[0] + kSimulation[v][i][1] * rgb[1] + kSimulation[v][i][2] * rgb[2];
        seen[i] = std::clamp(m, 0.0, 1.0);
    }
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE(gdi::Pixel a, gdi::Pixel b, Vision v) {
    const auto p = cielab(a, v), q = cielab(b, v);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(ColourScience, TheLightnessAndSimulationsGiveTheKnownFigures) {
    EXPECT_NEAR(cielab(0xFF0000FFu, kNormal)[0], 32.30, 0.01);  // pure blue
    EXPECT_NEAR(cielab(0xFF008000u, kNormal)[0], 46.23, 0.01);  // the 16-colour dark green
    EXPECT_NEAR(cielab(0xFFFFFFFFu, kNormal)[0], 100.0, 0.01);
    EXPECT_NEAR(deltaE(0xFFFF0000u, 0xFF00FF00u, kNormal), 170.6, 0.1);
    // a protanope's red is darker than a deuteranope's, and both lose most of red against green
    EXPECT_LT(cielab(0xFFFF0000u, kProtanope)[0], cielab(0xFFFF0000u, kDeuteranope)[0]);
    EXPECT_LT(deltaE(0xFFFF0000u, 0xFF00FF00u, kDeuteranope), 0.5 * deltaE(0xFFFF0000u, 0xFF00FF00u, kNormal));
}

// What the paint pass draws for each category, read back from its markers: a thin stroke shows by its
// lightness against what lies behind it, so each stands 25 or more in L* above the sea and the land;
// and no two of them, nor one and the plain cyan marker, run together for a red-green blind reader.
TEST_F(ViewOptions, EveryIntensityColourStandsOutOnSeaAndLandAndFromEachOtherInRedGreenBlindness) {
    const char* const tails[] = {" TD 30", " TS 50", " HU 70", " HU 90", " HU 100", " HU 120", " HU 150", " SS 45", " EX 40"};
    mapView.bIntensity = TRUE;
    openOverSea(60, 40);
    std::vector<gdi::Pixel> drawn{kCyan};
    for (const char* szTail : tails) {
        storeAll({(std::string("d t 80 27") + szTail).c_str()});
        repaint();
        drawn.push_back(surface().at(29 + 3, 19));  // on the glyph's row, right of its centre
        EXPECT_NE(drawn.back(), kSea) << szTail;
    }
    // the sea and the land: the base map's two commonest colours
    std::vector<std::pair<int, gdi::Pixel>> counts;
    for (int y = 0; y < baseMap().height; ++y)
        for (int x = 0; x < baseMap().width; ++x) {
            const gdi::Pixel p = baseMap().at(x, y);
            auto it = std::find_if(counts.begin(), counts.end(), [p](const auto& c) { return c.second == p; });
            if (it == counts.end()) counts.push_back({1, p});
            else ++it->first;
        }
    std::sort(counts.rbegin(), counts.rend());
    ASSERT_GE(counts.size(), 2u);
    const gdi::Pixel sea = counts[0].second, land = counts[1].second;
    ASSERT_EQ(sea, kSea);
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        const double lightness = cielab(drawn[i], kNormal)[0];
        EXPECT_GE(lightness - cielab(sea, kNormal)[0], 25.0) << tails[i - 1] << " on the sea";
        EXPECT_GE(lightness - cielab(land, kNormal)[0], 25.0) << tails[i - 1] << " on the land";
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            for (Vision v : {kNormal, kDeuteranope, kProtanope})
                EXPECT_GE(deltaE(drawn[i], drawn[j], v), 12.0)
                    << (i ? tails[i - 1] : "cyan") << " and " << tails[j - 1] << " in vision " << v;
    // the hurricane categories darken as they strengthen, in every vision
    for (Vision v : {kNormal, kDeuteranope, kProtanope})
        for (std::size_t i = 3; i < 7; ++i)
            EXPECT_GT(cielab(drawn[i], v)[0], cielab(drawn[i + 1], v)[0]) << tails[i - 1] << " in vision " << v;
}

// Markers of several colours over one another, a colour coming back after another and a record
// without a position between them: each in table order, as ColouredMarker draws it alone, and the
// current position is left at the last marker's left corner, as after ColouredMarker.
TEST_F(ViewOptions, OverlappingColouredMarkersAreDrawnInTableOrderAsOneByOne) {
    struct Row {
        const char* szRecord;
        COLORREF cr;
    };
    const Row rows[] = {
        {"d t 80 27 HU 70", RGB(255, 255, 119)}, {"d t 79 27 TS 50", RGB(238, 255, 187)},
        {"d t eighty 27 TS 50", 0},              {"d t 80 26 HU 70", RGB(255, 255, 119)},
        {"d t 81 27", RGB(0, 255, 255)},         {"d t 80 27.5 TS 50", RGB(238, 255, 187)},
        {"d t 81 26", RGB(0, 255, 255)},         {"d t 79.5 26.5 EX 30", RGB(187, 221, 119)},
    };
    ClearTrack();
    int n = 0;
    for (const Row& row : rows) StoreRecord(n++, row.szRecord);
    mapView.bIntensity = TRUE;
    openOverSea(60, 40);
    const RECT rect{0, 0, 60, 40};
    gdi::Surface want;
    want.resize(60, 40, kSea);
    HDC hWant = gdi::createSurfaceDC(&want, rect);
    POINT ptLast{};
    for (const Row& row : rows) {
        char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
        float lon = 0, lat = 0;
        POINT pt;
        if ((ParseRecord(row.szRecord, a, b, &lon, &lat) & (PARSE_LON | PARSE_LAT)) != (PARSE_LON | PARSE_LAT) ||
            !ProjectPosition(&rect, lon, lat, &pt))
            continue;
        ColouredMarker(hWant, pt.x, pt.y, row.cr);
        ptLast = pt;
    }
    const DWORD dwWantPosition = MoveTo(hWant, 0, 0);
    gdi::releaseSurfaceDC(hWant);
    EXPECT_EQ(dwWantPosition, static_cast<DWORD>(MAKELONG(ptLast.x - 6, ptLast.y)));
    EXPECT_EQ(surface().pixels, want.pixels) << zelk::test::drawing(surface(), kSea);
    // the same picture with each marker's colour made once, and the pens all deleted again
    const int nPens = gdi::liveObjectCount();
    gdi::Surface got;
    got.resize(60, 40, kSea);
    HDC hGot = gdi::createSurfaceDC(&got, rect);
    MoveTo(hGot, 1, 1);
    DrawMap(hGot, &rect);
    EXPECT_EQ(MoveTo(hGot, 0, 0), dwWantPosition);
    gdi::releaseSurfaceDC(hGot);
    EXPECT_EQ(got.pixels, want.pixels);
    EXPECT_EQ(gdi::liveObjectCount(), nPens);
}

TEST_F(ViewOptions, DailyLabelsBesideEachZeroHourMarkerTheFirstWithItsMonth) {
    // 80x60: margins 1 and 2, a plot area of 79 by 58; 80 W 27 N at (39, 29), 61 W at (77, ...)
    storeAll({"20050825 0000 50 33",      // off the client on the right: no label, and not the first
              "20050825 1800 80 33",      // not 00 UTC: no label, at (39, 15)
              "20050826 0000 80 27",      // "Aug 26", right of the marker
              "20050827 00:00 61 20.5",   // "27", on the left: the right edge is near, at (77, 43)
              "2005082 0000 70 36",       // a date not in the usual shape: no label
              "20050829 0000 80 38 HU"}); // "29", at (39, 4)
    mapView.bDailyLabels = TRUE;
    openOverSea(80, 60);
    EXPECT_EQ(glyphs.lastFace, "Small Fonts");
    EXPECT_EQ(glyphs.lastHeight, 0) << "the face's smallest legible size";
    struct Label {
        std::string text;
        int left, top;
    };
    const Label labels[] = {{"Aug 26", 39 + 9, 29 - 2}, {"27", 77 - 8 - 8, 43 - 2}, {"29", 39 + 9, 4 - 2}};
    const POINT centres[] = {{39, 15}, {39, 29}, {77, 43}, {59, 8}, {39, 4}};
    const gdi::Surface& s = surface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            bool marked = false, inLabel = false, black = false;
            for (const POINT& c : centres) marked = marked || inGlyph(x - c.x, y - c.y);
            for (const Label& l : labels) inLabel = inLabel || inBlockText(l.text, l.left, l.top, x, y, black);
            const gdi::Pixel want = marked ? kCyan : inLabel ? (black ? kBlack : kWhite) : kSea;
            ASSERT_EQ(s.at(x, y), want) << "pixel " << x << ", " << y << "\n" << zelk::test::drawing(s, kSea);
        }
}

TEST_F(ViewOptions, LegendNamesEachColourInUseInTheLowerRightOnlyWithTheColours) {
    storeAll({"d t 90 35 HU 70", "d t 85 33 TS 40", "d t 84 32 HU 75"});
    mapView.bLegend = TRUE;
    openOverSea(120, 80, kGrey);  // a ground of grid grey, so the legend's own sea-blue ground shows
    const std::vector<gdi::Pixel> without = surface().pixels;
    mapView.bIntensity = TRUE;
    repaint();
    // rows "Tropical storm" and "Category 1", in category order, as wide as the wider name; the
    // frame's right and bottom edges 4 pixels inside the plot area's (118, 77): x 37 to 113, y 38 to 72
    const int right = 120 - 2 - 4, bottom = 80 - 3 - 4;
    const int left = right - (6 + 13 + 2 + blockWidth("Tropical storm") + 2), top = bottom - (6 + 2 * 14 + 1);
    const gdi::Surface& s = surface();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const bool frame = x == left || x == right - 1 || y == top || y == bottom - 1;
            bool black = false;
            const int row = (y - top - 4) / 14, dy = y - (top + 4 + 14 * row + 6), dx = x - (left + 4 + 6);
            const bool glyph = row >= 0 && row < 2 && inGlyph(dx, dy);
            const char* name = row == 0 ? "Tropical storm" : "Category 1";
            const bool text = row >= 0 && row < 2 && inBlockText(name, left + 4 + 13 + 2, top + 4 + 14 * row + 6 - 2, x, y, black);
            gdi::Pixel want = frame ? kWhite : kSea;
            if (!frame && glyph) want = gdi::pixelFromColorRef(row == 0 ? RGB(238, 255, 187) : RGB(255, 255, 119));
            if (!frame && text) want = black ? kBlack : kWhite;
            ASSERT_EQ(s.at(x, y), want) << "pixel " << x << ", " << y << "\n" << zelk::test::drawing(s, kSea);
        }
    EXPECT_EQ(s.at(right, bottom), kGrey);
    EXPECT_EQ(s.at(left - 1, top - 1), kGrey);
    // off again: the picture without the legend
    mapView.bIntensity = FALSE;
    repaint();
    EXPECT_EQ(surface().pixels, without);
}

TEST_F(ViewOptions, EveryOptionOnAllocatesNothingAndLeavesNoDrawingObject) {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "200508%02d %s %d.5 %d.5 HU %d 950", 1 + i / 4, i % 4 ? "0600" : "0000",
                      62 + i % 37, 15 + i % 24, 30 + i);
        StoreRecord(i, szRow);
    }
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE};
    openMapView(565, 375);
    const int objects = gdi::liveObjectCount();
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG msg;
    ASSERT_TRUE(user::takeMessage(msg));
    ASSERT_EQ(msg.message, WM_PAINT);
    native.presented.reserve(native.presented.size() + 8);
    const long before = g_allocations.load();
    DispatchMessage(&msg);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(gdi::liveObjectCount(), objects);
}

}  // namespace
