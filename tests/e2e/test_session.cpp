// The whole program as a user works it: the menu bar, the storm data dialog and the About box
// through the real widgets, and what the main window shows afterwards.
#include "tests/e2e/session.h"

#include <array>

using namespace zelk;
using namespace zelk::test;
using calls::Call;

namespace {

// These are the numeric form of the longitude and latitude that enterTheSample types as text. The
// two must change together, or the tests look for the marker where the program did not draw it.
constexpr float kSampleLon = 79.20f;
constexpr float kSampleLat = 14.07f;

// Both counters run over the whole call log, paints from start-up included. A single value
// therefore says little: tests read one in an earlier step and compare a later reading with it.
int paintsOfMain() { return static_cast<int>(calls::of(Call::BeginPaint, hWndMain).size()); }
int invalidationsOfMain() { return static_cast<int>(calls::of(Call::InvalidateRect, hWndMain).size()); }

// RECT is a plain Windows structure with no equality operator, so the four edges are compared
// here.
bool sameRect(RECT a, RECT b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

using Track = std::array<std::array<char, TRACK_ROW_CHARS>, TRACK_ROWS>;

// Copies whole rows with memcpy rather than as strings, so a comparison of two copies also sees
// bytes changed after a row's terminating zero. The storm-name row is among the rows copied.
Track trackNow() {
    Track t{};
    for (int i = 0; i < TRACK_ROWS; ++i) std::memcpy(t[i].data(), szData[i], TRACK_ROW_CHARS);
    return t;
}

// Fixture for tests written as a queue of steps. The test body only queues lambdas for the main
// window, a popup menu, a dialog or a common dialog; they execute later, while run() has the
// program going. Anything a step captures by reference must therefore live until run() returns,
// and a value one step reads for another must be declared outside both. An ASSERT inside a step
// leaves only that lambda, so the steps after it still take place.
class Session : public ProgramTest {
protected:
    Script script;
    gdi::Surface bare;  // the bare map, as the first paint left it
    // The client area at the first paint. It is not updated when a test resizes the window, so
    // positions at another size need a rectangle of their own.
    RECT client{};

    // The first thing a run does: takes in what the first paint showed.
    void rememberTheBareMap() {
        script.onMain([this] {
            bare = mainSurface();
            client = clientOf(hWndMain);
            // The surface must match the client area exactly, because projected() gives positions
            // in client coordinates and the pixel checks use them directly on the surface.
            ASSERT_EQ(bare.width, client.right);
            ASSERT_EQ(bare.height, client.bottom);
        });
    }

    // Edit on the menu bar; in the storm data dialog a storm name typed over the one shown, the
    // four fields of a record, OK, and then Cancel.
    void enterRecord(const char* name, std::array<const char*, 4> fields) {
        // This function returns before its steps run, so the lambdas copy the pointers and not the
        // characters. The strings passed in must outlive run(), as literals do.
        script.onMain([] { clickBar("&Edit"); });
        script.onDialog([name, fields] {
            EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "STORM DATA");
            ASSERT_EQ(focusedId(), IDD_STORMNAME) << "the first tab stop has the focus";
            EXPECT_FALSE(user::isWindowEnabled(hWndMain)) << "the owner is disabled";
            // Empties the field of a name of up to 20 characters. With a shorter one, such as
            // Andrew from an earlier record, the presses left over find nothing to delete.
            for (int i = 0; i < 20; ++i) key(Qt::Key_Backspace);
            typeText(name);
            // Relies on the tab order: from the storm name, four Tabs reach date, time, longitude
            // and latitude, which is the order the caller must give the fields in.
            for (const char* field : fields) {
                key(Qt::Key_Tab);
                typeText(field);
            }
            // OK adds the record and keeps the dialog open, which is why the next step is again a
            // dialog step.
            click(IDOK);
        });
        script.onDialog([fields] {
            // The list shows the fields joined by single spaces, so the sample reads "19930620
            // 07:00 79.20 14.07". A new record goes to the end, hence back().
            const std::string record = std::string(fields[0]) + " " + fields[1] + " " + fields[2] + " " + fields[3];
            EXPECT_EQ(listShown(IDD_LIST).back(), record);
            // Cancel ends the dialog and is also what stores the typed storm name; the record
            // itself was stored by OK.
            click(IDCANCEL);
        });
    }
    void enterTheSample(const char* name) { enterRecord(name, {"19930620", "07:00", "79.20", "14.07"}); }

    // Queues the closing of the window, so it belongs after a test's other steps and before run().
    void closeTheWindow() {
        closeMainWindow(script);
    }

    // Runs the program through the script; a normal run ends with 1 and every step taken.
    void run() {
        EXPECT_EQ(runProgram(), 1);
        // Without this check a program that ended early would pass, its remaining expectations
        // never having been executed.
        EXPECT_EQ(script.stepsLeft(), 0u);
    }
};

// Checks the tests' helper projected() against fixed numbers, since the marker checks below take
// their expected positions from it. With the height cut from 375 to 200 the sample keeps x 287
// while y goes from 358 to 191, so each axis follows its own extent. Doubling both extents gives
// 573 and 715, not 574 and 716: positions have to be worked out for the actual size and cannot be
// scaled from another one.
TEST(Projection, TheTestsOwnRuleGivesTheWorkedPositions) {
    const struct {
        RECT client;
        float lon, lat;
        int x, y;
    } cases[] = {
        {{0, 0, 565, 375}, kSampleLon, kSampleLat, 287, 358},
        {{0, 0, 565, 375}, 80.01f, 17.29f, 275, 313},
        {{0, 0, 565, 375}, 100.05f, 40.05f, 0, 0},
        {{0, 0, 565, 200}, kSampleLon, kSampleLat, 287, 191},
        {{0, 0, 1130, 750}, kSampleLon, kSampleLat, 573, 715},
    };
    for (const auto& c : cases) {
        const POINT p = projected(c.client, c.lon, c.lat);
        EXPECT_EQ(p.x, c.x) << c.client.right << "x" << c.client.bottom;
        EXPECT_EQ(p.y, c.y) << c.client.right << "x" << c.client.bottom;
    }
}

TEST_F(Session, EditPlotsTheSampleWhereTheProjectionPutsItAndNamesTheWindow) {
    rememberTheBareMap();
    int invalidationsBefore = 0;
    // The count has to be read inside a step, because the window does not exist while the test
    // body is queuing.
    script.onMain([&] { invalidationsBefore = invalidationsOfMain(); });
    enterTheSample("Andrew");
    script.onMain([&] {
        const std::vector<calls::Entry> invalidated = calls::of(Call::InvalidateRect, hWndMain);
        // Exactly one more, although both OK and Cancel were pressed: storing a record invalidates
        // nothing, and the single refresh follows the end of the dialog.
        ASSERT_EQ(static_cast<int>(invalidated.size()), invalidationsBefore + 1);
        EXPECT_TRUE(sameRect(invalidated.back().rect, client)) << "the whole client area, once the dialog ended";
        EXPECT_FALSE(invalidated.back().dialogRunning);

        const POINT at = projected(client, kSampleLon, kSampleLat);
        const gdi::Surface now = mainSurface();
        // The helper returns a text about marker pixels that are missing, so an empty string means
        // the whole glyph is there.
        EXPECT_EQ(unmarkedGlyphPixels(now, at), "")
            << "marker at (" << at.x << "," << at.y << ") in a client of " << client.right << "x" << client.bottom;
        // The complement of the check above: the points in the list are where markers are allowed,
        // and outside them the picture must equal the bare map. Together the two show that the
        // marker is complete and that nothing else was drawn.
        EXPECT_EQ(differingPixels(bare, now, {at}), 0) << "nothing but the marker is drawn over the map";
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
        EXPECT_EQ(shownTitle(hWndMain), "Andrew") << "the title the window system shows";
    });
    // The far corner of the plot area lies on both margins, so it shows them to the pixel.
    enterRecord("Andrew", {"19930621", "13:00", "60.00", "14.00"});
    // The second record must add to the first, so both markers are looked for and both are allowed
    // for in the comparison with the bare map.
    script.onMain([&] {
        const POINT sample = projected(client, kSampleLon, kSampleLat);
        const POINT corner = projected(client, 60.0f, 14.0f);
        const gdi::Surface now = mainSurface();
        EXPECT_EQ(unmarkedGlyphPixels(now, sample), "") << "every stored position is drawn again";
        EXPECT_EQ(unmarkedGlyphPixels(now, corner), "") << "marker at (" << corner.x << "," << corner.y << ")";
        EXPECT_EQ(differingPixels(bare, now, {sample, corner}), 0);
    });
    closeTheWindow();
    run();
}

// The Ctrl keys through the real message loop: each gives its command in the main window, and
// none does anything inside a dialog or with a menu open; no key gives New or Exit.
TEST_F(Session, TheCtrlKeysGiveTheirCommandsInTheMainWindowOnly) {
    // Sends the key straight to the main window's client widget, whereas key() is what the steps
    // inside a dialog use.
    const auto ctrl = [](Qt::Key k, Qt::KeyboardModifiers more = Qt::NoModifier) {
        QTest::keyClick(topOf(hWndMain)->client(), k, Qt::ControlModifier | more);
    };
    HWND first = 0;
    script.onMain([&] { ctrl(Qt::Key_E); });
    script.onDialog([&] {
        first = user::activeDialog();
        EXPECT_EQ(user::testing::windowTitle(first), "STORM DATA");
        // The keys are pressed in one step and their effect is looked for in the next, so that a
        // command wrongly posted by one of them has had time to be carried out.
        for (Qt::Key k : {Qt::Key_O, Qt::Key_S, Qt::Key_P, Qt::Key_E}) key(k, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    });
    // A step for whichever window is up. If a key had opened another dialog, a step tied to the
    // expected window might not get its turn, while this one runs and reports it. The second
    // lambda is the condition for taking the step, here always met.
    script.onAny(
        [&] {
            EXPECT_EQ(commonDialog(), nullptr) << "no dialog from a Ctrl key inside the dialog";
            EXPECT_EQ(user::activeDialog(), first) << "no second STORM DATA";
            // The name typed here and stored by Escape also shows that the focus is still in the
            // Storm Name field and that the Ctrl keys left no text in it: the next step expects
            // exactly "Kevin".
            typeText("Kevin");
            key(Qt::Key_Escape);
        },
        [] { return true; });
    script.onMain([] {
        EXPECT_EQ(std::string(StormName()), "Kevin");
        MarkTrackSaved();  // so Open asks no question first
        altKey(Qt::Key_F);
    });
    script.onPopup([] {
        for (Qt::Key k : {Qt::Key_E, Qt::Key_O, Qt::Key_P}) QTest::keyClick(openPopup(), k, Qt::ControlModifier);
    });
    script.onAny(
        [] {
            EXPECT_EQ(user::activeDialog(), 0) << "no STORM DATA from a Ctrl key in an open menu";
            EXPECT_EQ(commonDialog(), nullptr);
            // The menu may or may not have survived the Ctrl keys; it is closed if it is still
            // open, so that the steps for the main window can go on.
            if (openPopup()) QTest::keyClick(openPopup(), Qt::Key_Escape);
        },
        [] { return true; });
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers more;
        const char* title;
    } commands[] = {
        {Qt::Key_O, Qt::NoModifier, "Open Track"},
        {Qt::Key_S, Qt::NoModifier, "Save Track As"},  // a track of no file: Save asks for a name
        {Qt::Key_S, Qt::ShiftModifier, "Save Track As"},
        {Qt::Key_P, Qt::NoModifier, "Print"},
    };
    // The lambdas capture c by reference, which is sound because it refers to an element of
    // commands, and that array lives until the test ends, after run().
    for (const auto& c : commands) {
        // The condition holds the key back until no popup is open, since a Ctrl key does nothing
        // while a menu is.
        script.onMain([&] { ctrl(c.key, c.more); }, [] { return openPopup() == nullptr; });
        script.onCommon([&] {
            EXPECT_EQ(commonTitle(), c.title);
            pressEscape();
        });
    }
    script.onMain([&] {
        // Had one of these keys given New or Exit, the next step would find the name Kevin cleared
        // or the window gone.
        ctrl(Qt::Key_N);
        ctrl(Qt::Key_Q);
        ctrl(Qt::Key_X);
    });
    script.onMain([] {
        EXPECT_EQ(std::string(StormName()), "Kevin") << "no key gives New";
        EXPECT_TRUE(user::isWindow(hWndMain)) << "no key gives Exit";
    });
    closeTheWindow();
    run();
}

// F10 opens the File menu as Alt+F does, its first item chosen; Escape closes it, choosing nothing.
TEST_F(Session, F10OpensTheFileMenuAsAltFDoesAndEscapeClosesIt) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } ways[] = {{Qt::Key_F10, Qt::NoModifier}, {Qt::Key_F, Qt::AltModifier}};
    // As the steps run after the loop, way must refer to something longer-lived than the loop: it
    // is an element of the array above.
    for (const auto& way : ways) {
        script.onMain([&] { QTest::keyClick(topOf(hWndMain)->client(), way.key, way.mods); });
        script.onPopup([] {
            QMenu* file = findAction(topOf(hWndMain)->menuBar()->actions(), "&File")->menu();
            EXPECT_EQ(openPopup(), file);
            EXPECT_TRUE(file->isVisible());
            // An ASSERT, because the next line dereferences the active action.
            ASSERT_NE(file->activeAction(), nullptr);
            EXPECT_EQ(file->activeAction()->text(), QStringLiteral("&New"));
            popupKey(Qt::Key_Escape);
        });
        // Waits for the popup to be gone before looking; neither a dialog nor a common dialog may
        // have followed, which shows that Escape chose no item.
        script.onMain(
            [] {
                EXPECT_FALSE(findAction(topOf(hWndMain)->menuBar()->actions(), "&File")->menu()->isVisible());
                EXPECT_EQ(user::activeDialog(), 0);
                EXPECT_EQ(commonDialog(), nullptr);
            },
            [] { return openPopup() == nullptr; });
    }
    closeTheWindow();
    run();
}

