// The data help dialog end to end, run from the storm data dialog's Help button as a user does,
// and on its own where only its result matters.
#include "tests/dialogs/dialog_driver.h"
#include "tests/dialogs/run_data_dialog.h"

#include "dialogs/DIALOGS.h"
#include "platform/kernel/testing.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <cstring>

using namespace zelk;
using namespace zelk::test;

namespace {

// Checks the data help dialog: its sample values and paragraph, its place and size, the ways to
// end it, and that it leaves the storm data dialog and the track table alone. Most tests open it
// from the storm data dialog, so two dialogs are nested: the step that clicks Help stays blocked
// while later steps run in the help dialog, and one more step is needed to close the outer one.
// The others run it directly on the owner window, with a logging procedure in front that records
// the WM_COMMAND identifiers.
const std::string kSample = "19930620 07:00 79.20 14.07";
const char* const kSentence3 = "The Date and Time fields must be in the format shown.";
// Compared whole with the paragraph's last sentence, so the spelling here has to match the
// dialog's text letter for letter.
const char* const kSentence4 =
    "The coordinate systems for logitude and lattitude measurement uses up to four decimal digits.";

// Splits at two blanks: "A.  B." is found at 2, gives "A.", and goes on from 4 with "B.". The rest
// is added after the loop, so text without a separator comes back as one piece and an empty
// paragraph as one empty string.
std::vector<std::string> sentencesOf(const std::string& paragraph) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = paragraph.find("  ", from)) != std::string::npos; from = at + 2)
        out.push_back(paragraph.substr(from, at - from));
    out.push_back(paragraph.substr(from));
    return out;
}

// The sample storm name sits in the first control, which has no identifier.
std::string sampleName() {
    // With no identifier to look up, the control is found by its position as the dialog's first
    // child. The result is empty when no dialog is active or it has no children.
    const user::Window* d = user::findWindow(user::activeDialog());
    const user::Window* first = d ? user::findWindow(d->firstChild) : nullptr;
    return first ? first->text : std::string();
}

// Global because a dialog procedure is a plain function and cannot capture a test's locals. SetUp
// empties it, and tests that need a fresh log clear it again.
std::vector<WORD> g_helpCommands;

// Logs before passing the message on, so the command that ends the dialog is recorded too. Only
// wParam is kept: a selection and a double click in the list both appear as IDD_LIST.
BOOL CALLBACK LoggedHelpProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) g_helpCommands.push_back(wParam);
    return DATAHELPDLGPROC(hDlg, msg, wParam, lParam);
}

class DataHelpTest : public QtDialogTest {
protected:
    DialogDriver driver;
    void SetUp() override {
        QtDialogTest::SetUp();
        ClearTrack();
        g_helpCommands.clear();
    }
    int runDataDialog() { return test::runDataDialogFor(owner); }
    // Opens the help without the storm data dialog, with the instance the fixture registered its
    // owner class under. Passing LoggedHelpProc adds the log; a run through the Help button is not
    // logged.
    int runHelpAlone(DLGPROC proc = DATAHELPDLGPROC) { return DialogBox(0x0E00, DLG_DATA_HELP, owner, proc); }
};

// The loop only queues: click Help, check, click Help, check. All of it runs later, inside
// runDataDialog().
TEST_F(DataHelpTest, EveryOpeningShowsTheSampleAndTheParagraphFromItsStart) {
    std::string firstParagraph;
    for (int opening = 0; opening < 2; ++opening) {
        driver.then([] { click(IDD_HELP); });
        // `opening` is captured by value because the loop is over before the steps run;
        // firstParagraph is shared by reference, so the second opening is compared with the first.
        driver.then([&, opening] {
            SCOPED_TRACE(opening);
            EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{kSample})) << "exactly one item";
            EXPECT_EQ(sampleName(), "Andrew");
            EXPECT_EQ(fieldText(IDD_DATE), "19930620");
            EXPECT_EQ(fieldText(IDD_TIME), "0900");
            EXPECT_EQ(fieldText(IDD_LONGITUDE), "80.01");
            EXPECT_EQ(fieldText(IDD_LATITUDE), "17.29");

            // Asks for more than the helper's default of 256 characters, so that a long paragraph
            // is not cut before it is split.
            const std::string paragraph = fieldText(IDD_HELPTEXT, 1024);
            const std::vector<std::string> sentences = sentencesOf(paragraph);
            ASSERT_EQ(sentences.size(), 4u) << paragraph;
            EXPECT_EQ(sentences[2], kSentence3);
            EXPECT_EQ(sentences[3], kSentence4);
            EXPECT_NE(sentences[0].find("Storm Name, Date, Time, Longitude and Latitude"), std::string::npos);
            EXPECT_NE(sentences[1].find("optional"), std::string::npos);
            EXPECT_EQ(paragraph.find_first_of("\r\n"), std::string::npos) << "one paragraph";
            if (opening == 0) firstParagraph = paragraph;
            EXPECT_EQ(paragraph, firstParagraph);

            EXPECT_EQ(focusedId(), IDD_HELPTEXT) << "the focus is in the help-text box";
            auto* box = widgetAs<QPlainTextEdit>(IDD_HELPTEXT);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->verticalScrollBar()->value(), 0);
            EXPECT_EQ(box->textCursor().position(), 0) << "shown from its start";
            EXPECT_GT(box->document()->lineCount(), 1) << "the paragraph wraps within the box";
            key(Qt::Key_Escape);
        });
    }
    driver.then([] { key(Qt::Key_Escape); });
    EXPECT_EQ(runDataDialog(), 1);
}

