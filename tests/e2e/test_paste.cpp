// An NHC advisory pasted with Ctrl+V in the real program, from Qt's clipboard through the message
// loop: the position goes in at its place in time, another storm's track is replaced only after
// the questions, and a time the track holds, a full track, an empty clipboard or text that is no
// advisory each leave the track as it was with a message. A saved advisory opens as a paste.
#include "tests/e2e/session.h"
#include "tests/files/fixture.h"
#include "tests/temp_folder.h"

#include "platform/qt/testing.h"
#include "platform/user/peer.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

using namespace zelk;
using namespace zelk::test;

namespace {

// The row the fixture's advisory becomes: its 1100 PM EDT of August 24 is 0300 UTC of August 25,
// and LOCATION 17.7N 72.5W is stored longitude first, as 72.5 17.7.
const char* const kIsaac = "20120825 0300 72.5 17.7 TS 60 990";

// Changes the first match alone. It returns a value, so a missing text cannot stop the test with
// ASSERT: the failure is recorded and the string comes back unchanged.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// Isaac's advisory as the depression's it was six hours before, without its id when asked.
std::string depressionNine(bool withId) {
    // Only the heading and the times are changed, so the depression's row keeps Isaac's position
    // and figures: 500 PM EDT is 2100 UTC of the same day, which gives "20120824 2100 72.5 17.7 TD
    // 60 990".
    std::string s = fixture("tcp-isaac-2012-16.txt");
    s = replaced(s, "TROPICAL STORM ISAAC ADVISORY NUMBER  16", "TROPICAL DEPRESSION NINE ADVISORY NUMBER  15");
    s = replaced(s, "1100 PM EDT FRI AUG 24 2012", "500 PM EDT FRI AUG 24 2012");
    s = replaced(s, "SUMMARY OF 1100 PM EDT...0300 UTC", "SUMMARY OF 500 PM EDT...2100 UTC");
    return withId ? s : replaced(s, "AL092012", "");
}

// Reads rows from 0 up to the first that is no record, so a row left behind a gap would not show.
std::vector<std::string> stored() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

// Writes over the rows from 0 and clears none: a list shorter than the track before it leaves the
// old rows at the end, so call ClearTrack first in that case. The track is marked as saved last
// because StoreRecord makes it a changed one.
void storeTrack(const char* name, const std::vector<std::string>& records) {
    for (std::size_t i = 0; i < records.size(); ++i) StoreRecord(static_cast<int>(i), records[i].c_str());
    StoreStormName(name);
    MarkTrackSaved();
}

// For use inside a script step: it presses the key with the clipboard as it stands, while
// Paste::paste fills the clipboard first and queues both as one step.
void ctrlV() { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_V, Qt::ControlModifier); }

// Compares whole rows, so the position counts only when its time, place and figures are as in
// kIsaac, in whatever row it stands.
bool holdsIsaac() {
    const std::vector<std::string> rows = stored();
    return std::find(rows.begin(), rows.end(), kIsaac) != rows.end();
}

// paste(), answer() and script.on...() only queue steps, which run in that order once run() starts
// the program. A call made directly in a test's body, such as storeTrack, therefore happens before
// the first step, and a change meant to come between two pastes has to be queued as a step of its
// own.
class Paste : public ProgramTest {
protected:
    Script script;

    // The clipboard belongs to the application, not to the test, so text left on it would still be
    // there for the next one.
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        ProgramTest::TearDown();
    }
    // The text copied, then Ctrl+V on the map.
    void paste(const std::string& text) {
        // The text is captured by value: the step runs after paste() has returned, when the
        // caller's temporary string is gone.
        script.onMain([text] {
            if (text.empty())
                QGuiApplication::clipboard()->clear();
            else
                QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
            QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_V, Qt::ControlModifier);
        });
    }
    // The texts are pieces to be found in the message, not the whole of it. With no message box
    // open the step ends before pressButton; a piece that is missing is reported and the button is
    // still pressed, so the program can go on.
    void answer(std::vector<std::string> texts, QMessageBox::StandardButton button) {
        script.onCommon([texts, button] {
            ASSERT_NE(messageBox(), nullptr) << commonTitle();
            for (const std::string& t : texts)
                EXPECT_NE(messageText().find(t), std::string::npos) << t << " in: " << messageText();
            pressButton(button);
        });
    }
    // Call it last: the close is queued behind the steps already there, and the program's loop
    // ends with it. A step left over means that a window or question the test waited for did not
    // come.
    void run() {
        closeMainWindow(script);
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
};

