// The storm picker through its real dialog procedure and widgets: the filter that has the focus
// and narrows the list as one types, the first match always selected, Enter, OK, a double click
// and Cancel.
#include "tests/dialogs/dialog_driver.h"

#include "dialogs/DIALOGS.h"
#include "platform/qt/help.h"
#include "res/zelkmap_ids.h"
#include "tests/files/fixture.h"

#include <QLabel>

using namespace zelk;
using namespace zelk::test;

namespace {

// Indexes the sample file into storms and hands the picker a raw pointer and a count. The vector
// must therefore keep its size and place while the picker runs, and a test that wants another
// table sets both globals again before runPicker.
class PickDialogTest : public QtDialogTest {
protected:
    DialogDriver driver;
    std::string text = fixture("hurdat2-sample.txt");
    std::vector<STORMENTRY> storms;

    void SetUp() override {
        QtDialogTest::SetUp();
        FILEERROR error{};
        // A fatal failure here keeps the test body from running, so no test opens the picker on a
        // half-built table.
        ASSERT_TRUE(indexHurdat2(text, storms, &error));
        lpPickStorms = storms.data();
        nPickStorms = static_cast<int>(storms.size());
        // No index into the seven storms, nor the -1 of a cancelled picker, equals this value, so
        // a result the picker failed to write can't pass for a real one.
        nPickedStorm = 1234;
    }
    // As the frame window runs it.
    int runPicker() {
        FARPROC fpPickProc = 0;
        return RunDialog(owner, DLG_PICK_STORM, PICKDLGPROC, &fpPickProc);
    }
};

// The ids the list shows, and the one selected ("" for none), as the user sees them.
std::vector<std::string> shownIds() {
    std::vector<std::string> ids;
    // The id is the first eight characters of a row: "AL122005  KATRINA  2005 ..." gives
    // "AL122005".
    for (const std::string& line : listShown(IDD_PICKLIST)) ids.push_back(line.substr(0, 8));
    return ids;
}

// Exactly one selected row counts. None, several or a missing list all give "", so comparing with
// an id also checks that the selection is single.
std::string selectedId() {
    auto* list = widgetAs<QListWidget>(IDD_PICKLIST);
    const auto selected = list ? list->selectedItems() : QList<QListWidgetItem*>{};
    return selected.size() == 1 ? selected.front()->text().left(8).toStdString() : "";
}

std::string countShown() {
    auto* label = widgetAs<QLabel>(IDD_PICKCOUNT);
    return label ? label->text().toStdString() : "";
}

TEST_F(PickDialogTest, TypingPartOfANameAndEnterOpensIt) {
    driver.then([] {
        EXPECT_EQ(focusedId(), IDD_PICKFILTER) << "the filter has the focus when the picker opens";
        EXPECT_EQ(shownIds(), (std::vector<std::string>{"AL011851", "AL141971", "AL032004", "AL092004", "AL122005",
                                                        "AL252005", "AL172017"}));
        EXPECT_EQ(listShown(IDD_PICKLIST)[4], "AL122005  KATRINA  2005  34 positions, 33 on the map  from 20050823");
        EXPECT_EQ(selectedId(), "AL011851");
        EXPECT_EQ(countShown(), "7 of 7 storms");
        typeText("katr");
        EXPECT_EQ(shownIds(), (std::vector<std::string>{"AL122005"}));
        EXPECT_EQ(selectedId(), "AL122005");
        EXPECT_EQ(countShown(), "1 of 7 storms");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(runPicker(), TRUE);
    // The result is an index into the whole table, not into the narrowed list: "katr" leaves
    // Katrina alone at list row 0, yet her place among the seven is 4.
    EXPECT_EQ(nPickedStorm, 4);
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

TEST_F(PickDialogTest, F1OpensThePickersHelpTopicAndLeavesThePickerAsItWas) {
    driver.then([] {
        typeText("katr");
        key(Qt::Key_F1);  // the help window comes up at once, from inside the key's handling
        ASSERT_NE(qt::helpWindow(), nullptr);
        EXPECT_EQ(qt::helpWindow()->topic(), QStringLiteral("besttrack.html#picker"));
        EXPECT_EQ(shownIds(), (std::vector<std::string>{"AL122005"}));
        click(IDCANCEL);
    });
    EXPECT_EQ(runPicker(), FALSE);
    // Cancel writes -1 over the 1234 from SetUp, although a match was selected at the time.
    EXPECT_EQ(nPickedStorm, -1);
    EXPECT_EQ(driver.stepsLeft(), 0u);
    WinHelp(owner, ZELKMAP_HLP, HELP_QUIT, 0);
    EXPECT_EQ(qt::helpWindow(), nullptr);
}

// As the help's keyboard topic tells it: Tab into the list, Down to the next storm, Enter.
TEST_F(PickDialogTest, TabDownAndEnterOpenTheStormAfterTheFirstMatch) {
    // "2005" leaves AL122005 and AL252005, table rows 4 and 5. The first is selected on its own,
    // so one Down reaches the second and Enter gives 5.
    driver.then([] {
        typeText("2005");
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedId(), IDD_PICKLIST);
        key(Qt::Key_Down);
        EXPECT_EQ(selectedId(), "AL252005");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(runPicker(), TRUE);
    EXPECT_EQ(nPickedStorm, 5);
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

// In the filter field the list's keys move the list's selection, and the text and its caret stay
// as they were; Left, Right and typing are still the field's; Enter opens the storm selected.
TEST_F(PickDialogTest, TheListsKeysInTheFilterMoveTheSelection) {
    driver.then([] {
        // "20" leaves five storms, from AL032004 to AL172017, and the caret at position 2.
        typeText("20");
        auto* edit = widgetAs<QLineEdit>(IDD_PICKFILTER);
        ASSERT_NE(edit, nullptr);
        // Each key starts from the selection the one before it left, so the order of the steps
        // matters. Down on the last row and Up on the first stay put instead of wrapping, and the
        // page keys go from end to end because the five rows fit on one page.
        const struct {
            Qt::Key key;
            const char* selected;
        } steps[] = {
            {Qt::Key_Down, "AL092004"}, {Qt::Key_Down, "AL122005"}, {Qt::Key_Up, "AL092004"},
            {Qt::Key_End, "AL172017"},  {Qt::Key_Down, "AL172017"}, {Qt::Key_Home, "AL032004"},
            {Qt::Key_Up, "AL032004"},   {Qt::Key_PageDown, "AL172017"}, {Qt::Key_PageUp, "AL032004"},
            {Qt::Key_End, "AL172017"},
        };
        for (const auto& s : steps) {
            key(s.key);
            EXPECT_EQ(selectedId(), s.selected) << s.key;
            EXPECT_EQ(focusedId(), IDD_PICKFILTER) << "the focus stays in the filter";
            EXPECT_EQ(edit->text().toStdString(), "20");
            EXPECT_EQ(edit->cursorPosition(), 2) << "the caret stays where it was";
        }
        key(Qt::Key_Left);
        EXPECT_EQ(edit->cursorPosition(), 1) << "Left still moves the caret";
        EXPECT_EQ(selectedId(), "AL172017");
        // Puts the caret back at the end before Enter; the selection is still AL172017, row 6 of
        // the table.
        key(Qt::Key_Right);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(runPicker(), TRUE);
    EXPECT_EQ(nPickedStorm, 6);
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

// Page Down and Page Up move by the rows the list shows, less one, as a list box's own keys do.
TEST_F(PickDialogTest, PageKeysMoveByWhatTheListShows) {
    // Eight copies of the seven storms make 56 rows, enough to scroll. The vector lives in the
    // test body because the picker reads it through the pointer until runPicker returns.
    std::vector<STORMENTRY> many;
    for (int i = 0; i < 8; ++i) many.insert(many.end(), storms.begin(), storms.end());
    lpPickStorms = many.data();
    nPickStorms = static_cast<int>(many.size());
    driver.then([&] {
        auto* list = widgetAs<QListWidget>(IDD_PICKLIST);
        ASSERT_NE(list, nullptr);
        // Whole rows that fit in the visible part. With 10 of them, Page Down goes from row 0 to 9
        // and then to 18, and Page Up returns to 9.
        const int rows = list->viewport()->height() / list->sizeHintForRow(0);
        ASSERT_GT(rows, 2);
        ASSERT_LT(rows, nPickStorms / 2) << "the list must be longer than two pages";
        // Asks for the row number, since every id occurs eight times here and could not tell one
        // row from another.
        auto selected = [] { return SendDlgItemMessage(user::activeDialog(), IDD_PICKLIST, LB_GETCURSEL, 0, 0); };
        key(Qt::Key_PageDown);
        EXPECT_EQ(selected(), rows - 1);
        key(Qt::Key_PageDown);
        EXPECT_EQ(selected(), 2 * (rows - 1));
        key(Qt::Key_PageUp);
        EXPECT_EQ(selected(), rows - 1);
        const QListWidgetItem* item = list->item(static_cast<int>(selected()));
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(item))) << "scrolled into view";
        key(Qt::Key_End);
        EXPECT_EQ(selected(), nPickStorms - 1);
        key(Qt::Key_PageDown);
        EXPECT_EQ(selected(), nPickStorms - 1);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runPicker(), FALSE);
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

TEST_F(PickDialogTest, TheListNarrowsAndWidensAsOneTypesWithTheFirstMatchSelected) {
    driver.then([] {
        // Each text is added to what the filter already holds, so the filters tried are "2",
        // "200", "2005", "2005 WI" and "2005 WIx", the last matching nothing.
        struct Step {
            const char* typed;
            std::vector<std::string> ids;
        } steps[] = {
            {"2", {"AL032004", "AL092004", "AL122005", "AL252005", "AL172017"}},
            {"00", {"AL032004", "AL092004", "AL122005", "AL252005"}},
            {"5", {"AL122005", "AL252005"}},
            {" WI", {"AL252005"}},
            {"x", {}},
        };
        for (const Step& s : steps) {
            typeText(s.typed);
            EXPECT_EQ(shownIds(), s.ids) << fieldText(IDD_PICKFILTER);
            EXPECT_EQ(selectedId(), s.ids.empty() ? "" : s.ids.front()) << fieldText(IDD_PICKFILTER);
        }
        key(Qt::Key_Return);  // nothing to open: the picker stays
    });
    // This second batch can only run if Enter on the empty list left the picker open, so its
    // running is part of the check.
    driver.then([] {
        EXPECT_EQ(countShown(), "0 of 7 storms");
        // Four Backspaces take off "x", "I", "W" and the space, which turns "2005 WIx" back into
        // "2005" and widens the list to two storms.
        for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
        EXPECT_EQ(fieldText(IDD_PICKFILTER), "2005");
        EXPECT_EQ(shownIds(), (std::vector<std::string>{"AL122005", "AL252005"}));
        EXPECT_EQ(selectedId(), "AL122005");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runPicker(), FALSE);
    EXPECT_EQ(nPickedStorm, -1) << "Cancel opens nothing";
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

TEST_F(PickDialogTest, ADoubleClickOrOkOpensTheStormSelected) {
    // Every id begins with AL, so "al" keeps all seven storms and a list row equals its table
    // index: row 2 gives 2 and row 6 gives 6.
    struct Case {
        bool doubleClick;
        int row;
        int picked;
    } cases[] = {{true, 2, 2}, {false, 6, 6}};
    for (const Case& c : cases) {
        driver.then([&] {
            typeText("al");
            clickListItem(IDD_PICKLIST, c.row, c.doubleClick);
            // The double click closes the picker by itself, so the selection is read and OK
            // clicked just in the single-click case.
            if (!c.doubleClick) {
                EXPECT_EQ(selectedId(), shownIds().at(static_cast<std::size_t>(c.row)));
                click(IDOK);
            }
        });
        EXPECT_EQ(runPicker(), TRUE);
        EXPECT_EQ(nPickedStorm, c.picked);
    }
}

// "ivan" leaves a storm selected without any click on the list, which shows that a selection alone
// is not taken as a choice.
TEST_F(PickDialogTest, CancelAfterChoosingOpensNothing) {
    driver.then([] {
        typeText("ivan");
        click(IDCANCEL);
    });
    EXPECT_EQ(runPicker(), FALSE);
    EXPECT_EQ(nPickedStorm, -1);
}

}  // namespace
