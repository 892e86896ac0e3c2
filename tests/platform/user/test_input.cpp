// The mouse messages and what default processing makes of them, window timers, and the pop-up
// menus made at run time.
#include "fixture.h"

#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "res/zelkmap_ids.h"

#include <chrono>

using namespace zelk;
using zelk::test::g_log;
using zelk::test::g_react;
using zelk::test::WindowTest;

namespace {

// Feeds mouse and key events to a shown, already painted window and checks both the messages the
// queue hands out and those that default processing sends on. The timer tests use the same window
// and the real clock, with short periods for timers that must fire and a minute for those that
// must not. The menu tests need no window: they change menus through their handles, read the items
// back, and fill the fixed table to show that destroyed menus give their slots back.
class InputTest : public WindowTest {
protected:
    HWND hwnd = 0;
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(registerClass("C"));
        hwnd = create("C");
        ShowWindow(hwnd, SW_SHOWNORMAL);
        PAINTSTRUCT ps;
        // Showing leaves the window invalid; this empty paint validates it, so that no WM_PAINT
        // mixes with the messages a test counts.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        g_log.clear();
    }
    std::vector<MSG> drain() {
        std::vector<MSG> got;
        MSG msg;
        // takeMessage does not wait, so the loop ends when nothing is ready; the bound of 50 stops
        // it if a message keeps coming back, as an unvalidated paint would.
        while (got.size() < 50 && user::takeMessage(msg)) {
            got.push_back(msg);
            DispatchMessage(&msg);
        }
        return got;
    }
};

// Six events give four messages. The move to 7,-8 came after the button press, yet it is handed
// out before it, because it overwrites the waiting move in that one's place in the queue.
TEST_F(InputTest, MovesAreCombinedAndButtonsKeepTheirOrder) {
    user::events::mouse(hwnd, WM_MOUSEMOVE, 1, 2, 0);
    user::events::mouse(hwnd, WM_MOUSEMOVE, 3, 4, MK_SHIFT);
    user::events::mouse(hwnd, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    user::events::mouse(hwnd, WM_MOUSEMOVE, 7, -8, MK_LBUTTON);
    user::events::mouse(hwnd, WM_LBUTTONUP, 7, -8, 0);
    user::events::mouseLeft(hwnd);
    const std::vector<MSG> got = drain();
    ASSERT_EQ(got.size(), 4u) << "the later moves take the place of the first, still waiting";
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    // Coordinates are packed as 16-bit halves: -8 is stored as 0xFFF8 and reads as 65528 until it
    // is cast back to a signed type.
    EXPECT_EQ(static_cast<int16_t>(LOWORD(got[0].lParam)), 7);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(got[0].lParam)), -8);
    EXPECT_EQ(got[0].wParam, MK_LBUTTON);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(LOWORD(got[1].lParam), 5);
    EXPECT_EQ(got[2].message, WM_LBUTTONUP);
    EXPECT_EQ(got[3].message, WM_MOUSELEAVE);
}

TEST_F(InputTest, ADisabledWindowGetsNoMouse) {
    user::enableWindow(hwnd, false);
    user::events::mouse(hwnd, WM_MOUSEMOVE, 1, 2, 0);
    user::events::mouse(hwnd, WM_RBUTTONUP, 1, 2, 0);
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(IsWindowEnabled(hwnd));
}