TEST_F(Paste, AnAdvisoryOnAnEmptyTrackIsDrawnAndNamesTheTrack) {
    paste(fixture("tcp-isaac-2012-16.txt"));
    script.onMain([] {
        EXPECT_EQ(stored(), std::vector<std::string>{kIsaac});
        EXPECT_STREQ(StormName(), "Isaac 2012");
        EXPECT_EQ(shownTitle(hWndMain), "Isaac 2012");
        // Looks at the drawn surface as well as the stored row; the place to look is worked out
        // from the client area as it is at this moment.
        EXPECT_EQ(unmarkedGlyphPixels(mainSurface(), projected(clientOf(hWndMain), 72.5f, 17.7f)), "");
        EXPECT_TRUE(TrackChanged());
        EXPECT_STREQ(TrackSource(), "NHC advisories");
    });
    // the forecast/advisory of another storm: its question, answered No, changes nothing
    paste(fixture("tcm-lee-2023-23.txt"));
    answer({"The track on the map is Isaac 2012. Start a new track for Lee 2023?"}, QMessageBox::No);
    script.onMain([] { EXPECT_EQ(stored(), std::vector<std::string>{kIsaac}); });
    run();
}

// West and north count as positive, so 10.0S 150.0E is stored as -150.0 -10.0. The message only
// informs: the row is in the track and the track has its name although the map cannot show the
// position.
TEST_F(Paste, AnAdvisoryOffTheMapIsAddedAndThenTold) {
    paste(replaced(fixture("tcp-isaac-2012-16.txt"), "LOCATION...17.7N 72.5W", "LOCATION...10.0S 150.0E"));
    answer({"Isaac 2012's position of 20120825 0300 is not on this map (100\u00b0 W to 60\u00b0 W, 14\u00b0 N to 40\u00b0 N)."},
           QMessageBox::Ok);
    script.onMain([] {
        EXPECT_EQ(stored(), std::vector<std::string>{"20120825 0300 -150.0 -10.0 TS 60 990"});
        EXPECT_STREQ(StormName(), "Isaac 2012");
    });
    run();
}

TEST_F(Paste, ADepressionsTrackTakesTheNameTheStormIsGiven) {
    for (bool withId : {true, false}) {
        SCOPED_TRACE(withId ? "the depression's advisory with its id" : "without its id");
        // The second round begins with the Isaac track the first one left, so it has to be emptied
        // before the depression can start a track again.
        script.onMain([] { ClearTrack(); });
        paste(depressionNine(withId));
        script.onMain([] {
            EXPECT_EQ(stored(), std::vector<std::string>{"20120824 2100 72.5 17.7 TD 60 990"});
            EXPECT_EQ(shownTitle(hWndMain), "Nine 2012");
            // Marked as saved here so that the TrackChanged check after the next paste speaks for
            // that paste and not for this one.
            MarkTrackSaved();
        });
        // no question: the next advisory is the same storm's, by its new name
        paste(fixture("tcp-isaac-2012-16.txt"));
        script.onMain([] {
            EXPECT_EQ(messageBox(), nullptr) << messageText();
            EXPECT_EQ(stored(), (std::vector<std::string>{"20120824 2100 72.5 17.7 TD 60 990", kIsaac}));
            EXPECT_STREQ(StormName(), "Isaac 2012");
            EXPECT_EQ(shownTitle(hWndMain), "Isaac 2012");
            EXPECT_TRUE(TrackChanged());
        });
    }
    // another storm still asks, and No keeps the depression's track and name
    script.onMain([] {
        // The loop left two rows and storeTrack writes just one; without the clearing, Isaac's row
        // would stay behind the depression's as row 1.
        ClearTrack();
        storeTrack("Nine 2012", {"20120824 2100 72.5 17.7 TD 60 990"});
    });
    paste(fixture("tcm-lee-2023-23.txt"));
    answer({"The track on the map is Nine 2012. Start a new track for Lee 2023?"}, QMessageBox::No);
    script.onMain([] {
        EXPECT_EQ(stored(), std::vector<std::string>{"20120824 2100 72.5 17.7 TD 60 990"});
        EXPECT_STREQ(StormName(), "Nine 2012");
        EXPECT_FALSE(TrackChanged());
    });
    run();
}

