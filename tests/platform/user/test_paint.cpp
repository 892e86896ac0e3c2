// Update regions and painting: BeginPaint's clip and erase, EndPaint's hand-over, resizing.
#include "fixture.h"

#include "platform/gdi/objects_testing.h"
#include "platform/gdi/surface.h"
#include "platform/user/syscolor.h"
#include "platform/user/testing.h"

using namespace zelk;
using zelk::test::g_log;
using zelk::test::g_react;
using zelk::test::WindowTest;

namespace {

// Marks windows with one known colour and counts pixels to see which parts a paint, an erase or a
// resize has touched. PaintTest opens a window that is already painted, with the log and the list
// of presented rectangles empty, so whatever a test finds there comes from its own calls. Tests
// then invalidate, draw through a DC or report a new size, run the pending messages where a paint
// is needed, and read the client surface, the update region and the presented rectangles. Clients
// are 16 x 12 unless a test asks for another size.
constexpr gdi::Pixel kInk = 0xFF112233u;

// Dereferences the surface without a check, so the window must still exist.
const gdi::Surface& surfaceOf(HWND hwnd) { return *user::testing::clientSurface(hwnd); }

// Right and bottom are exclusive, as in any RECT, and r is not clipped to the surface, so callers
// pass rectangles that lie inside it.
int countPixels(const gdi::Surface& s, gdi::Pixel p, RECT r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += s.at(x, y) == p;
    return n;
}

// Paints the whole client in ink, as a paint pass that leaves clipping to the platform does.
LONG InkEverything(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    // Larger than the client on purpose: whatever stays free of ink was protected by the clip that
    // BeginPaint set.
    gdi::fillRect(hdc, RECT{0, 0, 1000, 1000}, kInk);
    EndPaint(hwnd, &ps);
    return 0;
}

class PaintTest : public WindowTest {
protected:
    // The class is registered on every call and registering must succeed, so tests that call this
    // in a loop build a new class name for each case. EXPECT is used because a fatal ASSERT cannot
    // stand in a function that returns a value.
    HWND open(const char* cls, UINT style, HBRUSH background, int w = 16, int h = 12) {
        EXPECT_TRUE(registerClass(cls, style, background));
        const HWND hwnd = create(cls, w, h);
        ShowWindow(hwnd, SW_SHOW);
        PAINTSTRUCT ps;  // showing makes it invalid; tests start from a painted window
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        native.presented.clear();
        g_log.clear();
        return hwnd;
    }
    void paintAll() {
        MSG msg;
        // A procedure that never empties its update region would be sent WM_PAINT again and again;
        // the limit turns that into a failed check instead of a hang.
        for (int i = 0; i < 10 && user::takeMessage(msg); ++i) DispatchMessage(&msg);
    }
};

TEST_F(PaintTest, BeginPaintClipsToTheUpdateRegionAndEmptiesIt) {
    const HWND hwnd = open("C", 0, COLOR_WINDOW + 1);
    g_react = InkEverything;
    const RECT part{3, 2, 9, 6};
    InvalidateRect(hwnd, &part, FALSE);
    paintAll();
    // 16 x 12 client: ink only in x 3..8, y 2..5.
    const gdi::Surface& s = surfaceOf(hwnd);
    EXPECT_EQ(countPixels(s, kInk, part), 6 * 4);
    // The same 24 over the whole client as inside the part proves that no ink fell outside it.
    EXPECT_EQ(countPixels(s, kInk, RECT{0, 0, 16, 12}), 6 * 4);
    RECT left;
    EXPECT_FALSE(user::testing::updateRegion(hwnd, left));
    ASSERT_FALSE(native.presented.empty());
    const RECT shown = native.presented.back();
    EXPECT_EQ(shown.left, 3);
    EXPECT_EQ(shown.top, 2);
    EXPECT_EQ(shown.right, 9);
    EXPECT_EQ(shown.bottom, 6);
}

TEST_F(PaintTest, PaintStructTellsThePartAndWhetherErasingIsLeftToThePaint) {
    const HWND hwnd = open("C", 0, 0);  // no background: erasing is left to the procedure
    const RECT part{1, 1, 4, 4};
    InvalidateRect(hwnd, &part, TRUE);
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(ps.hdc, hdc);
    EXPECT_EQ(ps.rcPaint.left, 1);
    EXPECT_EQ(ps.rcPaint.bottom, 4);
    EXPECT_TRUE(ps.fErase);
    // WM_ERASEBKGND was sent, but with no background to fill with the erase stays undone, and
    // fErase passes it on to the painter.
    EXPECT_EQ(count(WM_ERASEBKGND), 1);
    EndPaint(hwnd, &ps);
    InvalidateRect(hwnd, &part, FALSE);
    BeginPaint(hwnd, &ps);
    EXPECT_FALSE(ps.fErase);
    EXPECT_EQ(count(WM_ERASEBKGND), 1) << "no erase unless asked for";
    EndPaint(hwnd, &ps);
}

TEST_F(PaintTest, ABackgroundValueIsASystemColourIndexPlusOne) {
    struct Case {
        HBRUSH background;
        COLORREF expected;
    };
    // 12 is COLOR_INACTIVEBORDER + 1, light grey; 13 would be the white of COLOR_APPWORKSPACE.
    for (const Case c : {Case{12, RGB(192, 192, 192)}, Case{13, RGB(255, 255, 255)}, Case{1, RGB(192, 192, 192)},
                         Case{COLOR_WINDOWFRAME + 1, RGB(0, 0, 0)}}) {
        SCOPED_TRACE(c.background);
        const std::string name = "BG" + std::to_string(c.background);
        const HWND hwnd = open(name.c_str(), 0, c.background);
        const HDC hdc = GetDC(hwnd);
        // Ink first, so that a full count of the expected colour can only come from the erase.
        gdi::fillRect(hdc, RECT{0, 0, 16, 12}, kInk);
        ReleaseDC(hwnd, hdc);
        InvalidateRect(hwnd, nullptr, TRUE);
        paintAll();
        EXPECT_EQ(countPixels(surfaceOf(hwnd), gdi::pixelFromColorRef(c.expected), RECT{0, 0, 16, 12}), 16 * 12);
    }
    EXPECT_EQ(user::sysColor(COLOR_INACTIVEBORDER), RGB(192, 192, 192));
    EXPECT_EQ(user::sysColor(COLOR_APPWORKSPACE), RGB(255, 255, 255));
}

TEST_F(PaintTest, EraseFillsOnlyTheUpdateRegion) {
    const HWND hwnd = open("C", 0, COLOR_WINDOWFRAME + 1);
    const HDC hdc = GetDC(hwnd);
    gdi::fillRect(hdc, RECT{0, 0, 16, 12}, kInk);
    ReleaseDC(hwnd, hdc);
    const RECT part{0, 0, 4, 3};
    InvalidateRect(hwnd, &part, TRUE);
    paintAll();
    const gdi::Pixel black = gdi::pixelFromColorRef(RGB(0, 0, 0));
    // 4 x 3 gives 12 black pixels in the whole client, and the next check finds all 12 inside the
    // part.
    EXPECT_EQ(countPixels(surfaceOf(hwnd), black, RECT{0, 0, 16, 12}), 12);
    EXPECT_EQ(countPixels(surfaceOf(hwnd), black, part), 12);
}

TEST_F(PaintTest, ResizingARedrawClassInvalidatesTheWholeClientWithErase) {
    struct Case {
        UINT style;
        int width, height;
        bool invalid;
    };
    // Each window starts at 16 x 12. 20 x 12 changes only the width and 16 x 15 only the height,
    // so a class with just one redraw style is resized in the direction it does not ask about and
    // stays valid.
    for (const Case c : {Case{CS_HREDRAW | CS_VREDRAW, 20, 12, true}, Case{CS_HREDRAW | CS_VREDRAW, 16, 15, true},
                         Case{CS_HREDRAW, 16, 15, false}, Case{CS_VREDRAW, 20, 12, false}, Case{0, 30, 30, false}}) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.width << "x" << c.height);
        // Style and width together differ in every case, which keeps the class names distinct.
        const std::string name = std::string("R").append(std::to_string(c.style)).append(std::to_string(c.width));
        const HWND hwnd = open(name.c_str(), c.style, COLOR_WINDOW + 1);
        user::events::resized(hwnd, c.width, c.height);
        const gdi::Surface& s = surfaceOf(hwnd);
        EXPECT_EQ(s.width, c.width) << "the surface follows in the resize, not in a paint";
        EXPECT_EQ(s.height, c.height);
        RECT rc;
        GetClientRect(hwnd, &rc);
        EXPECT_EQ(rc.right, c.width);
        EXPECT_EQ(rc.bottom, c.height);
        ASSERT_FALSE(g_log.empty());
        EXPECT_EQ(g_log.front().msg, WM_SIZE);
        EXPECT_EQ(LOWORD(g_log.front().lParam), c.width);
        EXPECT_EQ(HIWORD(g_log.front().lParam), c.height);
        RECT region{};
        EXPECT_EQ(user::testing::updateRegion(hwnd, region), c.invalid);
        if (c.invalid) {
            EXPECT_EQ(region.right, c.width);
            EXPECT_EQ(region.bottom, c.height);
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            // The log has not been cleared since the window was opened, so this also shows that
            // the resize itself sent no erase; the one message comes from BeginPaint.
            EXPECT_EQ(count(WM_ERASEBKGND), 1);
        }
        g_log.clear();
        user::events::resized(hwnd, c.width, c.height);
        EXPECT_TRUE(g_log.empty()) << "the same size again is no resize";
    }
}