TEST_F(InputTest, DefaultProcessingAsksForTheContextMenu) {
    // the null point of the screen is the client's: the client point is the screen point
    user::events::mouse(hwnd, WM_RBUTTONUP, 12, 34, 0);
    drain();
    ASSERT_EQ(count(WM_CONTEXTMENU), 1);
    // The button message is logged first and the context menu message is sent while it is handled,
    // so the latter is the last entry.
    const auto& m = g_log.back();
    EXPECT_EQ(m.msg, WM_CONTEXTMENU);
    EXPECT_EQ(m.wParam, hwnd);
    EXPECT_EQ(LOWORD(m.lParam), 12);
    EXPECT_EQ(HIWORD(m.lParam), 34);

    struct Case {
        WORD key;
        BYTE modifiers;
        bool asks;
    };
    // The Apps key alone and Shift+F10 ask for the menu; F10 without Shift, Control added to
    // Shift+F10, Alt with Apps, and another function key with Shift do not.
    const Case keys[] = {{user::vk::Apps, 0, true},          {VK_F10, FSHIFT, true},  {VK_F10, 0, false},
                         {VK_F10, FSHIFT | FCONTROL, false}, {user::vk::Apps, FALT, false}, {VK_F1, FSHIFT, false}};
    for (const Case& c : keys) {
        g_log.clear();
        user::events::key(hwnd, true, c.key, 0, false, c.modifiers);
        drain();
        ASSERT_EQ(count(WM_CONTEXTMENU), c.asks ? 1 : 0) << c.key << " with " << int(c.modifiers);
        if (c.asks) {
            // No mouse point belongs to a key press, so lParam is -1 in place of a packed
            // position.
            EXPECT_EQ(g_log.back().lParam, -1) << "from the keyboard";
        }
    }
}

TEST_F(InputTest, TimersComeAfterPaintsAndUntilKilled) {
    // Only the 20 ms timer can come due while the test runs; the one of a minute shows that a
    // timer not yet due stays silent.
    ASSERT_NE(SetTimer(hwnd, 7, 20, nullptr), 0u);
    ASSERT_NE(SetTimer(hwnd, 8, 60000, nullptr), 0u);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_COMMAND, 1, 0);
    const auto start = std::chrono::steady_clock::now();
    MSG msg;
    std::vector<UINT> order;
    // The paint is asked for before the command is posted, yet comes second. Dispatching it
    // validates the window by default processing, without which the third message would be another
    // paint and not the timer.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_COMMAND, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(msg.wParam, 7) << "the timer due, not the one of a minute";
    // The clock is read after the timer was set, so the measured wait can be slightly shorter than
    // 20 ms; 19 allows for that.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19)) << "GetMessage waited for it";
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER) << "again, every period";
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));
    EXPECT_FALSE(user::takeMessage(msg)) << "a killed timer gives nothing more";
    EXPECT_TRUE(KillTimer(hwnd, 8));

    // one set again takes its new period; a timer goes with its window
    SetTimer(hwnd, 9, 60000, nullptr);
    // A period of 0 is due at once, so takeMessage finds it without waiting; had the first period
    // of a minute been kept, it would find nothing.
    SetTimer(hwnd, 9, 0, nullptr);
    ASSERT_TRUE(user::takeMessage(msg));
    EXPECT_EQ(msg.message, WM_TIMER);
    DestroyWindow(hwnd);
    EXPECT_FALSE(user::takeMessage(msg));
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u) << "a bad handle";
}

TEST_F(InputTest, TheTimerTableIsFixedAndFreedSlotsAreUsedAgain) {
    for (int i = 0; i < user::kMaxTimers; ++i) ASSERT_NE(SetTimer(hwnd, 100 + i, 60000, nullptr), 0u) << i;
    EXPECT_EQ(SetTimer(hwnd, 99, 10, nullptr), 0u);
    // Timer 100 already holds a slot and only changes its period, so it succeeds in a full table
    // where the new timer 99 has just failed; 99 gets in once 101 is killed.
    EXPECT_NE(SetTimer(hwnd, 100, 5, nullptr), 0u) << "setting one again needs no new slot";
    ASSERT_TRUE(KillTimer(hwnd, 101));
    EXPECT_NE(SetTimer(hwnd, 99, 10, nullptr), 0u);
}

