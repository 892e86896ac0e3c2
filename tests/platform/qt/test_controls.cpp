// Dialogs and their controls as real Qt widgets on the offscreen platform: sizes in dialog units,
// the widget for each template style, the field that takes only what it shows, the keys and the
// mouse through the real widgets, the frame without a close box, the owner, and nesting.
#include "tests/dialogs/dialog_driver.h"

#include "res/zelkmap_ids.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace zelk;
using namespace zelk::test;

namespace {

// One WM_COMMAND as the procedure got it: the control's identifier from wParam and the
// notification code from the high word of lParam, the 16-bit layout.
struct Command {
    WORD id;
    WORD code;
    bool operator==(const Command&) const = default;
};
// Global because a dialog procedure is a plain function with nowhere to keep a test's state. Steps
// clear it just before the input they are about, so that a comparison sees the commands of that
// input alone.
std::vector<Command> g_commands;

bool g_runHelp = false;

// Logs commands; IDCANCEL ends the dialog with 2; 998 runs the help dialog over it when asked to.
BOOL CALLBACK LoggingProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // TRUE leaves the first focus to the dialog manager, which gives it to the first enabled tab
    // stop; many steps type at once and count on that.
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        // Logged before it is acted on, so the command that ends a dialog is in the log too.
        g_commands.push_back({wParam, HIWORD(lParam)});
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, 2);
            return TRUE;
        }
        if (wParam == IDD_HELP && g_runHelp) {
            // The inner dialog shares this procedure, so its commands land in the same log and its
            // Escape ends only itself. The call returns when the inner dialog has ended.
            DialogBox(0x0E00, DLG_DATA_HELP, hDlg, LoggingProc);
            return TRUE;
        }
        // IDOK ends up here and closes nothing, which lets a test press Enter or OK several times
        // in one dialog.
        return FALSE;
    default: return FALSE;
    }
}

const Command kOk{IDOK, user::kBnClicked}, kCancel{IDCANCEL, user::kBnClicked};

// Follows whichever dialog is active, so with nested dialogs it is the inner one. The result is
// not checked for null: call it only from a step, while a dialog is up.
qt::TopLevel* dialogTop() { return qt::topLevelOf(user::findWindow(user::activeDialog())->backend); }

// Notes the focus after each press, so the control it starts from is not in the list. The focus
// stays where the last press put it, and the next call goes on from there.
std::vector<int> tabCycle(int presses, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    std::vector<int> seen;
    for (int i = 0; i < presses; ++i) {
        key(Qt::Key_Tab, mods);
        seen.push_back(focusedId());
    }
    return seen;
}

class ControlsTest : public QtDialogTest {
protected:
    DialogDriver driver;
    void SetUp() override {
        QtDialogTest::SetUp();
        g_commands.clear();
        g_runHelp = false;
    }
    // Both forms block until the dialog ends and return what EndDialog was given, so a result of 2
    // shows that it ended through IDCANCEL.
    int run(LPCSTR name) { return DialogBox(0x0E00, name, owner, LoggingProc); }
    int run(const kernel::DialogTemplate& tpl) { return user::runDialog(tpl, 0x0E00, owner, LoggingProc); }
};

// Positions and sizes are in dialog units. WS_CHILD and WS_VISIBLE are added to whatever style is
// passed, so a hidden control must have WS_VISIBLE cleared afterwards.
kernel::DialogItemTemplate control(const char* cls, WORD id, DWORD style, const char* text, int x, int y, int cx,
                                   int cy) {
    kernel::DialogItemTemplate t;
    t.className = cls;
    t.id = id;
    t.style = style | WS_CHILD | WS_VISIBLE;
    t.text = text;
    t.x = x;
    t.y = y;
    t.cx = cx;
    t.cy = cy;
    return t;
}

// The items keep the order given, and that order is also the Tab order.
kernel::DialogTemplate dialog(DWORD style, std::vector<kernel::DialogItemTemplate> items) {
    kernel::DialogTemplate t;
    t.style = style;
    t.x = 10;
    t.y = 10;
    t.cx = 160;
    t.cy = 60;
    t.caption = "TEST";
    t.items = std::move(items);
    return t;
}

