// Classes and windows: registration, creation and WM_CREATE, destruction, bad handles.
#include "fixture.h"

#include "platform/user/testing.h"

using namespace zelk;
using zelk::test::g_log;
using zelk::test::g_react;
using zelk::test::WindowTest;

namespace {

TEST_F(WindowTest, RegisterClassKeepsEveryField) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = test::LoggingProc;
    wc.cbClsExtra = 2;
    wc.cbWndExtra = 4;
    wc.hInstance = 0x0E00;
    wc.hIcon = 0x7000;
    wc.hCursor = 0x7F00;
    wc.hbrBackground = 12;
    wc.lpszMenuName = "MNU_MAIN";
    wc.lpszClassName = "ZELKMAP";
    ASSERT_TRUE(RegisterClass(&wc));
    // Looked up in lower case, while the stored name checked below keeps the case it was
    // registered with.
    const user::WindowClass* cls = user::findClass("zelkmap");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(cls->proc, &test::LoggingProc);
    EXPECT_EQ(cls->cbClsExtra, 2);
    EXPECT_EQ(cls->cbWndExtra, 4);
    EXPECT_EQ(cls->hInstance, 0x0E00);
    EXPECT_EQ(cls->hIcon, 0x7000);
    EXPECT_EQ(cls->hCursor, 0x7F00);
    EXPECT_EQ(cls->hbrBackground, 12);
    EXPECT_EQ(cls->menuName, "MNU_MAIN");
    EXPECT_EQ(cls->name, "ZELKMAP");
}

TEST_F(WindowTest, RegisterClassRefusesWhatCannotMakeAWindow) {
    ASSERT_TRUE(registerClass("ONE"));
    EXPECT_FALSE(registerClass("one")) << "class names compare without regard to case";
    // Zero-initialised with just the name set, so the missing procedure is the reason for the
    // refusal; noName below is the reverse case.
    WNDCLASS noProc{};
    noProc.lpszClassName = "NOPROC";
    EXPECT_FALSE(RegisterClass(&noProc));
    WNDCLASS noName{};
    noName.lpfnWndProc = test::LoggingProc;
    EXPECT_FALSE(RegisterClass(&noName));
    EXPECT_FALSE(RegisterClass(nullptr));
}

// The platform layer names the program's windows and settings after its first class.
TEST_F(WindowTest, TheProgramsNameIsItsFirstClassRegistered) {
    EXPECT_EQ(user::programName(), "");
    WNDCLASS noProc{};
    noProc.lpszClassName = "NOPROC";
    EXPECT_FALSE(RegisterClass(&noProc));
    EXPECT_EQ(user::programName(), "") << "a class refused names nothing";
    ASSERT_TRUE(registerClass("ZELKMAP"));
    ASSERT_TRUE(registerClass("OTHER"));
    EXPECT_FALSE(registerClass("zelkmap"));
    EXPECT_EQ(user::programName(), "ZELKMAP");
    user::testing::unregisterAllClasses();
    EXPECT_EQ(user::programName(), "");
}

TEST_F(WindowTest, CreateWindowSendsWmCreateBeforeItReturns) {
    ASSERT_TRUE(registerClass("C"));
    const HWND hwnd = create("C");
    ASSERT_NE(hwnd, 0);
    // Checked straight after create, with no message loop run: WM_CREATE is sent, not posted. It
    // already carries the handle that create returns.
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].msg, WM_CREATE);
    EXPECT_EQ(g_log[0].hwnd, hwnd);
    EXPECT_EQ(user::testing::windowTitle(hwnd), "title");
    EXPECT_EQ(GetWindowWord(hwnd, GWW_HINSTANCE), 0x0E00);
}

TEST_F(WindowTest, CreateWindowFailsForAnUnknownClassOrAWmCreateOfMinusOne) {
    EXPECT_EQ(create("NOSUCHCLASS"), 0);
    // An unknown class fails before any procedure could be called, so the log stays empty.
    EXPECT_TRUE(g_log.empty());
    ASSERT_TRUE(registerClass("REFUSES"));
    g_react = [](HWND, UINT msg, WPARAM, LPARAM) -> LONG { return msg == WM_CREATE ? -1 : 0; };
    EXPECT_EQ(create("REFUSES"), 0);
    // A window that refuses WM_CREATE is torn down like others, so its procedure must expect
    // WM_DESTROY even though creation failed.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
    EXPECT_EQ(user::testing::liveWindowCount(), 0);
    EXPECT_FALSE(native.windows.at(0).alive) << "its native window goes with it";
}