// Runs New twice: once on a changed track, where the save question comes first, and once on the
// track it has just emptied, where no question is expected and so no step answers one.
TEST_F(Session, NewClearsTheTrackAndAfterTheNextPaintTheTitle) {
    rememberTheBareMap();
    enterTheSample("Andrew");
    script.onMain([] {
        ASSERT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
        clickBar("&File");
    });
    // Declared here because the popup step writes it and the main window steps read it, and it is
    // set again before the second New.
    int paintsBefore = 0;
    script.onPopup([&] {
        // Read with the menu open and before New is chosen, so the paint counted later cannot be
        // the one that followed the data dialog.
        paintsBefore = paintsOfMain();
        clickPopupItem("&New");
    });
    // the sample typed is a change: the save question first, and No gives it up
    script.onCommon([] {
        EXPECT_NE(messageText().find("Save the changes?"), std::string::npos) << messageText();
        pressButton(QMessageBox::No);
    });
    script.onMain([&] {
        EXPECT_TRUE(trackIsEmpty()) << "every row, the storm-name row among them";
        EXPECT_GT(paintsOfMain(), paintsBefore);
        // The title follows the storm name at a paint, so the empty title is expected only
        // together with the newer paint checked above.
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "");
        EXPECT_EQ(shownTitle(hWndMain), "");
        EXPECT_EQ(differingPixels(bare, mainSurface()), 0) << "the bare map again";
        paintsBefore = paintsOfMain();
        altKey(Qt::Key_F);
    });
    // New on an empty track: the map is painted again all the same.
    script.onPopup([] { popupKey(Qt::Key_N); });
    script.onMain([&] {
        EXPECT_GT(paintsOfMain(), paintsBefore);
        EXPECT_TRUE(sameRect(calls::of(Call::InvalidateRect, hWndMain).back().rect, client));
        EXPECT_EQ(differingPixels(bare, mainSurface()), 0);
    });
    closeTheWindow();
    run();
}