TEST_F(PaintTest, AGrownSurfaceKeepsItsPixelsAndFillsTheRestWithTheBackground) {
    const HWND hwnd = open("C", 0, COLOR_WINDOWFRAME + 1, 4, 4);
    const HDC hdc = GetDC(hwnd);
    gdi::fillRect(hdc, RECT{0, 0, 4, 4}, kInk);
    ReleaseDC(hwnd, hdc);
    user::events::resized(hwnd, 6, 5);
    const gdi::Surface& s = surfaceOf(hwnd);
    EXPECT_EQ(countPixels(s, kInk, RECT{0, 0, 4, 4}), 16);
    // 6 x 5 is 30 pixels, 16 of them still ink. The other 14 are already black although no message
    // has been dispatched since the resize.
    EXPECT_EQ(countPixels(s, gdi::pixelFromColorRef(RGB(0, 0, 0)), RECT{0, 0, 6, 5}), 30 - 16);
}

TEST_F(PaintTest, InvalidationsOutsideTheClientAddNothing) {
    const HWND hwnd = open("C", 0, 0);
    const RECT outside{20, 20, 30, 30};
    // Left equals right, so it covers nothing although it lies inside the client.
    const RECT empty{5, 5, 5, 9};
    InvalidateRect(hwnd, &outside, TRUE);
    InvalidateRect(hwnd, &empty, TRUE);
    RECT region;
    EXPECT_FALSE(user::testing::updateRegion(hwnd, region));
    const RECT straddling{10, 10, 30, 30};
    InvalidateRect(hwnd, &straddling, FALSE);
    // The region is cut to the client: 10..30 in both directions ends at 16 and 12.
    ASSERT_TRUE(user::testing::updateRegion(hwnd, region));
    EXPECT_EQ(region.right, 16);
    EXPECT_EQ(region.bottom, 12);
}