TEST_F(Paste, TheMapsMenuPastesTheAdvisoryAsCtrlVDoes) {
    // The clipboard is filled in the step itself because paste() would also press Ctrl+V, and the
    // menu's command must be what brings the advisory in.
    script.onMain([] {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(fixture("tcm-lee-2023-23.txt").c_str()));
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F10, Qt::ShiftModifier);
    });
    script.onPopup([] { popupKey(Qt::Key_A); });
    script.onMain([] {
        EXPECT_EQ(stored(), std::vector<std::string>{"20230911 0300 62.2 22.6 HU 105 950"});
        EXPECT_EQ(shownTitle(hWndMain), "Lee 2023");
    });
    run();
}

TEST_F(Paste, ThePositionGoesInAtItsPlaceInTimeAfterRecordsOfNoTime) {
    // 0300 of August 25 falls between 2100 of the 24th and 09:00 of the 25th, so the new row
    // becomes row 1. Times count with or without a colon, and the typed row without a time stays
    // last.
    storeTrack("isaac 2012", {"20120824 2100 71.0 17.0", "20120825 09:00 73.6 18.2", "typed by hand 74 19"});
    paste(fixture("tcp-isaac-2012-16.txt"));
    script.onMain([] {
        EXPECT_EQ(stored(), (std::vector<std::string>{"20120824 2100 71.0 17.0", kIsaac, "20120825 09:00 73.6 18.2",
                                                      "typed by hand 74 19"}));
        EXPECT_STREQ(StormName(), "isaac 2012") << "the name in any case is the same storm's";
        EXPECT_TRUE(TrackChanged());
        EXPECT_STREQ(TrackSource(), "") << "typed positions are of no NHC source";
    });
    run();
}

// Names compare in any case as the readers fold them, accented letters too (Windows-1252): a
// track named "\xE9MILE 2012" is the storm the advisory of Tropical Storm \xC9mile names.
TEST_F(Paste, AnAccentedNameInAnyCaseIsTheSameStorm) {
    // The escape ends at the M, which is no hex digit. The bytes E9 and C9 are the small and
    // capital letter in Latin-1 as well, so paste() hands them over unchanged. The track keeps its
    // own spelling after the match.
    storeTrack("\xE9MILE 2012", {"20120824 2100 71.0 17.0"});
    paste(replaced(fixture("tcp-isaac-2012-16.txt"), "TROPICAL STORM ISAAC ADVISORY", "TROPICAL STORM \xC9MILE ADVISORY"));
    script.onMain([] {
        EXPECT_EQ(stored(), (std::vector<std::string>{"20120824 2100 71.0 17.0", kIsaac})) << "added without a question";
        EXPECT_STREQ(StormName(), "\xE9MILE 2012");
    });
    run();
}

