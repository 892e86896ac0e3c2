// The edit position dialog through its real procedure and widgets: the record's four texts in
// the fields, OK and Enter putting them back in the same row, Cancel and Escape changing
// nothing, and F1 and Help opening its help topic.
#include "tests/dialogs/dialog_driver.h"

#include "dialogs/DIALOGS.h"
#include "platform/qt/help.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

#include <QLineEdit>

#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::test;

namespace {

// Reads from row 0 and stops at the first row IsRecord refuses, so a record after a gap would not
// show up here. The strings are copies, taken when it is called.
std::vector<std::string> rowsNow() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

// A missing widget gives "(no field)", so it can't pass for a field with nothing selected, which
// gives "".
std::string selected(int id) {
    auto* edit = widgetAs<QLineEdit>(id);
    return edit ? edit->selectedText().toStdString() : "(no field)";
}

class EditDialogTest : public QtDialogTest {
protected:
    DialogDriver driver;

    void SetUp() override {
        QtDialogTest::SetUp();
        ClearTrack();
        // Three records fill rows 0 to 2, which leaves row 3 as the first that is no record. Row 2
        // carries a date of 14 characters for the test of long fields.
        StoreRecord(0, "20050825 1800 79.0 25.9 HU 65 986");
        StoreRecord(1, "20050825 2230 80.1 26.0 HU 70 985");
        StoreRecord(2, "19930620T0700Z 07:00 79.20 14.07");
        StoreStormName("Katrina 2005");
    }
    // As the context menu runs it.
    int runEditor(int nRow) {
        FARPROC fpEditProc = 0;
        // The row goes to the dialog through this global and not as an argument, so it must be set
        // before RunDialog, which returns only once the dialog has ended.
        nEditRow = nRow;
        return RunDialog(owner, DLG_EDIT_POSITION, EDITDLGPROC, &fpEditProc);
    }
};

TEST_F(EditDialogTest, TheFieldsHoldTheRecordAndOKPutsThemBackInItsRow) {
    // Steps are queued before runEditor is called, because that call blocks until a step closes
    // the dialog.
    driver.then([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "EDIT POSITION");
        EXPECT_EQ(focusedId(), IDD_DATE);
        EXPECT_EQ(selected(IDD_DATE), "20050825");
        EXPECT_EQ(fieldText(IDD_TIME), "2230");
        EXPECT_EQ(fieldText(IDD_LONGITUDE), "80.1");
        EXPECT_EQ(fieldText(IDD_LATITUDE), "26.0");
        // Tab selects the whole time text, so typing 2300 replaces 2230 instead of adding to it.
        key(Qt::Key_Tab);
        EXPECT_EQ(selected(IDD_TIME), "2230");
        typeText("2300");
        click(IDOK);
    });
    EXPECT_EQ(runEditor(1), IDOK);
    EXPECT_EQ(driver.stepsLeft(), 0u);
    EXPECT_EQ(rowsNow(), (std::vector<std::string>{"20050825 1800 79.0 25.9 HU 65 986",
                                                   "20050825 2300 80.1 26.0 HU 70 985",
                                                   "19930620T0700Z 07:00 79.20 14.07"}));
    EXPECT_STREQ(StormName(), "Katrina 2005");
}

TEST_F(EditDialogTest, AFieldLongerThanTenCharactersIsKeptWhole) {
    driver.then([] {
        EXPECT_EQ(fieldText(IDD_DATE), "19930620T0700Z");
        key(Qt::Key_Return);
    });
    // SetUp's own stores come before this mark, so TrackChanged below answers for the dialog
    // alone.
    MarkTrackSaved();
    EXPECT_EQ(runEditor(2), IDOK);
    EXPECT_STREQ(szData[2], "19930620T0700Z 07:00 79.20 14.07");
    EXPECT_FALSE(TrackChanged()) << "OK on the texts as they were changes nothing";
}

TEST_F(EditDialogTest, CancelAndEscapeChangeNothing) {
    MarkTrackSaved();
    driver.then([] {
        typeText("x");
        click(IDCANCEL);
    });
    EXPECT_EQ(runEditor(0), IDCANCEL);
    // A second run needs a step of its own. This one edits two fields before Escape, so a change
    // in either would show.
    driver.then([] {
        typeText("x");
        key(Qt::Key_Tab);
        typeText("y");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runEditor(0), IDCANCEL);
    EXPECT_EQ(driver.stepsLeft(), 0u);
    EXPECT_FALSE(TrackChanged());
}

TEST_F(EditDialogTest, F1AndHelpOpenItsTopicAndTheDialogStays) {
    driver.then([] {
        key(Qt::Key_F1);
        ASSERT_NE(qt::helpWindow(), nullptr);
        EXPECT_EQ(qt::helpWindow()->topic(), QStringLiteral("mapmenu.html#edit-position"));
        // Moves the help away from the topic first; otherwise the check after the Help button
        // would pass on the page F1 had left open.
        qt::helpWindow()->browser()->setSource(qt::HelpBrowser::urlOf(QStringLiteral("index.html")));
        click(IDD_HELP);
        EXPECT_EQ(qt::helpWindow()->topic(), QStringLiteral("mapmenu.html#edit-position"));
        EXPECT_EQ(fieldText(IDD_DATE), "20050825") << "the dialog as it was";
        click(IDCANCEL);
    });
    EXPECT_EQ(runEditor(0), IDCANCEL);
    EXPECT_EQ(driver.stepsLeft(), 0u);
    // Closes the help window, so that it does not stay open into the next test.
    WinHelp(owner, ZELKMAP_HLP, HELP_QUIT, 0);
}

// Row 3 lies just past the last record and -1 before the first. No step is queued, as nothing
// should open that would need closing.
TEST_F(EditDialogTest, ARowThatIsNoRecordEndsAtOnce) {
    EXPECT_EQ(runEditor(3), IDCANCEL);
    EXPECT_EQ(runEditor(-1), IDCANCEL);
    EXPECT_EQ(rowsNow().size(), 3u);
}

}  // namespace
