// The modal dialog manager without a screen: creation from templates, WM_INITDIALOG and the
// first focus, the owner, the nested loop, EndDialog, nesting, and the keys it owns.
#include "test_dialog_fixture.h"

#include "platform/kernel/resources.h"
#include "res/zelkmap_ids.h"

#include <cctype>

using namespace zelk;
using namespace zelk::test;
using Key = user::DialogKeyPress::Key;

namespace {

// Runs modal dialogs from start to finish without a screen. DialogBox() and user::runDialog()
// return only when the dialog has ended, so a test queues its steps with then() beforehand; they
// run in order inside the dialog's loop, and one of them normally ends the dialog. What a step
// finds out goes into locals captured by reference and is checked after the call. LoggingDlgProc
// leaves the messages and commands it gets in g_dialog, which a test must reset itself when it
// runs several dialogs.
constexpr int kLeftOpen = -99;

TEST_F(DialogTest, ControlsComeFromTheTemplateInOrderSizedInDialogUnits) {
    int nChildren = 0;
    then([&] {
        const HWND hDlg = user::activeDialog();
        const user::Window* d = user::findWindow(hDlg);
        ASSERT_NE(d, nullptr);
        // Headless base units are 7 by 14: x 27 -> 47, y 18 -> 32, 180 x 193 -> 315 x 338.
        const user::Window* o = user::findWindow(owner);
        // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
        // base height: 27 * 7 / 4 = 47.25 gives 47, and 18 * 14 / 8 = 31.5 gives 32. The position
        // counts from the owner's.
        EXPECT_EQ(d->x, o->x + 47);
        EXPECT_EQ(d->y, o->y + 32);
        EXPECT_EQ(d->clientWidth, 315);
        EXPECT_EQ(d->clientHeight, 338);
        EXPECT_EQ(d->text, "STORM DATA");
        // The children must follow in exactly this order. The last five share the identifier
        // 0xFFFF, so they can be told apart by position but not by identifier.
        const WORD ids[] = {IDD_STORMNAME, IDD_DATE, IDD_TIME, IDD_LONGITUDE, IDD_LATITUDE, IDD_LIST, IDOK,  IDCANCEL,
                            IDD_HELP,      IDD_SAVE, 0xFFFF,   0xFFFF,        0xFFFF,       0xFFFF,   0xFFFF};
        for (const user::Window* c = user::findWindow(d->firstChild); c; c = user::findWindow(c->nextSibling)) {
            // Stops the walk before ids is read past its 15 entries.
            ASSERT_LT(nChildren, 15);
            EXPECT_EQ(c->id, ids[nChildren]) << "child " << nChildren;
            ++nChildren;
        }
        // The Storm Name field: 78, 4, 76, 12 -> 137, 7, 133, 21.
        const user::Window* name = user::findWindow(item(IDD_STORMNAME));
        // 78 * 7 / 4 = 136.5 rounds up to 137, and the width is 76 * 7 / 4 = 133.
        EXPECT_EQ(name->x, 137);
        EXPECT_EQ(name->y, 7);
        EXPECT_EQ(name->width, 133);
        EXPECT_EQ(name->height, 21);
        EXPECT_FALSE(user::findWindow(item(IDD_SAVE))->enabled);
        EndDialog(hDlg, 1);
    });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), 1);
    // Counted outside the step, this also fails if the step did not run or the walk stopped early.
    EXPECT_EQ(nChildren, 15);
}

