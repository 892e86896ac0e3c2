// Top-level windows on the offscreen platform: sizes, titles, the client surface on screen,
// and window-system events becoming messages.
#include "qt_fixture.h"

#include "platform/qt/convert.h"
#include "platform/user/icon.h"

#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

using namespace zelk;
using zelk::test::g_seen;
using zelk::test::QtTest;

namespace {

// Drives windows through the Win32-style calls and compares the result with the Qt widgets behind
// them, and in the other direction turns Qt events into messages. pump() lets Qt process its
// events, while runQueue() runs the message queue and returns the messages it took. g_seen records
// what the window procedure received, including messages sent to it directly. Tests that count
// messages therefore show the window, run the queue to get the first paint out of the way, and
// clear g_seen before acting.
TEST_F(QtTest, TheOuterSizeIncludesTheFrameAndTheWindowOpensAtTheTopLeft) {
    const HWND hwnd = open();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    pump();
    qt::TopLevel* top = topOf(hwnd);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->frameGeometry(), QRect(0, 0, 565, 375));
    // The margins depend on the platform, so they are read here: the client width must be 565 less
    // the left and right margins.
    const QMargins frame = top->windowHandle()->frameMargins();
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.right, 565 - frame.left() - frame.right());
    EXPECT_EQ(rc.bottom, 375 - frame.top() - frame.bottom());
    EXPECT_EQ(top->client()->size(), QSize(rc.right, rc.bottom));
}

TEST_F(QtTest, TheMenuBarTakesItsHeightFromTheClientArea) {
    const HWND plain = open("plain");
    RECT without;
    GetClientRect(plain, &without);
    DestroyWindow(plain);
    // The second open() starts with no classes registered, as the first did.
    user::testing::unregisterAllClasses();
    const HWND withMenu = open("menu", "MNU_MAIN");
    ShowWindow(withMenu, SW_SHOWNORMAL);
    pump();
    RECT with;
    GetClientRect(withMenu, &with);
    ASSERT_NE(topOf(withMenu)->menuBar(), nullptr);
    EXPECT_EQ(with.right, without.right);
    EXPECT_EQ(with.bottom, without.bottom - topOf(withMenu)->menuBar()->height());
    // Without this, a bar of height 0 would satisfy the subtraction above.
    EXPECT_GT(topOf(withMenu)->menuBar()->height(), 0);
}

TEST_F(QtTest, TitlesReachTheWindowSystemExactlyAndAnEmptyOneStaysEmpty) {
    const HWND hwnd = open("Zelk Area Storm Tracking Map");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    pump();
    QWindow* native = topOf(hwnd)->windowHandle();
    EXPECT_EQ(native->title(), QStringLiteral("Zelk Area Storm Tracking Map"));
    // Qt treats "[*]" in a window title as the place of its modified mark and takes a doubled one
    // as a literal, so such titles show whether the text is escaped on the way. The closing empty
    // string tests clearing a title that was set.
    for (const char* text : {"", "Andrew", "A[*]B", "[*][*]", "Caf\xE9", ""}) {
        SCOPED_TRACE(text);
        SetWindowText(hwnd, text);
        pump();
        EXPECT_EQ(native->title(), qt::toQString(text));
        EXPECT_EQ(user::testing::windowTitle(hwnd), text);
    }
    EXPECT_TRUE(QCoreApplication::applicationName().isEmpty())
        << "Qt shows the application's name in place of an empty title";
}