// The three ways out of the About box, each in its own run of the box.
enum class AboutExit { OkButton, Enter, Escape };

TEST_F(Session, AboutEndsWithOkEnterOrEscapeAndInvalidatesNothing) {
    rememberTheBareMap();
    enterTheSample("Andrew");
    // What each run of the box starts from; the steps run after this loop has ended.
    struct Before {
        std::size_t log = 0;
        int windows = 0;
    };
    // One element for each way out. The steps hold references into this array, whose elements
    // never move, and at() throws if a way is added to the loop without making room for it here.
    std::array<Before, 3> before{};
    std::size_t nth = 0;
    for (const AboutExit how : {AboutExit::OkButton, AboutExit::Enter, AboutExit::Escape}) {
        Before& b = before.at(nth++);
        script.onMain([&b] {
            b.log = calls::log().size();
            b.windows = user::testing::liveWindowCount();
            altKey(Qt::Key_H);
        });
        script.onPopup([] { popupKey(Qt::Key_A); });
        script.onDialog([] {
            const HWND hDlg = user::activeDialog();
            EXPECT_EQ(user::testing::windowTitle(hDlg), "ABOUT");
            EXPECT_EQ(focusedId(), IDOK) << "its only tab stop";
            EXPECT_FALSE(user::isWindowEnabled(hWndMain)) << "the owner is disabled";
            // Any other command leaves it open.
            SendMessage(hDlg, WM_COMMAND, IDM_ABOUT, 0);
            SendMessage(hDlg, WM_COMMAND, 3, 0);
        });
        // A separate step, so that the commands sent above have taken effect first; finding the
        // title ABOUT again shows that they did not close the box.
        script.onDialog([how] {
            EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "ABOUT");
            switch (how) {
            case AboutExit::OkButton: click(IDOK); break;
            case AboutExit::Enter: key(Qt::Key_Return); break;
            case AboutExit::Escape: key(Qt::Key_Escape); break;
            }
        });
        // Captures b by reference, as an earlier step fills it in, but how by value, as the loop
        // variable is gone by the time the step runs.
        script.onMain([this, &b, how] {
            SCOPED_TRACE(static_cast<int>(how));
            EXPECT_EQ(user::testing::liveWindowCount(), b.windows) << "the box and its controls are gone";
            EXPECT_TRUE(user::isWindowEnabled(hWndMain));
            int aboutBoxes = 0;
            // Starts at the log length noted before the box was opened, which leaves out the
            // paints and invalidations of start-up and of the data dialog.
            for (std::size_t i = b.log; i < calls::log().size(); ++i) {
                const calls::Entry& e = calls::log()[i];
                // A bool adds 0 or 1, so this counts the About boxes opened; exactly one is
                // expected for each pass.
                aboutBoxes += e.call == Call::DialogBox && e.resource == DLG_ABOUT;
                EXPECT_FALSE(e.call == Call::InvalidateRect && e.hwnd == hWndMain) << "About invalidates nothing";
                EXPECT_FALSE(e.call == Call::BeginPaint && e.hwnd == hWndMain) << "nor is the main window painted";
            }
            EXPECT_EQ(aboutBoxes, 1);
            RECT update{};
            // The log covers the calls made; this covers what is still outstanding, an area
            // waiting for a paint that has not come yet.
            EXPECT_FALSE(user::testing::updateRegion(hWndMain, update));
            const gdi::Surface now = mainSurface();
            EXPECT_EQ(differingPixels(bare, now, {projected(client, kSampleLon, kSampleLat)}), 0);
            EXPECT_EQ(unmarkedGlyphPixels(now, projected(client, kSampleLon, kSampleLat)), "");
        });
    }
    closeTheWindow();
    run();
}