TEST_F(ControlsTest, SizesComeFromTheFontsAverageWidthAndHeight) {
    const user::DialogBaseUnits base = user::controlBackend().baseUnits();
    // 385 pixels over 52 letters is 7.4, taken as 7. A dialog unit is then 7/4 pixel across and
    // 14/8 pixel down, and the sizes below follow from that.
    EXPECT_EQ(base.cx, 7) << "the average of a-z and A-Z, 385 pixels, as the platform rounds it";
    EXPECT_EQ(base.cy, 14);
    driver.then([&] {
        const user::Window* d = user::findWindow(user::activeDialog());
        QWidget* client = qt::clientWidgetOf(d->backend);
        // 180 x 7 / 4 is 315 exactly; 193 x 14 / 8 is 337.75, rounded to 338.
        EXPECT_EQ(client->size(), QSize(315, 338)) << "180 x 193 dialog units";
        // Placed at x 27, y 18 of the owner's client area.
        const QPoint ownerClient = qt::clientWidgetOf(user::findWindow(owner)->backend)->mapToGlobal(QPoint(0, 0));
        // The offset is 27 x 7 / 4 = 47.25, giving 47, and 18 x 14 / 8 = 31.5, giving 32: a half
        // rounds up. It counts from the owner's client area, not from its frame.
        EXPECT_EQ(dialogTop()->pos(), ownerClient + QPoint(47, 32));
        EXPECT_EQ(widget(IDD_STORMNAME)->geometry(), QRect(137, 7, 133, 21));
        EXPECT_EQ(widget(IDD_LIST)->geometry(), QRect(7, 75, 301, 224));
        EXPECT_EQ(widget(IDD_SAVE)->geometry(), QRect(224, 306, 56, 25));
        EXPECT_EQ(dialogTop()->windowTitle(), QStringLiteral("STORM DATA"));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_DATA), 2);
}

TEST_F(ControlsTest, ADialogWithoutCaptionKeepsItsWholeClientAreaInsideItsFrame) {
    driver.then([] {
        QWidget* client = qt::clientWidgetOf(user::findWindow(user::activeDialog())->backend);
        // 393.75 and 320.25 before rounding. The frame has to lie outside this area; if it were
        // taken from it, controls near the edge would be cut.
        EXPECT_EQ(client->size(), QSize(394, 320)) << "225 x 183 dialog units";
        EXPECT_TRUE(client->rect().contains(widget(IDOK)->geometry())) << "the OK button is not cut off";
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_ABOUT), 2);
}

TEST_F(ControlsTest, EachTemplateStyleGetsItsWidget) {
    driver.then([] {
        auto* sample = widgetAs<QLineEdit>(IDD_DATE);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->text(), QStringLiteral("19930620"));
        EXPECT_FALSE(sample->isEnabled()) << "WS_DISABLED";
        EXPECT_TRUE(sample->hasFrame()) << "WS_BORDER";

        auto* box = widgetAs<QPlainTextEdit>(IDD_HELPTEXT);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isReadOnly()) << "no ES_READONLY";
        // The two wrap settings work together: lines break at the widget's width, between words
        // where possible and inside a word that is too long for a line.
        EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth) << "no ES_AUTOHSCROLL: lines wrap";
        EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << "WS_VSCROLL";
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        auto* list = widgetAs<QListWidget>(IDD_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isEnabled());
        EXPECT_FALSE(list->isSortingEnabled());
        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(list->focusPolicy(), Qt::ClickFocus) << "reached with the mouse, not with Tab";

        auto* end = widgetAs<QPushButton>(IDOK);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->text(), QStringLiteral("End Edit Box Help"));
        // Qt's own default-button rule is switched off, which leaves Enter to the dialog's key
        // handling.
        EXPECT_FALSE(end->isDefault());
        EXPECT_FALSE(end->autoDefault());
        auto* save = widgetAs<QPushButton>(IDD_SAVE);
        EXPECT_EQ(save->text(), QStringLiteral("&Save")) << "the & marks the mnemonic";
        EXPECT_FALSE(save->isEnabled());

        // The labels and the frame carry no identifier; find them among the dialog's children.
        std::vector<QLabel*> labels;
        const user::Window* d = user::findWindow(user::activeDialog());
        // The sibling chain is walked from the first child on, and the checks below pick labels by
        // their place in it: 0 and 4 are texts, 5 is the empty frame.
        for (const user::Window* c = user::findWindow(d->firstChild); c; c = user::findWindow(c->nextSibling))
            if (auto* l = dynamic_cast<QLabel*>(qt::controlWidget(c->handle))) labels.push_back(l);
        ASSERT_EQ(labels.size(), 6u);
        EXPECT_EQ(labels[0]->text(), QStringLiteral("Date"));
        EXPECT_TRUE(labels[0]->alignment() & Qt::AlignHCenter) << "SS_CENTER";
        EXPECT_EQ(labels[0]->frameShape(), QFrame::Box) << "WS_BORDER";
        EXPECT_EQ(labels[4]->text(), QStringLiteral("Storm Name:"));
        EXPECT_TRUE(labels[4]->alignment() & Qt::AlignRight) << "SS_RIGHT";
        EXPECT_EQ(labels[5]->frameShape(), QFrame::Box) << "SS_BLACKFRAME";
        // WindowText is the palette colour in which QFrame draws a plain line.
        EXPECT_EQ(labels[5]->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_TRUE(labels[5]->text().isEmpty());
        for (QLabel* l : labels) {
            // A label must let the mouse through, or the frame would swallow clicks meant for the
            // controls it surrounds.
            EXPECT_TRUE(l->testAttribute(Qt::WA_TransparentForMouseEvents));
            EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
            // Every label's text stands on one line within its width, "Storm Name:" the tightest.
            if (!l->text().isEmpty()) {
                // 10000 pixels is wide enough that nothing wraps, so an equal height at the
                // label's real width means that it did not wrap there either.
                EXPECT_EQ(l->heightForWidth(l->width()), l->heightForWidth(10000)) << l->text().toStdString();
            }
        }
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_DATA_HELP), 2);
}

