// Help as a user gets it: F1 and the Help menu open the one help window on the right topic,
// its links, Back, Forward, Contents and search work, F1 in a dialog opens that dialog's topic,
// and the window goes when the program ends.
#include "tests/e2e/session.h"

#include "platform/qt/help.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>

using namespace zelk;
using namespace zelk::test;

namespace {

// Drives the help window through the running program. Each test only queues steps on the script,
// and run() then starts the program, which works them off until its main window closes. A step's
// second function, where given, tells when the step is due, so what one step does is mostly
// checked by the condition of the next. Steps look the window up anew through help(), which gives
// null while there is none. Control passes between the help window, the main window and dialogs,
// so a step for the main window or a dialog is preceded by one that activates it.
qt::HelpWindow* help() { return qt::helpWindow(); }

// Can be polled before the window exists or after it has closed, since the null test comes first.
// The topic must match whole, fragment included: "procedures.html" does not hold while the window
// stands on "procedures.html#correct".
bool helpShows(const char* topic) {
    return help() && help()->isVisible() && help()->topic() == QString::fromLatin1(topic);
}

int helpWindowsAlive() {
    int n = 0;
    // Goes through all top-level widgets, not help(), so a second window that help() does not
    // return is counted too. Hidden ones count as well.
    for (QWidget* w : QApplication::topLevelWidgets()) n += dynamic_cast<qt::HelpWindow*>(w) != nullptr;
    return n;
}

// Hands the keyboard back to a window of the program, as a user clicks it.
void activate(HWND hwnd) {
    qt::TopLevel* top = topOf(hwnd);
    // A failure here leaves only this function; the step that called it goes on.
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    // A widget has no window handle until its native window is made, hence the test.
    if (top->windowHandle()) top->windowHandle()->requestActivate();
}

// Clicks the first link of the page that goes to `href`, where it stands on the screen.
void clickLink(const QString& href) {
    ASSERT_NE(help(), nullptr);
    qt::HelpBrowser* b = help()->browser();
    // Looks at the runs of equally formatted text in each block. The href is compared as the page
    // writes it, unresolved, so "#correct" finds a link within the page.
    for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || f.charFormat().anchorHref() != href) continue;
            QTextCursor c(b->document());
            // The middle of the link's text, so that the click does not fall on its edge: a link
            // at position 40 with 11 characters is clicked at 45.
            c.setPosition(f.position() + f.length() / 2);
            b->setTextCursor(c);
            // Scrolls to the cursor just set. The rectangle is taken only afterwards, because it
            // is in viewport coordinates and scrolling moves it.
            b->ensureCursorVisible();
            const QPoint at = b->cursorRect(c).center();
            QTest::mouseClick(b->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            // Leaves at once: the click may have loaded another page, and the block and iterator
            // would then point into text that is gone.
            return;
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString() << " on " << help()->topic().toStdString();
}

class Help : public ProgramTest {
protected:
    // Filled by the test body before run(). Steps may hold references to the test's locals, since
    // run() returns before those go.
    Script script;

