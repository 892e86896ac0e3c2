// The dialog-item calls the program makes (GetDlgItemText, SetDlgItemText, SendDlgItemMessage
// with the list box messages) and wsprintf.
#include "test_dialog_fixture.h"

#include <cstring>
#include <string>

using namespace zelk;
using namespace zelk::test;

namespace {

// Checks the dialog-item calls from inside a running modal dialog, and wsprintf on plain buffers.
// A dialog test hands its checks to inDialog, which queues them as a scripted step and starts the
// dialog. The dialog's loop runs the step when it waits for input, and the step then ends the
// dialog so that the test can return. The subclassing test also shares g_editOwn and g_heard with
// its window procedure, and the list box key test reads the commands that LoggingDlgProc stores in
// g_dialog.
constexpr WORD kEdit = 10, kList = 11, kSorted = 12, kButton = 13;

// DialogTest gives each test a fresh back end, an empty g_dialog and a shown owner window, so this
// class adds only the dialog and its four controls.
class DialogCallTest : public DialogTest {
protected:
    // Runs `body` inside a dialog with an edit, an unsorted and a sorted list box and a button.
    void inDialog(std::function<void(HWND)> body) {
        // The edit starts with 16 characters, so counts of 16 and 17 fall on either side of a
        // complete copy. Only kSorted has LBS_SORT, which lets the tests compare appending with
        // ordered insertion.
        const auto tpl =
            dialogTemplate(WS_POPUP | WS_CAPTION,
                           {
                               itemTemplate("EDIT", kEdit, WS_VISIBLE | WS_BORDER | WS_TABSTOP, "0123456789ABCDEF"),
                               itemTemplate("LISTBOX", kList, WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY),
                               itemTemplate("LISTBOX", kSorted, WS_VISIBLE | LBS_SORT),
                               itemTemplate("BUTTON", kButton, WS_VISIBLE, "&Go"),
                           });
        // The step has to be queued before runDialog, which does not return until the dialog ends.
        // A failed ASSERT inside `body` returns from `body` alone, so EndDialog still runs and the
        // loop is not left without a step to close it.
        then([body] {
            body(user::activeDialog());
            EndDialog(user::activeDialog(), 1);
        });
        // The result 1 comes from the step above. LoggingDlgProc ends a dialog with 2 on IDCANCEL,
        // so a dialog closed that way would fail here.
        ASSERT_EQ(user::runDialog(tpl, kInstance, owner, LoggingDlgProc), 1);
    }
};

// Each case starts with a buffer full of '#', so the test can tell an empty string written by the
// call from a buffer it did not touch.
TEST_F(DialogCallTest, GetDlgItemTextCopiesAtMostCountLessOneAndATerminator) {
    struct Case {
        int id;
        int count;
        int result;
        const char* text;  // nullptr: the buffer is untouched
    };
    // A positive count n gives at most n - 1 characters: 11 gives the ten characters "0123456789",
    // and 1 leaves room for the terminator alone. 0x10000 + 5 keeps only its low 16 bits, 5, and
    // so gives four. A list box or an unknown identifier still gets an empty string written, while
    // a count of zero or less writes nothing.
    const Case cases[] = {
        {kEdit, 100, 16, "0123456789ABCDEF"},
        {kEdit, 17, 16, "0123456789ABCDEF"},
        {kEdit, 16, 15, "0123456789ABCDE"},
        {kEdit, 11, 10, "0123456789"},
        {kEdit, 1, 0, ""},
        {kEdit, 0, 0, nullptr},
        {kEdit, -5, 0, nullptr},
        {kEdit, 0x10000 + 5, 4, "0123"},  // the count is a 16-bit int
        {kButton, 21, 3, "&Go"},
        {kList, 21, 0, ""},
        {999, 21, 0, ""},
        {-1, 21, 0, ""},
    };
    inDialog([&](HWND hDlg) {
        for (const Case& c : cases) {
            char buffer[128];
            std::memset(buffer, '#', sizeof buffer);
            EXPECT_EQ(GetDlgItemText(hDlg, c.id, buffer, c.count), c.result) << c.id << " " << c.count;
            if (c.text) {
                EXPECT_STREQ(buffer, c.text) << c.id << " " << c.count;
                // The terminator stands at strlen, so the byte after it is the first one the call
                // must leave alone. For "0123" that is index 5.
                EXPECT_EQ(buffer[std::strlen(c.text) + 1], '#') << "nothing written past the terminator";
            } else {
                EXPECT_EQ(buffer[0], '#');
            }
        }
        EXPECT_EQ(GetDlgItemText(hDlg, kEdit, nullptr, 10), 0);
        // The buffer starts as "ab" so that the empty string found afterwards must have been
        // written by the failing call.
        char buffer[4] = "ab";
        EXPECT_EQ(GetDlgItemText(0x7777, kEdit, buffer, 4), 0) << "a bad dialog";
        EXPECT_STREQ(buffer, "");
    });
}

// Each text is read back through GetDlgItemText, so a setter that appended or kept a tail of the
// older, longer text would show up in the comparison.
TEST_F(DialogCallTest, SetDlgItemTextReplacesTheWholeText) {
    inDialog([](HWND hDlg) {
        char buffer[64];
        SetDlgItemText(hDlg, kEdit, "Andrew");
        GetDlgItemText(hDlg, kEdit, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "Andrew");
        // A null text empties the control, just as an empty string would.
        SetDlgItemText(hDlg, kEdit, nullptr);
        GetDlgItemText(hDlg, kEdit, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "");
        // 300 characters do not fit the 64-byte buffer, so the copy is cut to 63 and a terminator.
        // The result counts what was copied, not what the control holds.
        const std::string longText(300, 'x');
        SetDlgItemText(hDlg, kEdit, longText.c_str());
        EXPECT_EQ(GetDlgItemText(hDlg, kEdit, buffer, sizeof buffer), 63);
        // An unknown identifier, -1 and a bad dialog handle have no result to compare. These calls
        // only have to return without disturbing the test.
        SetDlgItemText(hDlg, 999, "nowhere");
        SetDlgItemText(hDlg, -1, "nowhere");
        SetDlgItemText(0x7777, kEdit, "nowhere");
    });
}

// The unsorted list returns the new item's index from LB_ADDSTRING, so the expected results run 0,
// 1, 2, 3 in the order of the calls.
TEST_F(DialogCallTest, AListBoxAppendsCountsAndCopiesItsItems) {
    inDialog([](HWND hDlg) {
        // The message carries the text as a pointer in lParam, so a null text arrives as lParam 0.
        const auto add = [hDlg](WORD id, const char* text) {
            return SendDlgItemMessage(hDlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        };
        EXPECT_EQ(SendDlgItemMessage(hDlg, kList, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(add(kList, "19930620 07:00 79.20 14.07"), 0);
        EXPECT_EQ(add(kList, "b"), 1);
        EXPECT_EQ(add(kList, "   "), 2);
        EXPECT_EQ(add(kList, "b"), 3) << "equal items are both kept";
        EXPECT_EQ(add(kList, nullptr), LB_ERR);
        // Five adds were made but the null one was refused, which leaves four items.
        EXPECT_EQ(SendDlgItemMessage(hDlg, kList, LB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(user::listItems(user::findChild(hDlg, kList)),
                  (std::vector<std::string>{"19930620 07:00 79.20 14.07", "b", "   ", "b"}));

        // The row text has 26 characters, so its terminator goes to index 26 and index 27 must
        // still hold the '#' filled in here.
        char row[61];
        std::memset(row, '#', sizeof row);
        EXPECT_EQ(SendDlgItemMessage(hDlg, kList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row)), 26);
        EXPECT_STREQ(row, "19930620 07:00 79.20 14.07");
        EXPECT_EQ(row[27], '#');
        EXPECT_EQ(SendDlgItemMessage(hDlg, kList, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(row)), 3);
        EXPECT_STREQ(row, "   ");
        // With four items the valid indexes are 0 to 3, so 4 is the first one past the end. 0xFFFF
        // is -1 as a 16-bit index.
        for (WPARAM bad : {WPARAM{4}, WPARAM{99}, WPARAM{0xFFFF}})
            EXPECT_EQ(SendDlgItemMessage(hDlg, kList, LB_GETTEXT, bad, reinterpret_cast<LPARAM>(row)), LB_ERR);
        // Index 0 is valid here, so the error comes from the null buffer alone.
        EXPECT_EQ(SendDlgItemMessage(hDlg, kList, LB_GETTEXT, 0, 0), LB_ERR);

        // Not a list box, or no control at all: nothing happens and 0 comes back.
        EXPECT_EQ(add(kEdit, "x"), 0);
        // An empty list box also answers 0, so a caller cannot tell from the count alone that the
        // control is missing or of another class.
        EXPECT_EQ(SendDlgItemMessage(hDlg, kEdit, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(hDlg, 999, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(0x7777, kList, LB_GETCOUNT, 0, 0), 0);
    });
}

// LB_ADDSTRING returns the place where the item landed at that moment, so the results record each
// insertion and the final list shows the outcome.
TEST_F(DialogCallTest, ASortedListBoxInsertsInOrderIgnoringCase) {
    inDialog([](HWND hDlg) {
        std::vector<LONG> at;
        for (const char* text : {"delta", "Alpha", "charlie", "alpha", "Bravo", "echo"})
            at.push_back(SendDlgItemMessage(hDlg, kSorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
        // "delta" goes to 0, and "Alpha" goes before it, also to 0. "charlie" lands between them
        // at 1. "alpha" equals "Alpha" without case and goes after it at 1, "Bravo" follows both
        // at 2, and "echo" goes to the end at 5.
        EXPECT_EQ(at, (std::vector<LONG>{0, 0, 1, 1, 2, 5}));
        EXPECT_EQ(user::listItems(user::findChild(hDlg, kSorted)),
                  (std::vector<std::string>{"Alpha", "alpha", "Bravo", "charlie", "delta", "echo"}));
    });
}

// The steps build on each other: the selection and data set early on are what the later checks
// move, replace or clear.
TEST_F(DialogCallTest, AListBoxKeepsASelectionAndItemDataAndEmptiesWhole) {
    inDialog([](HWND hDlg) {
        const auto send = [hDlg](WORD id, UINT msg, WPARAM wParam, LPARAM lParam = 0) {
            return SendDlgItemMessage(hDlg, id, msg, wParam, lParam);
        };
        const auto add = [&](WORD id, const char* text) {
            return send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        };
        EXPECT_EQ(send(kList, LB_GETCURSEL, 0), LB_ERR) << "nothing is selected at first";
        EXPECT_EQ(send(kList, LB_SETCURSEL, 0), LB_ERR) << "no item to select";
        for (const char* text : {"zero", "one", "two"}) add(kList, text);
        EXPECT_EQ(send(kList, LB_SETCURSEL, 2), 2);
        EXPECT_EQ(send(kList, LB_GETCURSEL, 0), 2);
        EXPECT_EQ(send(kList, LB_SETCURSEL, 3), LB_ERR);
        EXPECT_EQ(send(kList, LB_GETCURSEL, 0), 2) << "a bad index leaves the selection";
        // Clearing the selection returns LB_ERR just as a bad index does, so only the LB_GETCURSEL
        // that follows shows that it worked.
        EXPECT_EQ(send(kList, LB_SETCURSEL, 0xFFFF), LB_ERR) << "-1 takes it away";
        EXPECT_EQ(send(kList, LB_GETCURSEL, 0), LB_ERR);

        EXPECT_EQ(send(kList, LB_GETITEMDATA, 1), 0) << "an item's data starts as 0";
        EXPECT_EQ(send(kList, LB_SETITEMDATA, 1, 1851), 0);
        // Item data comes back signed. A stored -1 would look the same as LB_ERR, which is why the
        // negative value used here is another one.
        EXPECT_EQ(send(kList, LB_SETITEMDATA, 2, -5), 0);
        EXPECT_EQ(send(kList, LB_SETITEMDATA, 3, 7), LB_ERR);
        EXPECT_EQ(send(kList, LB_GETITEMDATA, 1), 1851);
        EXPECT_EQ(send(kList, LB_GETITEMDATA, 2), -5);
        EXPECT_EQ(send(kList, LB_GETITEMDATA, 3), LB_ERR);

        // In a sorted list an item added before the selected one moves the selection with it.
        for (const char* text : {"m", "x"}) add(kSorted, text);
        // "x" is selected at index 1 and given the data 24. Adding "a" at 0 pushes it to 2, and
        // both the selection and the data must follow it there, while the new item 0 has data 0.
        send(kSorted, LB_SETCURSEL, 1);
        send(kSorted, LB_SETITEMDATA, 1, 24);
        EXPECT_EQ(add(kSorted, "a"), 0);
        EXPECT_EQ(send(kSorted, LB_GETCURSEL, 0), 2);
        EXPECT_EQ(send(kSorted, LB_GETITEMDATA, 2), 24);
        EXPECT_EQ(send(kSorted, LB_GETITEMDATA, 0), 0);

        // The user's choice is what LB_GETCURSEL answers.
        user::controlInput::selectionChanged(user::findChild(hDlg, kList), 1);
        // The selection was cleared earlier, so the 1 can only come from the simulated user
        // choice.
        EXPECT_EQ(send(kList, LB_GETCURSEL, 0), 1);

        // Resetting drops items, selection and data together, so even index 0 is an error until
        // something is added again.
        send(kList, LB_RESETCONTENT, 0);
        EXPECT_EQ(send(kList, LB_GETCOUNT, 0), 0);
        EXPECT_EQ(send(kList, LB_GETCURSEL, 0), LB_ERR);
        EXPECT_EQ(send(kList, LB_GETITEMDATA, 0), LB_ERR);
        EXPECT_EQ(add(kList, "again"), 0);
        EXPECT_EQ(send(kList, LB_GETITEMDATA, 0), 0) << "no data is left over from before";
    });
}

// A subclass procedure in the edit: it keeps the keys it wants and hands the rest on.
WNDPROC g_editOwn = nullptr;
// Messages seen by KeepsDownProc, in order. A window procedure is a plain function and can capture
// nothing from the test, so the record is global, and the test clears it before each stretch it
// wants to measure.
std::vector<std::pair<UINT, WPARAM>> g_heard;

// Logs before deciding, so a key it keeps is recorded as well. Anything but VK_DOWN goes to
// g_editOwn, which must therefore be set before a message is handed on.
LONG KeepsDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_heard.push_back({msg, wParam});
    if (msg == WM_KEYDOWN && wParam == VK_DOWN) return 0;
    return CallWindowProc(g_editOwn, hwnd, msg, wParam, lParam);
}

// Sends the same keys before, during and after subclassing. keyDown returns true when the widget
// should act on the key and false when the subclass kept it.
TEST_F(DialogCallTest, ASubclassedControlHearsItsKeysFirstAndHandsOnTheRest) {
    inDialog([](HWND hDlg) {
        const HWND edit = GetDlgItem(hDlg, kEdit);
        ASSERT_NE(edit, 0);
        EXPECT_EQ(GetParent(edit), hDlg);
        EXPECT_EQ(GetDlgItem(hDlg, 999), 0);
        // Not subclassed, a control's keys are its widget's, and no message is made of them.
        EXPECT_TRUE(user::controlInput::keyDown(edit, VK_DOWN, 0));
        g_heard.clear();
        // SetWindowLongPtr returns the procedure it replaces. That value is the only way back to
        // the edit's own behaviour, both for handing messages on and for restoring it at the end.
        g_editOwn = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepsDownProc)));
        ASSERT_NE(g_editOwn, nullptr);
        EXPECT_FALSE(user::controlInput::keyDown(edit, VK_DOWN, 0)) << "kept by the subclass";
        EXPECT_TRUE(user::controlInput::keyDown(edit, VK_HOME, FSHIFT)) << "handed on: the widget acts";
        EXPECT_EQ(g_heard, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_HOME}}));
        // The control's own procedure still does its work for what is handed on.
        SetDlgItemText(hDlg, kEdit, "typed");
        char text[16];
        GetDlgItemText(hDlg, kEdit, text, sizeof text);
        EXPECT_STREQ(text, "typed");
        // A bad index or window changes nothing: the restoring call below still finds
        // KeepsDownProc installed.
        EXPECT_EQ(SetWindowLongPtr(edit, 7, reinterpret_cast<LONG_PTR>(KeepsDownProc)), 0) << "a bad index";
        EXPECT_EQ(SetWindowLongPtr(0x7777, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepsDownProc)), 0);
        // Put back, the own procedure ends the subclassing.
        EXPECT_EQ(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editOwn)),
                  reinterpret_cast<LONG_PTR>(KeepsDownProc));
        // Emptied after the restore, so anything found in it would mean that KeepsDownProc is
        // still being called.
        g_heard.clear();
        EXPECT_TRUE(user::controlInput::keyDown(edit, VK_DOWN, 0));
        EXPECT_TRUE(g_heard.empty());
    });
}

