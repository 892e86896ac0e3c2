// The menu bar built from the MENU template, and a choice posting WM_COMMAND.
#include "qt_fixture.h"

#include "platform/qt/convert.h"
#include "platform/qt/menu.h"
#include "res/zelkmap_ids.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace zelk;
using zelk::test::QtTest;

namespace {

// Opens a real window on the MNU_MAIN template and checks the QMenuBar built for it from two
// sides: the texts, order and state of its actions, and the message a choice leaves in the queue.
// The fixture shows the window and runs its queue before fetching the bar, so what a test takes
// afterwards comes from its own trigger, click or key. The last test opens no window and builds a
// bar from templates filled by hand.
struct Expected {
    const char* text;
    int id;  // 0: a separator
};

void expectItems(const QMenu* menu, std::initializer_list<Expected> items) {
    const QList<QAction*> actions = menu->actions();
    // Fatal, so a wrong count returns before actions[i++] can run past the end; it ends this
    // function only, and the calling test goes on.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
    int i = 0;
    for (const Expected& e : items) {
        SCOPED_TRACE(i);
        const QAction* a = actions[i++];
        EXPECT_EQ(a->isSeparator(), e.id == 0);
        if (e.id) {
            // QAction::text() keeps the ampersand and the part after the tab, so the expected
            // texts spell out both.
            EXPECT_EQ(a->text(), QString::fromLatin1(e.text));
        }
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(a->isChecked());
        EXPECT_TRUE(a->shortcut().isEmpty()) << "no accelerator behind any item";
    }
}

class MenuTest : public QtTest {
protected:
    HWND hwnd = 0;
    QMenuBar* bar = nullptr;
    void SetUp() override {
        QtTest::SetUp();
        hwnd = open("t", MNU_MAIN);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        runQueue();
        bar = topOf(hwnd)->menuBar();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use bar
        // without checking it.
        ASSERT_NE(bar, nullptr);
    }
    // Compares the full text, ampersand included ("&Edit", not "Edit"). No match gives null, which
    // the callers do not test for, so pass texts the bar has.
    QAction* barItem(const char* text) {
        for (QAction* a : bar->actions())
            if (a->text() == QString::fromLatin1(text)) return a;
        return nullptr;
    }
    // Lets Qt handle its events, then empties the queue. Paints are left out because repainting
    // the bar is no part of a choice. The loop dispatches nothing, so choosing E&xit here leaves
    // its command as a pair in the result.
    std::vector<std::pair<UINT, WPARAM>> posted() {
        std::vector<std::pair<UINT, WPARAM>> got;
        pump();
        MSG msg;
        while (user::takeMessage(msg))
            if (msg.message != WM_PAINT) got.emplace_back(msg.message, msg.wParam);
        return got;
    }
};

TEST_F(MenuTest, TheBarHasTheTemplatesPopupsAndTheEditCommand) {
    const QList<QAction*> top = bar->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("&Help"));
    EXPECT_NE(top[0]->menu(), nullptr);
    EXPECT_EQ(top[1]->menu(), nullptr) << "Edit is a command on the bar itself";
    ASSERT_NE(top[2]->menu(), nullptr);
    expectItems(top[0]->menu(), {{"&New", 101},
                                 {"&Open...\tCtrl+O", 102},
                                 {"&Save\tCtrl+S", 103},
                                 {"Save &as...\tCtrl+Shift+S", 104},
                                 {"", 0},
                                 {"&Print...\tCtrl+P", 105},
                                 {"Page se&tup...", 106},
                                 {"P&rinter setup...", 107},
                                 {"", 0},
                                 {"E&xit", 108}});
    expectItems(top[2]->menu(), {{"&Index\tF1", 901},
                                 {"&Keyboard", 902},
                                 {"&Commands", 903},
                                 {"&Procedures", 904},
                                 {"&Using help", 905},
                                 {"", 0},
                                 {"&About...", 999}});
}