// A command outside the frame window's table: default processing alone, whose result comes back.
TEST_F(Session, CommandsOutsideTheTableOnlyReachDefaultProcessing) {
    rememberTheBareMap();
    enterTheSample("Andrew");
    Track track{};
    gdi::Surface marked;
    std::size_t logBefore = 0;
    // Takes the state that nothingChanged compares with, so it has to run in a step before the
    // commands are given.
    auto remember = [&] {
        track = trackNow();
        marked = mainSurface();
        logBefore = calls::log().size();
    };
    auto nothingChanged = [&](WPARAM id) {
        SCOPED_TRACE(id);
        bool fetched = false;
        for (std::size_t i = logBefore; i < calls::log().size(); ++i) {
            const calls::Entry& e = calls::log()[i];
            // Proof that the posted command was really handled. Without it the checks for no
            // change would also pass if the message had never arrived. It suits posted messages
            // only, since SendMessage calls the window procedure without going through GetMessage.
            fetched = fetched || (e.call == Call::GetMessage && e.message == WM_COMMAND && e.wParam == id);
            EXPECT_NE(e.call, Call::DialogBox);
            EXPECT_FALSE(e.call == Call::InvalidateRect && e.hwnd == hWndMain);
            EXPECT_FALSE(e.call == Call::BeginPaint && e.hwnd == hWndMain);
        }
        EXPECT_TRUE(fetched) << "the command reached the loop";
        EXPECT_TRUE(trackNow() == track);
        EXPECT_EQ(differingPixels(marked, mainSurface()), 0);
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
    };
    // Every menu item has a command of its own; what is left is identifiers of no item.
    script.onMain([&] {
        remember();
        for (const WPARAM id : std::initializer_list<WPARAM>{0, IDCANCEL, 100, 202, 998, 1000, 0xFFFF}) {
            for (const LPARAM lParam : {LPARAM{0}, LPARAM{0x12345678}}) {
                // The window procedure must hand back exactly what default processing returns, for
                // a zero and a nonzero lParam alike.
                EXPECT_EQ(SendMessage(hWndMain, WM_COMMAND, id, lParam),
                          DefWindowProc(hWndMain, WM_COMMAND, id, lParam))
                    << id;
            }
        }
        // Posted rather than sent, so that it takes the way through the message loop; its result
        // is examined in the next step. The log position was noted before the sent commands, so
        // their effects are covered there too.
        PostMessage(hWndMain, WM_COMMAND, 100, 0);
    });
    script.onMain([&] {
        nothingChanged(100);
        EXPECT_TRUE(user::isWindow(hWndMain)) << "the program runs on";
    });
    closeTheWindow();
    run();
}

