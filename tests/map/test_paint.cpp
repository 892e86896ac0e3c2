// The paint pass: the base map stretched over the client area, the markers of the stored
// positions, and the storm name as the title, in a window of the real window core.
#include "map/paint.h"
#include "track/track.h"

#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"
#include "platform/user/testing.h"
#include "tests/platform/user/fixture.h"

#include <gtest/gtest.h>

#include <atomic>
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
        user::unregisterAllClasses();
        user::resetQueue();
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

}  // namespace