// WM_KEYDOWN to a list box moves its selection as its own keys do, and tells the dialog.
TEST_F(DialogCallTest, AListBoxMovesItsSelectionForItsKeys) {
    inDialog([](HWND hDlg) {
        // Sends WM_KEYDOWN straight to the list box, with a repeat count of 1 in lParam.
        const auto keyDown = [hDlg](WPARAM vk) { return SendDlgItemMessage(hDlg, kList, WM_KEYDOWN, vk, 1); };
        const auto selected = [hDlg] { return SendDlgItemMessage(hDlg, kList, LB_GETCURSEL, 0, 0); };
        keyDown(VK_DOWN);
        EXPECT_EQ(selected(), LB_ERR) << "an empty list has nothing to select";
        for (const char* text : {"a", "b", "c", "d"}) SendDlgItemMessage(hDlg, kList, LB_ADDSTRING, 0, (LPARAM)text);
        // Each step starts from the selection left by the one before. With nothing selected VK_UP
        // picks item 0, then the selection goes 1, 3, stays at 3, then 0, 1, 0, and 'A' leaves it
        // at 0.
        const struct {
            WPARAM vk;
            LONG selected;
        } steps[] = {{VK_UP, 0}, {VK_DOWN, 1}, {VK_END, 3}, {VK_DOWN, 3}, {VK_HOME, 0},
                     {VK_NEXT, 1}, {VK_PRIOR, 0}, {'A', 0}};  // the headless list shows one row a page
        // Drops earlier notifications so that the count below covers only the steps in the table.
        g_dialog.commands.clear();
        for (const auto& s : steps) {
            keyDown(s.vk);
            EXPECT_EQ(selected(), s.selected) << s.vk;
        }
        // Of the eight steps, VK_DOWN on the last item and 'A' do not move the selection, which
        // leaves six notifications.
        int changes = 0;
        for (const Command& c : g_dialog.commands) changes += c.id == kList && c.code == LBN_SELCHANGE;
        EXPECT_EQ(changes, 6) << "one LBN_SELCHANGE for each move, none when it stays";
    });
}