    // Comes last in a test. The program's normal end gives 1, and a step still left means that its
    // window or condition never came.
    void run() {
        EXPECT_EQ(runProgram(), 1);
        EXPECT_EQ(script.stepsLeft(), 0u);
        EXPECT_EQ(help(), nullptr) << "the help window closed with the program";
        EXPECT_EQ(helpWindowsAlive(), 0);
    }
    // The condition is true at once, so this waits for nothing itself; the step queued before it
    // must already have waited for the help window.
    void backToMain() {
        script.onAny([] { activate(hWndMain); }, [] { return true; });
    }
    // Only queues the closing, so it has to stand before run().
    void closeTheWindow() {
        closeMainWindow(script);
    }
};

TEST_F(Help, F1InTheMainWindowOpensTheContentsBesideIt) {
    script.onMain([] {
        EXPECT_EQ(help(), nullptr);
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1);
    });
    script.onAny(
        [] {
            EXPECT_EQ(help()->windowTitle(), QStringLiteral("ZELKMAP Help: Contents"));
            const QRect main = topOf(hWndMain)->frameGeometry();
            const QRect room = topOf(hWndMain)->screen()->availableGeometry();
            const QRect h = help()->frameGeometry();
            EXPECT_EQ(h.top(), main.top());
            // Beside the main window, or as far right as the screen lets it be.
            if (main.right() + 1 + h.width() <= room.right() + 1) {
                // QRect::right() is the last column inside, hence the + 1. With the main window
                // over columns 0 to 799 and a help window 600 wide, help starts at 800 and ends at
                // 1399, which fits if room.right() is at least 1399.
                EXPECT_EQ(h.left(), main.right() + 1);
            } else {
                EXPECT_EQ(h.right(), room.right());
            }
            // The first page shown has nothing before it in the history.
            EXPECT_FALSE(help()->backButton()->isEnabled());
        },
        [] { return helpShows("index.html"); });
    backToMain();
    // Shift+F1 is no accelerator: the window stays on its topic.
    script.onMain([] {
        // Moves off the Contents first: on index.html, a Shift+F1 that wrongly opened the Contents
        // would change nothing to see.
        help()->browser()->setSource(qt::HelpBrowser::urlOf(QStringLiteral("keyboard.html")));
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1, Qt::ShiftModifier);
    });
    script.onMain([] {
        EXPECT_TRUE(helpShows("keyboard.html"));
        requestClose(hWndMain);
    });
    run();
}

struct MenuCase {
    const char* item;
    const char* topic;
};

TEST_F(Help, EachHelpMenuItemOpensItsTopicInTheOneWindow) {
    // The items are given with their mnemonic and accelerator text. No two topics are the same, so
    // the page left by one item cannot satisfy the condition of the next.
    const MenuCase cases[] = {{"&Keyboard", "keyboard.html"},
                              {"&Commands", "commands.html"},
                              {"&Procedures", "procedures.html"},
                              {"&Using help", "using.html"},
                              {"&Index\tF1", "index.html"}};
    qt::HelpWindow* first = nullptr;
    for (const MenuCase& c : cases) {
        script.onMain([] { clickBar("&Help"); });
        script.onPopup([c] { clickPopupItem(c.item); });
        // The window pointer is shared by reference across all five rounds, while the case is
        // copied into each step.
        script.onAny(
            [&first, c] {
                SCOPED_TRACE(c.item);
                if (!first) first = help();
                EXPECT_EQ(help(), first) << "a second request reuses the window";
                EXPECT_EQ(helpWindowsAlive(), 1);
            },
            [c] { return helpShows(c.topic); });
        backToMain();
    }
    closeTheWindow();
    run();
}

TEST_F(Help, LinksBackForwardContentsAndSearchMoveThroughTheTopics) {
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1); });
    // The condition describes the page before the click; the page that the click leads to is the
    // next step's condition.
    script.onAny([] { clickLink(QStringLiteral("procedures.html")); }, [] { return helpShows("index.html"); });
    script.onAny([] { clickLink(QStringLiteral("#correct")); }, [] { return helpShows("procedures.html"); });
    script.onAny(
        [] {
            EXPECT_TRUE(help()->backButton()->isEnabled());
            QTest::mouseClick(help()->backButton(), Qt::LeftButton);
        },
        [] { return helpShows("procedures.html#correct"); });
    // Only the exact topic without "#correct" makes this due, so the jump within the page has to
    // count as a history entry of its own.
    script.onAny([] { QTest::mouseClick(help()->backButton(), Qt::LeftButton); },
                 [] { return helpShows("procedures.html"); });
    script.onAny(
        [] {
            EXPECT_FALSE(help()->backButton()->isEnabled());
            QTest::mouseClick(help()->forwardButton(), Qt::LeftButton);
        },
        [] { return helpShows("index.html"); });
    script.onAny(
        [] {
            // The search field by its mnemonic, then words a user might type.
            QTest::keyClick(help(), Qt::Key_S, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), help()->searchField());
            // Neither the mixed case nor the double blank may matter: Procedures must be found all
            // the same.
            QTest::keyClicks(help()->searchField(), QStringLiteral("Mistyped  POSITION"));
            QTest::keyClick(help()->searchField(), Qt::Key_Return);
        },
        [] { return helpShows("procedures.html"); });
    script.onAny(
        [] {
            // Every word must be there: Commands speaks of positions but nothing mistyped.
            const QString page = help()->browser()->toPlainText();
            EXPECT_TRUE(page.contains(QStringLiteral("ZELKMAP Help: Procedures"))) << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral("ZELKMAP Help: Commands"))) << page.toStdString();
            clickLink(QStringLiteral("procedures.html"));
        },
        [] { return helpShows("search"); });
    script.onAny(
        [] {
            // Replaces whatever the field still holds, where typed keys would go into the text
            // already there.
            help()->searchField()->setText(QStringLiteral("nowhere-to-be-found"));
            QTest::keyClick(help()->searchField(), Qt::Key_Return);
        },
        [] { return helpShows("procedures.html") && help()->browser()->isBackwardAvailable(); });
    script.onAny(
        [] {
            // A search without a hit has the topic "search" too, so only the page's text tells the
            // two apart.
            EXPECT_TRUE(help()->browser()->toPlainText().contains(QStringLiteral("No topic holds")));
            QTest::mouseClick(help()->contentsButton(), Qt::LeftButton);
        },
        [] { return helpShows("search"); });
    script.onAny([] { activate(hWndMain); }, [] { return helpShows("index.html"); });
    closeTheWindow();
    run();
}

