// The message queue: what GetMessage hands out, and in which order.
#include "fixture.h"

#include "platform/user/keys.h"
#include "platform/user/testing.h"

using namespace zelk;
using zelk::test::g_log;
using zelk::test::g_react;
using zelk::test::WindowTest;

namespace {

// Checks the order in which waiting work leaves the queue: posted messages, then the quit flag,
// then paints, which come from a window's invalid region and not from a stored message. Each test
// starts with one shown, painted window and an empty log. Tests take messages with GetMessage,
// which may wait or ask the window system, or with takeMessage, which returns false when nothing
// is ready. They compare what was handed out with what the window procedure logged, since sent
// messages appear only in the log.
class QueueTest : public WindowTest {
protected:
    HWND hwnd = 0;
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(registerClass("C"));
        hwnd = create("C");
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // The log is cleared only after this, because the paint calls may themselves send messages
        // to the procedure.
        ValidateAll();
        g_log.clear();
    }
    // Showing makes the window invalid; tests start from a painted window.
    void ValidateAll() {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
    }
    // Every message GetMessage hands out until nothing is left, dispatched as a loop would.
    std::vector<UINT> drain() {
        std::vector<UINT> got;
        MSG msg;
        while (user::takeMessage(msg)) {
            got.push_back(msg.message);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            if (got.size() > 50) break;  // a paint that never validates would loop for ever
        }
        return got;
    }
};

// The requests are made in the reverse of the expected order, paint first and commands last, so
// taking them in the order made would fail. Among the two commands, the one posted first still
// comes first.
TEST_F(QueueTest, PostedMessagesComeFirstThenQuitThenPaint) {
    InvalidateRect(hwnd, nullptr, TRUE);
    PostQuitMessage(3);
    PostMessage(hwnd, WM_COMMAND, 101, 0);
    PostMessage(hwnd, WM_COMMAND, 102, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, 101);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 102);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "WM_QUIT once no posted message waits";
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_EQ(msg.hwnd, 0);
    // Were the quit flag kept, this call would return false again and the waiting paint would
    // never be reached.
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0)) << "the quit flag is taken with its message";
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, hwnd);
}

TEST_F(QueueTest, NothingIsPaintedBeforeTheLoopRuns) {
    const HWND fresh = create("C");
    InvalidateRect(fresh, nullptr, TRUE);
    ShowWindow(fresh, SW_SHOWNORMAL);
    // Neither the invalidation nor the show called the procedure: they only mark the window, and
    // the two marks later give a single paint.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CREATE}));
    const auto presentedBefore = native.presented.size();
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT}));
    EXPECT_EQ(native.presented.size(), presentedBefore + 1);
}

TEST_F(QueueTest, ShowingAHiddenWindowMakesItInvalidWithErase) {
    ShowWindow(hwnd, SW_HIDE);
    ShowWindow(hwnd, SW_SHOW);
    RECT region;
    // The region is the whole client, 40 by 30, the default size of create with no frame taken
    // off.
    ASSERT_TRUE(user::testing::updateRegion(hwnd, region));
    EXPECT_EQ(region.right, 40);
    EXPECT_EQ(region.bottom, 30);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT}));
    // The erase is missing from what drain returned because it is sent to the procedure while
    // WM_PAINT is being handled, not queued; that is also why it is logged second.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_TRUE(drain().empty()) << "showing a visible window again changes nothing";
}

