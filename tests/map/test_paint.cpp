// The paint pass: the base map stretched over the client area, the markers of the stored
// positions, and the storm name as the title, in a window of the real window core.
#include "map/paint.h"
#include "track/track.h"

#include "map/layers.h"
#include "map/marker.h"
#include "map/seasonlayer.h"
#include "track/season.h"
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/state.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"
#include "platform/user/testing.h"
#include "tests/map/classic_marker.h"
#include "tests/platform/gdi/pixels.h"
#include "tests/platform/user/fixture.h"

#include "tests/allocation_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

enum Shape { kMarker, kCircle, kSquare, kTriangle };

// The common track maps' fills, depression to category 5.
constexpr COLORREF kTD = RGB(0x5E, 0xBA, 0xFF), kTS = RGB(0x00, 0xFA, 0xF4), kH1 = RGB(0xFF, 0xFF, 0xCC),
                   kH2 = RGB(0xFF, 0xE7, 0x75), kH3 = RGB(0xFF, 0xC1, 0x40), kH4 = RGB(0xFF, 0x8F, 0x20),
                   kH5 = RGB(0xFF, 0x60, 0x60);

// The symbol centred on (x, y) at scale k over `ground`, by the rule: the circle fills d <= 4.5k and
// is black to 5.5k, the square fills to 4k and is black to 5k; the triangle fills inside its corners
// (0, -5) (-5, 5) (5, 5) and is outlined black by the platform's own lines; the marker is the glyph.
void drawExpectedSymbol(gdi::Surface& s, int x, int y, Shape shape, COLORREF fill, int k) {
    const gdi::Pixel ink = gdi::pixelFromColorRef(fill);
    for (int dy = -6 * k; dy <= 6 * k; ++dy)
        for (int dx = -6 * k; dx <= 6 * k; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
            const long d4 = 4L * (dx * dx + dy * dy);
            const int m = std::max(std::abs(dx), std::abs(dy));
            gdi::Pixel& p = s.pixels[static_cast<std::size_t>(py) * s.width + px];
            if (shape == kCircle && d4 <= 121L * k * k) p = d4 <= 81L * k * k ? ink : kBlack;
            if (shape == kSquare && m <= 5 * k) p = m <= 4 * k ? ink : kBlack;
            if (shape == kTriangle && dy >= -5 && dy <= 5 && 2 * std::abs(dx) <= dy + 5) p = ink;
            if (shape == kMarker && inGlyph(dx, dy)) p = ink;
        }
    if (shape != kTriangle) return;
    HDC hDc = gdi::createSurfaceDC(&s, RECT{0, 0, static_cast<short>(s.width), static_cast<short>(s.height)});
    HPEN hBlack = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ hOld = SelectObject(hDc, hBlack);
    const auto at = [](int px, int py) { return POINT{static_cast<short>(px), static_cast<short>(py)}; };
    const POINT corners[] = {at(x, y - 5), at(x - 5, y + 5), at(x + 5, y + 5), at(x, y - 5)};
    Polyline(hDc, corners, 4);
    SelectObject(hDc, hOld);
    DeleteObject(hBlack);
    gdi::releaseSurfaceDC(hDc);
}