TEST_F(Session, FileExitClosesTheMainWindowAndEndsTheProgramWithOne) {
    script.onMain([] { clickBar("&File"); });
    script.onPopup([] { clickPopupItem("E&xit"); });
    run();  // WinMain's status is 1
    EXPECT_FALSE(user::isWindow(hWndMain)) << "Exit destroyed the window as closing does";
    EXPECT_EQ(user::testing::liveWindowCount(), 0);
}

TEST_F(Session, CommandOnePostsTheQuitMessageAndLeavesTheWindow) {
    // No step closes the window here: the command alone has to end the loop, and the window is
    // expected to be left standing.
    script.onMain([] { PostMessage(hWndMain, WM_COMMAND, IDM_QUIT, 0); });
    run();
    const std::vector<calls::Entry> fetched = calls::of(Call::GetMessage);
    // Guards back() and the index size() - 2 below, which need at least two fetched messages.
    ASSERT_GE(fetched.size(), 2u);
    EXPECT_EQ(fetched.back().message, WM_QUIT);
    EXPECT_TRUE(fetched.back().mainWindowAlive) << "the window still existed when the loop ended";
    // The message fetched just before WM_QUIT must be the command itself, so nothing else was
    // handled between the two.
    const calls::Entry& command = fetched[fetched.size() - 2];
    EXPECT_EQ(command.message, WM_COMMAND);
    EXPECT_EQ(command.wParam, IDM_QUIT);
    ASSERT_TRUE(user::isWindow(hWndMain));
    ASSERT_NE(topOf(hWndMain), nullptr);
    EXPECT_TRUE(topOf(hWndMain)->isVisible());
}