// The window system tells a shown window's exposure only once asked for its events; by then the
// first paint has been drawn, and the exposure, which the show already made invalid, asks for none.
TEST_F(QueueTest, AShownWindowIsPaintedBeforeTheWindowSystemIsAskedAndItsExposureAsksNoMore) {
    // Two windows now have an exposure of their show still to be told: hwnd from SetUp, which
    // never asked for events, and this one once it is shown.
    const HWND fresh = create("C");
    std::vector<std::string> order;
    native.onEvents = [&] {
        order.push_back("events");
        // Each time it is asked, the window system reports both windows as fully exposed. The
        // first report for each is taken as belonging to its show, the second as a real
        // uncovering.
        for (HWND h : {hwnd, fresh}) user::events::exposed(h, RECT{0, 0, 40, 30});
    };
    g_react = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LONG { return DefWindowProc(h, msg, w, l); };
    ShowWindow(fresh, SW_SHOWNORMAL);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, fresh);
    EXPECT_TRUE(order.empty()) << "painted before the window system was asked";
    DispatchMessage(&msg);
    user::testing::pumpWindowSystem();
    RECT region;
    for (HWND h : {hwnd, fresh}) EXPECT_FALSE(user::testing::updateRegion(h, region)) << "the show's own exposure";
    user::testing::pumpWindowSystem();
    for (HWND h : {hwnd, fresh}) EXPECT_TRUE(user::testing::updateRegion(h, region)) << "uncovered later";

    PostMessage(hwnd, WM_COMMAND, 7, 0);
    ShowWindow(fresh, SW_HIDE);
    ShowWindow(fresh, SW_SHOW);
    order.clear();
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_COMMAND) << "what is posted still comes first";
    // Here the window system was asked once, although the window just shown again waits for its
    // paint: a posted message was waiting too, so the early path of the first paint was not taken.
    EXPECT_EQ(order.size(), 1u);
}

// The merged region is the smallest rectangle around both: 0,0 to 5,5 and 20,10 to 30,20 give 0,0
// to 30,20, including the space between them that neither call named.
TEST_F(QueueTest, AnInvalidatedWindowGetsExactlyOnePaintAndTwoInvalidationsMerge) {
    const RECT a{0, 0, 5, 5};
    const RECT b{20, 10, 30, 20};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, TRUE);
    RECT region;
    ASSERT_TRUE(user::testing::updateRegion(hwnd, region));
    EXPECT_EQ(region.left, 0);
    EXPECT_EQ(region.top, 0);
    EXPECT_EQ(region.right, 30);
    EXPECT_EQ(region.bottom, 20);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT}));
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}))
        << "the default paint validates; the erase asked for by the second call is kept";
    EXPECT_FALSE(user::testing::updateRegion(hwnd, region));
}

// The invalidation of a hidden window is accepted but yields no message; a paint is handed out
// only once the window is visible.
TEST_F(QueueTest, AHiddenWindowIsNotPaintedUntilShown) {
    ShowWindow(hwnd, SW_HIDE);
    const RECT part{0, 0, 2, 2};
    InvalidateRect(hwnd, &part, FALSE);
    EXPECT_TRUE(drain().empty());
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(QueueTest, APaintLeftUnvalidatedComesAgain) {
    // The hook returns without BeginPaint and without default processing, so nothing validates the
    // region and WM_PAINT is made anew. Two single takes are used, as a loop until empty would not
    // end.
    g_react = [](HWND, UINT, WPARAM, LPARAM) -> LONG { return 0; };
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG msg;
    ASSERT_TRUE(user::takeMessage(msg));
    DispatchMessage(&msg);
    ASSERT_TRUE(user::takeMessage(msg));
    EXPECT_EQ(msg.message, WM_PAINT);
}

// The key release is already waiting when the press is translated, so WM_CHAR has to go in front
// of it. F1 carries character 0 and makes no WM_CHAR, though TranslateMessage still returns true
// for it.
TEST_F(QueueTest, TranslateMessageMakesTheCharacterComeNext) {
    user::events::key(hwnd, true, 'A', 'a', false);
    user::events::key(hwnd, false, 'A', 0, false);
    user::events::key(hwnd, true, user::vk::F1, 0, false);
    std::vector<std::pair<UINT, WPARAM>> got;
    MSG msg;
    while (user::takeMessage(msg)) {
        got.emplace_back(msg.message, msg.wParam);
        // This check also does the translating: without the call, no WM_CHAR would be queued for
        // the next turn of the loop.
        EXPECT_EQ(TranslateMessage(&msg), msg.message != WM_CHAR) << "true for key messages";
        DispatchMessage(&msg);
    }
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{
                       {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, user::vk::F1}}));
    MSG other{};
    other.message = WM_COMMAND;
    EXPECT_FALSE(TranslateMessage(&other));
}