TEST_F(ControlsTest, AFieldWithoutAutoScrollTakesOnlyWhatItShows) {
    driver.then([] {
        auto* date = widgetAs<qt::FittingLineEdit>(IDD_DATE);
        ASSERT_NE(date, nullptr);
        date->setFocus();
        typeText("199306201234567");
        const QString kept = date->text();
        // How many digits fit depends on the font, so the test sets bounds, 8 to 14 of the 15
        // typed, and uses whatever was kept from here on.
        EXPECT_GE(kept.size(), 8) << "the sample date fits the Date field";
        EXPECT_LT(kept.size(), 15) << "typing stopped where the field was full";
        // What is kept must be the beginning: digits are turned away at the end, not pushed out at
        // the front.
        EXPECT_TRUE(QStringLiteral("199306201234567").startsWith(kept));
        EXPECT_EQ(fieldText(IDD_DATE), kept.toStdString());

        // The text is shown from its first character: moving the caret to the start scrolls nothing.
        const QFontMetricsF fm(date->font());
        // QLineEdit works out its scrolling while it paints, so the caret's rectangle is up to
        // date only after a repaint.
        date->repaint();
        const int atEnd = date->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        date->setCursorPosition(0);
        date->repaint();
        const int atStart = date->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        // Unscrolled, the caret travels the full width of the text. Had the field scrolled, the
        // start would lie left of the visible part and the distance would come out shorter.
        EXPECT_NEAR(atEnd - atStart, fm.horizontalAdvance(kept), 1.0);

        date->setCursorPosition(static_cast<int>(kept.size()));
        typeText("9");
        EXPECT_EQ(date->text(), kept) << "a full field takes no more";
        // One digit goes and a narrower full stop takes its place: were "199306201" what fitted,
        // the field would now read "19930620.".
        key(Qt::Key_Backspace);
        typeText(".");
        EXPECT_EQ(date->text(), kept.chopped(1) + QLatin1Char('.')) << "room made is room to type";

        // A paste is cut where the field is full, and ends at a line break.
        date->clear();
        QApplication::clipboard()->setText(QStringLiteral("199306201234567"));
        key(Qt::Key_V, Qt::ControlModifier);
        // Pasting the same digits has to stop at the same one as typing them, so both ways in
        // share one limit.
        EXPECT_EQ(date->text(), kept);
        date->clear();
        QApplication::clipboard()->setText(QStringLiteral("07:00\n12:00"));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(date->text(), QStringLiteral("07:00"));

        // What the program sets stays whole; the user can still take from it.
        SetDlgItemText(user::activeDialog(), IDD_DATE, "123456789012345");
        // All fifteen characters are there, though the same number typed by the user was cut short
        // above.
        EXPECT_EQ(fieldText(IDD_DATE), "123456789012345");
        date->setFocus();
        // The caret goes to the end with nothing selected. Otherwise the 6 could replace text, and
        // Backspace would not take just the last digit.
        date->end(false);
        typeText("6");
        EXPECT_EQ(fieldText(IDD_DATE), "123456789012345");
        key(Qt::Key_Backspace);
        EXPECT_EQ(fieldText(IDD_DATE), "12345678901234");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_DATA), 2);
}