// Each record's symbol by its intensity: the colour from the wind whatever the stage, from the
// status without one; the shape from the stage; no intensity keeps the classic cyan marker.
TEST_F(ViewOptions, EachIntensityHasItsSymbolsShapeAndColour) {
    struct Case {
        const char* szTail;
        Shape shape;
        COLORREF fill;
    };
    const Case cases[] = {
        {" TD 30", kCircle, kTD},         {" TS 50 997", kCircle, kTS},     {" HU 64", kCircle, kH1},
        {" HU 90", kCircle, kH2},         {" HU 100", kCircle, kH3},        {" HU 120", kCircle, kH4},
        {" HU 150 902", kCircle, kH5},    {" TY 137", kCircle, kH5},        {" ZZ 100", kCircle, kH3},
        {" TD", kCircle, kTD},            {" TS", kCircle, kTS},            {" HU", kCircle, kH1},
        {" SS 45", kSquare, kTS},         {" SD 30", kSquare, kTD},         {" SS", kSquare, kTS},
        {" SD", kSquare, kTD},            {" EX 75 970", kTriangle, kH1},   {" LO 25", kTriangle, kTD},
        {" EX", kTriangle, kTD},          {" WV", kTriangle, kTD},          {" DB", kTriangle, kTD},
        {"", kMarker, RGB(0, 255, 255)},  {" ZZ", kMarker, RGB(0, 255, 255)}, {" Katrina", kMarker, RGB(0, 255, 255)},
    };
    mapView.bIntensity = TRUE;
    openOverSea(60, 40);
    for (const Case& c : cases) {
        storeAll({("d t 80 27" + std::string(c.szTail)).c_str()});  // at (29, 19)
        repaint();
        gdi::Surface want;
        want.resize(60, 40, kSea);
        drawExpectedSymbol(want, 29, 19, c.shape, c.fill, 1);
        EXPECT_EQ(surface().pixels, want.pixels) << c.szTail << "\n" << zelk::test::drawing(surface(), kSea);
    }
    // overlapping symbols in table order, the later over the earlier
    storeAll({"d t 80 27 HU 150", "d t 79.5 27 TS 40"});
    repaint();
    gdi::Surface want;
    want.resize(60, 40, kSea);
    drawExpectedSymbol(want, 29, 19, kCircle, kH5, 1);
    drawExpectedSymbol(want, 30, 19, kCircle, kTS, 1);
    EXPECT_EQ(surface().pixels, want.pixels) << zelk::test::drawing(surface(), kSea);
}

// Above twice the map's own size every size grows by the whole factor the window holds: at 1130
// by 750 the circle fills d <= 9 and its edge reaches 11, the square 8 and 10.
TEST_F(ViewOptions, SymbolsGrowByTheWholeFactorTheWindowHolds) {
    mapView.bIntensity = TRUE;
    openOverSea(1130, 750);
    const RECT rect{0, 0, 1130, 750};
    POINT pt;
    ASSERT_TRUE(ProjectPosition(&rect, 80.0f, 27.0f, &pt));
    for (const char* szTail : {" HU 150", " SS 45"}) {
        storeAll({("d t 80 27" + std::string(szTail)).c_str()});
        repaint();
        gdi::Surface want;
        want.resize(1130, 750, kSea);
        const bool circle = szTail[2] == 'U';
        drawExpectedSymbol(want, pt.x, pt.y, circle ? kCircle : kSquare, circle ? kH5 : kTS, 2);
        EXPECT_EQ(surface().pixels, want.pixels) << szTail;
    }
}

