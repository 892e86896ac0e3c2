// The edit position dialog through its real procedure and widgets: the record's four texts and
// its intensity in the fields, OK and Enter putting them back in the same row, what would not
// parse, plot or fit refused with the field named, Cancel and Escape changing nothing, and F1
// and Help opening its help topic.
#include "tests/dialogs/dialog_driver.h"
#include "tests/platform/qt/qt_dialogs.h"

#include "dialogs/DIALOGS.h"
#include "platform/qt/help.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <string>
#include <vector>

using namespace zelk;
using namespace zelk::test;

namespace {

// Each test queues steps and then calls runEditor, which returns only once the dialog has closed,
// so the steps have to be in the queue first. A step types, clicks and checks the fields while the
// dialog runs; the result code, the rows in szData and the changed flag are checked after it
// returns. The track table is global state, so the fixture fills it afresh for every test. A queue
// with no steps left at the end shows that each of them ran and no expectation was skipped.
std::vector<std::string> rowsNow() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

// A missing widget gives a text no field would hold, so the caller's comparison fails with a
// readable message instead of a null dereference.
std::string selected(int id) {
    auto* edit = widgetAs<QLineEdit>(id);
    return edit ? edit->selectedText().toStdString() : "(no field)";
}

// A field's text replaced as a user does it: the field focused, all of it selected, the new text
// typed over it (or pasted, for characters no key gives).
void setField(int id, const QString& text, bool paste = false) {
    auto* edit = widgetAs<QLineEdit>(id);
    // A failed assertion leaves this helper only; the step that called it carries on with its next
    // statement.
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Without this, an empty new text would type nothing and leave the old text standing,
    // selected.
    QTest::keyClick(edit, Qt::Key_Delete);
    if (paste) {
        // This replaces whatever the clipboard held, as the paste key reads from there.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, text);
    }
}

class EditDialogTest : public QtDialogTest {
protected:
    DialogDriver driver;

    void SetUp() override {
        QtDialogTest::SetUp();
        // Rows 0 to 2 are filled without a gap, which makes row 3 the first that is no record; the
        // last test relies on that. Row 2 has a 14-character date and no intensity.
        ClearTrack();
        StoreRecord(0, "20050825 1800 79.0 25.9 HU 65 986");
        StoreRecord(1, "20050825 2230 80.1 26.0 HU 70 985");
        StoreRecord(2, "19930620T0700Z 07:00 79.20 14.07");
        StoreStormName("Katrina 2005");
    }
    // As the context menu runs it.
    int runEditor(int nRow) {
        FARPROC fpEditProc = 0;
        // RunDialog takes no row argument, so the row travels in this global and must be set
        // before the call. It is passed on unchecked, which lets a test try a row outside the
        // track.
        nEditRow = nRow;
        return RunDialog(owner, DLG_EDIT_POSITION, EDITDLGPROC, &fpEditProc);
    }
};

TEST_F(EditDialogTest, TheFieldsHoldTheRecordAndOKPutsThemBackInItsRow) {
    driver.then([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "EDIT POSITION");
        EXPECT_EQ(focusedId(), IDD_DATE);
        EXPECT_EQ(selected(IDD_DATE), "20050825");
        EXPECT_EQ(fieldText(IDD_TIME), "2230");
        EXPECT_EQ(fieldText(IDD_LONGITUDE), "80.1");
        EXPECT_EQ(fieldText(IDD_LATITUDE), "26.0");
        EXPECT_EQ(fieldText(IDD_STATUS), "HU");
        EXPECT_EQ(fieldText(IDD_WIND), "70");
        EXPECT_EQ(fieldText(IDD_PRESSURE), "985");
        // Tab selects the whole of the next field, so the typing below replaces "2230" rather than
        // adding to it.
        key(Qt::Key_Tab);
        EXPECT_EQ(selected(IDD_TIME), "2230");
        typeText("2300");
        click(IDOK);
    });
    EXPECT_EQ(runEditor(1), IDOK);
    EXPECT_EQ(driver.stepsLeft(), 0u);
    // The whole table is compared, so a write to a neighbouring row or an extra row would fail
    // here too.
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
    // Marked after the fixture has stored its rows and before the dialog runs, so that the flag
    // checked below tells of the dialog's work alone.
    MarkTrackSaved();
    EXPECT_EQ(runEditor(2), IDOK);
    EXPECT_STREQ(szData[2], "19930620T0700Z 07:00 79.20 14.07");
    EXPECT_FALSE(TrackChanged()) << "OK on the texts as they were changes nothing";
}