TEST_F(QtTest, TheClientWidgetShowsTheSurfacePixelForPixel) {
    const HWND hwnd = open("t", nullptr, 120, 90);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    runQueue();
    const HDC hdc = GetDC(hwnd);
    // Far larger than the 120 by 90 window, so the fill covers the whole client area and is
    // clipped to it.
    gdi::fillRect(hdc, RECT{0, 0, 1000, 1000}, 0xFF0000FFu);
    // Right and bottom are exclusive: columns 10 to 12 and rows 20 to 21 are painted, so the pixel
    // (11, 21) checked below lies inside.
    gdi::fillRect(hdc, RECT{10, 20, 13, 22}, 0xFFFF8000u);
    ReleaseDC(hwnd, hdc);
    pump();
    const QImage shown = topOf(hwnd)->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const gdi::Surface& s = *user::testing::clientSurface(hwnd);
    // Fatal, because the loops read both images by the surface's size.
    ASSERT_EQ(shown.size(), QSize(s.width, s.height));
    // Counting the differences gives one failure instead of one for each wrong pixel.
    int differ = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) differ += shown.pixel(x, y) != s.at(x, y);
    EXPECT_EQ(differ, 0);
    // Two blank images would also agree, so this proves that the drawing arrived.
    EXPECT_EQ(shown.pixel(11, 21), 0xFFFF8000u);
}

// Records the region of every paint event of a widget.
class PaintSpy : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
        // Returning false lets the event go on to the widget, which still paints itself.
        return false;
    }
};

TEST_F(QtTest, EndPaintShowsExactlyThePaintedPart) {
    const HWND hwnd = open("t", nullptr, 120, 90);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    runQueue();
    pump();  // the first paint reaches the screen
    PaintSpy spy;
    topOf(hwnd)->client()->installEventFilter(&spy);
    // Edges, not a size: 25 - 5 gives a width of 20 and 16 - 6 a height of 10, the region expected
    // below.
    const RECT part{5, 6, 25, 16};
    InvalidateRect(hwnd, &part, FALSE);
    EXPECT_EQ(runQueue(), (std::vector<UINT>{WM_PAINT}));
    pump();
    ASSERT_EQ(spy.regions.size(), 1u);
    EXPECT_EQ(spy.regions[0], QRegion(5, 6, 20, 10));
}

TEST_F(QtTest, ShowingGivesOnePaintThroughTheQueueOnly) {
    const HWND hwnd = open();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    pump();
    EXPECT_EQ(test::QtTest::seen(WM_PAINT), 0) << "no paint outside the message loop";
    EXPECT_EQ(runQueue(), (std::vector<UINT>{WM_PAINT}));
    // A paint that left its area invalid would be asked for again here.
    EXPECT_TRUE(runQueue().empty());
}

TEST_F(QtTest, ACloseRequestBecomesWmCloseAndDefaultProcessingDestroys) {
    const HWND hwnd = open();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    runQueue();
    user::enableWindow(hwnd, false);
    topOf(hwnd)->close();
    EXPECT_TRUE(runQueue().empty()) << "a disabled window ignores it";
    EXPECT_TRUE(topOf(hwnd)->isVisible());
    user::enableWindow(hwnd, true);
    g_seen.clear();
    topOf(hwnd)->close();
    // The result lists the queued WM_CLOSE alone. WM_DESTROY is sent straight to the procedure
    // while the close is handled, so it shows up in g_seen but not here.
    EXPECT_EQ(runQueue(), (std::vector<UINT>{WM_CLOSE}));
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].message, WM_DESTROY);
    EXPECT_FALSE(user::isWindow(hwnd));
    EXPECT_EQ(user::testing::liveWindowCount(), 0);
}

TEST_F(QtTest, AResizeBySomeoneElseResizesTheSurfaceAndRepaintsARedrawClass) {
    const HWND hwnd = open();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    runQueue();
    g_seen.clear();
    topOf(hwnd)->resize(700, 500);
    pump();
    // The expected size is read from the widget, since the client area need not have the 700 by
    // 500 given to the whole window.
    const QSize client = topOf(hwnd)->client()->size();
    const gdi::Surface& s = *user::testing::clientSurface(hwnd);
    EXPECT_EQ(QSize(s.width, s.height), client);
    ASSERT_GE(g_seen.size(), 1u);
    // It arrived during pump(), before the queue was run; the repaint waits for the queue.
    EXPECT_EQ(g_seen[0].message, WM_SIZE);
    EXPECT_EQ(LOWORD(g_seen[0].lParam), client.width());
    EXPECT_EQ(runQueue(), (std::vector<UINT>{WM_PAINT}));
    EXPECT_EQ(seen(WM_ERASEBKGND), 1);
}

