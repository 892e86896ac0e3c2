// The storm data dialog end to end: typed into and clicked through the real widgets, with the
// track table, the list and the fields looked at afterwards.
#include "tests/dialogs/dialog_driver.h"
#include "tests/dialogs/run_data_dialog.h"

#include "dialogs/DIALOGS.h"
#include "platform/kernel/testing.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

#include <cstdio>
#include <cstring>

using namespace zelk;
using namespace zelk::test;

namespace {

// Drives the storm data dialog through its real widgets and compares what the list and fields show
// with the rows of szData and with StormName(). A test fills the track table, queues steps on the
// driver and then calls runDataDialog(), which blocks while the steps run inside the dialog's own
// loop. The steps therefore have to be queued first, and the last of them has to close the dialog.
// OK appends the fields as one record and rewrites the table with an empty storm name; Cancel
// writes the name back from its field. The table outlives a single test, so the fixture clears it.
const std::string kSample = "19930620 07:00 79.20 14.07";

// Builds a record that can be told from the others: 98 gives "19930609 02:00 78.10 34.20", from 98
// % 30 + 1 = 9, 98 % 24 = 2, 60 + 98 % 40 = 78 and 14 + 98 % 26 = 34. Day and hour together repeat
// only after 120 rows, so a lost, doubled or misplaced row shows up in a comparison.
std::string recordFor(int i) {
    char buffer[TRACK_BUFFER_CHARS];
    std::snprintf(buffer, sizeof buffer, "199306%02d %02d:00 %d.10 %d.20", i % 30 + 1, i % 24, 60 + i % 40,
                  14 + i % 26);
    return buffer;
}

// Clears first, because a shorter track would otherwise leave rows of a longer one behind it. The
// rows are filled from 0 without a gap, which the walk in storedRecords() relies on.
void storeTrack(int nRows, const char* name) {
    ClearTrack();
    for (int i = 0; i < nRows; ++i) StoreRecord(i, recordFor(i).c_str());
    StoreStormName(name);
}

std::vector<std::string> recordsFor(int nRows) {
    std::vector<std::string> out;
    for (int i = 0; i < nRows; ++i) out.push_back(recordFor(i));
    return out;
}

// The walk over the records, as the paint pass does it.
std::vector<std::string> storedRecords() {
    // Stops at the first row that is no record, so a row stored behind a gap is not returned.
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

// Types the four fields from the Storm Name field, which has the focus when the dialog opens.
void typeFields(const char* date, const char* time, const char* lon, const char* lat) {
    // The Tab comes before the text, so the focus must start one field ahead of Date, and it ends
    // in Latitude. A test that types a storm name does so before calling this.
    for (const char* text : {date, time, lon, lat}) {
        key(Qt::Key_Tab);
        typeText(text);
    }
}

struct Fields {
    std::string name, date, time, lon, lat;
    // Compares all five texts, so one EXPECT_EQ on shownFields() covers the name and the four
    // record fields.
    bool operator==(const Fields&) const = default;
};

Fields shownFields() {
    return {fieldText(IDD_STORMNAME), fieldText(IDD_DATE), fieldText(IDD_TIME), fieldText(IDD_LONGITUDE),
            fieldText(IDD_LATITUDE)};
}

// The driver is built with the fixture, after the suite has started Qt, and its timer merely idles
// until a dialog is active. runDataDialog() returns the dialog's result once a step has closed it,
// so whatever a test wants from the widgets must be read inside a step.
class DataDialogTest : public QtDialogTest {
protected:
    DialogDriver driver;

    void SetUp() override {
        QtDialogTest::SetUp();
        ClearTrack();
    }
    int runDataDialog() { return test::runDataDialogFor(owner); }
};

// Opening the dialog and closing it with Cancel at once.
struct OpeningCase {
    const char* what;
    int nRows;
    const char* name;
    // Kept apart from nRows, so that a case states what the list shows separately from what the
    // table holds.
    int nListed;
    const char* nameShown;
};

class DataDialogOpening : public DataDialogTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DataDialogOpening, ListsTheStoredRecordsAndCancelKeepsThem) {
    const OpeningCase& c = GetParam();
    storeTrack(c.nRows, c.name);
    std::vector<std::string> listed;
    Fields fields;
    driver.then([&] {
        // Copied out here because the widgets are gone by the time runDataDialog() returns. The
        // captured locals outlive the step, since the call blocks in this same function.
        listed = listShown(IDD_LIST);
        fields = shownFields();
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_EQ(listed, recordsFor(c.nListed));
    EXPECT_EQ(fields, (Fields{c.nameShown, "", "", "", ""}));
    EXPECT_EQ(storedRecords(), recordsFor(c.nRows)) << "Cancel leaves the records as they were";
    EXPECT_STREQ(StormName(), c.nameShown) << "Cancel stores the Storm Name field";
}

// The last argument turns `what` into the test's name, so the texts must be unique and hold only
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDialogOpening,
    ::testing::Values(OpeningCase{"EmptyTable", 0, "", 0, ""}, OpeningCase{"OneRowAndAName", 1, "Andrew", 1, "Andrew"},
                      OpeningCase{"SeveralRowsAndAName", 7, "Andrew", 7, "Andrew"},
                      OpeningCase{"FullTable", 99, "Andrew", 99, "Andrew"},
                      OpeningCase{"RowsWithoutAName", 3, "", 3, ""},
                      // The name is shown even with no record, so Cancel keeps it instead of erasing it.
                      OpeningCase{"ANameWithNoRows", 0, "Andrew", 0, "Andrew"}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.what); });

TEST_F(DataDialogTest, TheListStopsAtTheFirstEmptyRow) {
    storeTrack(3, "Andrew");
    // Rows 3 and 4 stay empty, so this record lies behind a gap: the list ends after three items,
    // yet the row itself must survive Cancel.
    StoreRecord(5, "19930625 07:00 70.00 20.00");
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), recordsFor(3));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_STREQ(szData[5], "19930625 07:00 70.00 20.00") << "Cancel touches no position row";
}

