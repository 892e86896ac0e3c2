// Accelerators and WinHelp over the window core: which key messages become commands, and which
// help requests reach the help window with which topic. The tables are the program's own.
#include "platform/user/help.h"
#include "res/zelkmap_ids.h"
#include "tests/platform/user/fixture.h"

namespace zelk::test {
namespace {

// Drives keys and help requests through the window core and checks what comes out at the far end.
// A key goes into the queue as a back-end event, is taken out as a MSG and given to
// TranslateAccelerator, and the WM_COMMANDs it causes are counted in g_log. A help request goes
// through WinHelp to a viewer that only records what it was asked to show. Both logs outlast a
// single call, so table-driven tests clear them before each case.
class Accelerators : public WindowTest {
protected:
    // Builds a window, a child control inside it and an unrelated second window, so that a test
    // can choose where a key lands.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(registerClass("acc"));
        main = create("acc");
        other = create("acc");
        child = create("acc", 10, 10, WS_CHILD | WS_VISIBLE, main, static_cast<HMENU>(7));
        ASSERT_TRUE(main && other && child);
        table = LoadAccelerators(0x0E00, ACC_MAIN);
        ASSERT_NE(table, 0);
        // Drops whatever creating the windows logged, so that later counts start at zero.
        g_log.clear();
    }
    // A key as the back end reports it, taken from the queue as the loop takes it.
    static MSG keyFrom(HWND hwnd, bool down, WORD vk, BYTE modifiers, bool repeat = false) {
        // The event only queues the key, and takeMessage below turns it into the MSG a program's
        // loop would see. An empty queue fails the EXPECT and hands back a zeroed MSG. ASSERT
        // cannot be used here because the function returns a value.
        user::events::key(hwnd, down, vk, 0, repeat, modifiers);
        MSG msg{};
        EXPECT_TRUE(user::takeMessage(msg));
        return msg;
    }
    // Counts by receiving window, so a command sent to the wrong one shows up as zero here and as
    // one there.
    int commandsTo(HWND hwnd) {
        int n = 0;
        for (const Logged& m : g_log) n += m.hwnd == hwnd && m.msg == WM_COMMAND;
        return n;
    }
    HWND main = 0, other = 0, child = 0;
    HACCEL table = 0;
};

// Each case sends one key to one window but translates it for `main`, so a key in the child has to
// end as a command to its parent.
TEST_F(Accelerators, F1AloneGoingDownInTheWindowOrAControlOfItGivesIndex) {
    enum Target { Main, Child, Other };
    struct Case {
        const char* what;
        Target target;
        bool down;
        WORD vk;
        BYTE modifiers;
        bool repeat;
        bool command;
    };
    // The rows that give no command each change one thing from the plain F1 that works: direction,
    // modifier, key or window. A repeat changes nothing, so holding F1 gives further commands.
    const Case cases[] = {
        {"F1", Main, true, VK_F1, 0, false, true},
        {"F1 held down, repeating", Main, true, VK_F1, 0, true, true},
        {"F1 in a control of the window", Child, true, VK_F1, 0, false, true},
        {"F1 going up", Main, false, VK_F1, 0, false, false},
        {"Shift+F1", Main, true, VK_F1, FSHIFT, false, false},
        {"Ctrl+F1", Main, true, VK_F1, FCONTROL, false, false},
        {"Alt+F1", Main, true, VK_F1, FALT, false, false},
        {"F2", Main, true, VK_F1 + 1, 0, false, false},
        {"p, whose code is F1's", Main, true, 'P', 0, false, false},
        {"F1 in another window", Other, true, VK_F1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        const HWND target = c.target == Main ? main : c.target == Child ? child : other;
        MSG msg = keyFrom(target, c.down, c.vk, c.modifiers, c.repeat);
        EXPECT_EQ(TranslateAccelerator(main, table, &msg), c.command ? 1 : 0);
        // ASSERT stops the test before g_log.back() is read from what could be an empty log.
        ASSERT_EQ(commandsTo(main), c.command ? 1 : 0);
        if (c.command) {
            EXPECT_EQ(g_log.back().wParam, IDM_HELPINDEX);
            EXPECT_EQ(HIWORD(g_log.back().lParam), 1) << "marked as coming from an accelerator";
        }
        EXPECT_EQ(commandsTo(other) + commandsTo(child), 0);
    }
}

// The program's keys need exactly their Ctrl and Shift: a letter alone is typing, Ctrl+Shift+S is
// not Ctrl+S, and no key gives New or Exit.
TEST_F(Accelerators, TheCtrlKeysGiveTheirCommandWithExactlyTheirModifiers) {
    // The S rows show the exact match: Ctrl gives IDM_SAVE, Ctrl+Shift gives IDM_SAVEAS, and Shift
    // alone or Ctrl+Alt give nothing.
    const struct {
        const char* what;
        WORD vk;
        BYTE modifiers;
        WORD command;  // 0: no command
    } cases[] = {
        {"Ctrl+O", 'O', FCONTROL, IDM_OPEN},
        {"Ctrl+S", 'S', FCONTROL, IDM_SAVE},
        {"Ctrl+Shift+S", 'S', FCONTROL | FSHIFT, IDM_SAVEAS},
        {"Ctrl+P", 'P', FCONTROL, IDM_PRINT},
        {"Ctrl+E", 'E', FCONTROL, IDM_EDIT},
        {"O alone", 'O', 0, 0},
        {"Shift+S", 'S', FSHIFT, 0},
        {"Ctrl+Alt+S", 'S', FCONTROL | FALT, 0},
        {"Ctrl+Shift+O", 'O', FCONTROL | FSHIFT, 0},
        {"Ctrl+Shift+P", 'P', FCONTROL | FSHIFT, 0},
        {"Ctrl+N: no key for New", 'N', FCONTROL, 0},
        {"Ctrl+Q: no key for Exit", 'Q', FCONTROL, 0},
        {"Ctrl+X", 'X', FCONTROL, 0},
        {"Ctrl+W", 'W', FCONTROL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        MSG msg = keyFrom(main, true, c.vk, c.modifiers);
        // The expected command doubles as the flag: 0 means the key must be left untranslated and
        // no WM_COMMAND sent.
        EXPECT_EQ(TranslateAccelerator(main, table, &msg), c.command ? 1 : 0);
        ASSERT_EQ(commandsTo(main), c.command ? 1 : 0);
        if (c.command) {
            EXPECT_EQ(g_log.back().wParam, c.command);
        }
    }
}

// Takes one argument or condition away at a time and expects 0 for each, then checks once at the
// end that no command got through.
TEST_F(Accelerators, ACharacterMessageBadHandlesAndADisabledWindowGiveNothing) {
    // The character 'p' has the code 0x70, the same number as VK_F1, so only the message type
    // keeps it from matching.
    MSG ch{main, WM_CHAR, 'p', 0, 0, {}};
    EXPECT_EQ(TranslateAccelerator(main, table, &ch), 0);
    // This key translates with good arguments, as the F1 cases show, so each failure below comes
    // from the one thing that is wrong in that call.
    MSG f1 = keyFrom(main, true, VK_F1, 0);
    EXPECT_EQ(TranslateAccelerator(main, 0, &f1), 0);
    EXPECT_EQ(TranslateAccelerator(main, static_cast<HACCEL>(table + 1), &f1), 0);
    EXPECT_EQ(TranslateAccelerator(main, table, nullptr), 0);
    EXPECT_EQ(TranslateAccelerator(0x7777, table, &f1), 0);
    // Disabling comes last because it lasts: an earlier place would make the calls above fail for
    // this reason instead of their own.
    user::enableWindow(main, false);
    EXPECT_EQ(TranslateAccelerator(main, table, &f1), 0);
    EXPECT_EQ(commandsTo(main), 0);
}

// A repeated load must not make a second table, so handles are compared for equality and not just
// for being non-zero.
TEST_F(Accelerators, LoadingATableAgainGivesTheSameHandleAndAnUnknownNameNone) {
    EXPECT_EQ(LoadAccelerators(0x0E00, ACC_MAIN), table);
    EXPECT_EQ(LoadAccelerators(0x0E00, "acc_main"), table) << "names compare without regard to case";
    EXPECT_EQ(LoadAccelerators(0x0E00, "NO_SUCH_TABLE"), 0);
    EXPECT_EQ(LoadAccelerators(0x0E00, MNU_MAIN), 0) << "a menu is no accelerator table";
    EXPECT_EQ(LoadAccelerators(0x0E00, nullptr), 0);
}

// A help window that only remembers what it was asked.
struct FakeViewer final : user::HelpViewer {
    // File and topic joined by a colon, so one comparison checks both.
    std::vector<std::string> shown;
    // The window each request asked to be placed beside, in the same order as `shown`.
    std::vector<HWND> near;
    int quits = 0;
    // Returns true so that WinHelp can report success. The HelpFile and the last window are not
    // recorded.
    bool show(const std::string& file, const kernel::HelpFile&, const std::string& topic, HWND n, HWND) override {
        shown.push_back(file + ":" + topic);
        near.push_back(n);
        return true;
    }
    void quit() override { ++quits; }
};

// Installs a recording viewer for each test, so no help window opens and the requests can be read
// back.
class Help : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(registerClass("help"));
        main = create("help");
        ASSERT_NE(main, 0);
        user::setHelpViewer(&viewer);
    }
    // The viewer is a member of this fixture, so it is taken out before the fixture goes away.
    // Otherwise later help calls would reach a destroyed object. Doing it again after a test has
    // already removed it does no harm.
    void TearDown() override {
        user::setHelpViewer(nullptr);
        WindowTest::TearDown();
    }
    FakeViewer viewer;
    HWND main = 0;
};

// The expected vector has exactly one entry, so a request shown twice would fail as well as one
// with the wrong topic.
TEST_F(Help, EachRequestShowsItsTopicOfTheHelpFile) {
    struct Case {
        UINT command;
        DWORD data;
        const char* topic;
    };
    // HELP_INDEX ignores its data, so 0 and 12345 open the same page. HELP_CONTEXT looks its data
    // up, and the topic it finds may include an anchor within a page.
    const Case cases[] = {
        {HELP_INDEX, 0, "index.html"},
        {HELP_INDEX, 12345, "index.html"},
        {HELP_HELPONHELP, 0, "using.html"},
        {HELP_CONTEXT, IDH_KEYBOARD, "keyboard.html"},
        {HELP_CONTEXT, IDH_DATADLG, "commands.html#storm-data"},
    };
    for (const Case& c : cases) {
        viewer.shown.clear();
        EXPECT_EQ(WinHelp(main, ZELKMAP_HLP, c.command, c.data), TRUE) << c.topic;
        EXPECT_EQ(viewer.shown, std::vector<std::string>{std::string(ZELKMAP_HLP) + ":" + c.topic});
    }
    EXPECT_EQ(WinHelp(main, "zelkmap.hlp", HELP_INDEX, 0), TRUE) << "the file's name compares without case";
}

// The viewer is in place for the whole table, so each FALSE is due to the request itself. Only the
// last call fails for want of a viewer.
TEST_F(Help, RequestsWithNothingToShowFailAndShowNothing) {
    struct Case {
        const char* what;
        HWND hwnd;
        LPCSTR file;
        UINT command;
        DWORD data;
    };
    // The low 16 bits of 0x10000 + IDH_KEYBOARD are those of a context that works, so cutting the
    // value to a WORD would wrongly show the keyboard page.
    const Case cases[] = {
        {"a context the file does not map", main, ZELKMAP_HLP, HELP_CONTEXT, 4242},
        {"a context past 16 bits", main, ZELKMAP_HLP, HELP_CONTEXT, 0x10000u + IDH_KEYBOARD},
        {"a command WinHelp does not know", main, ZELKMAP_HLP, 0x0105, 0},
        {"no such help file", main, "NOWHERE.HLP", HELP_INDEX, 0},
        {"a resource that is not a help file", main, MNU_MAIN, HELP_INDEX, 0},
        {"no file name", main, nullptr, HELP_INDEX, 0},
        {"no window", 0x7777, ZELKMAP_HLP, HELP_INDEX, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(WinHelp(c.hwnd, c.file, c.command, c.data), FALSE) << c.what;
    EXPECT_TRUE(viewer.shown.empty());
    user::setHelpViewer(nullptr);
    EXPECT_EQ(WinHelp(main, ZELKMAP_HLP, HELP_INDEX, 0), FALSE) << "no help window to show it in";
}

// HELP_QUIT needs neither a window nor a file, so both of the first two calls reach the viewer and
// quits becomes 2. With no viewer there is nothing to close, and that still counts as success.
TEST_F(Help, QuitClosesTheWindowEvenWithoutAFileAndWithNoViewerStillSucceeds) {
    EXPECT_EQ(WinHelp(main, ZELKMAP_HLP, HELP_QUIT, 0), TRUE);
    EXPECT_EQ(WinHelp(0, nullptr, HELP_QUIT, 0), TRUE);
    EXPECT_EQ(viewer.quits, 2);
    user::setHelpViewer(nullptr);
    EXPECT_EQ(WinHelp(main, ZELKMAP_HLP, HELP_QUIT, 0), TRUE);
}

// Builds the chain control, inner, popup, main, where the control hangs on its parent and the
// popups on their owners.
TEST_F(Help, TheWindowIsPlacedBesideTheTopOfTheOwnerChain) {
    const HWND popup = create("help", 20, 20, WS_POPUP, main);
    const HWND inner = create("help", 20, 20, WS_POPUP, popup);
    const HWND control = create("help", 5, 5, WS_CHILD, inner, static_cast<HMENU>(3));
    for (HWND from : {main, popup, inner, control}) ASSERT_EQ(WinHelp(from, ZELKMAP_HLP, HELP_INDEX, 0), TRUE);
    // Each starting point, main itself included, must lead to main, so the viewer sees the same
    // window four times.
    EXPECT_EQ(viewer.near, (std::vector<HWND>{main, main, main, main}));
}

}  // namespace
}  // namespace zelk::test