TEST_F(DataHelpTest, ItOpensOverTheStormDataDialogsClientArea) {
    driver.then([] { click(IDD_HELP); });
    driver.then([] {
        const user::Window* help = user::findWindow(user::activeDialog());
        const user::Window* data = user::findWindow(help->owner);
        const QPoint dataClient = qt::clientWidgetOf(data->backend)->mapToGlobal(QPoint(0, 0));
        // The template's dialog units come out at 1.75 pixels both ways: 8 and 16 give 14 and 28,
        // and 298 x 193 gives 521.5 x 337.75, rounded to 522 x 338. The position counts from the
        // client area of the storm data dialog, not from the screen's corner.
        EXPECT_EQ(qt::topLevelOf(help->backend)->pos(), dataClient + QPoint(14, 28)) << "x 8, y 16";
        EXPECT_EQ(qt::clientWidgetOf(help->backend)->size(), QSize(522, 338)) << "298 x 193";
        EXPECT_EQ(qt::topLevelOf(help->backend)->windowTitle(), QStringLiteral("STORM DATA HELP"));
        EXPECT_FALSE(user::isWindowEnabled(data->handle)) << "its owner is disabled";
        key(Qt::Key_Escape);
    });
    driver.then([] { key(Qt::Key_Escape); });
    EXPECT_EQ(runDataDialog(), 1);
}

TEST_F(DataHelpTest, TextTypedIntoTheBoxIsGoneAtTheNextOpening) {
    std::string paragraph;
    driver.then([] { click(IDD_HELP); });
    driver.then([&] {
        paragraph = fieldText(IDD_HELPTEXT, 1024);
        // The typed word replaces the whole paragraph, which shows that the box opens with its
        // text selected.
        typeText("scribble");
        EXPECT_EQ(fieldText(IDD_HELPTEXT, 1024), "scribble") << "the box is not read-only";
        click(IDOK);
    });
    driver.then([] { click(IDD_HELP); });
    driver.then([&] {
        EXPECT_EQ(fieldText(IDD_HELPTEXT, 1024), paragraph);
        click(IDOK);
    });
    driver.then([] { key(Qt::Key_Escape); });
    EXPECT_EQ(runDataDialog(), 1);
}