class SampleAfterRows : public DataDialogTest, public ::testing::WithParamInterface<int> {};

// OK is expected to change the list and the table together, with the new record at index n,
// straight after the existing rows 0 to n - 1.
TEST_P(SampleAfterRows, OkAppendsTheRecordAndRebuildsTheTable) {
    const int n = GetParam();
    storeTrack(n, "Bob");
    driver.then([&] {
        typeFields("19930620", "07:00", "79.20", "14.07");
        click(IDOK);
        std::vector<std::string> expected = recordsFor(n);
        expected.push_back(kSample);
        EXPECT_EQ(listShown(IDD_LIST), expected);
        // Checks the program's own copy of the items as well as the widget's, since the two could
        // drift apart.
        EXPECT_EQ(user::listItems(item(IDD_LIST)), expected);
        EXPECT_EQ(storedRecords(), expected);
        EXPECT_STREQ(szData[n], kSample.c_str());
        // OK rebuilds the table without the name. The name lives on in its field alone until
        // Cancel stores it, which is why "Bob" is expected again after the dialog has ended.
        EXPECT_STREQ(StormName(), "") << "the storm-name row stays empty until Cancel";
        EXPECT_EQ(shownFields(), (Fields{"Bob", "19930620", "07:00", "79.20", "14.07"}))
            << "the fields keep their text";
        // The mouse click itself put the focus on OK; the handler is expected to leave it there
        // instead of returning it to a field.
        EXPECT_EQ(focusedId(), IDOK) << "no focus is moved";
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_STREQ(StormName(), "Bob");
    EXPECT_EQ(storedRecords().size(), static_cast<std::size_t>(n + 1));
}

// 98 is the last count that leaves room: rows 0 to 97 are taken and the sample lands in row 98 as
// the 99th record. One row more is the case of the 100th record below.
INSTANTIATE_TEST_SUITE_P(Rows, SampleAfterRows, ::testing::Values(0, 1, 5, 98));

// Four empty fields joined by three separators give a record of three blanks. It counts as a
// record, since its first character is a blank and not the terminator, so it is stored and listed
// again even though it parses to nothing.
TEST_F(DataDialogTest, OkWithEveryFieldEmptyStoresThreeBlanks) {
    driver.then([] { click(IDOK); });
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{"   "}));
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_EQ(storedRecords(), (std::vector<std::string>{"   "})) << "its first character is not zero";
    char a[TRACK_FIELD_CHARS], b[TRACK_FIELD_CHARS];
    float lon = 0, lat = 0;
    EXPECT_EQ(ParseRecord(szData[0], a, b, &lon, &lat), 0) << "its parse assigns nothing";
    // Steps for a second opening can be queued once the first run has returned; the driver keeps
    // its timer going between dialogs.
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{"   "})) << "listed when the dialog next opens";
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
}