TEST_F(EditDialogTest, TheIntensityFieldsShowTheTailAndOKWritesItFromThem) {
    struct Case {
        const char* szOld;
        const char *szStatus, *szWind, *szPressure;  // shown
        int nId;                                     // a field retyped, 0 for none
        const char* szText;
        const char* szNew;
    };
    // Numbers are written back without leading zeros: "0945" is stored as 945 and "040" as 40.
    // Emptying a field drops its part from the row, and a status typed over a tail such as "near
    // Cuba" takes that tail's place. The last case has doubled and trailing blanks, which would be
    // lost if an untouched row were put together again from its fields.
    const Case cases[] = {
        // a best track's coordinates mended keep its intensity
        {"20050828 1800 89.6 26.9 HU 115 945", "HU", "115", "945", IDD_LONGITUDE, "89.7",
         "20050828 1800 89.7 26.9 HU 115 945"},
        {"20050828 1800 89.6 26.9 HU 115 945", "HU", "115", "945", IDD_WIND, "120", "20050828 1800 89.6 26.9 HU 120 945"},
        {"20050828 1800 89.6 26.9 HU 115 945", "HU", "115", "945", IDD_PRESSURE, "", "20050828 1800 89.6 26.9 HU 115"},
        {"20050828 1800 89.6 26.9 TS", "TS", "", "", IDD_STATUS, "", "20050828 1800 89.6 26.9"},
        // a part the record lacks shows empty, and what is typed there is added
        {"20050828 1800 89.6 26.9 HU 115", "HU", "115", "", IDD_PRESSURE, "0945", "20050828 1800 89.6 26.9 HU 115 945"},
        {"20050828 1800 89.6 26.9 TS", "TS", "", "", IDD_WIND, "040", "20050828 1800 89.6 26.9 TS 40"},
        {"19930620 07:00 79.20 14.07", "", "", "", IDD_STATUS, "TD", "19930620 07:00 79.20 14.07 TD"},
        // a tail of the user's own text is no intensity: the fields are empty and it stays
        {"19930620 07:00 79.20 14.07 near Cuba", "", "", "", IDD_LATITUDE, "14.5", "19930620 07:00 79.20 14.5 near Cuba"},
        {"19930620 07:00 79.20 14.07 near Cuba", "", "", "", IDD_STATUS, "TS", "19930620 07:00 79.20 14.07 TS"},
        // OK with every field as shown leaves the row as it stands
        {"20050828  1800 89.6 26.9 HU  115 945 ", "HU", "115", "945", 0, "", "20050828  1800 89.6 26.9 HU  115 945 "},
    };
    for (const Case& c : cases) {
        StoreRecord(1, c.szOld);
        // Capturing the case by reference holds because the step runs inside runEditor below,
        // within the same pass of the loop.
        driver.then([&c] {
            EXPECT_EQ(fieldText(IDD_STATUS), c.szStatus) << c.szOld;
            EXPECT_EQ(fieldText(IDD_WIND), c.szWind) << c.szOld;
            EXPECT_EQ(fieldText(IDD_PRESSURE), c.szPressure) << c.szOld;
            if (c.nId) setField(c.nId, QString::fromLatin1(c.szText));
            click(IDOK);
        });
        EXPECT_EQ(runEditor(1), IDOK) << c.szOld;
        EXPECT_STREQ(szData[1], c.szNew) << c.szOld;
    }
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

TEST_F(EditDialogTest, WhatWouldNotParsePlotOrFitIsToldByItsFieldAndTheDialogStays) {
    struct Case {
        int nId;
        QString text;
        bool bPaste;
        const char* szTold;  // the message starts so
    };
    // Several numbers lie just past a limit, such as 251 for a wind of at most 250, or 849 and
    // 1101 for a pressure from 850 to 1100. The date with a zero byte gives its length, 9, because
    // fromLatin1 would otherwise stop at that byte. The longitude's literal is split after \x7f,
    // or the digits of "82.0" would be read as part of the hex escape.
    const Case cases[] = {
        {IDD_DATE, QString(), false, "Date is empty"},
        {IDD_TIME, QString(), false, "Time is empty"},
        {IDD_LONGITUDE, QString(), false, "Longitude is empty"},
        {IDD_LATITUDE, QString(), false, "Latitude is empty"},
        {IDD_LATITUDE, QStringLiteral("abc"), false, "Latitude is not a number"},
        {IDD_LONGITUDE, QStringLiteral("79.2W"), false, "Longitude is not a number"},
        {IDD_LONGITUDE, QStringLiteral("200"), false, "Longitude is not a number from -180 to 180"},
        {IDD_LONGITUDE, QStringLiteral("-180.5"), false, "Longitude is not a number from -180 to 180"},
        {IDD_LATITUDE, QStringLiteral("90.01"), false, "Latitude is not a number from -90 to 90"},
        {IDD_TIME, QStringLiteral("22 30"), false, "Time holds a blank"},
        // pasted control characters: a zero byte that would cut the text short, a tab, DEL
        {IDD_DATE, QString::fromLatin1("2005\0 082", 9), true, "Date holds a control character"},
        {IDD_LONGITUDE, QString::fromLatin1("\t\x01\x7f" "82.0"), true, "Longitude holds a control character"},
        {IDD_LATITUDE, QString::fromLatin1("26.\x7f"), true, "Latitude holds a control character"},
        {IDD_STATUS, QStringLiteral("hu"), false, "Status is not two capitals"},
        {IDD_STATUS, QStringLiteral("HUR"), false, "Status is not two capitals"},
        {IDD_WIND, QStringLiteral("251"), false, "Wind (kt) is not a whole number from 0 to 250"},
        {IDD_WIND, QStringLiteral("-5"), false, "Wind (kt) is not a whole number from 0 to 250"},
        {IDD_PRESSURE, QStringLiteral("849"), false, "Pressure (mb) is not a whole number from 850 to 1100"},
        {IDD_PRESSURE, QStringLiteral("1101"), false, "Pressure (mb) is not a whole number from 850 to 1100"},
        {IDD_PRESSURE, QStringLiteral("9a9"), false, "Pressure (mb) is not a whole number from 850 to 1100"},
    };
    // The message box has a queue of its own, since it comes up while the edit dialog is still
    // running. Each case therefore goes dialog, box, dialog.
    CommonDriver boxes;
    MarkTrackSaved();
    for (const Case& c : cases) {
        const std::string what = c.szTold;
        driver.then([&c] {
            setField(c.nId, c.text, c.bPaste);
            click(IDOK);
        });
        boxes.then([what] {
            EXPECT_EQ(commonTitle(), "ZELKMAP");
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix; the expected text further along in the message would not pass.
            EXPECT_EQ(messageText().rfind(what, 0), 0u) << messageText();
            pressButton(QMessageBox::Ok);
        });
        driver.then([&c, what] {
            EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "EDIT POSITION") << "the dialog stays";
            EXPECT_EQ(focusedId(), c.nId) << what << ": the field to mend has the focus";
            // The refused text is still in the field, so the dialog is left by Escape, which is
            // why IDCANCEL is expected below.
            key(Qt::Key_Escape);
        });
        EXPECT_EQ(runEditor(1), IDCANCEL) << what;
        // One MarkTrackSaved before the loop serves all the cases, because none of them may change
        // the track.
        EXPECT_FALSE(TrackChanged()) << what;
    }
    EXPECT_EQ(driver.stepsLeft(), 0u);
    EXPECT_EQ(boxes.stepsLeft(), 0u);
}