// Both identifiers must end the dialog with result 1, so the result alone cannot tell them apart;
// the log shows which one arrived. Comparing the whole log also proves that a single command was
// sent.
TEST_F(DataHelpTest, IdCancelEndsItExactlyAsTheEndButtonDoes) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<WORD> commands;
    };
    const Case cases[] = {
        {"the End Edit Box Help button", [] { click(IDOK); }, {IDOK}},
        {"Escape", [] { key(Qt::Key_Escape); }, {IDCANCEL}},
        {"Enter in the help-text box", [] { key(Qt::Key_Return); }, {IDOK}},
        {"Enter on the button",
         [] {
             key(Qt::Key_Tab);
             key(Qt::Key_Return);
         },
         {IDOK}},
        {"a WM_COMMAND with IDCANCEL", [] { SendMessage(user::activeDialog(), WM_COMMAND, IDCANCEL, 0); }, {IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One test body runs all the cases, so the log has to be emptied for each.
        g_helpCommands.clear();
        driver.then(c.act);
        EXPECT_EQ(runHelpAlone(LoggedHelpProc), 1);
        EXPECT_EQ(g_helpCommands, c.commands);
        EXPECT_EQ(user::activeDialog(), 0);
    }
}

TEST_F(DataHelpTest, TheDisabledCopiesTakeNoInputAndTheListDoesNothing) {
    driver.then([] {
        // Drops whatever was logged while the dialog opened, so the later comparison sees only
        // this step's input.
        g_helpCommands.clear();
        const user::Window* d = user::findWindow(user::activeDialog());
        // Every edit field and push button but the help-text box and the End button is a disabled copy.
        int copies = 0;
        for (const user::Window* c = user::findWindow(d->firstChild); c; c = user::findWindow(c->nextSibling)) {
            QWidget* w = qt::controlWidget(c->handle);
            if (c->id == IDD_LIST || c->id == IDD_HELPTEXT || c->id == IDOK || dynamic_cast<QLabel*>(w)) continue;
            EXPECT_FALSE(w->isEnabled());
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
            ++copies;
        }
        // Guards the loop itself: if the walk or its filter skipped everything, the checks inside
        // would pass without testing anything. A control added to the template may change this
        // number.
        EXPECT_EQ(copies, 9);
        // Sent straight to the disabled field, since it cannot take the focus that typeText()
        // needs.
        QTest::keyClicks(widget(IDD_DATE), QStringLiteral("99"));
        // In the storm data dialog these keys press OK and Cancel. Here those buttons are disabled
        // copies, so neither IDOK nor IDCANCEL may show up in the log.
        key(Qt::Key_O, Qt::AltModifier);
        key(Qt::Key_C, Qt::AltModifier);
        clickListItem(IDD_LIST, 0);
        clickListItem(IDD_LIST, 0, true);
    });
    driver.then([] {
        ASSERT_NE(user::activeDialog(), 0) << "still open";
        EXPECT_EQ(fieldText(IDD_DATE), "19930620");
        EXPECT_EQ(listShown(IDD_LIST), (std::vector<std::string>{kSample}));
        // Three clicks and a double click's worth of input shrink to two commands: the first click
        // selects the row, the next click on the same row changes nothing, and the double click
        // reports itself.
        const std::vector<WORD> fromTheList = {IDD_LIST, IDD_LIST};
        EXPECT_EQ(g_helpCommands, fromTheList) << "only the list's selection and double click, which do nothing";
        // The procedure's results for what it does not act on.
        const HWND hDlg = user::activeDialog();
        EXPECT_EQ(DATAHELPDLGPROC(hDlg, WM_COMMAND, IDD_LIST, 0), 0);
        EXPECT_EQ(DATAHELPDLGPROC(hDlg, WM_COMMAND, IDD_HELPTEXT, 0), 0);
        EXPECT_EQ(DATAHELPDLGPROC(hDlg, WM_COMMAND, IDD_HELP, 0), 0);
        EXPECT_EQ(DATAHELPDLGPROC(hDlg, WM_PAINT, 0, 0), 0);
        // Answers 1 without closing anything, as the procedure is called directly; the Tab round
        // below still needs the open dialog.
        EXPECT_EQ(DATAHELPDLGPROC(hDlg, WM_DESTROY, 0, 0), 1);
        std::vector<int> cycle;
        for (int i = 0; i < 4; ++i) {
            key(Qt::Key_Tab);
            cycle.push_back(focusedId());
        }
        // From the clicked list on in template order, through the only enabled tab stops.
        EXPECT_EQ(cycle, (std::vector<int>{IDD_HELPTEXT, IDOK, IDD_HELPTEXT, IDOK}));
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runHelpAlone(LoggedHelpProc), 1);
}

TEST_F(DataHelpTest, TheStormDataDialogAndTheTableAreAsTheyWereAfterwards) {
    StoreRecord(0, "19930619 12:00 78.00 13.50");
    StoreRecord(1, kSample.c_str());
    StoreStormName("Andrew");
    // Holds the whole table, unused rows and the bytes behind each text included, so the later
    // memcmp also notices a change that the record walk would miss.
    char before[TRACK_ROWS][TRACK_ROW_CHARS];
    std::size_t instancesInside = 0;
    std::vector<std::string> listBefore;
    driver.then([&] {
        // Starts from Storm Name and leaves text in the fields that OK has not stored, so that
        // losing it while the help is open would be noticed.
        for (const char* text : {"a", "b", "c", "d"}) {
            key(Qt::Key_Tab);
            typeText(text);
        }
        listBefore = listShown(IDD_LIST);
        std::memcpy(before, szData, sizeof before);
        click(IDD_HELP);
    });
    driver.then([&] {
        instancesInside = kernel::liveProcInstances();
        clickListItem(IDD_LIST, 0);
        // The click has moved the focus to the list, so these letters go there and not into the
        // help text.
        typeText("scribble");
        key(Qt::Key_Tab);
        key(Qt::Key_Escape);
    });
    driver.then([&] {
        // Closing the help must give the focus back to the button that opened it.
        EXPECT_EQ(focusedId(), IDD_HELP);
        EXPECT_EQ(fieldText(IDD_STORMNAME), "Andrew");
        EXPECT_EQ(fieldText(IDD_DATE), "a");
        EXPECT_EQ(fieldText(IDD_TIME), "b");
        EXPECT_EQ(fieldText(IDD_LONGITUDE), "c");
        EXPECT_EQ(fieldText(IDD_LATITUDE), "d");
        EXPECT_EQ(listShown(IDD_LIST), listBefore);
        EXPECT_EQ(std::memcmp(before, szData, sizeof before), 0) << "the table is untouched";
        // One instance is left because the storm data dialog is still running. While the help was
        // open there were two, a number saved by the step before and checked at the end.
        EXPECT_EQ(kernel::liveProcInstances(), 1u) << "the help dialog's instance is freed";
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(runDataDialog(), 1);
    EXPECT_EQ(instancesInside, 2u) << "the storm data dialog's and the help dialog's";
    EXPECT_STREQ(szData[1], kSample.c_str());
    EXPECT_STREQ(StormName(), "Andrew");
}

}  // namespace
