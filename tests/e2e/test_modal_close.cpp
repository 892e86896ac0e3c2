// The window system's close while each of the program's loops runs over the main window: a menu
// ends first and the close then goes on through the program's own loop; a dialog, a message box
// or a common dialog keeps its owner disabled and the close is not taken; the help window goes
// with the program. Nothing a loop still holds is freed under it.
#include "tests/e2e/session.h"

#include "platform/qt/help.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace zelk;
using namespace zelk::test;
using calls::Call;

namespace {

void mainKey(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(topOf(hWndMain), nullptr);
    QTest::keyClick(topOf(hWndMain)->client(), k, mods);
}

bool helpShown() { return qt::helpWindow() && qt::helpWindow()->isVisible(); }

// Whether the program's own loop (not a menu's or a dialog's) took the main window's WM_CLOSE.
bool closeTakenByTheProgramsLoop() {
    for (const calls::Entry& e : calls::of(Call::GetMessage, hWndMain))
        if (e.message == WM_CLOSE) return true;
    return false;
}

enum class Loop { Menu, Dialog, Common, Help };

struct Case {
    const char* name;
    std::function<void()> open;  // from the main window
    Loop loop;
};

class ModalClose : public ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    Script script;
};

TEST_P(ModalClose, TheCloseEndsAMenuFirstWaitsForADialogAndFreesNothingTheLoopHolds) {
    const Case& c = GetParam();
    QGuiApplication::clipboard()->clear();  // Ctrl+V then says so in a message box
    script.onMain(c.open);
    switch (c.loop) {
    case Loop::Menu:
        script.onPopup([] { requestClose(hWndMain); });
        break;
    case Loop::Help:
        script.onAny([] { requestClose(hWndMain); }, helpShown);
        break;
    case Loop::Dialog:
        script.onDialog([] { requestClose(hWndMain); });
        script.onDialog([] {
            EXPECT_TRUE(user::isWindow(hWndMain)) << "a disabled window takes no close";
            key(Qt::Key_Escape);
        });
        script.onMain([] { requestClose(hWndMain); });
        break;
    case Loop::Common:
        script.onCommon([] { requestClose(hWndMain); });
        script.onCommon([] {
            EXPECT_TRUE(user::isWindow(hWndMain)) << "a disabled window takes no close";
            pressEscape();
        });
        script.onMain([] { requestClose(hWndMain); });
        break;
    }
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_TRUE(closeTakenByTheProgramsLoop()) << "the close came after the loop had ended";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(commonDialog(), nullptr);
    EXPECT_EQ(qt::helpWindow(), nullptr);
    EXPECT_FALSE(user::isWindow(hWndMain));
    EXPECT_EQ(user::testing::liveWindowCount(), 0);
}

using CloseQuestion = ProgramTest;

// The menu goes first: the question about a changed track is asked with no menu open, and Cancel
// keeps the window, the track and the program running.
TEST_F(CloseQuestion, ACloseDuringTheMapsMenuAsksAboutAChangedTrackOnceTheMenuHasGone) {
    Script script;
    const char* const kRow = "19930620 07:00 79.20 14.07";
    script.onMain([kRow] { StoreRecord(0, kRow); });
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
        // the second time round: Cancel kept the window and the changed track as they were
        script.onMain([kRow] {
            EXPECT_STREQ(szData[0], kRow);
            ASSERT_TRUE(TrackChanged());
            mainKey(Qt::Key_F10, Qt::ShiftModifier);
        });
        script.onPopup([] { requestClose(hWndMain); });
        script.onCommon([answer] {
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu ended before the question";
            EXPECT_NE(messageText().find("Save the changes?"), std::string::npos) << messageText();
            pressButton(answer);
        });
    }
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_FALSE(user::isWindow(hWndMain)) << "No gave the changes up and closed";
    EXPECT_TRUE(closeTakenByTheProgramsLoop());
}

INSTANTIATE_TEST_SUITE_P(
    EachLoop, ModalClose,
    ::testing::Values(Case{"TheMapsMenu", [] { mainKey(Qt::Key_F10, Qt::ShiftModifier); }, Loop::Menu},
                      Case{"TheMenuBarsFileMenu", [] { clickBar("&File"); }, Loop::Menu},
                      Case{"StormData", [] { clickBar("&Edit"); }, Loop::Dialog},
                      Case{"TheAboutBox", [] { PostMessage(hWndMain, WM_COMMAND, IDM_ABOUT, 0); }, Loop::Dialog},
                      Case{"AMessageBox", [] { mainKey(Qt::Key_V, Qt::ControlModifier); }, Loop::Common},
                      Case{"TheOpenDialog", [] { mainKey(Qt::Key_O, Qt::ControlModifier); }, Loop::Common},
                      Case{"PrinterSetup", [] { PostMessage(hWndMain, WM_COMMAND, IDM_PRINTSETUP, 0); },
                           Loop::Common},
                      Case{"Help", [] { mainKey(Qt::Key_F1); }, Loop::Help}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