// The fields accept more than the program reads. The 12 characters of longField are cut to the
// first 10, "ii1ii2ii3i", and the 25 of longName to the first 20, which drops the five letters l.
TEST_F(DataDialogTest, OverLongFieldsAndNameAreCutWhenRead) {
    // Narrow letters, so that more than 10 (and 20) characters fit the fields' width.
    const char* longField = "ii1ii2ii3ii4";
    const char* longName = "iiiiiiiiiijjjjjjjjjjlllll";
    driver.then([&] {
        typeText(longName);
        typeFields(longField, "07:00", longField, "14.07");
        // If this fails, ASSERT leaves only this step, and the Escape queued next still closes the
        // dialog.
        ASSERT_EQ(fieldText(IDD_DATE), longField) << "the whole text is in the field";
        ASSERT_EQ(fieldText(IDD_STORMNAME), longName);
        key(Qt::Key_Return);
    });
    driver.then([] { key(Qt::Key_Escape); });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_EQ(storedRecords(), (std::vector<std::string>{"ii1ii2ii3i 07:00 ii1ii2ii3i 14.07"}));
    EXPECT_STREQ(StormName(), "iiiiiiiiiijjjjjjjjjj");
}

// OK makes no check for duplicates and leaves the fields filled, so a second click stores the same
// text again.
TEST_F(DataDialogTest, OkTwiceAppendsTwoEqualRecords) {
    driver.then([] {
        typeFields("19930620", "07:00", "79.20", "14.07");
        click(IDOK);
        click(IDOK);
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{kSample, kSample}));
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_EQ(storedRecords(), (std::vector<std::string>{kSample, kSample}));
}

// The list can grow past the table. After OK it holds 100 items while the table takes the first
// 99; the next opening fills the list from the table, so the extra record is gone.
TEST_F(DataDialogTest, A100thRecordIsListedButNotStoredAndGoneAtTheNextOpening) {
    storeTrack(99, "Andrew");
    driver.then([] {
        typeFields("19930620", "07:00", "79.20", "14.07");
        click(IDOK);
        EXPECT_EQ(listShown(IDD_LIST).size(), 100u);
        EXPECT_EQ(listShown(IDD_LIST).back(), kSample);
        EXPECT_EQ(storedRecords(), recordsFor(99)) << "the rows receive the same 99 records again";
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), recordsFor(99));
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_STREQ(StormName(), "Andrew");
}