TEST_F(DialogTest, InitDialogReturningTrueFocusesTheFirstEnabledTabStop) {
    struct Case {
        BOOL initResult;
        bool focused;
    };
    for (const Case c : {Case{TRUE, true}, Case{FALSE, false}}) {
        g_dialog = DialogLog{};
        g_dialog.initResult = c.initResult;
        // focus starts at 1 so that the 0 expected in the second case has to come from the dialog.
        HWND focus = 1, first = 0;
        then([&] {
            focus = user::dialogFocus(user::activeDialog());
            first = item(IDD_HELPTEXT);
            EndDialog(user::activeDialog(), 1);
        });
        // In the help dialog the first tab stops are disabled: the first enabled one is 1008.
        ASSERT_EQ(DialogBox(kInstance, DLG_DATA_HELP, owner, LoggingDlgProc), 1);
        // The handle is passed in both cases; the procedure's result decides whether that control
        // then really gets the focus.
        EXPECT_EQ(g_dialog.initWParam, first) << "WM_INITDIALOG names the control that gets the focus";
        EXPECT_EQ(focus, c.focused ? first : HWND{0});
    }
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRunsAndStillPainted) {
    bool enabledInside = true, nativeEnabledInside = true;
    int paintsInside = -1;
    const user::BackendWindow ownerNative = user::findWindow(owner)->backend;
    // The owner is invalidated in one step and its paints are counted in the next, because the
    // loop has to dispatch the message in between.
    then([&] {
        enabledInside = user::isWindowEnabled(owner);
        nativeEnabledInside = native.at(ownerNative).enabled;
        g_ownerPaints = 0;
        InvalidateRect(owner, nullptr, TRUE);
    });
    then([&] {
        paintsInside = g_ownerPaints;
        EndDialog(user::activeDialog(), 7);
    });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), 7);
    EXPECT_FALSE(enabledInside);
    EXPECT_FALSE(nativeEnabledInside) << "the window system takes no input for it";
    EXPECT_EQ(paintsInside, 1) << "the dialog's loop dispatches the owner's paint";
    EXPECT_TRUE(user::isWindowEnabled(owner));
    EXPECT_TRUE(native.at(user::findWindow(owner)->backend).enabled);
}

// Ending a dialog puts back the state the owner had before, and does not simply enable it.
TEST_F(DialogTest, AnOwnerDisabledBeforeStaysDisabledAfter) {
    user::enableWindow(owner, false);
    then([] { EndDialog(user::activeDialog(), 1); });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), 1);
    EXPECT_FALSE(user::isWindowEnabled(owner));
}

TEST_F(DialogTest, EndDialogEndsTheLoopAfterTheProcedureReturnsAndTheDialogGoes) {
    const int before = user::testing::liveWindowCount();
    HWND hDlg = 0;
    then([&] {
        hDlg = user::activeDialog();
        EXPECT_EQ(GetWindowWord(hDlg, GWW_HINSTANCE), kInstance);
        // Marks the dialog as ended and returns; the window is still there on the next line and
        // goes once the loop has come to its end.
        EXPECT_TRUE(user::endDialog(hDlg, 5));
        EXPECT_TRUE(user::isWindow(hDlg)) << "the dialog stays until its loop ends";
    });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), 5);
    EXPECT_FALSE(user::isWindow(hDlg));
    EXPECT_EQ(user::testing::liveWindowCount(), before);
    // Nothing reaches the dialog procedure after WM_DESTROY.
    EXPECT_EQ(g_dialog.messages.back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(user::activeDialog(), 0);
    EXPECT_FALSE(user::endDialog(hDlg, 1)) << "a dialog that has gone cannot be ended";
}

TEST_F(DialogTest, EndDialogInsideInitDialogNeverShowsTheDialog) {
    // A lambda without captures converts to the plain function pointer that DialogBox takes. No
    // step is queued here, since the dialog ends while it is still being set up.
    const auto proc = [](HWND hDlg, UINT msg, WPARAM, LPARAM) -> BOOL {
        if (msg == WM_INITDIALOG) EndDialog(hDlg, 4);
        return msg == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, proc), 4);
    // There must be a second native window, or back() would be the owner's. Its shown value of -1
    // means that showWindow() was not called for it.
    ASSERT_GE(native.windows.size(), 2u);
    EXPECT_EQ(native.windows.back().shown, -1);
    EXPECT_TRUE(user::isWindowEnabled(owner));
}