TEST_F(ControlsTest, AFieldWithAutoScrollTakesEverything) {
    const auto tpl = dialog(WS_POPUP | WS_CAPTION,
                            {
                                control("EDIT", 10, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 4, 4, 40, 12),
                                control("BUTTON", IDCANCEL, WS_TABSTOP, "&Cancel", 4, 20, 40, 14),
                            });
    driver.then([] {
        // The field is 40 units wide, 70 pixels, far too narrow for 25 digits; they are kept
        // because ES_AUTOHSCROLL lets the text scroll.
        typeText("1234567890123456789012345");
        EXPECT_EQ(fieldText(10), "1234567890123456789012345");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(tpl), 2);
}

TEST_F(ControlsTest, StylesTheProgramsTemplatesDoNotUseAreHonouredToo) {
    auto hidden = control("EDIT", 14, WS_BORDER | WS_TABSTOP, "", 4, 60, 40, 12);
    // Cleared here because control() has just set it.
    hidden.style &= ~static_cast<DWORD>(WS_VISIBLE);
    const auto tpl =
        dialog(WS_POPUP | WS_CAPTION,
               {
                   control("EDIT", 10, WS_TABSTOP, "no border", 4, 4, 60, 12),
                   control("EDIT", 11, WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_READONLY, "fixed", 70, 4, 60, 24),
                   control("LISTBOX", 12, WS_BORDER | LBS_SORT, "", 4, 20, 60, 30),
                   control("STATIC", 13, SS_LEFT, "&Name && more", 70, 30, 60, 8),
                   hidden,
                   control("BUTTON", IDCANCEL, WS_TABSTOP, "&Cancel", 70, 40, 40, 14),
               });
    driver.then([] {
        const HWND hDlg = user::activeDialog();
        EXPECT_FALSE(widgetAs<QLineEdit>(10)->hasFrame()) << "no WS_BORDER";
        auto* box = widgetAs<QPlainTextEdit>(11);
        EXPECT_TRUE(box->isReadOnly()) << "ES_READONLY";
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "no WS_VSCROLL";
        // Added out of order on purpose, so that the order shown can only come from sorting.
        for (const char* text : {"delta", "Alpha", "charlie", "bravo"})
            SendDlgItemMessage(hDlg, 12, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(listShown(12), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"})) << "LBS_SORT";
        auto* label = widgetAs<QLabel>(13);
        EXPECT_EQ(label->text(), QStringLiteral("Name & more")) << "the & marks, && shows";
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_FALSE(widget(14)->isVisible()) << "no WS_VISIBLE";
        EXPECT_EQ(focusedId(), 10);
        // The list and the label lack WS_TABSTOP and field 14 is hidden, which leaves a ring of
        // three: 10, 11 and Cancel.
        EXPECT_EQ(tabCycle(3), (std::vector<int>{11, IDCANCEL, 10})) << "a hidden control is no tab stop";
        // Moves from field 10 to the read-only box 11. It takes the focus like any other edit
        // control, but the x typed into it must be ignored.
        key(Qt::Key_Tab);
        typeText("x");
        EXPECT_EQ(fieldText(11), "fixed");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(tpl), 2);
}

TEST_F(ControlsTest, TabFollowsTheTemplateOrderThroughTheEnabledTabStops) {
    driver.then([] {
        EXPECT_EQ(focusedId(), IDD_STORMNAME) << "the first enabled tab stop";
        // Eight presses go once around the ring and end where they began. Save, being disabled,
        // and the list, not being a tab stop, are passed over.
        EXPECT_EQ(tabCycle(8), (std::vector<int>{IDD_DATE, IDD_TIME, IDD_LONGITUDE, IDD_LATITUDE, IDOK, IDCANCEL,
                                                 IDD_HELP, IDD_STORMNAME}));
        EXPECT_EQ(tabCycle(3, Qt::ShiftModifier), (std::vector<int>{IDD_HELP, IDCANCEL, IDOK}));
        // Into a field, Tab selects its text: typing replaces it.
        SetDlgItemText(user::activeDialog(), IDD_DATE, "old");
        // The backward presses ended on OK, so four forward ones reach Date, whose text was set
        // before the focus came in.
        EXPECT_EQ(tabCycle(4), (std::vector<int>{IDCANCEL, IDD_HELP, IDD_STORMNAME, IDD_DATE}));
        typeText("new");
        EXPECT_EQ(fieldText(IDD_DATE), "new");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_DATA), 2);
}

TEST_F(ControlsTest, EnterEscapeAndMnemonicsGiveTheirCommands) {
    driver.then([] {
        typeText("h");
        EXPECT_EQ(fieldText(IDD_STORMNAME), "h") << "a letter in a field is typed";
        g_commands.clear();
        key(Qt::Key_Return);
        // Qt tells the main Enter key, Key_Return, from the one on the keypad, Key_Enter; both
        // must give the same command.
        key(Qt::Key_Enter);
        EXPECT_EQ(g_commands, (std::vector<Command>{kOk, kOk})) << "Enter in a field gives IDOK";
        g_commands.clear();
        key(Qt::Key_H, Qt::AltModifier);
        key(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(g_commands, (std::vector<Command>{{IDD_HELP, user::kBnClicked}})) << "Save is disabled";
        // The Alt letters must not reach the field as text, not even Alt+S, which finds its button
        // disabled.
        EXPECT_EQ(fieldText(IDD_STORMNAME), "h");
    });
    // Six Tabs from Storm Name pass Date, Time, Longitude, Latitude and OK to land on Cancel. This
    // relies on the mnemonics of the step before having left the focus in the field.
    driver.then([] {
        // On a push button Enter presses that button, and its letter alone is a mnemonic.
        for (int i = 0; i < 6; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(focusedId(), IDCANCEL);
        g_commands.clear();
        key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(focusedId(), IDOK);
        key(Qt::Key_Space);
        key(Qt::Key_Return);
        EXPECT_EQ(g_commands, (std::vector<Command>{kOk, kOk}));
        // The arrow only moves the focus; the log is still as it was, and is cleared below to show
        // that the next Enter belongs to Cancel.
        key(Qt::Key_Right);
        EXPECT_EQ(focusedId(), IDCANCEL) << "an arrow moves within the group";
        g_commands.clear();
        // The button with the focus wins over IDOK, which is what Enter gives from a field. This
        // also ends the dialog.
        key(Qt::Key_Return);
        EXPECT_EQ(g_commands, (std::vector<Command>{kCancel}));
    });
    EXPECT_EQ(run(DLG_DATA), 2);
}

TEST_F(ControlsTest, EscapeGivesIdCancelFromAnyControl) {
    driver.then([] {
        clickListItem(IDD_LIST, 0);
        ASSERT_EQ(focusedId(), IDD_LIST);
        // The click on the item has logged a selection change, which would otherwise stand before
        // the cancel.
        g_commands.clear();
        key(Qt::Key_Escape);
        EXPECT_EQ(g_commands, (std::vector<Command>{kCancel}));
    });
    g_commands.clear();
    // There is no Cancel button in this template, so IDCANCEL has to come from the key itself. The
    // list is not a tab stop either and gets the focus only by the click.
    const auto tpl = dialog(WS_POPUP | WS_CAPTION,
                            {
                                control("LISTBOX", IDD_LIST, WS_BORDER | WS_VSCROLL | LBS_NOTIFY, "", 4, 4, 80, 40),
                            });
    // The list needs an item to click: a procedure that fills it first.
    static const auto fill = [](HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG) SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
        return LoggingProc(hDlg, msg, wParam, lParam);
    };
    // run() is tied to LoggingProc, so a test with a procedure of its own calls runDialog or
    // DialogBox directly.
    EXPECT_EQ(user::runDialog(tpl, 0x0E00, owner, fill), 2);
}

TEST_F(ControlsTest, ClicksReachTheProcedureAsCommandsWithTheControlsIdentifier) {
    // The list already exists at WM_INITDIALOG and is filled there, before a step looks at it.
    // Without captures the lambda converts to the plain function pointer that a dialog procedure
    // has to be.
    static const auto fill = [](HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG) {
            for (const char* text : {"first", "second", "third"})
                SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        return LoggingProc(hDlg, msg, wParam, lParam);
    };
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{"first", "second", "third"})) << "unsorted";
        g_commands.clear();
        click(IDD_HELP);
        // Save is disabled and adds nothing to the log. Help adds one entry and runs no dialog, as
        // g_runHelp is false; a single click on the list adds one, and a double click two, the
        // selection change first.
        click(IDD_SAVE);
        clickListItem(IDD_LIST, 1);
        EXPECT_EQ(widgetAs<QListWidget>(IDD_LIST)->currentRow(), 1);
        clickListItem(IDD_LIST, 2, true);
        const std::vector<Command> expected = {{IDD_HELP, user::kBnClicked},
                                               {IDD_LIST, user::kLbnSelChange},
                                               {IDD_LIST, user::kLbnSelChange},
                                               {IDD_LIST, user::kLbnDblClk}};
        EXPECT_EQ(g_commands, expected);
        EXPECT_EQ(focusedId(), IDD_LIST) << "a click gives the list the focus";
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedId(), IDOK) << "and Tab goes on from it in template order";
        click(IDCANCEL);
    });
    EXPECT_EQ(DialogBox(0x0E00, DLG_DATA, owner, fill), 2);
}