TEST_F(MenuTest, EveryChoicePostsWmCommandWithItsIdentifier) {
    struct Case {
        const char* popup;
        int index;
        WPARAM id;
    };
    // The index counts separators: E&xit is 9 because separators stand at 4 and 8, and &About...
    // is 6 because one stands at 5.
    for (const Case c : {Case{"&File", 0, IDM_NEW}, Case{"&File", 9, IDM_EXIT}, Case{"&Help", 0, IDM_HELPINDEX},
                         Case{"&Help", 6, IDM_ABOUT}}) {
        SCOPED_TRACE(c.id);
        barItem(c.popup)->menu()->actions()[c.index]->trigger();
        // Comparing the whole list also fails on a second message, not just on a wrong one.
        EXPECT_EQ(posted(), (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, c.id}}));
    }
    barItem("&Edit")->trigger();
    EXPECT_EQ(posted(), (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, IDM_EDIT}}));
}

TEST_F(MenuTest, AClickOnEditPostsItsCommandWithNoControlBehindIt) {
    const QRect edit = bar->actionGeometry(barItem("&Edit"));
    ASSERT_FALSE(edit.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, edit.center());
    pump();
    MSG msg;
    // Takes the message directly because posted() drops lParam and hwnd; WM_COMMAND must therefore
    // be the first message waiting.
    ASSERT_TRUE(user::takeMessage(msg));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, IDM_EDIT);
    EXPECT_EQ(msg.lParam, 0) << "a menu sends no control handle and no notification";
    EXPECT_EQ(msg.hwnd, hwnd);
}

TEST_F(MenuTest, AltAndAMnemonicChoosesTheCommandOnTheBar) {
    topOf(hwnd)->activateWindow();
    // Qt matches mnemonics against the active window, so the key must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(hwnd)));
    QTest::keyClick(topOf(hwnd)->client(), Qt::Key_E, Qt::AltModifier);
    bool edit = false;
    // The key may post messages of its own, so the command need only be among them.
    for (const auto& [msg, id] : posted()) edit = edit || (msg == WM_COMMAND && id == IDM_EDIT);
    EXPECT_TRUE(edit);
}

TEST_F(MenuTest, ADisabledWindowsMenuTakesNoClick) {
    user::enableWindow(hwnd, false);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(barItem("&Edit")).center());
    EXPECT_TRUE(posted().empty());
    user::enableWindow(hwnd, true);
    // The same click on the enabled window shows that the position was right and that the silence
    // before came from disabling.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(barItem("&Edit")).center());
    EXPECT_EQ(posted().size(), 1u);
}

TEST_F(MenuTest, F1IsDisplayTextOnly) {
    QTest::keyClick(topOf(hwnd)->client(), Qt::Key_F1);
    for (const auto& [msg, id] : posted()) EXPECT_NE(msg, WM_COMMAND) << id;
}

TEST_F(QtTest, GrayedAndCheckedItemsShowSo) {
    kernel::MenuItemTemplate grayed;
    grayed.id = 7;
    grayed.flags = 0x0001;
    grayed.text = "&Grey";
    kernel::MenuItemTemplate checked;
    checked.id = 8;
    checked.flags = 0x0008;
    checked.text = "Caf\xE9";
    kernel::MenuItemTemplate popup;
    popup.flags = 0x0010;
    popup.text = "&Pop";
    popup.items = {grayed, checked};
    // The list copies popup, so its items and flags have to be complete by here.
    const std::vector<kernel::MenuItemTemplate> items{popup};
    QWidget parent;
    QMenuBar* bar = qt::buildMenuBar(0, items, &parent);
    const QList<QAction*> inner = bar->actions()[0]->menu()->actions();
    ASSERT_EQ(inner.size(), 2);
    EXPECT_FALSE(inner[0]->isEnabled());
    EXPECT_TRUE(inner[1]->isChecked());
    EXPECT_EQ(inner[1]->text(), QString::fromUtf8("Caf\xC3\xA9")) << "template text is Windows-1252";
}

}  // namespace