TEST_F(DialogTest, DialogsNestEachDisablingItsOwner) {
    HWND outer = 0, inner = 0;
    // Both flags start at the opposite of what is expected, so a step that does not run cannot
    // pass unnoticed.
    bool outerEnabledInside = true, outerEnabledAfter = false;
    int innerResult = 0;
    // The first step blocks in the inner DialogBox(). The second runs in the inner loop and ends
    // it with 3, the first then resumes and reads the outer dialog's state, and the third ends the
    // outer dialog with 1.
    then([&] {
        outer = user::activeDialog();
        // The step runs the inner dialog's loop; the steps queued below run inside it.
        innerResult = DialogBox(kInstance, DLG_DATA_HELP, outer, LoggingDlgProc);
        outerEnabledAfter = user::isWindowEnabled(outer);
        EXPECT_EQ(user::activeDialog(), outer);
    });
    then([&] {
        inner = user::activeDialog();
        outerEnabledInside = user::isWindowEnabled(outer);
        EXPECT_FALSE(user::isWindowEnabled(owner));
        EndDialog(inner, 3);
    });
    then([&] { EndDialog(outer, 1); });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), 1);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(innerResult, 3);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_TRUE(outerEnabledAfter);
    EXPECT_TRUE(user::isWindowEnabled(owner));
}

TEST_F(DialogTest, QuitInsideTheLoopEndsTheDialogAndReachesTheOuterLoop) {
    then([] { PostQuitMessage(3); });
    // The quit ends the dialog with -1, not with the quit code. The message is still there for the
    // outer loop to take, with its code 3.
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), -1);
    EXPECT_EQ(user::activeDialog(), 0);
    MSG msg{};
    ASSERT_TRUE(user::takeMessage(msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(DialogTest, WhatCannotMakeADialogGivesMinusOneAndLeavesNoWindow) {
    const int before = user::testing::liveWindowCount();
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, nullptr), -1);
    EXPECT_EQ(DialogBox(kInstance, "NO_SUCH_DIALOG", owner, LoggingDlgProc), -1);
    EXPECT_EQ(DialogBox(kInstance, nullptr, owner, LoggingDlgProc), -1);
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, 0x7777, LoggingDlgProc), -1);
    // The EDIT is a valid item and the COMBOBOX after it is the one that cannot be made; even so,
    // no part of the dialog may remain.
    const auto tpl = dialogTemplate(WS_POPUP | WS_CAPTION, {itemTemplate("EDIT", 10, WS_VISIBLE | WS_TABSTOP),
                                                            itemTemplate("COMBOBOX", 11, WS_VISIBLE)});
    EXPECT_EQ(user::runDialog(tpl, kInstance, owner, LoggingDlgProc), -1);
    EXPECT_EQ(user::testing::liveWindowCount(), before);
    EXPECT_TRUE(g_dialog.messages.empty()) << "no procedure ran";
    EXPECT_TRUE(user::isWindowEnabled(owner));
}

TEST_F(DialogTest, ACloseRequestOnlyCancelsADialogWithASystemMenu) {
    struct Case {
        DWORD style;
        std::vector<Command> expected;
    };
    const Case cases[] = {
        {WS_POPUP | WS_CAPTION | DS_MODALFRAME, {}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, {Command{IDCANCEL, 0}}},
    };
    for (const Case& c : cases) {
        g_dialog = DialogLog{};
        const auto tpl = dialogTemplate(c.style, {itemTemplate("BUTTON", IDOK, WS_VISIBLE | WS_TABSTOP, "&OK")});
        // The first step asks for the close, the second ends the dialog with kLeftOpen. With a
        // system menu the request becomes IDCANCEL, the procedure ends the dialog with 2, and the
        // second step has no turn; without one the dialog is still open for it.
        then([] { user::events::closeRequested(user::activeDialog()); });
        then([] { EndDialog(user::activeDialog(), kLeftOpen); });
        const int result = user::runDialog(tpl, kInstance, owner, LoggingDlgProc);
        EXPECT_EQ(g_dialog.commands, c.expected) << std::hex << c.style;
        EXPECT_EQ(result, c.expected.empty() ? kLeftOpen : 2);
        // Drops the step that was not reached, which would otherwise run in the next case's
        // dialog.
        native.steps.clear();
    }
}

// One key at a control of the storm data dialog: the command it gives and where the focus is after.
struct KeyCase {
    const char* what;
    int focusId;  // 0: the dialog itself, with no control focused
    user::DialogKeyPress key;
    // Whether the dialog manager uses the key itself; false leaves it to the focused control.
    bool taken;
    std::vector<Command> commands;
    int focusAfter;  // 0: unchanged
};

class DataDialogKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DataDialogKeys, GiveTheirCommandOrFocus) {
    const KeyCase& c = GetParam();
    // With this on, the Escape and Cancel cases would end the dialog before the focus is checked.
    g_dialog.endOnCancel = false;
    then([&] {
        const HWND hDlg = user::activeDialog();
        // Tab goes from Latitude straight to OK, past the list, so the list gets its focus here
        // through a report from the control and not through setDialogFocus().
        if (c.focusId == IDD_LIST) {
            user::controlInput::focusChanged(item(IDD_LIST), true);  // as a click gives it
        } else if (c.focusId) {
            ASSERT_TRUE(user::setDialogFocus(hDlg, item(c.focusId)));
        }
        const HWND before = user::dialogFocus(hDlg);
        // Clears whatever came in during setup, so the comparison below sees the key's own
        // commands.
        g_dialog.commands.clear();
        // The last argument false only asks whether the key would be taken; key() then really
        // presses it and must give the same answer.
        EXPECT_EQ(user::dialogKey(c.focusId ? item(c.focusId) : hDlg, c.key, false), c.taken) << "asked only";
        EXPECT_TRUE(g_dialog.commands.empty()) << "asking does nothing";
        EXPECT_EQ(key(c.focusId, c.key), c.taken);
        EXPECT_EQ(g_dialog.commands, c.commands);
        EXPECT_EQ(user::dialogFocus(hDlg), c.focusAfter ? item(c.focusAfter) : before);
        EndDialog(hDlg, 1);
    });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA, owner, LoggingDlgProc), 1);
}

// The second number is the notification code that comes with the identifier, 0 for these three.
const Command kOk{IDOK, 0}, kCancel{IDCANCEL, 0}, kHelp{IDD_HELP, 0};