// The program's changes show without a notification; the user's come back as LBN_SELCHANGE and
// as the selection the program reads.
TEST_F(ControlsTest, AListShowsTheProgramsSelectionAndReportsTheUsers) {
    static const auto fill = [](HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG) {
            for (const char* text : {"first", "second", "third"})
                SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            // Indexes count from zero, so this selects "third".
            SendDlgItemMessage(hDlg, IDD_LIST, LB_SETCURSEL, 2, 0);
        }
        return LoggingProc(hDlg, msg, wParam, lParam);
    };
    driver.then([] {
        auto* list = widgetAs<QListWidget>(IDD_LIST);
        const HWND hDlg = user::activeDialog();
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->row(list->selectedItems().front()), 2);
        EXPECT_TRUE(g_commands.empty()) << "the program's own selection is not news to it";
        clickListItem(IDD_LIST, 0);
        EXPECT_EQ(g_commands, (std::vector<Command>{{IDD_LIST, user::kLbnSelChange}}));
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDD_LIST, LB_GETCURSEL, 0, 0), 0);
        // The click above chose row 0, so one Down leads to row 1 and the program must read 1.
        key(Qt::Key_Down);
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDD_LIST, LB_GETCURSEL, 0, 0), 1) << "the arrows choose too";

        g_commands.clear();
        // 0xFFFF is -1 in a 16-bit wParam, the index that means no selection.
        SendDlgItemMessage(hDlg, IDD_LIST, LB_SETCURSEL, 0xFFFF, 0);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        SendDlgItemMessage(hDlg, IDD_LIST, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(list->count(), 0);
        SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("again"));
        SendDlgItemMessage(hDlg, IDD_LIST, LB_SETCURSEL, 0, 0);
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{"again"}));
        EXPECT_TRUE(list->item(0)->isSelected());
        // Clearing the selection, emptying the list, filling it and selecting again were all the
        // program's doing, so none of them may be logged.
        EXPECT_TRUE(g_commands.empty());
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(DialogBox(0x0E00, DLG_DATA, owner, fill), 2);
}