// A single run of the dialog goes through two refusals and then an accepted OK, so it also shows
// that what was typed before a refusal stays in the fields.
TEST_F(EditDialogTest, AWindNeedsAStatusAndAPressureAWind) {
    StoreRecord(1, "19930620 07:00 79.20 14.07");
    CommonDriver boxes;
    driver.then([] {
        setField(IDD_WIND, QStringLiteral("40"));
        click(IDOK);
    });
    boxes.then([] {
        EXPECT_EQ(messageText(), "Wind (kt) needs a Status before it.");
        pressButton(QMessageBox::Ok);
    });
    driver.then([] {
        EXPECT_EQ(focusedId(), IDD_WIND);
        // With the wind emptied again, the pressure is the only intensity part left, and the
        // second refusal is about it.
        setField(IDD_WIND, QString());
        setField(IDD_PRESSURE, QStringLiteral("990"));
        click(IDOK);
    });
    boxes.then([] {
        EXPECT_EQ(messageText(), "Pressure (mb) needs a Wind (kt) before it.");
        pressButton(QMessageBox::Ok);
    });
    driver.then([] {
        // The pressure is not typed again: the 990 of the step before is still in its field and
        // ends up in the stored row.
        setField(IDD_STATUS, QStringLiteral("TS"));
        setField(IDD_WIND, QStringLiteral("40"));
        click(IDOK);
    });
    EXPECT_EQ(runEditor(1), IDOK);
    EXPECT_STREQ(szData[1], "19930620 07:00 79.20 14.07 TS 40 990");
    EXPECT_EQ(boxes.stepsLeft(), 0u);
}