TEST_F(QueueTest, KeyMessagesCarryThePlatformsKeyBits) {
    user::events::key(hwnd, true, 'A', 'a', true);
    user::events::key(hwnd, false, 'A', 0, false);
    MSG down, up;
    ASSERT_TRUE(user::takeMessage(down));
    ASSERT_TRUE(user::takeMessage(up));
    EXPECT_EQ(LOWORD(down.lParam), 1) << "repeat count";
    // In the high word, 0x4000 says that the key was down before and 0x8000 that it is being
    // released; the repeated press has only the first, the release has both.
    EXPECT_EQ(HIWORD(down.lParam) & 0xC000, 0x4000) << "an auto-repeat was down before";
    EXPECT_EQ(HIWORD(up.lParam) & 0xC000, 0xC000) << "a release: down before, and going up";
}

// Each message carries its index in wParam, so the second loop can prove that the refused post
// neither replaced an entry nor moved one.
TEST_F(QueueTest, PostMessageFailsWhenTheQueueIsFull) {
    for (int i = 0; i < user::kQueueCapacity; ++i) ASSERT_TRUE(PostMessage(hwnd, WM_COMMAND, i, 0)) << i;
    EXPECT_FALSE(PostMessage(hwnd, WM_COMMAND, 9999, 0));
    MSG msg;
    for (int i = 0; i < user::kQueueCapacity; ++i) {
        ASSERT_TRUE(user::takeMessage(msg));
        EXPECT_EQ(msg.wParam, i) << "nothing is lost or reordered when full";
    }
    EXPECT_FALSE(user::takeMessage(msg));
}

TEST_F(QueueTest, PostToNoWindowAndDispatchOfNoWindowReachNoProcedure) {
    ASSERT_TRUE(PostMessage(0, WM_COMMAND, 5, 0));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.hwnd, 0);
    // With no window there is no procedure to call, so the result is 0.
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(QueueTest, FiltersTakeOnlyWhatTheyAskFor) {
    const HWND other = create("C");
    PostMessage(other, WM_COMMAND, 1, 0);
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    PostMessage(hwnd, WM_COMMAND, 2, 0);
    MSG msg;
    // The window filter passes over the older command for the other window, which stays queued and
    // is found by the next call.
    ASSERT_TRUE(user::takeMessage(msg, hwnd));
    EXPECT_EQ(msg.message, WM_CLOSE);
    ASSERT_TRUE(user::takeMessage(msg, 0, WM_COMMAND, WM_COMMAND));
    // Two commands match this range, one for each window; the older one is taken, and the command
    // for hwnd stays in the queue.
    EXPECT_EQ(msg.hwnd, other);
    PostQuitMessage(0);
    // The command left for hwnd matches neither the window nor the range, so it does not hold back
    // the quit message.
    ASSERT_TRUE(user::takeMessage(msg, other, WM_PAINT, WM_PAINT));
    EXPECT_EQ(msg.message, WM_QUIT) << "WM_QUIT passes every filter";
}

TEST_F(QueueTest, WithNoWindowSystemAnEmptyQueueEndsTheLoopRatherThanHang) {
    user::setBackend(nullptr);
    MSG msg;
    // Nobody posted a quit here: with no back end to wait on, GetMessage makes the WM_QUIT itself.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(QueueTest, CloseThroughTheLoopDestroysAndWmDestroyCanEndIt) {
    // Default processing of WM_CLOSE destroys the window, which sends WM_DESTROY straight to this
    // hook; the quit posted there is what makes GetMessage return false.
    g_react = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LONG {
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProc(h, msg, w, l);
    };
    user::events::closeRequested(hwnd);
    MSG msg;
    int loops = 0;
    // The limit of ten turns keeps the test from running on if the quit never comes; the check of
    // the last message then tells the two endings apart.
    while (GetMessage(&msg, 0, 0, 0) && ++loops < 10) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(user::isWindow(hwnd));
}

}  // namespace