TEST_F(Paste, ATimeTheTrackHoldsAFullTrackAndTextThatIsNoAdvisoryChangeNothing) {
    // The same time as the advisory's 0300, written with a colon, but another place: the time
    // alone decides, and the row already held is not replaced.
    const std::vector<std::string> isaac = {"20120825 03:00 72.4 17.6"};
    storeTrack("Isaac 2012", isaac);
    paste(fixture("tcp-isaac-2012-16.txt"));
    answer({std::string("The advisory's position ") + kIsaac + " was not added.",
            "The track already holds a position at 20120825 0300."},
           QMessageBox::Ok);
    // The heading makes this an advisory but the summary is left out, so the message names what is
    // lacking; the track row pasted next is refused as no advisory at all.
    paste("TROPICAL STORM ISAAC ADVISORY NUMBER 16\n1100 PM EDT FRI AUG 24 2012\nLOCATION...17.7N 72.5W\n");
    answer({"The clipboard's text cannot be plotted.", "This text is an NHC advisory, but it has no SUMMARY block."},
           QMessageBox::Ok);
    paste("19930620 07:00 79.20 14.07");
    answer({"This text is not an NHC advisory"}, QMessageBox::Ok);
    // 65,536 spaces are the whole limit by themselves, so the text is too long whatever the
    // fixture's length, even though it begins with a good advisory.
    paste(fixture("tcp-isaac-2012-16.txt") + std::string(64 * 1024, ' '));
    answer({"This text is longer than 64 KiB, far longer than an NHC advisory."}, QMessageBox::Ok);
    paste("");
    answer({"The clipboard holds no text.\n\nCopy an NHC advisory, then press Ctrl+V on the map."}, QMessageBox::Ok);
    script.onMain([isaac] {
        EXPECT_EQ(stored(), isaac);
        EXPECT_FALSE(TrackChanged());
        std::vector<std::string> full;
        // The dates run from the 10th to the 29th and start again, each at 1200. None is at 0300
        // of the 25th, so the refusal can only come from the full track and not from a time
        // already held.
        for (int i = 0; i < TRACK_RECORD_ROWS; ++i)
            full.push_back("201208" + std::to_string(10 + i % 20) + " 1200 70 20");
        storeTrack("Isaac 2012", full);
    });
    paste(fixture("tcp-isaac-2012-16.txt"));
    answer({"was not added.\n\nThe track holds 99 positions, as many as it can."}, QMessageBox::Ok);
    script.onMain([] {
        EXPECT_EQ(stored().size(), 99u);
        EXPECT_FALSE(TrackChanged());
    });
    run();
}

// An owner that takes its time holds up only the paste: the window repaints and takes keys
// meanwhile, a second Ctrl+V does nothing, and an owner that never answers is told as such.
TEST_F(Paste, CtrlVWaitsForTheTextWithoutHoldingUpTheWindow) {
    // Declared in the test's body and captured by reference, which holds because run() works
    // through the steps before the body ends.
    qt::HeldClipboard held;
    script.onMain([] { ctrlV(); });
    int paintsBefore = 0;
    script.onMain([&] {
        EXPECT_TRUE(held.waiting());
        EXPECT_EQ(stored(), std::vector<std::string>{});
        // Counted before the resize and compared in the next step: the loop needs a turn in
        // between to deliver the paint.
        paintsBefore = static_cast<int>(calls::of(calls::Call::BeginPaint, hWndMain).size());
        topOf(hWndMain)->resize(topOf(hWndMain)->width() + 40, topOf(hWndMain)->height() + 30);
        ctrlV();
    });
    script.onMain([&] {
        EXPECT_GT(static_cast<int>(calls::of(calls::Call::BeginPaint, hWndMain).size()), paintsBefore)
            << "painted at its new size while the paste waits";
        EXPECT_EQ(held.starts(), 1) << "the second Ctrl+V asked for nothing";
        // The text arrives only now, so the row is looked for in the following step and not in
        // this one.
        held.answer(fixture("tcp-isaac-2012-16.txt"));
    });
    script.onMain([&] {
        EXPECT_EQ(stored(), std::vector<std::string>{kIsaac});
        EXPECT_EQ(unmarkedGlyphPixels(mainSurface(), projected(clientOf(hWndMain), 72.5f, 17.7f)), "");
        ctrlV();
    });
    script.onMain([&] {
        ASSERT_TRUE(held.waiting());
        held.neverAnswer();
    });
    answer({"The program holding the clipboard did not answer."}, QMessageBox::Ok);
    script.onMain([&] {
        EXPECT_EQ(stored(), std::vector<std::string>{kIsaac});
        // Ctrl+V was pressed three times, but the press made during the first wait started no
        // request.
        EXPECT_EQ(held.starts(), 2);
    });
    run();
}