TEST_F(EditDialogTest, AnEditThatWouldPassSixtyCharactersIsToldAndNothingIsDropped) {
    // a row of exactly 60 characters: a longer time or one more digit would make 61
    const std::string sRow = "20050825 1200 89.4 26.0 " + std::string("noted by the ship Ocean Star at dawn");
    // The coordinates with their blanks take 24 characters and the note 36. The message expected
    // below counts on this sum, so a changed text stops the test here.
    ASSERT_EQ(sRow.size(), 60u);
    StoreRecord(1, sRow.c_str());
    MarkTrackSaved();
    CommonDriver boxes;
    for (const auto& [id, text] : {std::pair{IDD_TIME, "12:00"}, std::pair{IDD_LONGITUDE, "89.40"}}) {
        // The init captures give the step its own copies; C++17 does not let a lambda capture
        // structured bindings by their bare names.
        driver.then([id = id, text = text] {
            setField(id, QString::fromLatin1(text));
            key(Qt::Key_Return);
        });
        boxes.then([] {
            EXPECT_EQ(messageText(),
                      "This position would take 61 characters, and a position holds at most 60. Shorten a field.");
            pressButton(QMessageBox::Ok);
        });
        driver.then([] { key(Qt::Key_Escape); });
        EXPECT_EQ(runEditor(1), IDCANCEL);
        EXPECT_EQ(std::string(szData[1]), sRow) << "the row whole, its tail included";
    }
    EXPECT_FALSE(TrackChanged());
    EXPECT_EQ(boxes.stepsLeft(), 0u);
}

// The date is selected when the dialog opens, so "x" replaces it. The second run edits two fields,
// to show that leaving the first with Tab does not store it.
TEST_F(EditDialogTest, CancelAndEscapeChangeNothing) {
    MarkTrackSaved();
    driver.then([] {
        typeText("x");
        click(IDCANCEL);
    });
    EXPECT_EQ(runEditor(0), IDCANCEL);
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
        // The help window is sent to another page first, so that the check after the Help button
        // proves the button brought the topic back and did not merely find it still open.
        qt::helpWindow()->browser()->setSource(qt::HelpBrowser::urlOf(QStringLiteral("index.html")));
        click(IDD_HELP);
        EXPECT_EQ(qt::helpWindow()->topic(), QStringLiteral("mapmenu.html#edit-position"));
        EXPECT_EQ(fieldText(IDD_DATE), "20050825") << "the dialog as it was";
        click(IDCANCEL);
    });
    EXPECT_EQ(runEditor(0), IDCANCEL);
    EXPECT_EQ(driver.stepsLeft(), 0u);
    // Closes the help window, which outlives the dialog and would otherwise still be there for the
    // next test.
    WinHelp(owner, ZELKMAP_HLP, HELP_QUIT, 0);
}

// No steps are queued, so nothing here would close a dialog that did wait for the user. Row 3 is
// just past the last record and -1 lies before the first.
TEST_F(EditDialogTest, ARowThatIsNoRecordEndsAtOnce) {
    EXPECT_EQ(runEditor(3), IDCANCEL);
    EXPECT_EQ(runEditor(-1), IDCANCEL);
    EXPECT_EQ(rowsNow().size(), 3u);
}

}  // namespace