TEST_F(PaintTest, GetDcDrawsOnTheWholeClientAndShowsIt) {
    const HWND hwnd = open("C", 0, 0);
    const HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, 0);
    gdi::fillRect(hdc, RECT{-5, -5, 100, 100}, kInk);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
    EXPECT_EQ(countPixels(surfaceOf(hwnd), kInk, RECT{0, 0, 16, 12}), 16 * 12);
    // One rectangle, since open() emptied the list. Its right edge is 16, not 100: what is shown
    // is cut to the client as well.
    ASSERT_EQ(native.presented.size(), 1u);
    EXPECT_EQ(native.presented[0].right, 16);
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0) << "released once only";
}

TEST_F(PaintTest, DestroyingAWindowEndsItsDeviceContexts) {
    const int before = gdi::liveObjectCount();
    const HWND hwnd = open("C", 0, 0);
    GetDC(hwnd);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    // One object for the DC from GetDC and one for BeginPaint's; neither is given back before the
    // window goes.
    EXPECT_EQ(gdi::liveObjectCount(), before + 2);
    DestroyWindow(hwnd);
    EXPECT_EQ(gdi::liveObjectCount(), before);
    // Window and DC are both gone by now; the call only has to return, as a procedure that
    // destroys its window while painting would still reach EndPaint.
    EndPaint(hwnd, &ps);
}

}  // namespace
