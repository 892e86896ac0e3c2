// The program's text is 8-bit, Windows-1252: it crosses into the widgets and back at one
// boundary, one byte per character, a character with no 8-bit form becoming '?'.
#include "tests/dialogs/dialog_driver.h"

#include "platform/qt/convert.h"

using namespace zelk;
using namespace zelk::test;

namespace {

// Text goes into a dialog's widgets as key presses or as the program's bytes, and is compared on
// both sides of the conversion. Each test first queues a step on the driver and then calls run(),
// which stays inside the modal dialog while the step works on it. The step has to finish with
// Escape, since cancelling is the only thing that makes the dialog procedure end the dialog; the 2
// that run() returns shows it ended that way.
constexpr WORD kField = 10, kBox = 11, kList = 12;

BOOL CALLBACK PlainProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && wParam == IDCANCEL) {
        EndDialog(hDlg, 2);
        return TRUE;
    }
    // True for WM_INITDIALOG leaves the first focus to the dialog manager; false for the rest asks
    // for default handling.
    return msg == WM_INITDIALOG;
}

kernel::DialogItemTemplate control(const char* cls, WORD id, DWORD style, int cy) {
    kernel::DialogItemTemplate t;
    t.className = cls;
    t.id = id;
    t.style = style | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
    // Ids must run on from kField: 10, 11 and 12 give tops of 4, 34 and 64, and with heights of
    // 12, 24 and 30 the controls do not overlap.
    t.x = 4;
    t.y = 4 + 30 * (id - kField);
    t.cx = 200;
    t.cy = cy;
    return t;
}

class CodePageTest : public QtDialogTest {
protected:
    DialogDriver driver;
    int run() {
        kernel::DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION;
        t.cx = 220;
        t.cy = 100;
        t.caption = "CODE PAGE";
        t.items = {control("EDIT", kField, ES_AUTOHSCROLL, 12), control("EDIT", kBox, ES_MULTILINE | WS_VSCROLL, 24),
                   control("LISTBOX", kList, 0, 30)};
        return user::runDialog(t, 0x0E00, owner, PlainProc);
    }
};

TEST_F(CodePageTest, TypedCharactersArriveAsOneByteEach) {
    struct Case {
        const char16_t* typed;
        const char* bytes;
    };
    const Case cases[] = {
        {u"Andrew", "Andrew"},
        {u"caf\u00E9 \u00FF", "caf\xE9 \xFF"},
        {u"\u20AC\u2018\u2019\u0160\u0178", "\x80\x91\x92\x8A\x9F"},
        {u"\u03A9\u4E2D", "??"},
        {u"a\U0001F300b", "a?b"},  // a surrogate pair is one character
    };
    driver.then([&] {
        auto* field = widgetAs<QLineEdit>(kField);
        for (const Case& c : cases) {
            field->clear();
            // One key press for each character, as a keyboard layout with these keys gives them.
            const QString typed = QString::fromUtf16(c.typed);
            for (qsizetype i = 0; i < typed.size(); ++i) {
                // Both halves of a surrogate pair go in one key press. For "a\U0001F300b" the
                // index visits 0, 1 and 3, so three presses are expected to give three bytes.
                const qsizetype n = typed[i].isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, typed.mid(i, n), Qt::NoModifier);
                i += n - 1;
            }
            EXPECT_EQ(fieldText(kField), c.bytes);
        }
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(), 2);
}

TEST_F(CodePageTest, EveryByteCrossesIntoTheWidgetsAndBack) {
    std::string all;
    // Zero would end the C string, and CR and LF are line breaks, which a single-line field is not
    // asked to hold; 253 bytes remain.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') all.push_back(static_cast<char>(b));
    driver.then([&] {
        const HWND hDlg = user::activeDialog();
        SetDlgItemText(hDlg, kField, all.c_str());
        EXPECT_EQ(fieldText(kField, 512), all);
        EXPECT_EQ(widgetAs<QLineEdit>(kField)->text(), qt::toQString(all));
        // The check before this one relies on toQString itself; this one pins a fixed value. One
        // character per byte lets the byte's position, 125, serve as the character's index.
        EXPECT_EQ(widgetAs<QLineEdit>(kField)->text()[static_cast<qsizetype>(all.find('\x80'))], QChar(0x20AC))
            << "0x80 is the euro sign";
        SendDlgItemMessage(hDlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\x80 and \xE9"));
        EXPECT_EQ(widgetAs<QListWidget>(kList)->item(0)->text(), QString::fromUtf16(u"\u20AC and \u00E9"));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(), 2);
}

TEST_F(CodePageTest, AMultiLineBoxKeepsTheProgramsLineBreaks) {
    driver.then([] {
        const HWND hDlg = user::activeDialog();
        SetDlgItemText(hDlg, kBox, "one\r\ntwo");
        auto* box = widgetAs<QPlainTextEdit>(kBox);
        // CR LF must count as one break; two would make three blocks.
        EXPECT_EQ(box->document()->blockCount(), 2);
        EXPECT_EQ(fieldText(kBox), "one\r\ntwo");
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        key(Qt::Key_Return, Qt::ControlModifier);  // Enter alone is the dialog's
        typeText("three");
        key(Qt::Key_Tab, Qt::ControlModifier);  // and so is Tab alone
        // The break typed in the widget must reach the program as CR LF, like the one the program
        // set.
        EXPECT_EQ(fieldText(kBox), "one\r\ntwo\r\nthree\t");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(), 2);
}

}  // namespace
