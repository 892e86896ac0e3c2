// A window destroyed while one of the layer's loops runs over it (a pop-up menu, a message box,
// a common dialog): the call returns, and what the loop held is freed once, by whoever owns it.
#include "tests/platform/qt/qt_dialogs.h"
#include "tests/platform/qt/qt_fixture.h"

#include <QMenu>

#include <functional>

using namespace zelk;
using namespace zelk::test;

namespace {

using ModalTest = QtTest;

bool popupShown() { return QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible(); }
bool dialogShown() { return commonDialog() && commonDialog()->isVisible(); }

// Once `shown` holds, the window is asked to close through the queue, as the window system's close
// button asks it; its default processing destroys it from inside the loop.
void closeOnceShown(HWND hwnd, std::function<bool()> shown) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, hwnd, shown] {
        if (!shown()) return;
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        poll->deleteLater();
    });
    poll->start(10);
}

TEST_F(ModalTest, TheOwnerDestroyedWhileEachLoopRunsEndsTheLoopAndFreesItOnce) {
    const struct {
        const char* name;
        std::function<bool()> shown;
        std::function<BOOL(HWND)> run;  // what the call gave
        BOOL given;
    } cases[] = {
        {"TrackPopupMenu", popupShown,
         [](HWND hwnd) {
             const HMENU menu = CreatePopupMenu();
             AppendMenu(menu, MF_STRING, 101, "&One");
             const BOOL r = TrackPopupMenu(menu, 0, 10, 10, 0, hwnd, nullptr);
             DestroyMenu(menu);
             return r;
         },
         TRUE},
        {"MessageBox", dialogShown,
         [](HWND hwnd) { return static_cast<BOOL>(MessageBox(hwnd, "text", "caption", MB_OKCANCEL)); }, 0},
        {"GetOpenFileName", dialogShown,
         [](HWND hwnd) {
             char file[MAX_PATH] = "";
             OPENFILENAME ofn{};
             ofn.lStructSize = sizeof ofn;
             ofn.hwndOwner = hwnd;
             ofn.lpstrFile = file;
             ofn.nMaxFile = sizeof file;
             return GetOpenFileName(&ofn);
         },
         FALSE},
        {"PrintDlg", dialogShown,
         [](HWND hwnd) {
             PRINTDLG pd{};
             pd.lStructSize = sizeof pd;
             pd.hwndOwner = hwnd;
             pd.Flags = PD_RETURNDC;
             return PrintDlg(&pd);
         },
         FALSE},
        {"PrintDlg, setup", dialogShown,
         [](HWND hwnd) {
             PRINTDLG pd{};
             pd.lStructSize = sizeof pd;
             pd.hwndOwner = hwnd;
             pd.Flags = PD_PRINTSETUP;
             return PrintDlg(&pd);
         },
         FALSE},
        {"PageSetupDlg", dialogShown,
         [](HWND hwnd) {
             PAGESETUPDLG psd{};
             psd.lStructSize = sizeof psd;
             psd.hwndOwner = hwnd;
             return PageSetupDlg(&psd);
         },
         FALSE},
    };
    for (const auto& c : cases) {
        const HWND hwnd = open();
        ASSERT_TRUE(hwnd) << c.name;
        ShowWindow(hwnd, SW_SHOWNORMAL);
        pump();
        closeOnceShown(hwnd, c.shown);
        EXPECT_EQ(c.run(hwnd), c.given) << c.name;
        EXPECT_FALSE(user::isWindow(hwnd)) << c.name << ": the close was taken inside the loop";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.name;
        EXPECT_EQ(commonDialog(), nullptr) << c.name;
        pump();
        user::testing::resetQueue();
    }
}

}  // namespace