TEST_F(Help, TheHelpWindowWorksFromTheKeyboard) {
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1); });
    script.onAny(
        [] {
            // From the Search field, Tab goes into the page and then to its first link.
            QTest::keyClick(help(), Qt::Key_S, Qt::AltModifier);
            // The focus widget is asked for again before each key, because the key before may have
            // moved the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), help()->browser());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Follows the focused link. The next step waits for procedures.html, so that must stay
            // the first link on the Contents page.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        [] { return helpShows("index.html"); });
    script.onAny([] { QTest::keyClick(help(), Qt::Key_B, Qt::AltModifier); },
                 [] { return helpShows("procedures.html"); });
    // Forward being enabled shows that index.html was reached by going back, not opened as a new
    // page.
    script.onAny([] { QTest::keyClick(help(), Qt::Key_F, Qt::AltModifier); },
                 [] { return helpShows("index.html") && help()->forwardButton()->isEnabled(); });
    script.onAny([] { QTest::keyClick(help(), Qt::Key_C, Qt::AltModifier); },
                 [] { return helpShows("procedures.html") && !help()->forwardButton()->isEnabled(); });
    // Contents adds a page at the end of the history, so Forward is disabled here, unlike after
    // Back.
    script.onAny([] { activate(hWndMain); },
                 [] { return helpShows("index.html") && help()->forwardButton()->isEnabled() == false; });
    closeTheWindow();
    run();
}

TEST_F(Help, F1InADialogOpensThatDialogsTopicAndTheHelpButtonKeepsItsDialog) {
    // Edit on the bar opens the dialog directly, with no popup step between.
    script.onMain([] { clickBar("&Edit"); });
    script.onDialog([] { key(Qt::Key_F1); });
    script.onAny([] { activate(user::activeDialog()); }, [] { return helpShows("commands.html#storm-data"); });
    script.onDialog([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "STORM DATA") << "F1 left the dialog open";
        click(IDD_HELP);
    });
    // This second dialog runs on top of STORM DATA and has its own topic. Two steps are therefore
    // needed to get out: OK ends this one, then Escape ends the one below.
    script.onDialog([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "STORM DATA HELP");
        key(Qt::Key_F1);
    });
    script.onAny([] { activate(user::activeDialog()); }, [] { return helpShows("commands.html#storm-data-help"); });
    script.onDialog([] { click(IDOK); });
    script.onDialog([] { key(Qt::Key_Escape); });
    script.onMain([] { clickBar("&Help"); });
    script.onPopup([] { clickPopupItem("&About..."); });
    script.onDialog([] { key(Qt::Key_F1); });
    script.onAny([] { activate(user::activeDialog()); }, [] { return helpShows("commands.html#about"); });
    script.onDialog([] { key(Qt::Key_Escape); });
    closeTheWindow();
    run();
}