// Whatever may change the track, or opens the map's menu over it, gives up a paste still waiting.
TEST_F(Paste, AChangeToTheTrackGivesUpAPasteStillWaiting) {
    qt::HeldClipboard held;
    TempFolder folder{"e2e-paste"};
    const fs::path andrew = folder / "andrew.trk";
    std::ofstream(andrew, std::ios::binary) << "ZELKMAP track 1\nAndrew\n19930620 07:00 79.20 14.07\n";
    const std::string name = andrew.string();
    // Each entry's steps() queues what the user does; it runs while the script is being built, not
    // while the program runs. The order matters: the last entry stores row 1 behind the row 0 that
    // the file handed over brings.
    const struct {
        const char* name;
        std::function<void()> steps;
    } changes[] = {
        {"New",
         [&] {
             script.onMain([] { clickBar("&File"); });
             script.onPopup([] { clickPopupItem("&New"); });
         }},
        {"Open",
         [&] {
             // Escape leaves the track as it was, yet the paste is given up all the same: asking
             // for a file is enough, whether or not one is opened.
             script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_O, Qt::ControlModifier); });
             script.onCommon([] { pressEscape(); });
         }},
        {"STORM DATA",
         [&] {
             script.onMain([] { clickBar("&Edit"); });
             script.onDialog([] { key(Qt::Key_Escape); });
         }},
        {"the map's menu",
         [&] {
             script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F10, Qt::ShiftModifier); });
             script.onPopup([] { QTest::keyClick(openPopup(), Qt::Key_Escape); });
         }},
        {"a file handed over",
         [&] {
             script.onMain([name] {
                 // The size is one more than the name's length so that the terminating null goes
                 // along with it.
                 ASSERT_TRUE(user::receiveCopyData("ZELKMAP", CD_OPENFILE,
                                                   std::span<const char>(name.c_str(), name.size() + 1)));
             });
         }},
        {"a close given up at its question",
         [&] {
             script.onMain([] {
                 // The added row makes the track a changed one, so the close stops at its
                 // question; Cancel then keeps the window for the steps that follow.
                 StoreRecord(1, "19930620 13:00 80.01 17.29");
                 requestClose(hWndMain);
             });
             script.onCommon([] { pressButton(QMessageBox::Cancel); });
         }},
    };
    for (const auto& c : changes) {
        const std::string what = c.name;
        script.onMain([] { ctrlV(); });
        script.onMain([&held, what] { EXPECT_TRUE(held.waiting()) << what; });
        c.steps();
        script.onMain([&held, what] {
            EXPECT_FALSE(held.waiting()) << what << ": the paste gave up";
            // The owner answers late on purpose: a paste that was given up must not add its row
            // when the text comes after all, which the next step checks.
            held.answer(fixture("tcp-isaac-2012-16.txt"));
        });
        script.onMain([what] { EXPECT_FALSE(holdsIsaac()) << what; });
    }
    script.onMain([] {
        EXPECT_STREQ(StormName(), "Andrew") << "the file handed over is the track";
        MarkTrackSaved();
    });
    run();
}

// The limit of an advisory is on what the clipboard's owner sent, before its lines became CR LF
// and its UTF-8 became 8-bit text.
TEST_F(Paste, TheLimitCountsTheBytesTheOwnerSent) {
    const std::string advisory = fixture("tcp-isaac-2012-16.txt");
    // 61,952 bytes plus 4,121 added carriage returns make 66,073, which is 537 over the limit of
    // 65,536. Counting after the line ends were changed would refuse a text that has to be
    // accepted.
    std::string lines = advisory;  // 60.5 KiB as sent, 4,121 line ends: 64.5 KiB with CR LF
    const auto ends = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    while (ends(lines) < 4121) lines += "\n";
    // The spaces go in right behind the advisory, before the added line ends, so its own lines
    // stay intact. The text must not be longer than 61,952 bytes by then, or the unsigned
    // subtraction wraps round.
    lines.insert(advisory.size(), 61952 - lines.size(), ' ');
    ASSERT_EQ(lines.size(), 61952u);
    ASSERT_EQ(ends(lines), 4121);
    // The opposite case: each accented letter is two bytes in UTF-8 and one in 8-bit text, so a
    // count made after the conversion would let this one pass.
    std::string accents = advisory;  // 66 KB as sent in UTF-8, half that as 8-bit text
    while (accents.size() <= 66000) accents += "\xC3\xA9";
    const struct {
        const char* name;
        std::string sent;
        bool added;
    } cases[] = {{"lines", lines, true}, {"accents", accents, false}};
    for (const auto& c : cases) {
        const std::string what = c.name;
        const QString text = QString::fromUtf8(c.sent.data(), static_cast<qsizetype>(c.sent.size()));
        script.onMain([text] {
            // The first case leaves Isaac's row in the track; without the clearing, the second
            // would find it there and seem to have added it.
            ClearTrack();
            QGuiApplication::clipboard()->setText(text);
            ctrlV();
        });
        // Only the refused text brings up a message, so only that case queues an answer; one
        // queued for the other would wait for a box that does not come.
        if (!c.added) answer({"This text is longer than 64 KiB, far longer than an NHC advisory."}, QMessageBox::Ok);
        script.onMain([what, added = c.added] { EXPECT_EQ(holdsIsaac(), added) << what; });
    }
    run();
}