TEST_F(Session, ClosingTheMainWindowEndsTheProgramWithOne) {
    closeTheWindow();
    run();
    EXPECT_FALSE(user::isWindow(hWndMain)) << "closing destroyed the window";
    EXPECT_EQ(user::testing::liveWindowCount(), 0);
}

TEST_F(Session, WhileTheDataDialogRunsTheMainWindowIsDisabledAndStillRepaints) {
    rememberTheBareMap();
    script.onMain([] { clickBar("&Edit"); });
    // Spelled out instead of using enterTheSample, because the test has to act between OK and
    // Cancel, while the record is stored and the name is not.
    script.onDialog([] {
        typeText("Andrew");
        for (const char* field : {"19930620", "07:00", "79.20", "14.07"}) {
            key(Qt::Key_Tab);
            typeText(field);
        }
        click(IDOK);  // the record is in the table now; the name only comes with Cancel
    });
    int paintsBefore = 0;
    script.onDialog([&] {
        EXPECT_FALSE(user::isWindowEnabled(hWndMain));
        EXPECT_FALSE(topOf(hWndMain)->inputEnabled()) << "the window system's window takes no input";
        // Tries the menu bar of the disabled window; the next step checks that no popup opened and
        // that no message was posted.
        clickBar("&Help");
    });
    RECT bigger{0, 0, 0, 0};
    script.onDialog([&] {
        EXPECT_EQ(openPopup(), nullptr) << "the menu bar of a disabled window opens nothing";
        EXPECT_EQ(user::testing::pendingPostedCount(), 0);
        paintsBefore = paintsOfMain();
        // Growing the window forces a repaint while the dialog is still up, and gives a new size
        // at which the marker must be placed afresh.
        topOf(hWndMain)->resize(topOf(hWndMain)->width() + 139, topOf(hWndMain)->height() + 101);
    });
    // The condition after the step's body keeps it waiting until the client area is wider than at
    // the first paint, so the checks do not run before the resize has arrived.
    script.onDialog(
        [&] {
            // Kept outside the step because the last step needs it too; the window stays at this
            // size after the dialog has ended.
            bigger = clientOf(hWndMain);
            const std::vector<calls::Entry> paints = calls::of(Call::BeginPaint, hWndMain);
            ASSERT_GT(static_cast<int>(paints.size()), paintsBefore);
            EXPECT_TRUE(paints.back().dialogRunning) << "painted through the dialog's loop";
            const gdi::Surface now = mainSurface();
            ASSERT_EQ(now.width, bigger.right);
            const POINT at = projected(bigger, kSampleLon, kSampleLat);
            EXPECT_EQ(unmarkedGlyphPixels(now, at), "") << "the record as the dialog has left it, at the new size";
            EXPECT_EQ(user::testing::windowTitle(hWndMain), "") << "the name is stored only by Cancel";
            click(IDCANCEL);
        },
        [&] { return clientOf(hWndMain).right > client.right; });
    // With the dialog gone the owner must take input again, and the name stored by Cancel must now
    // be the title.
    script.onMain([&] {
        EXPECT_TRUE(user::isWindowEnabled(hWndMain));
        EXPECT_TRUE(topOf(hWndMain)->inputEnabled());
        EXPECT_EQ(user::testing::windowTitle(hWndMain), "Andrew");
        EXPECT_EQ(unmarkedGlyphPixels(mainSurface(), projected(bigger, kSampleLon, kSampleLat)), "");
    });
    closeTheWindow();
    run();
}

}  // namespace