TEST_F(WindowTest, OuterGeometryGoesToTheWindowSystemAndTheClientIsWhatIsLeft) {
    ASSERT_TRUE(registerClass("C"));
    // The frame width counts once for each side and the frame height once in all: 565 - 2 * 4 =
    // 557 and 375 - 50 = 325.
    native.frameWidth = 4;
    native.frameHeight = 50;
    const HWND hwnd = CreateWindow("C", "t", WS_OVERLAPPEDWINDOW, 0, 0, 565, 375, 0, 0, 0, nullptr);
    const auto& desc = native.windows.at(0).desc;
    EXPECT_EQ(desc.x, 0);
    EXPECT_EQ(desc.y, 0);
    EXPECT_EQ(desc.width, 565);
    EXPECT_EQ(desc.height, 375);
    EXPECT_EQ(desc.style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    // Filled with ones, so the zeros expected for left and top must have been written by
    // GetClientRect.
    RECT rc{1, 1, 1, 1};
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.right, 557);
    EXPECT_EQ(rc.bottom, 325);
    // The drawing surface has the size of the client area, not of the outer window.
    const gdi::Surface* s = user::testing::clientSurface(hwnd);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 557);
    EXPECT_EQ(s->height, 325);
}

TEST_F(WindowTest, ShowWindowShowsWithoutPainting) {
    ASSERT_TRUE(registerClass("C"));
    const HWND hwnd = create("C");
    // ShowWindow returns whether the window was visible before, not whether the call worked.
    // Minimized counts as visible, so the next call returns true.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWMINIMIZED)) << "it was hidden before";
    EXPECT_EQ(native.windows.at(0).shown, SW_SHOWMINIMIZED);
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNORMAL));
    EXPECT_EQ(count(WM_PAINT), 0);
    EXPECT_TRUE(native.presented.empty());
}

TEST_F(WindowTest, DestroyWindowSendsWmDestroyToOwnedWindowsAndChildrenToo) {
    ASSERT_TRUE(registerClass("C"));
    const HWND main = create("C");
    // The window main owns owned, which in turn has a child with the id 7, so destruction has to
    // go down two levels.
    const HWND owned = create("C", 10, 10, WS_POPUP, main);
    const HWND child = create("C", 5, 5, WS_CHILD, owned, 7);
    ASSERT_NE(child, 0);
    EXPECT_EQ(user::findChild(owned, 7), child);
    // Drops the three WM_CREATE entries, so the count below is of WM_DESTROY alone.
    g_log.clear();
    ASSERT_TRUE(DestroyWindow(main));
    ASSERT_EQ(g_log.size(), 3u);
    for (const auto& m : g_log) EXPECT_EQ(m.msg, WM_DESTROY);
    EXPECT_EQ(g_log[0].hwnd, owned) << "owned windows go first";
    // A window is told before its own child but after the windows it owns, which gives owned,
    // child, main.
    EXPECT_EQ(g_log[1].hwnd, child);
    EXPECT_EQ(g_log[2].hwnd, main);
    EXPECT_EQ(user::testing::liveWindowCount(), 0);
    EXPECT_FALSE(DestroyWindow(main)) << "a destroyed window's handle is bad";
}

TEST_F(WindowTest, AHandleOfADestroyedWindowStaysBadWhenItsSlotIsUsedAgain) {
    ASSERT_TRUE(registerClass("C"));
    const HWND first = create("C");
    DestroyWindow(first);
    const HWND second = create("C");
    ASSERT_NE(second, 0);
    // Were the two handles equal, code still holding the first would act on the second window
    // without noticing.
    EXPECT_NE(first, second);
    EXPECT_FALSE(user::isWindow(first));
    EXPECT_EQ(GetWindowWord(first, GWW_HINSTANCE), 0);
}

TEST_F(WindowTest, TheTableRefusesWindowsWhenFull) {
    ASSERT_TRUE(registerClass("C"));
    // Every creation up to kMaxWindows has to succeed, or the refusal after the loop would prove
    // nothing about the limit.
    for (int i = 0; i < user::kMaxWindows; ++i) ASSERT_NE(create("C", 1, 1), 0) << i;
    EXPECT_EQ(create("C", 1, 1), 0);
}