// The track line with the intensity colours: each segment in the colour of the position it starts
// from over a black underline three pixels wide, dotted where that position is not tropical.
TEST_F(ViewOptions, TrackLineSegmentsTakeTheirFirstPositionsColourOverABlackUnderline) {
    // (14, 19) a category 1, (29, 19) an extratropical gale, (44, 19) a category 3
    storeAll({"d t 90 27 HU 70", "d t 80 27 EX 40", "d t 70 27 HU 100"});
    mapView.bIntensity = TRUE;
    mapView.bTrackLine = TRUE;
    openOverSea(60, 40);
    const gdi::Surface& s = surface();
    const gdi::Pixel h1 = gdi::pixelFromColorRef(kH1), ts = gdi::pixelFromColorRef(kTS);
    for (int x = 20; x <= 23; ++x) {  // between the first two symbols
        EXPECT_EQ(s.at(x, 17), kSea) << x;
        EXPECT_EQ(s.at(x, 18), kBlack) << x;
        EXPECT_EQ(s.at(x, 19), h1) << x;
        EXPECT_EQ(s.at(x, 20), kBlack) << x;
        EXPECT_EQ(s.at(x, 21), kSea) << x;
    }
    for (int x = 35; x <= 38; ++x) {  // from the gale: every other pixel from its centre
        EXPECT_EQ(s.at(x, 18), kBlack) << x;
        EXPECT_EQ(s.at(x, 19), (x - 29) % 2 == 0 ? ts : kBlack) << x;
        EXPECT_EQ(s.at(x, 20), kBlack) << x;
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

// The contrast ratio of two colours as the web's accessibility guidelines define it.
double contrast(gdi::Pixel a, gdi::Pixel b) {
    const auto luminance = [](gdi::Pixel p) {
        const auto linear = [](unsigned c) {
            const double s = c / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear((p >> 16) & 0xFF) + 0.7152 * linear((p >> 8) & 0xFF) + 0.0722 * linear(p & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What carries a symbol's contrast, read back from the symbols the paint pass draws on each ground
// of the base map (the sea, the green and the grey land, the grid and the margins): its black edge
// stands 2.4:1 or more from every ground (the pure-blue sea is the weakest, at 2.44), every fill
// stands 7:1 or more from its edge, and the seven fills are 10 or more apart in CIELAB.
TEST_F(ViewOptions, EachSymbolsEdgeStandsOutOnEveryGroundAndTheFillsStandApart) {
    const gdi::Pixel grounds[] = {kSea, 0xFF008000u, 0xFFC0C0C0u, kGrey, 0xFFFFFF00u};
    for (gdi::Pixel g : grounds)
        EXPECT_GT(std::count(baseMap().pixels.begin(), baseMap().pixels.end(), g), 1000) << std::hex << g;
    const char* const tails[] = {" TD 30", " TS 50", " HU 70", " HU 90", " HU 100", " HU 120", " HU 150"};
    mapView.bIntensity = TRUE;
    std::vector<gdi::Pixel> fills;
    for (gdi::Pixel ground : grounds) {
        openOverSea(60, 40, ground);
        fills.clear();
        for (const char* szTail : tails) {
            storeAll({(std::string("d t 80 27") + szTail).c_str()});  // at (29, 19)
            repaint();
            const gdi::Pixel edge = surface().at(29 + 5, 19), fill = surface().at(29, 19);
            EXPECT_EQ(surface().at(29 + 6, 19), ground) << szTail;
            EXPECT_GE(contrast(edge, ground), 2.4) << szTail << " on " << std::hex << ground;
            EXPECT_GE(contrast(fill, edge), 7.0) << szTail;
            fills.push_back(fill);
        }
        CloseMapView();
        DestroyWindow(hwnd);
        hDcMemory = CreateCompatibleDC(0);
        hBmZelkMap = LoadBitmap(1, "BM_ZELK_MAP");
    }
    for (std::size_t i = 0; i < fills.size(); ++i)
        for (std::size_t j = i + 1; j < fills.size(); ++j)
            EXPECT_GE(deltaE(fills[i], fills[j], kNormal), 10.0) << tails[i] << " and " << tails[j];
}

// The labels of the map last drawn, as text.
std::vector<std::string> labelTexts() {
    std::vector<std::string> out;
    LPCSTR sz;
    RECT rc;
    for (int i = 0; MapLabel(i, &sz, &rc); ++i) out.push_back(sz);
    return out;
}

// 00 UTC positions are labelled, and a day without one its first position; the month is written at
// the first label and at each new month; a position in the margins of the axes has none.
TEST_F(ViewOptions, DailyLabelsNameEachDayOnceAndTheMonthAtTheFirstAndAtEachChange) {
    struct Case {
        const char* what;
        std::vector<const char*> rows;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"a month's end",
         {"20051030 0000 80 20", "20051030 1200 81 21", "20051031 0000 82 22", "20051101 00:00 83 23",
          "20051102 0000 84 24"},
         {"Oct 30", "31", "Nov 1", "2"}},
        {"advisories at 03, 09, 15 and 21 UTC",
         {"20120824 0300 70 17", "20120824 0900 71 17", "20120824 1500 72 18", "20120825 0300 73 18",
          "20120825 2100 74 19"},
         {"Aug 24", "25"}},
        {"a day with and one without 00 UTC", {"20040910 1800 70 15", "20040911 0600 71 15", "20040911 0000 72 16"},
         {"Sep 10", "11"}},
        {"the first in the margin, below 14 N", {"20040908 0000 66 13.5", "20040909 0000 68 14.5"}, {"Sep 9"}},
        {"dates that do not read as dates", {"d t 80 27", "2005 0000 81 27", "20051341 0000 82 27"}, {}},
    };
    mapView.bDailyLabels = TRUE;
    openOverSea(200, 140);
    for (const Case& c : cases) {
        ClearTrack();
        int i = 0;
        for (const char* row : c.rows) StoreRecord(i++, row);
        repaint();
        EXPECT_EQ(labelTexts(), c.labels) << c.what;
    }
}

// Labels are drawn after the markers, each in a place that covers no marker, no other label and no
// margin: with labels on, every pixel of every symbol is as it was without them, on crowded tracks.
TEST_F(ViewOptions, ALabelIsNeverPlacedOverAMarkerOnCrowdedTracks) {
    std::vector<std::string> westward, stall, loop;
    for (int i = 0; i < 24; ++i) {  // 1 degree a 6 hours, then 0.1, then round a circle of 1 degree
        char sz[TRACK_ROW_CHARS];
        std::snprintf(sz, sizeof sz, "200409%02d %02d00 %.1f 18 HU 120", 10 + i / 4, 6 * (i % 4), 60.5 + i);
        westward.push_back(sz);
        std::snprintf(sz, sizeof sz, "200409%02d %02d00 %.1f 25 TS 45", 10 + i / 4, 6 * (i % 4), 80.0 + 0.1 * i);
        stall.push_back(sz);
        std::snprintf(sz, sizeof sz, "200409%02d %02d00 %.2f %.2f HU 80", 10 + i / 4, 6 * (i % 4),
                      75.0 + std::cos(i * 0.4), 30.0 + std::sin(i * 0.4));
        loop.push_back(sz);
    }
    mapView.bIntensity = TRUE;
    mapView.bTrackLine = TRUE;
    openOverSea(565, 375);
    const RECT area{0, 0, 565 - 13, 375 - 16};
    for (const auto* rows : {&westward, &stall, &loop}) {
        ClearTrack();
        for (std::size_t i = 0; i < rows->size(); ++i) StoreRecord(static_cast<int>(i), (*rows)[i].c_str());
        mapView.bDailyLabels = FALSE;
        repaint();
        const gdi::PixelVector without = surface().pixels;
        mapView.bDailyLabels = TRUE;
        repaint();
        const std::vector<std::string> texts = labelTexts();
        ASSERT_EQ(texts.size(), 6u) << rows->front();
        std::vector<RECT> cells;
        LPCSTR sz;
        RECT rc;
        for (int i = 0; MapLabel(i, &sz, &rc); ++i) {
            EXPECT_TRUE(rc.left >= area.left && rc.top >= area.top && rc.right <= area.right && rc.bottom <= area.bottom)
                << sz;
            for (const RECT& other : cells)
                EXPECT_FALSE(rc.left < other.right && other.left < rc.right && rc.top < other.bottom &&
                             other.top < rc.bottom)
                    << sz << " over another label";
            cells.push_back(rc);
        }
        for (std::size_t p = 0; p < without.size(); ++p) {
            const gdi::Pixel was = without[p];
            if (was == kSea || was == kBlack) continue;  // the sea, the underline and the edges a label may cover
            ASSERT_EQ(surface().pixels[p], was) << rows->front() << ": a symbol's pixel at " << p % 565 << ", "
                                                << p / 565 << " is covered";
        }
    }
}

// The legend in the corner of the map area that covers the fewest drawn positions, lower right on
// a tie; it names only what is drawn in the window, and only with something to explain.
TEST_F(ViewOptions, TheLegendTakesTheLeastCoveredCornerAndNamesOnlyWhatIsDrawn) {
    // in 200 by 140 the map area is 196 by 134; positions near each corner of it
    const char* const lowerRight = "d t 62 15 HU 70";
    const char* const lowerLeft = "d t 98 15 HU 70";
    const char* const upperRight = "d t 62 39 HU 70";
    const char* const upperLeft = "d t 98 39 HU 70";
    const char* const centre = "d t 80 27 TS 40";
    struct Case {
        std::vector<const char*> rows;
        bool right, lower;
    };
    const Case cases[] = {
        {{centre}, true, true},
        {{lowerRight, centre}, false, true},
        {{lowerRight, lowerLeft}, true, false},
        {{lowerRight, lowerLeft, upperRight}, false, false},
        {{lowerRight, lowerRight, lowerLeft, lowerLeft, upperRight, upperRight, upperLeft}, false, false},
    };
    mapView.bIntensity = TRUE;
    mapView.bLegend = TRUE;
    openOverSea(200, 140);
    for (const Case& c : cases) {
        ClearTrack();
        int i = 0;
        for (const char* row : c.rows) StoreRecord(i++, row);
        repaint();
        LPCSTR sz;
        RECT rc;
        ASSERT_TRUE(MapLegendItem(0, &sz, &rc));
        EXPECT_EQ(rc.right > 100, c.right) << c.rows.size() << " positions, legend at " << rc.left << ", " << rc.top;
        EXPECT_EQ(rc.bottom > 70, c.lower) << c.rows.size() << " positions, legend at " << rc.left << ", " << rc.top;
        EXPECT_EQ(c.right ? 196 - rc.right : rc.left, 4);
        EXPECT_EQ(c.lower ? 134 - rc.bottom : rc.top, 4);
    }
    storeAll({"d t 80 27 TS 45", "d t 81 27 HU 70", "d t 82 27 SS 45", "d t 83 27 EX 70", "d t 84 27",
              "d t 50 27 HU 150"});  // the category 5 lies off the window
    repaint();
    std::vector<std::string> words;
    LPCSTR sz;
    RECT rc;
    for (int i = 0; MapLegendItem(i, &sz, &rc); ++i) words.push_back(sz);
    EXPECT_EQ(words, (std::vector<std::string>{"Tropical storm", "Category 1", "Subtropical", "Not tropical",
                                               "No intensity"}));
    EXPECT_TRUE(LegendHasItems());
    storeAll({"d t 80 27", "d t 81 27 ZZ"});  // nothing to explain
    repaint();
    EXPECT_FALSE(LegendHasItems());
    EXPECT_FALSE(MapLegendItem(0, &sz, &rc));
    storeAll({"d t 80 27 HU 70"});
    mapView.bIntensity = FALSE;
    repaint();
    EXPECT_FALSE(LegendHasItems()) << "without the intensity colours there is nothing to explain";
}


TEST_F(ViewOptions, EveryOptionOnAllocatesNothingAndLeavesNoDrawingObject) {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        char szRow[TRACK_ROW_CHARS];
        std::snprintf(szRow, sizeof szRow, "200508%02d %s %d.5 %d.5 HU %d 950", 1 + i / 4, i % 4 ? "0600" : "0000",
                      62 + i % 37, 15 + i % 24, 30 + i);
        StoreRecord(i, szRow);
    }
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    openMapView(565, 375);
    const int objects = gdi::liveObjectCount();
    // the picture kept as it is, then after an edit, when the layers are made again
    for (const char* szEdit : {static_cast<const char*>(nullptr), "20050801 0000 80.5 27.5 EX 70 970"}) {
        if (szEdit) StoreRecord(40, szEdit);
        InvalidateRect(hwnd, nullptr, TRUE);
        MSG msg;
        ASSERT_TRUE(user::takeMessage(msg));
        ASSERT_EQ(msg.message, WM_PAINT);
        native.presented.reserve(native.presented.size() + 8);
        const long before = g_allocations.load();
        DispatchMessage(&msg);
        EXPECT_EQ(g_allocations.load() - before, 0) << (szEdit ? "after an edit" : "unchanged");
        EXPECT_EQ(gdi::liveObjectCount(), objects);
    }
}


// ---- a season under the track ------------------------------------------------------------------

struct SeasonPt {
    float lon, lat;
    int time;
    const char* status;
    int wind;
};

// The storms given, each a list of positions on 1 August 2030, shown as the season.
void showSeason(std::initializer_list<std::initializer_list<SeasonPt>> storms) {
    static SEASON s;
    std::memset(&s, 0, sizeof s);
    s.nYear = 2030;
    std::strcpy(s.szBasin, "Atlantic");
    for (const auto& storm : storms) {
        SEASONSTORM& st = s.aStorm[s.nStorms];
        std::snprintf(st.szName, sizeof st.szName, "S%d 2030", s.nStorms + 1);
        std::snprintf(st.szLabel, sizeof st.szLabel, "S%d", s.nStorms + 1);
        st.nFirst = s.nPoints;
        for (const SeasonPt& pt : storm) {
            SEASONPOINT& p = s.aPoint[s.nPoints++];
            p.fLon = pt.lon;
            p.fLat = pt.lat;
            p.nDate = 20300801;
            p.nTime = pt.time;
            std::strcpy(p.intensity.szStatus, pt.status);
            p.intensity.nWind = pt.wind;
            st.nPoints++;
        }
        s.nStorms++;
        s.nNamed++;
    }
    ShowSeason(&s);
}

class SeasonLayer : public ViewOptions {
protected:
    void TearDown() override {
        ShowSeason(nullptr);
        ViewOptions::TearDown();
    }
};

constexpr gdi::Pixel kSeasonGrey = 0xFFE0E0E0u;

// In a 60 by 40 client: (14, 19) a 00 UTC tropical storm, (29, 19) under the track's one marker,
// (44, 19) 00 UTC again; the line grey over its black underline, the track's marker on top.
TEST_F(SeasonLayer, EachStormIsAGreyLineOverABlackUnderlineWithDotsAtZeroHourUnderTheTrack) {
    storeAll({"d t 80 27"});
    showSeason({{{90, 27, 0, "TS", 40}, {80, 27, 600, "TS", 50}, {70, 27, 0, "HU", 70}}});
    openOverSea(60, 40);
    const gdi::Surface& s = surface();
    expectMarkerAt(29, 19);
    for (int x : {17, 20, 22, 37, 40}) {  // between the dots and the marker
        SCOPED_TRACE(x);
        EXPECT_EQ(s.at(x, 17), kSea);
        EXPECT_EQ(s.at(x, 18), kBlack);
        EXPECT_EQ(s.at(x, 19), kSeasonGrey);
        EXPECT_EQ(s.at(x, 20), kBlack);
        EXPECT_EQ(s.at(x, 21), kSea);
    }
    for (int x : {14, 44})
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(s.at(x + dx, 19 + dy), kSeasonGrey) << x + dx << ", " << 19 + dy;
    EXPECT_EQ(s.at(47, 19), kSea) << "nothing past the storm's last position";
    // its name at its first position, across its motion: black glyphs somewhere above or below (14, 19)
    int named = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) named += (y < 17 || y > 21) && s.at(x, y) == kBlack;
    EXPECT_GT(named, 0) << zelk::test::drawing(s, kSea);
}

TEST_F(SeasonLayer, WithIntensityColoursEachSegmentTakesItsFirstPositionsColourDottedWhereNotTropical) {
    showSeason({{{90, 27, 0, "TS", 40}, {80, 27, 600, "EX", 40}, {70, 27, 1200, "HU", 100}}});
    mapView.bIntensity = TRUE;
    openOverSea(60, 40);
    const gdi::Surface& s = surface();
    const gdi::Pixel ts = gdi::pixelFromColorRef(kTS);
    for (int x = 18; x <= 27; ++x) EXPECT_EQ(s.at(x, 19), ts) << x;
    for (int x = 31; x <= 42; ++x) EXPECT_EQ(s.at(x, 19), (x - 29) % 2 == 0 ? ts : kBlack) << x;
    EXPECT_EQ(s.at(14, 18), ts) << "the 00 UTC dot in its position's colour";
    EXPECT_EQ(s.at(29, 18), kBlack) << "no dot at 06 UTC";
}

// A storm coming in across the left and bottom margins is drawn only inside the map area.
TEST_F(SeasonLayer, ClippedToTheMapAreaAndGoneWithoutATrace) {
    openOverSea(565, 375);
    const gdi::PixelVector without = surface().pixels;
    showSeason({{{110, 10, 0, "TS", 40}, {85, 25, 0, "HU", 90}, {60.5f, 39.5f, 0, "HU", 90}, {50, 45, 0, "EX", 50}}});
    repaint();
    const gdi::Surface& s = surface();
    const int right = 565 - XOffset(565), bottom = 375 - YOffset(375);
    int inside = 0;
    for (int y = 0; y < 375; ++y)
        for (int x = 0; x < 565; ++x) {
            const bool changed = s.at(x, y) != without[static_cast<std::size_t>(y) * 565 + x];
            if (x >= right || y >= bottom) {
                ASSERT_FALSE(changed) << "margin pixel " << x << ", " << y;
            }
            inside += changed;
        }
    EXPECT_GT(inside, 0);
    ShowSeason(nullptr);
    repaint();
    EXPECT_EQ(surface().pixels, without);
}

TEST_F(SeasonLayer, TheCaptionIsTheTitleOfAnEmptyTrackAndALineOfTheLegend) {
    showSeason({{{90, 27, 0, "TS", 40}, {80, 27, 600, "HU", 70}}});
    openOverSea(565, 375);
    const std::string caption = "2030 Atlantic season: 1 storm, 0 hurricanes, 0 major \xB7 ACE 0.0";
    EXPECT_EQ(user::testing::windowTitle(hwnd), caption);
    mapView.bIntensity = mapView.bLegend = TRUE;
    repaint();
    std::vector<std::string> words;
    LPCSTR szWords;
    RECT rc;
    for (int i = 0; MapLegendItem(i, &szWords, &rc); ++i) words.push_back(szWords);
    ASSERT_FALSE(words.empty()) << "a season's colours are keyed even with no track";
    EXPECT_EQ(words.front(), caption);
    storeAll({"d t 80 27"});
    StoreStormName("Alex 2030");
    repaint();
    EXPECT_EQ(user::testing::windowTitle(hwnd), "Alex 2030");
}

TEST_F(SeasonLayer, ThirtyStormsEveryOptionOnAllocateNothingAndLeaveNoDrawingObject) {
        std::vector<std::vector<SeasonPt>> storms(30);
    static const char* const kStatus[] = {"TD", "TS", "HU", "SS", "EX"};
    for (int n = 0; n < 30; ++n)
        for (int i = 0; i < 40; ++i)
            storms[n].push_back({static_cast<float>(60 + (n * 7 + i) % 45), static_cast<float>(12 + (n + i) % 30),
                                 600 * (i % 4), kStatus[(n + i) % 5], 30 + i * 3});
    // the initializer list wants the storms spelled out; the season is filled the same way
    static SEASON s;
    std::memset(&s, 0, sizeof s);
    s.nYear = 2005;
    for (const auto& storm : storms) {
        SEASONSTORM& st = s.aStorm[s.nStorms++];
        std::strcpy(st.szLabel, "Storm");
        st.nFirst = s.nPoints;
        for (const SeasonPt& pt : storm) {
            SEASONPOINT& p = s.aPoint[s.nPoints++];
            p.fLon = pt.lon, p.fLat = pt.lat, p.nTime = pt.time, p.intensity.nWind = pt.wind;
            std::strcpy(p.intensity.szStatus, pt.status);
            st.nPoints++;
        }
    }
    ShowSeason(&s);
    mapView = MAPVIEW{TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    openMapView(565, 375);
    const int objects = gdi::liveObjectCount();
    PrepareMapView();  // the layers made again in the paint itself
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

// A storm named in the corner the legend would take: the legend goes to a corner clear of the name.
TEST_F(SeasonLayer, TheLegendKeepsClearOfTheStormsNames) {
    showSeason({{{62, 15, 0, "HU", 120}, {61, 16, 600, "HU", 120}}, {{99, 15, 0, "TS", 40}, {98, 16, 600, "TS", 40}}});
    mapView.bIntensity = mapView.bLegend = TRUE;
    openOverSea(565, 375);
    LPCSTR szWords;
    RECT rcLegend;
    ASSERT_TRUE(MapLegendItem(0, &szWords, &rcLegend));
    RECT arc[SEASON_STORMS];
    const int n = SeasonLabelBoxes(arc, SEASON_STORMS);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(arc[i].left < rcLegend.right && rcLegend.left < arc[i].right && arc[i].top < rcLegend.bottom &&
                     rcLegend.top < arc[i].bottom)
            << "name " << i << " under the legend";
}

}  // namespace
