// The paint path of the window core allocates nothing: a paint through the loop, as the
// program's paint pass makes it, counted with a replaced operator new.
#include "platform.h"
#include "platform/gdi/surface.h"
#include "platform/user/backend.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "tests/allocation_count.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace zelk;

// A window system that shows nothing and never allocates.
class QuietBackend final : public user::Backend {
public:
    user::BackendWindow createWindow(const user::NativeWindowDesc& d) override {
        // There is no frame here: the client is as large as the size asked for at creation.
        size_ = {d.width, d.height};
        return 1;
    }
    void destroyWindow(user::BackendWindow) override {}
    void showWindow(user::BackendWindow, int) override {}
    // Counts title changes after creation only; the first title does not come through here.
    void setTitle(user::BackendWindow, std::string_view) override { ++titles; }
    void setMenu(user::BackendWindow, std::span<const kernel::MenuItemTemplate>) override {}
    void setIcon(user::BackendWindow, const gdi::Surface&) override {}
    void setEnabled(user::BackendWindow, bool) override {}
    user::ClientSize clientSize(user::BackendWindow) override { return size_; }
    void present(user::BackendWindow, RECT) override { ++presents; }
    void processEvents() override {}
    bool waitForEvents() override { return false; }
    int titles = 0;
    int presents = 0;

private:
    user::ClientSize size_;
};

char g_title[21] = "Andrew";

// Sets the same title on every paint, so the repeated paints also cover the path of a title that
// has not changed.
LONG PaintingProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (wMsg != WM_PAINT) return DefWindowProc(hWnd, wMsg, wParam, lParam);
    PAINTSTRUCT ps;
    RECT rc;
    const HDC hdc = BeginPaint(hWnd, &ps);
    GetClientRect(hWnd, &rc);
    // Covers the whole client, so the counted paints include real drawing and not just the begin
    // and end calls.
    gdi::fillRect(hdc, rc, 0xFF00FFFFu);
    SetWindowText(hWnd, g_title);
    EndPaint(hWnd, &ps);
    return 0;
}

TEST(PaintPath, APaintThroughTheLoopAllocatesNothing) {
    QuietBackend backend;
    user::setBackend(&backend);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PaintingProc;
    wc.hbrBackground = COLOR_INACTIVEBORDER + 1;
    wc.lpszClassName = "PAINTS";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND hwnd =
        CreateWindow("PAINTS", "Zelk Area Storm Tracking Map", WS_OVERLAPPEDWINDOW, 0, 0, 565, 375, 0, 0, 0, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    // This paint stays outside the count: it changes the title from the one given at creation to
    // the text of g_title, which must reach the back end once.
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    DispatchMessage(&msg);  // the first paint sets the title once
    ASSERT_EQ(backend.titles, 1);

    // Read after the window, its class and the first paint are done, so only the three repeated
    // paints below can add to it.
    const long before = g_allocations.load();
    for (int i = 0; i < 3; ++i) {
        // TRUE asks for an erase too, which puts the background step on the measured path.
        InvalidateRect(hwnd, nullptr, TRUE);
        GetMessage(&msg, 0, 0, 0);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(backend.titles, 1) << "the same title again reaches no window system";
    // One paint before the count began and three within it.
    EXPECT_EQ(backend.presents, 4);

    // The back end is a local object: the windows must end while it exists, and the core must drop
    // its pointer before the test returns.
    user::destroyAllWindows();
    user::testing::unregisterAllClasses();
    user::setBackend(nullptr);
}

}  // namespace