TEST_F(QtTest, KeysOnTheClientBecomeKeyAndCharacterMessages) {
    const HWND hwnd = open();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    runQueue();
    g_seen.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers at once and to this widget, so the test needs neither focus nor an active
    // window.
    QCoreApplication::sendEvent(topOf(hwnd)->client(), &press);
    QCoreApplication::sendEvent(topOf(hwnd)->client(), &release);
    // Both key events are in before the queue runs, yet the character must come between them.
    EXPECT_EQ(runQueue(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    ASSERT_EQ(g_seen.size(), 3u);
    // The key message carries the key's code, 'A' even without Shift; the character message
    // carries the typed 'a'.
    EXPECT_EQ(g_seen[0].wParam, 'A');
    EXPECT_EQ(g_seen[1].wParam, 'a');
}

TEST_F(QtTest, TheClassIconIsTheWindowsIcon) {
    WNDCLASS wc{};
    wc.lpfnWndProc = test::SeeingProc;
    wc.hIcon = LoadIcon(0x0E00, "IC_ZELK_MAP");
    wc.lpszClassName = "ICONED";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND hwnd = CreateWindow("ICONED", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    const QIcon icon = topOf(hwnd)->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // ARGB32 keeps the alpha channel, so transparent parts of the icon are compared too.
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const gdi::Surface& pixels = *user::iconSurface(wc.hIcon);
    ASSERT_EQ(image.size(), QSize(32, 32));
    int differ = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) differ += image.pixel(x, y) != pixels.at(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(QtTest, APopupWithoutCaptionIsFramelessDrawsItsDialogFrameAndStaysWithItsOwner) {
    const HWND owner = open();
    ShowWindow(owner, SW_SHOWNORMAL);
    user::CreateParams p;
    p.kind = user::WindowKind::Popup;
    p.className = "QTTEST";
    p.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    p.x = 40;
    p.y = 30;
    p.width = 200;
    p.height = 120;
    p.ownerOrParent = owner;
    // p is moved from here and must not be read afterwards.
    const HWND popup = user::createWindow(std::move(p));
    ASSERT_NE(popup, 0);
    ShowWindow(popup, SW_SHOWNORMAL);
    pump();
    qt::TopLevel* top = topOf(popup);
    EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(top->windowHandle()->transientParent(), topOf(owner)->windowHandle());
    // Without a window-system frame, the outer rectangle is exactly the one asked for.
    EXPECT_EQ(top->frameGeometry(), QRect(40, 30, 200, 120));
    RECT rc;
    GetClientRect(popup, &rc);
    // Four pixels on the left and four on the right leave 192; the height becomes 112.
    EXPECT_EQ(rc.right, 200 - 8) << "a 4-pixel dialog frame on each side";
    EXPECT_EQ(rc.bottom, 120 - 8);
    const QImage frame = top->grab().toImage();
    EXPECT_EQ(frame.pixel(0, 0) & 0xFFFFFFu, 0u) << "the frame's outer line is the window frame colour";
    // Column 2 lies within the 4-pixel left edge, and row 60 is halfway down, clear of the
    // corners. The mask drops the alpha byte.
    EXPECT_EQ(frame.pixel(2, 60) & 0xFFFFFFu, 0x000080u) << "its band is the active caption colour";
    top->activateWindow();
    // The popup must be active first, or the owner's activation below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    DestroyWindow(popup);
    EXPECT_TRUE(QTest::qWaitForWindowActive(topOf(owner))) << "its owner is active again";
    DestroyWindow(owner);
}

TEST_F(QtTest, ADestroyedWindowLeavesTheScreen) {
    const HWND hwnd = open();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    pump();
    // A QPointer turns null when its object is deleted, which a plain pointer could not show.
    QPointer<qt::TopLevel> top = topOf(hwnd);
    DestroyWindow(hwnd);
    pump();
    EXPECT_TRUE(top.isNull());
}

}  // namespace