TEST_F(ControlsTest, TheBlackFrameLetsClicksThroughToTheListBelow) {
    static const auto fill = [](HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (msg == WM_INITDIALOG)
            SendDlgItemMessage(hDlg, IDD_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("19930620 07:00 79.20 14.07"));
        return LoggingProc(hDlg, msg, wParam, lParam);
    };
    driver.then([] {
        auto* list = widgetAs<QListWidget>(IDD_LIST);
        const QPoint inDialog = list->mapTo(list->window(), list->visualItemRect(list->item(0)).center());
        // childAt skips widgets that are transparent for the mouse. What it finds is the viewport
        // and not the list, because in a scroll area the viewport is what receives the mouse.
        QWidget* hit = list->window()->childAt(inDialog);
        EXPECT_TRUE(hit == list->viewport()) << "the frame above the list is not hit";
        clickListItem(IDD_LIST, 0);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(g_commands, (std::vector<Command>{{IDD_LIST, user::kLbnSelChange}}));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(DialogBox(0x0E00, DLG_DATA_HELP, owner, fill), 2);
}

TEST_F(ControlsTest, WithoutASystemMenuThereIsNoCloseBoxAndACloseRequestDoesNothing) {
    driver.then([] {
        EXPECT_FALSE(dialogTop()->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialogTop()->windowFlags() & Qt::WindowSystemMenuHint);
        dialogTop()->close();
    });
    // A step of its own, so that the dialog's loop has had a turn to act on the close request
    // before the result is judged.
    driver.then([] {
        EXPECT_TRUE(g_commands.empty()) << "no command came of it";
        EXPECT_TRUE(dialogTop()->isVisible());
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_DATA), 2);

    // The only button is OK, so the cancel has to come from closing the window.
    const auto withMenu =
        dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU, {
                                                       control("BUTTON", IDOK, WS_TABSTOP, "&OK", 4, 4, 40, 14),
                                                   });
    g_commands.clear();
    driver.then([] {
        EXPECT_TRUE(dialogTop()->windowFlags() & Qt::WindowCloseButtonHint);
        dialogTop()->close();
    });
    EXPECT_EQ(run(withMenu), 2) << "with a system menu, closing is cancelling";
    EXPECT_EQ(g_commands, (std::vector<Command>{{IDCANCEL, 0}}));
}

TEST_F(ControlsTest, TheOwnerTakesNoInputWhileTheDialogRunsButIsStillPainted) {
    int paintsBefore = 0;
    driver.then([&] {
        EXPECT_FALSE(user::isWindowEnabled(owner));
        // The owner is blocked twice over: in its window state, which programs ask about, and in
        // the Qt widget, which real input reaches.
        EXPECT_FALSE(qt::topLevelOf(user::findWindow(owner)->backend)->inputEnabled());
        paintsBefore = s_ownerPaints;
        InvalidateRect(owner, nullptr, TRUE);
    });
    driver.then([&] {
        // Exactly one more: a single invalidation gives a single paint.
        EXPECT_EQ(s_ownerPaints, paintsBefore + 1) << "painted from inside the dialog's loop";
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(run(DLG_DATA), 2);
    EXPECT_TRUE(user::isWindowEnabled(owner));
    EXPECT_TRUE(qt::topLevelOf(user::findWindow(owner)->backend)->inputEnabled());
}

TEST_F(ControlsTest, ANestedDialogBlocksItsOwnerAndGivesTheFocusBackWhenItEnds) {
    g_runHelp = true;
    QWidget* outerDate = nullptr;
    driver.then([&] {
        // The pointer is fetched now because the help dialog has an IDD_DATE of its own, the
        // disabled sample, and the next step needs this one.
        outerDate = widget(IDD_DATE);
        typeText("storm");
        click(IDD_HELP);  // runs the help dialog; the next steps run inside it
    });
    driver.then([&] {
        EXPECT_EQ(focusedId(), IDD_HELPTEXT) << "the help-text box is the first enabled tab stop";
        auto* box = widgetAs<QPlainTextEdit>(IDD_HELPTEXT);
        EXPECT_EQ(box->verticalScrollBar()->value(), 0);
        // The ring has just two stops, the text box and OK. It also shows that Tab leaves the
        // multi-line box and does not go into it as a character.
        EXPECT_EQ(tabCycle(3), (std::vector<int>{IDOK, IDD_HELPTEXT, IDOK}));
        // Sent straight to the outer field, past the focus, as no user could do. Whether anything
        // arrived is checked once the outer dialog is active again.
        QTest::keyClicks(outerDate, QStringLiteral("99"));
        g_commands.clear();
        key(Qt::Key_Escape);
        EXPECT_EQ(g_commands, (std::vector<Command>{kCancel}));
    });
    driver.then([&] {
        // The click on Help had moved the focus there from Storm Name, so Help is where it must
        // return.
        EXPECT_EQ(focusedId(), IDD_HELP) << "the control that had the focus has it again";
        EXPECT_EQ(fieldText(IDD_DATE), "") << "keys for the blocked dialog went nowhere";
        EXPECT_EQ(fieldText(IDD_STORMNAME), "storm");
        // Cancel's mnemonic ends the outer dialog; the Escape before it ended only the inner one.
        key(Qt::Key_C, Qt::AltModifier);
    });
    EXPECT_EQ(run(DLG_DATA), 2);
}

}  // namespace
