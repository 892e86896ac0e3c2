// The ring round the selected position's marker: its pixels exactly (white at 8.5 < d <= 9.5 from
// the centre pixel, black at 9.5 < d <= 10.5, nothing else changed), clipped to the map inside its
// margins, made for one size, drawn on the window only, and a paint with it allocates nothing.
#include "map/ring.h"

#include "map/marker.h"
#include "map/paint.h"
#include "platform/gdi/objects_testing.h"
#include "platform/gdi/state.h"
#include "platform/gdi/surface.h"
#include "platform/user/testing.h"
#include "tests/platform/user/fixture.h"
#include "track/track.h"

#include "tests/allocation_count.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace zelk;

namespace {

constexpr gdi::Pixel kWhite = 0xFFFFFFFFu;
constexpr gdi::Pixel kBlack = 0xFF000000u;

LONG PaintProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (wMsg == WM_PAINT) return PaintMap(hWnd);
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

// What the ring makes of the pixel at (dx, dy) from the centre: 0 nothing, else its colour.
gdi::Pixel ringAt(int dx, int dy) {
    const double d2 = dx * dx + dy * dy;
    if (d2 > 8.5 * 8.5 && d2 <= 9.5 * 9.5) return kWhite;
    if (d2 > 9.5 * 9.5 && d2 <= 10.5 * 10.5) return kBlack;
    return 0;
}

class Ring : public ::testing::Test {
protected:
    test::RecordingBackend native;
    HWND hwnd = 0;

    void SetUp() override {
        user::setBackend(&native);
        ClearTrack();
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintProc;
        wc.hInstance = 1;
        wc.lpszClassName = "RINGPASS";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override {
        PrepareMapRing(nullptr, -1);
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::resetQueue();
        user::setBackend(nullptr);
        CloseMapView();
        ClearTrack();
    }
    void open(int width, int height) {
        // a window of another size, the ring as it was made
        if (hwnd) {
            DestroyWindow(hwnd);
            DeleteDC(hDcMemory);
            DeleteObject(hBmZelkMap);
        }
        hwnd = CreateWindow("RINGPASS", "", WS_OVERLAPPEDWINDOW, 0, 0, width, height, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd, 0);
        ASSERT_TRUE(OpenMapView(hwnd, 1, "BM_ZELK_MAP"));
        ShowWindow(hwnd, SW_SHOWNORMAL);
        repaint();
    }
    void repaint() {
        InvalidateRect(hwnd, nullptr, FALSE);
        MSG msg;
        while (user::takeMessage(msg)) DispatchMessage(&msg);
    }
    RECT client() const {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        return rc;
    }
    gdi::Surface picture() const { return *user::testing::clientSurface(hwnd); }
};

// Every pixel of `with` is that of `without` but the ring's round `centre`, inside the right and
// bottom edges given; the ring's pixels there are its own colours.
void expectRing(const gdi::Surface& with, const gdi::Surface& without, POINT centre, int nRight, int nBottom) {
    ASSERT_EQ(with.width, without.width);
    int ringed = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const gdi::Pixel ring = ringAt(x - centre.x, y - centre.y);
            const bool inside = x < nRight && y < nBottom;
            const gdi::Pixel want = ring && inside ? ring : without.at(x, y);
            ASSERT_EQ(with.at(x, y), want) << "pixel " << x << ", " << y;
            ringed += ring && inside;
        }
    EXPECT_GT(ringed, 0);
}

TEST_F(Ring, TheRingIsItsPixelsRoundTheMarkerClippedToTheMapInsideItsMargins) {
    struct Case {
        const char* szRecord;
        int width, height;
    };
    const Case cases[] = {
        {"20050825 2230 80.1 26.0 HU 70 985", 565, 375},   // on the sea, whole
        {"20050825 2230 60.3 14.2", 565, 375},             // by the corner of the margins: cut at both
        {"20050825 2230 99.9 39.9", 565, 375},             // by the top left: cut at the client's edges
        {"20050825 2230 80.1 26.0", 1130, 750},            // a larger window, the same ring
        {"20050825 2230 61.0 20.0", 300, 200},             // a smaller one, cut at its margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szRecord) + " at " + std::to_string(c.width));
        ClearTrack();
        StoreRecord(0, "20050824 1200 76.2 24.5 TS 40 1003");
        StoreRecord(1, c.szRecord);
        open(c.width, c.height);
        const gdi::Surface without = picture();
        const RECT rc = client();
        POINT centre{};
        ASSERT_TRUE(MarkerCentre(&rc, 1, &centre));
        PrepareMapRing(&rc, 1);
        repaint();
        expectRing(picture(), without, centre, rc.right - XOffset(rc.right), rc.bottom - YOffset(rc.bottom));
        PrepareMapRing(&rc, -1);
        repaint();
        EXPECT_EQ(picture().pixels, without.pixels) << "no selection, no ring";
    }
}

TEST_F(Ring, ARingIsMadeForOneSizeAndOnlyTheWindowShowsIt) {
    StoreRecord(0, "20050825 2230 80.1 26.0");
    StoreRecord(1, "a row whose position does not parse");
    open(565, 375);
    const gdi::Surface without = picture();
    RECT rc = client();
    PrepareMapRing(&rc, 1);
    repaint();
    EXPECT_EQ(picture().pixels, without.pixels) << "a row without a marker has no ring";

    PrepareMapRing(&rc, 0);
    open(700, 400);
    const gdi::Surface wider = picture();
    open(565, 375);
    EXPECT_NE(picture().pixels, without.pixels) << "the ring made for this size";
    open(700, 400);
    EXPECT_EQ(picture().pixels, wider.pixels) << "a ring made for another size is not drawn";

    // the same map drawn on a page: no ring there
    open(565, 375);
    HDC hDcPage = CreateCompatibleDC(0);
    HBITMAP hBmPage = CreateCompatibleBitmap(hDcPage, 565, 375);
    HGDIOBJ hOld = SelectObject(hDcPage, hBmPage);
    SelectObject(hDcMemory, hBmZelkMap);
    DrawMap(hDcPage, &rc);
    const gdi::Surface* page = gdi::bitmapSurface(hBmPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pixels, without.pixels);
    SelectObject(hDcPage, hOld);
    DeleteObject(hBmPage);
    DeleteDC(hDcPage);
}

TEST_F(Ring, WithTheViewOptionsOnTheKeptPictureTakesTheRingAndLetsItGo) {
    StoreRecord(0, "20050824 1200 76.2 24.5 TS 40 1003");
    StoreRecord(1, "20050825 2230 80.1 26.0 HU 70 985");
    mapView = MAPVIEW{};
    mapView.bTrackLine = TRUE;
    mapView.bIntensity = TRUE;
    PrepareMapView();
    open(565, 375);
    repaint();
    const gdi::Surface without = picture();
    const RECT rc = client();
    POINT centre{};
    ASSERT_TRUE(MarkerCentre(&rc, 0, &centre));
    PrepareMapRing(&rc, 0);
    repaint();
    expectRing(picture(), without, centre, rc.right - XOffset(rc.right), rc.bottom - YOffset(rc.bottom));
    PrepareMapRing(&rc, -1);
    repaint();
    EXPECT_EQ(picture().pixels, without.pixels);
    mapView = MAPVIEW{};
    PrepareMapView();
}

TEST_F(Ring, APaintWithTheRingAllocatesNothingAndLeavesNoDrawingObject) {
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) StoreRecord(i, "19930620 07:00 79.20 14.07 HU 70 985");
    open(565, 375);
    const RECT rc = client();
    PrepareMapRing(&rc, 50);
    repaint();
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