// Compares whole output strings, so padding, signs and prefixes are checked along with the values.
TEST(Wsprintf, FormatsTheConversionsThePlatformHas) {
    char buffer[1100];
    // Every call made through this helper also checks that the returned count equals the length
    // written, without the terminator.
    const auto run = [&buffer](auto... args) {
        const int n = wsprintf(buffer, args...);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
        return std::string(buffer);
    };
    EXPECT_EQ(run("%s %s %s %s", "19930620", "07:00", "79.20", "14.07"), "19930620 07:00 79.20 14.07");
    EXPECT_EQ(run("%s %s %s %s", "", "", "", ""), "   ");
    EXPECT_EQ(run("[%5s|%-5s|%.2s|%s]", "ab", "ab", "abcdef", static_cast<const char*>(nullptr)),
              "[   ab|ab   |ab|(null)]");
    EXPECT_EQ(run("%d %i %d %u", 42, -7, 0, 65535), "42 -7 0 65535");
    // Without l only the low 16 bits count: 0x18000 becomes 0x8000, which is -32768 signed and
    // 32768 unsigned, and 0x1ABCD prints as abcd.
    EXPECT_EQ(run("%d %u %x", 0x18000, 0x18000, 0x1ABCD), "-32768 32768 abcd") << "16 bits without l";
    EXPECT_EQ(run("%ld %lu %lx %lX", -100000, 0xFFFFFFFF, 0xDEADBEEF, 0xDEADBEEF),
              "-100000 4294967295 deadbeef DEADBEEF");
    // The sign takes one place of the width, so -42 in %05d gets two zeros. The # prefix is left
    // out for a zero value.
    EXPECT_EQ(run("%05d|%-5d|%5d|%.3d|%#x|%#X|%#x", -42, 42, 42, 7, 255, 255, 0), "-0042|42   |   42|007|0xff|0XFF|0");
    // 0x141 has the low byte 0x41, which is 'A'. %3c pads with two spaces on the left.
    EXPECT_EQ(run("%c%c%3c", 'Z', 0x141, 'x'), "ZA  x") << "%c takes the low byte";
    EXPECT_EQ(run("100%% %q %"), "100% %q %") << "an unknown conversion stands as written";
}

// The limit is 1024 bytes with the terminator, so at most 1023 characters come out.
TEST(Wsprintf, NeverWritesMoreThanThePlatformsLimit) {
    std::string big(2000, 'a');
    // The buffer is larger than the limit, so a write past it would land inside the vector and
    // replace the '#' at index 1024.
    std::vector<char> buffer(3000, '#');
    EXPECT_EQ(wsprintf(buffer.data(), "%s%s", big.c_str(), big.c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#');
    EXPECT_EQ(std::string(buffer.data()), std::string(1023, 'a'));
    // Padding counts towards the limit too: a width of 2000 is cut at 1023 characters.
    EXPECT_EQ(wsprintf(buffer.data(), "%2000d", 5), 1023);
    EXPECT_EQ(buffer[1024], '#');
    EXPECT_EQ(wsprintf(nullptr, "%s", "x"), 0);
    EXPECT_EQ(wsprintf(buffer.data(), nullptr), 0);
    // The padded number left a space here, so the terminator shows that a null format empties the
    // buffer as well as returning 0.
    EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