INSTANTIATE_TEST_SUITE_P(
    Keys, DataDialogKeys,
    ::testing::Values(
        KeyCase{"Enter on a field gives OK", IDD_DATE, press(Key::Enter), true, {kOk}, 0},
        KeyCase{"Enter on the list gives OK", IDD_LIST, press(Key::Enter), true, {kOk}, 0},
        KeyCase{"Enter on Cancel presses Cancel", IDCANCEL, press(Key::Enter), true, {kCancel}, 0},
        KeyCase{"Enter on Help presses Help", IDD_HELP, press(Key::Enter), true, {kHelp}, 0},
        KeyCase{"Enter with no control focused gives OK", 0, press(Key::Enter), true, {kOk}, 0},
        KeyCase{"Escape on a field", IDD_STORMNAME, press(Key::Escape), true, {kCancel}, 0},
        KeyCase{"Escape on OK", IDOK, press(Key::Escape), true, {kCancel}, 0},
        KeyCase{"Tab from the last field", IDD_LATITUDE, press(Key::Tab), true, {}, IDOK},
        KeyCase{"Tab skips the disabled Save and wraps", IDD_HELP, press(Key::Tab), true, {}, IDD_STORMNAME},
        KeyCase{"Shift+Tab wraps backwards", IDD_STORMNAME, press(Key::Tab, true), true, {}, IDD_HELP},
        KeyCase{"Tab from the list goes on in template order", IDD_LIST, press(Key::Tab), true, {}, IDOK},
        KeyCase{"Shift+Tab from the list", IDD_LIST, press(Key::Tab, true), true, {}, IDD_LATITUDE},
        KeyCase{"Ctrl+Tab is not the dialog's", IDD_DATE, press(Key::Tab, false, false, true), false, {}, 0},
        KeyCase{"Alt+O presses OK from a field", IDD_TIME, letter('O', true), true, {kOk}, 0},
        KeyCase{"Alt+C presses Cancel", IDD_LONGITUDE, letter('C', true), true, {kCancel}, 0},
        KeyCase{"Alt+H presses Help", IDD_STORMNAME, letter('H', true), true, {kHelp}, 0},
        KeyCase{"Alt+S: Save is disabled", IDD_DATE, letter('S', true), true, {}, 0},
        KeyCase{"Alt+Z: no such mnemonic", IDD_DATE, letter('Z', true), true, {}, 0},
        KeyCase{"a letter in a field is typing", IDD_DATE, letter('C'), false, {}, 0},
        KeyCase{"a letter on a button is its mnemonic", IDOK, letter('H'), true, {kHelp}, 0},
        KeyCase{"a letter with no mnemonic on a button", IDOK, letter('Q'), false, {}, 0},
        KeyCase{"Right on OK moves to Cancel", IDOK, press(Key::Right), true, {}, IDCANCEL},
        KeyCase{"Down on Help wraps in its group past Save", IDD_HELP, press(Key::Down), true, {}, IDD_STORMNAME},
        KeyCase{"Left on OK goes back to the list", IDOK, press(Key::Left), true, {}, IDD_LIST},
        KeyCase{"arrows in a field are the field's", IDD_DATE, press(Key::Right), false, {}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        std::string name;
        // GoogleTest accepts letters, digits and underscores in these names, so "Alt+C presses
        // Cancel" becomes "Alt_C_presses_Cancel". The names must also be unique: two texts that
        // differ in punctuation alone would clash. The cast is needed because isalnum() is
        // undefined for negative char values.
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(DialogTest, AMultiLineEditKeepsCtrlEnterAndGivesEnterToTheDialog) {
    then([] {
        const HWND box = item(IDD_HELPTEXT);
        // The last argument is true, so the key is carried out and not just asked about. False as
        // the result means that the edit control keeps Ctrl+Enter for itself.
        EXPECT_FALSE(user::dialogKey(box, press(Key::Enter, false, false, true), true));
        EXPECT_TRUE(g_dialog.commands.empty());
        EXPECT_TRUE(user::dialogKey(box, press(Key::Enter), true));
        EXPECT_EQ(g_dialog.commands, (std::vector<Command>{{IDOK, 0}}));
        EndDialog(user::activeDialog(), 1);
    });
    EXPECT_EQ(DialogBox(kInstance, DLG_DATA_HELP, owner, LoggingDlgProc), 1);
}

TEST_F(DialogTest, EnterAndEscapeAreRefusedWhileTheirButtonIsDisabled) {
    const auto tpl = dialogTemplate(
        WS_POPUP | WS_CAPTION, {
                                   itemTemplate("EDIT", 10, WS_VISIBLE | WS_TABSTOP | WS_BORDER),
                                   itemTemplate("BUTTON", IDOK, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, "&OK"),
                                   itemTemplate("BUTTON", IDCANCEL, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, "&Cancel"),
                               });
    then([] {
        // The key counts as taken although its button is disabled: no command is given, and it is
        // not passed to the field either.
        EXPECT_TRUE(key(10, press(Key::Enter)));
        EXPECT_TRUE(key(10, press(Key::Escape)));
        EXPECT_TRUE(g_dialog.commands.empty());
        EndDialog(user::activeDialog(), 1);
    });
    EXPECT_EQ(user::runDialog(tpl, kInstance, owner, LoggingDlgProc), 1);
}

TEST_F(DialogTest, ControlsNotifyWithTheirIdentifierInWParam) {
    const auto tpl = dialogTemplate(WS_POPUP | WS_CAPTION,
                                    {
                                        itemTemplate("EDIT", 10, WS_VISIBLE | WS_TABSTOP | WS_BORDER),
                                        itemTemplate("LISTBOX", 11, WS_VISIBLE | LBS_NOTIFY),
                                        itemTemplate("LISTBOX", 12, WS_VISIBLE),
                                        itemTemplate("BUTTON", 13, WS_VISIBLE | WS_TABSTOP, "Go"),
                                        itemTemplate("BUTTON", 14, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, "Off"),
                                        itemTemplate("EDIT", 0xFFFF, WS_VISIBLE | WS_BORDER),
                                    });
    HWND anonymous = 0;
    then([&] {
        const HWND hDlg = user::activeDialog();
        // Leaves the last child in anonymous, the EDIT with the identifier 0xFFFF that comes last
        // in the template.
        for (HWND c = user::findWindow(hDlg)->firstChild; c; c = user::findWindow(c)->nextSibling) anonymous = c;
        user::controlInput::textEdited(item(10), "abc");
        user::controlInput::textEdited(item(10), "abc");  // no change, no notification
        user::controlInput::selectionChanged(item(11), -1);
        user::controlInput::doubleClicked(item(11));
        // Control 12 lacks LBS_NOTIFY, so neither of its two reports becomes a command.
        user::controlInput::selectionChanged(item(12), -1);
        user::controlInput::doubleClicked(item(12));
        user::controlInput::clicked(item(13));
        user::controlInput::clicked(item(14));
        user::controlInput::textEdited(anonymous, "x");
        user::controlInput::clicked(0x7777);
        EndDialog(hDlg, 1);
    });
    EXPECT_EQ(user::runDialog(tpl, kInstance, owner, LoggingDlgProc), 1);
    // Four of the ten reports get through. Dropped are the unchanged text, both from list 12, the
    // click on the disabled button, the edit of the control with identifier 0xFFFF, and the click
    // on a handle that is no window.
    const std::vector<Command> expected = {
        {10, user::kEnChange}, {11, user::kLbnSelChange}, {11, user::kLbnDblClk}, {13, user::kBnClicked}};
    EXPECT_EQ(g_dialog.commands, expected);
}

TEST_F(DialogTest, ReportsAboutAControlOfADialogBeingDestroyedAreDropped) {
    const auto tpl = dialogTemplate(WS_POPUP | WS_CAPTION, {itemTemplate("EDIT", 10, WS_VISIBLE | WS_BORDER)});
    // Static so that the procedure below can use it without a capture and still convert to a
    // function pointer.
    static HWND s_edit;
    const auto proc = [](HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        // The text differs from the field's, so it would give a change notification if the dialog
        // were not being destroyed.
        if (msg == WM_DESTROY) user::controlInput::textEdited(s_edit, "late");
        return LoggingDlgProc(hDlg, msg, wParam, lParam);
    };
    then([] {
        s_edit = item(10);
        EndDialog(user::activeDialog(), 1);
    });
    EXPECT_EQ(user::runDialog(tpl, kInstance, owner, proc), 1);
    EXPECT_TRUE(g_dialog.commands.empty());
}

TEST(DialogUnits, ScaleWithTheFontAndRoundToTheNearestPixel) {
    struct Case {
        user::DialogBaseUnits base;
        int x, y, cx, cy;
        RECT expected;
    };
    // Each row gives base units, then x, y, width and height in dialog units, then the edges in
    // pixels. In the first, 29 * 14 / 8 = 50.75 gives a top of 51, and a height of 12 * 14 / 8 =
    // 21 puts the bottom at 72. The last row starts left of and above the origin and ends exactly
    // on it.
    const Case cases[] = {
        {{7, 14}, 4, 29, 40, 12, {7, 51, 77, 72}},   {{6, 14}, 4, 29, 40, 12, {6, 51, 66, 72}},
        {{7, 14}, 78, 4, 76, 12, {137, 7, 270, 28}}, {{8, 16}, 180, 193, 1, 1, {360, 386, 362, 388}},
        {{7, 14}, 0, 0, 0, 0, {0, 0, 0, 0}},         {{7, 14}, -4, -8, 4, 8, {-7, -14, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = user::dialogUnitsToPixels(c.base, c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(r.left, c.expected.left) << c.x;
        EXPECT_EQ(r.top, c.expected.top) << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.cx;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.cy;
    }
}

TEST(Mnemonics, AreTheLetterAfterASingleAmpersand) {
    struct Case {
        const char* text;
        char mnemonic;
        const char* shown;
    };
    // A mnemonic comes back as a capital, and 0 means there is none. A doubled ampersand stands
    // for one printed character and is passed over: "&&a &b" shows as "&a b" and answers to B. A
    // single one at the end marks no letter and is left out of the shown text.
    const Case cases[] = {
        {"&OK", 'O', "OK"},
        {"&Cancel", 'C', "Cancel"},
        {"Save &as...", 'A', "Save as..."},
        {"Tom && Jerry", 0, "Tom & Jerry"},
        {"&&a &b", 'B', "&a b"},
        {"End Edit Box Help", 0, "End Edit Box Help"},
        {"trailing&", 0, "trailing"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(user::mnemonicOf(c.text), c.mnemonic) << c.text;
        EXPECT_EQ(user::withoutMnemonic(c.text), c.shown) << c.text;
    }
}

}  // namespace