TEST(PopupMenu, ItemsTheirStatesAndBadHandles) {
    const HMENU h = CreatePopupMenu();
    ASSERT_NE(h, 0);
    EXPECT_TRUE(AppendMenu(h, MF_STRING, 340, "Track &line"));
    EXPECT_TRUE(AppendMenu(h, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(h, MF_STRING | MF_GRAYED, 350, "Edit &position..."));
    // A refused item must not be added: the menu still has three items below.
    EXPECT_FALSE(AppendMenu(h, 0x0010, 1, "a pop-up in a pop-up"));

    // Both calls return the state before the change, so the first check reports unchecked and the
    // same call repeated reports checked.
    EXPECT_EQ(CheckMenuItem(h, 340, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(h, 340, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(h, 350, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // Positions count from 0 and include the separator, so 2 is the item with id 350. The line
    // above enabled it, hence the returned state, and it ends grayed again.
    EXPECT_EQ(EnableMenuItem(h, 2, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(CheckMenuItem(h, 999, MF_CHECKED), -1) << "no such item";
    EXPECT_EQ(EnableMenuItem(h, 3, MF_BYPOSITION), -1);

    const auto* items = user::popupMenuItems(h);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0].text, "Track &line");
    EXPECT_EQ((*items)[0].flags, MF_CHECKED);
    EXPECT_TRUE((*items)[1].separator);
    EXPECT_EQ((*items)[2].flags, MF_GRAYED);

    EXPECT_TRUE(DestroyMenu(h));
    EXPECT_FALSE(DestroyMenu(h));
    EXPECT_EQ(user::popupMenuItems(h), nullptr);
    EXPECT_FALSE(AppendMenu(h, MF_STRING, 1, "x"));
    const HMENU again = CreatePopupMenu();
    EXPECT_NE(again, h) << "a handle of a destroyed menu stays bad";
    EXPECT_EQ(CheckMenuItem(h, 340, MF_CHECKED), -1);
    DestroyMenu(again);

    std::vector<HMENU> all;
    // Filling the table to its limit works only if the menus destroyed above gave back their
    // slots.
    for (int i = 0; i < user::kMaxMenus; ++i) all.push_back(CreatePopupMenu());
    EXPECT_EQ(CreatePopupMenu(), 0) << "the table is full";
    for (HMENU m : all) EXPECT_TRUE(DestroyMenu(m));
}

// The map's menu of the program's resources: one pop-up of eight items.
TEST(PopupMenu, LoadedMenuGivesItsPopUpWhichGoesWithIt) {
    EXPECT_EQ(LoadMenu(0x0E00, "NO_SUCH_MENU"), 0);
    const HMENU hMenu = LoadMenu(0x0E00, MNU_MAP);
    ASSERT_NE(hMenu, 0);
    EXPECT_EQ(GetSubMenu(hMenu, 1), 0) << "past its one pop-up";
    EXPECT_EQ(GetSubMenu(hMenu, -1), 0);
    const HMENU hPopup = GetSubMenu(hMenu, 0);
    ASSERT_NE(hPopup, 0);
    EXPECT_EQ(GetSubMenu(hMenu, 0), hPopup) << "the same pop-up, the same handle";
    EXPECT_EQ(GetSubMenu(hPopup, 0), 0) << "a command is no pop-up";

    const auto* items = user::popupMenuItems(hPopup);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 11u);
    EXPECT_EQ((*items)[0].text, "Track &line");
    EXPECT_TRUE((*items)[8].separator);
    EXPECT_EQ((*items)[10].id, IDM_REMOVEPOSITION);

    // a change through the pop-up is the menu's, and by command the menu finds it in its pop-up
    EXPECT_EQ(CheckMenuItem(hPopup, IDM_LEGEND, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Called on the outer menu, this returns the check mark set through the pop-up, so both
    // handles reach one item and not two copies.
    EXPECT_EQ(CheckMenuItem(hMenu, IDM_LEGEND, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(hPopup, 7, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ((*user::popupMenuItems(hPopup))[7].flags & MF_GRAYED, MF_GRAYED);

    EXPECT_TRUE(DestroyMenu(hMenu));
    EXPECT_EQ(user::popupMenuItems(hPopup), nullptr) << "the pop-up went with its menu";
    EXPECT_EQ(CheckMenuItem(hPopup, IDM_LEGEND, MF_CHECKED), -1);
    EXPECT_FALSE(DestroyMenu(hPopup));

    // every slot is free again
    std::vector<HMENU> all;
    // Only the last handle needs a check: a slot still held by the loaded menu or its pop-up would
    // leave none for it, and it would be 0.
    for (int i = 0; i < user::kMaxMenus; ++i) all.push_back(CreatePopupMenu());
    EXPECT_NE(all.back(), 0);
    for (HMENU m : all) EXPECT_TRUE(DestroyMenu(m));
}

}  // namespace