TEST_F(Paste, AnotherStormsTrackIsReplacedOnlyAfterBothQuestions) {
    storeTrack("Katrina 2005", {"20050825 2230 80.1 26.0"});
    // storeTrack marks the track as saved, so this later row is what makes the second question,
    // the one about unsaved changes, appear.
    script.onMain([] { StoreRecord(1, "20050826 0000 80.3 25.9"); });  // a change not yet saved
    paste(fixture("tcp-isaac-2012-16.txt"));
    answer({"The track on the map is Katrina 2005. Start a new track for Isaac 2012?"}, QMessageBox::Yes);
    // Cancel in the question about the changes keeps everything
    answer({"The track has changed since it was last opened or saved."}, QMessageBox::Cancel);
    // Yes to the first question has changed nothing yet: both of Katrina's rows are still there
    // after Cancel in the second, and the next paste asks from the beginning.
    script.onMain([] { EXPECT_EQ(stored().size(), 2u); });
    paste(fixture("tcp-isaac-2012-16.txt"));
    answer({"Start a new track for Isaac 2012?"}, QMessageBox::Yes);
    answer({"Save the changes?"}, QMessageBox::No);
    script.onMain([] {
        EXPECT_EQ(stored(), std::vector<std::string>{kIsaac});
        EXPECT_EQ(shownTitle(hWndMain), "Isaac 2012");
        EXPECT_EQ(std::string(szFileName), "") << "a new track, of no file";
        EXPECT_TRUE(TrackChanged());
    });
    run();
}

TEST_F(Paste, FileOpenOfASavedAdvisoryAddsItsPositionAndKeepsTheTracksFile) {
    const TempFolder folder("e2e-paste");
    const fs::path dir = folder.path();
    const fs::path advisory = dir / "isaac-16.txt";
    std::ofstream(advisory, std::ios::binary) << fixture("tcp-isaac-2012-16.txt");
    storeTrack("Isaac 2012", {"20120824 2100 71.0 17.0"});
    // Gives the track a file of its own without opening one; that name must still be there after
    // the advisory has been opened.
    std::snprintf(szFileName, FILE_NAME_CHARS, "%s", (dir / "isaac.trk").c_str());
    script.onMain([] { clickBar("&File"); });
    script.onPopup([] { clickPopupItem("&Open..."); });
    script.onCommon([advisory] {
        ASSERT_NE(fileDialog(), nullptr) << messageText();
        typeFileName(advisory.string());
    });
    script.onMain([dir] {
        // The advisory's row joins the track as a paste would add it, with no question since the
        // storm is the same, instead of replacing the track as opening a track file does.
        EXPECT_EQ(stored(), (std::vector<std::string>{"20120824 2100 71.0 17.0", kIsaac}));
        EXPECT_EQ(std::string(szFileName), (dir / "isaac.trk").string()) << "Save never writes over the advisory";
        EXPECT_TRUE(TrackChanged());
    });
    run();
    fs::remove_all(dir);
}

}  // namespace