TEST_F(DataDialogTest, ARepaintBetweenOkAndCancelSeesAnEmptyStormName) {
    storeTrack(1, "Andrew");
    std::vector<std::string> namesAtPaint;
    // Set only after the fixture has settled the owner's first paints, so those are not recorded.
    // The lambda refers to a local of this test; TearDown drops it before the windows are
    // destroyed.
    s_onOwnerPaint = [&] { namesAtPaint.emplace_back(StormName()); };
    // Only marks the owner for painting. The driver holds back the next step until no visible
    // window has an update waiting, so that step can count on the paint having run.
    driver.then([&] { InvalidateRect(owner, nullptr, TRUE); });
    driver.then([&] {
        ASSERT_EQ(namesAtPaint, (std::vector<std::string>{"Andrew"}));
        typeFields("19930620", "07:00", "79.20", "14.07");
        click(IDOK);
        InvalidateRect(owner, nullptr, TRUE);
    });
    driver.then([&] {
        EXPECT_EQ(namesAtPaint, (std::vector<std::string>{"Andrew", ""})) << "the paint ran inside the dialog";
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_STREQ(StormName(), "Andrew") << "Cancel stores the field again";
}

// The record is split again at blanks when it is parsed. "93 06 20 07:00 79.20 14.07" gives date
// "93", time "06", longitude 20 and latitude 7, the number read from "07:00" up to its colon; the
// last two tokens are left over. All four flags are still set, so the result does not reveal the
// shift.
TEST_F(DataDialogTest, BlanksInsideAFieldAreStoredAsTyped) {
    driver.then([] {
        typeFields("93 06 20", "07:00", "79.20", "14.07");
        click(IDOK);
        click(IDCANCEL);
    });
    EXPECT_EQ(runDataDialog(), 1);
    ASSERT_EQ(storedRecords(), (std::vector<std::string>{"93 06 20 07:00 79.20 14.07"}));
    char date[TRACK_FIELD_CHARS], time[TRACK_FIELD_CHARS];
    float lon = 0, lat = 0;
    EXPECT_EQ(ParseRecord(szData[0], date, time, &lon, &lat), PARSE_DATE | PARSE_TIME | PARSE_LON | PARSE_LAT);
    EXPECT_STREQ(date, "93") << "the later tokens shift";
    EXPECT_STREQ(time, "06");
    EXPECT_EQ(lon, 20.0f);
    EXPECT_EQ(lat, 7.0f);
}

// Tries a click, a double click and an arrow key on the list. The checks wait for a second step,
// so that messages these inputs post are handled first.
TEST_F(DataDialogTest, SelectingOrDoubleClickingAListItemDoesNothing) {
    storeTrack(3, "Andrew");
    driver.then([] {
        typeFields("a", "b", "c", "d");
        clickListItem(IDD_LIST, 1);
        clickListItem(IDD_LIST, 2, true);
        key(Qt::Key_Up);
    });
    driver.then([] {
        ASSERT_NE(user::activeDialog(), 0) << "the dialog is still open";
        EXPECT_EQ(listShown(IDD_LIST), recordsFor(3));
        EXPECT_EQ(shownFields(), (Fields{"Andrew", "a", "b", "c", "d"}));
        EXPECT_EQ(storedRecords(), recordsFor(3));
        EXPECT_STREQ(StormName(), "Andrew");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runDataDialog(), 1);
}

TEST_F(DataDialogTest, SaveIsDisabledAndItsCommandDoesNothing) {
    storeTrack(2, "Andrew");
    driver.then([] {
        const HWND hDlg = user::activeDialog();
        EXPECT_FALSE(widget(IDD_SAVE)->isEnabled());
        click(IDD_SAVE);
        key(Qt::Key_S, Qt::AltModifier);
        // Sent straight to the dialog, this command gets past the disabled button that stops the
        // click and Alt+S, so it tests the procedure itself.
        EXPECT_EQ(SendMessage(hDlg, WM_COMMAND, IDD_SAVE, 0), 0);
        // The procedure's results for what it does not act on.
        struct Case {
            UINT msg;
            WPARAM wParam;
            BOOL result;
        };
        // These calls bypass the message loop. WM_DESTROY is the one case that answers 1, and
        // calling the procedure with it destroys nothing: the next step finds the dialog still
        // open.
        for (const Case c :
             {Case{WM_COMMAND, IDD_SAVE, 0}, Case{WM_COMMAND, IDD_DATE, 0}, Case{WM_COMMAND, IDD_LIST, 0},
              Case{WM_COMMAND, IDD_STORMNAME, 0}, Case{WM_COMMAND, 999, 0}, Case{WM_PAINT, 0, 0}, Case{0x0400, 0, 0},
              Case{WM_DESTROY, 0, 1}})
            EXPECT_EQ(DATADLGPROC(hDlg, c.msg, c.wParam, 0), c.result) << c.msg << " " << c.wParam;
    });
    driver.then([] {
        ASSERT_NE(user::activeDialog(), 0);
        EXPECT_EQ(listShown(IDD_LIST), recordsFor(2));
        EXPECT_EQ(storedRecords(), recordsFor(2));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runDataDialog(), 1);
}

TEST_F(DataDialogTest, FirstFocusAndTheTabCycle) {
    storeTrack(1, "Andrew");
    driver.then([] {
        EXPECT_EQ(focusedId(), IDD_STORMNAME);
        typeText("Bob");
        EXPECT_EQ(fieldText(IDD_STORMNAME), "Bob") << "the first field's text is selected: typing replaces it";
        std::vector<int> cycle;
        // Eight Tabs make one full round back to Storm Name. The list and the disabled Save button
        // are passed over.
        for (int i = 0; i < 8; ++i) {
            key(Qt::Key_Tab);
            cycle.push_back(focusedId());
        }
        EXPECT_EQ(cycle, (std::vector<int>{IDD_DATE, IDD_TIME, IDD_LONGITUDE, IDD_LATITUDE, IDOK, IDCANCEL, IDD_HELP,
                                           IDD_STORMNAME}));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_STREQ(StormName(), "Bob");
}

// Enter in a field acts as OK and leaves the focus in Latitude, where typeFields() ended. The
// fields keep their text, so Alt+O then adds the same record once more.
TEST_F(DataDialogTest, EnterOnAFieldAddsTheRecordAndTheDialogStaysOpen) {
    driver.then([] {
        typeText("Andrew");
        typeFields("19930620", "07:00", "79.20", "14.07");
        key(Qt::Key_Return);
    });
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{kSample}));
        EXPECT_EQ(focusedId(), IDD_LATITUDE);
        key(Qt::Key_O, Qt::AltModifier);
    });
    driver.then([] {
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{kSample, kSample})) << "Alt+O is OK too";
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_EQ(storedRecords(), (std::vector<std::string>{kSample, kSample}));
    EXPECT_STREQ(StormName(), "Andrew") << "Escape is Cancel: the name is stored";
}

TEST_F(DataDialogTest, EnterOnAButtonPressesThatButton) {
    driver.then([] {
        typeText("Andrew");
        // Six Tabs from Storm Name: four record fields, then OK, then Cancel. With the focus on a
        // button, Enter must press that one and not the default OK.
        for (int i = 0; i < 6; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(focusedId(), IDCANCEL);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_TRUE(storedRecords().empty()) << "Cancel, not OK";
    EXPECT_STREQ(StormName(), "Andrew");
}

TEST_F(DataDialogTest, AltCClosesLikeCancelAndNothingIsLeftBehind) {
    // Counted before the dialog opens, with the owner already there, so an equal count afterwards
    // means that the dialog and its controls are gone.
    const int windows = user::testing::liveWindowCount();
    driver.then([] {
        typeText("Andrew");
        key(Qt::Key_C, Qt::AltModifier);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_STREQ(StormName(), "Andrew");
    EXPECT_EQ(user::testing::liveWindowCount(), windows);
    EXPECT_EQ(kernel::liveProcInstances(), 0u);
    EXPECT_TRUE(user::isWindowEnabled(owner));
}

}  // namespace