// Escape closes the help window and the keyboard goes back where help was asked for: a dialog
// stays usable by its keys, the field that had the focus has it again. Help asked in the main
// window while a dialog now runs gives the keyboard to the dialog, never to the disabled window.
TEST_F(Help, EscapeClosesTheHelpWindowAndTheKeyboardGoesBackToTheDialog) {
    // The argument only labels a failure message here, while helpActive takes a real topic to wait
    // for.
    const auto escapeInHelp = [](const char* topic) {
        return [topic] {
            // The focus widget belongs to the active window. Without this check Escape could go to
            // the dialog and close that instead.
            ASSERT_TRUE(help() && help()->isActiveWindow());
            // wherever the help window's focus is, in the page or in the Search field
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_EQ(help(), nullptr) << topic;
        };
    };
    // Waits for activation as well as for the topic, since a window can be shown before it has the
    // keyboard.
    const auto helpActive = [](const char* topic) {
        return [topic] { return helpShows(topic) && help()->isActiveWindow(); };
    };
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_E, Qt::ControlModifier); });
    script.onDialog([] {
        typeText("Kat");
        key(Qt::Key_F1);
    });
    script.onAny(escapeInHelp("storm data"), helpActive("commands.html#storm-data"));
    script.onDialog([] {
        EXPECT_EQ(focusedId(), IDD_STORMNAME) << "the field that had the focus has it again";
        // Typed without clicking the field. "Kat" and "rina" make "Katrina" only if the focus is
        // back and the earlier text is not selected; otherwise "rina" would replace it.
        typeText("rina");
        EXPECT_EQ(fieldText(IDD_STORMNAME), "Katrina");
        key(Qt::Key_Escape);
    });
    script.onMain([] {
        // Escape ended the dialog, yet the typed name is kept.
        EXPECT_EQ(std::string(StormName()), "Katrina");
        QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1);
    });
    script.onAny(escapeInHelp("index"), helpActive("index.html"));
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1); });
    script.onAny([] { activate(hWndMain); }, helpActive("index.html"));
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_E, Qt::ControlModifier); });
    script.onDialog([] {
        // This help window was opened from the main window, which the dialog now disables, so
        // Escape has to find another window for the keyboard.
        help()->activateWindow();
        help()->windowHandle()->requestActivate();
    });
    script.onAny(escapeInHelp("index, over the dialog"), helpActive("index.html"));
    script.onDialog([] {
        EXPECT_EQ(user::testing::windowTitle(user::activeDialog()), "STORM DATA");
        key(Qt::Key_Escape);
    });
    closeTheWindow();
    run();
}

TEST_F(Help, TheHelpWindowTakesInputWhileADialogRuns) {
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1); });
    script.onAny([] { activate(hWndMain); }, [] { return helpShows("index.html"); });
    script.onMain([] { clickBar("&Edit"); });
    script.onDialog([] {
        // Both clicks happen while the dialog is running. If its modality blocked the help window
        // they would be lost, and the next step would never see keyboard.html.
        QTest::mouseClick(help()->contentsButton(), Qt::LeftButton);
        clickLink(QStringLiteral("keyboard.html"));
    });
    script.onAny([] { activate(user::activeDialog()); }, [] { return helpShows("keyboard.html"); });
    script.onDialog([] { key(Qt::Key_Escape); });
    closeTheWindow();
    run();
}

TEST_F(Help, TheHelpWindowClosedByTheUserComesBackOnTheNextRequest) {
    script.onMain([] { QTest::keyClick(topOf(hWndMain)->client(), Qt::Key_F1); });
    script.onAny([] { help()->close(); }, [] { return helpShows("index.html"); });
    // Closing must drop the window, not just hide it: help() has to become null before this step
    // is due.
    script.onAny([] { activate(hWndMain); }, [] { return help() == nullptr; });
    // Posts the menu's command without opening the menu. The message is only queued, so the result
    // is awaited in the next step.
    script.onMain([] { PostMessage(hWndMain, WM_COMMAND, IDM_HELPKEYBOARD, 0); });
    script.onAny([] { activate(hWndMain); }, [] { return helpShows("keyboard.html"); });
    script.onMain([] {
        // A count of one shows that the closed window was destroyed and does not linger beside the
        // new one.
        EXPECT_EQ(helpWindowsAlive(), 1);
        requestClose(hWndMain);
    });
    run();
}

}  // namespace