TEST_F(WindowTest, BadHandlesGetTheFailureValue) {
    ASSERT_TRUE(registerClass("C"));
    const HWND live = create("C");
    // The bad handles are zero, the largest 16-bit value, the live handle with one bit of its high
    // byte flipped, and the number after it. The last two are near misses that a check of only
    // part of the handle could let through.
    for (const HWND bad : {HWND{0}, HWND{0xFFFF}, static_cast<HWND>(live ^ 0x0100), static_cast<HWND>(live + 1)}) {
        SCOPED_TRACE(bad);
        // Starts at 5 so that the zeros show that GetClientRect clears the rectangle for a bad
        // handle rather than leaving it alone.
        RECT rc{5, 5, 5, 5};
        GetClientRect(bad, &rc);
        EXPECT_EQ(rc.right, 0);
        EXPECT_EQ(rc.bottom, 0);
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetWindowWord(bad, GWW_HINSTANCE), 0);
        EXPECT_EQ(SendMessage(bad, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(DefWindowProc(bad, WM_ERASEBKGND, 0, 0), 0);
        EXPECT_EQ(GetDC(bad), 0);
        EXPECT_EQ(ReleaseDC(bad, 1), 0);
        PAINTSTRUCT ps;
        // BeginPaint must overwrite this 99 with 0, so a caller who ignores its result doesn't
        // draw with a stale handle.
        ps.hdc = 99;
        EXPECT_EQ(BeginPaint(bad, &ps), 0);
        EXPECT_EQ(ps.hdc, 0);
        EndPaint(bad, &ps);
        // These two calls return nothing to check; the live window's count and title after the
        // loop show that they did not touch it.
        SetWindowText(bad, "x");
        InvalidateRect(bad, nullptr, TRUE);
    }
    // Handle 0 is left out here because PostMessage accepts it as a message for no window.
    EXPECT_FALSE(PostMessage(static_cast<HWND>(live + 1), WM_COMMAND, 0, 0));
    EXPECT_EQ(user::testing::liveWindowCount(), 1);
    EXPECT_EQ(user::testing::windowTitle(live), "title");
}

TEST_F(WindowTest, ADisabledWindowIgnoresACloseRequest) {
    ASSERT_TRUE(registerClass("C"));
    const HWND hwnd = create("C");
    EXPECT_FALSE(user::enableWindow(hwnd, false)) << "it was enabled";
    EXPECT_FALSE(native.windows.at(0).enabled);
    user::events::closeRequested(hwnd);
    EXPECT_EQ(user::testing::pendingPostedCount(), 0);
    EXPECT_TRUE(user::enableWindow(hwnd, true)) << "it was disabled";
    user::events::closeRequested(hwnd);
    MSG msg;
    ASSERT_TRUE(user::takeMessage(msg));
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, hwnd);
}

TEST_F(WindowTest, DefaultProcessingOfCloseDestroysTheWindow) {
    ASSERT_TRUE(registerClass("C"));
    const HWND hwnd = create("C");
    g_log.clear();
    // The message is sent, so WM_DESTROY is handled inside this call and the handle is already bad
    // when it returns.
    EXPECT_EQ(SendMessage(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(user::isWindow(hwnd));
}

TEST_F(WindowTest, SetWindowTextTellsTheWindowSystemOnlyOfAChange) {
    ASSERT_TRUE(registerClass("C"));
    const HWND hwnd = create("C");
    // This is the title create gave the window, so nothing changes and nothing is passed on.
    SetWindowText(hwnd, "title");
    EXPECT_TRUE(native.titles.empty());
    SetWindowText(hwnd, "");
    // A null text counts as empty, which the title already is. Of the five calls only the first ""
    // and the first "Andrew" reach the window system.
    SetWindowText(hwnd, nullptr);
    SetWindowText(hwnd, "Andrew");
    SetWindowText(hwnd, "Andrew");
    EXPECT_EQ(native.titles, (std::vector<std::string>{"", "Andrew"}));
    EXPECT_EQ(user::testing::windowTitle(hwnd), "Andrew");
}

}  // namespace
