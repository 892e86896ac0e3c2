// The whole program in this process, on Qt's offscreen platform: the real WinMain, driven as a
// user drives it. A test queues steps and then calls WinMain; each step runs from inside whichever
// message loop runs (the program's own, a dialog's, or that of a common dialog or message box),
// once the program is idle (nothing posted, nothing left to paint) and the window the step is for
// is shown and active.
#pragma once

#include "tests/dialogs/dialog_driver.h"
#include "tests/e2e/program_calls.h"
#include "tests/temp_folder.h"
#include "tests/platform/qt/qt_dialogs.h"

#include "map/paint.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/instances.h"
#include "res/zelkmap_ids.h"
#include "shell/DOCUMENT.h"
#include "shell/FILECMDS.h"
#include "shell/ZELKMAP.h"
#include "track/track.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zelk::test {

inline qt::TopLevel* topOf(HWND hwnd) {
    const user::Window* w = user::findWindow(hwnd);
    return w ? qt::topLevelOf(w->backend) : nullptr;
}

// A close request as the window system makes it: a close event to the native window.
inline void requestClose(HWND hwnd) {
    qt::TopLevel* top = topOf(hwnd);
    ASSERT_TRUE(top && top->windowHandle());
    QCloseEvent e;
    QCoreApplication::sendEvent(top->windowHandle(), &e);
}

inline QMenu* openPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

class Script {
public:
    // A guard against a hang: when no step could run for this long, the program is told to quit.
    static constexpr std::chrono::seconds kPatience{30};

    // Common: a Qt dialog of the layer (a file dialog, a message box) or one that Qt opens over it.
    // Any: whichever window is active (the help window, say), once the step's condition holds.
    enum class On { Main, Dialog, Popup, Common, Any };

    Script() {
        deadline_ = std::chrono::steady_clock::now() + kPatience;
        schedule();
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // `until`, when given, must hold as well before the step runs.
    void onMain(std::function<void()> step, std::function<bool()> until = {}) { add(On::Main, step, until); }
    void onDialog(std::function<void()> step, std::function<bool()> until = {}) { add(On::Dialog, step, until); }
    void onPopup(std::function<void()> step) { add(On::Popup, step, {}); }
    void onCommon(std::function<void()> step, std::function<bool()> until = {}) { add(On::Common, step, until); }
    void onAny(std::function<void()> step, std::function<bool()> until) { add(On::Any, step, until); }
    std::size_t stepsLeft() const { return steps_.size(); }

private:
    struct Step {
        On on;
        std::function<void()> run;
        std::function<bool()> until;
    };

    void add(On on, std::function<void()> run, std::function<bool()> until) {
        steps_.push_back({on, std::move(run), std::move(until)});
    }

    // A fresh timer every turn: Qt never fires a timer again while its handler runs, and a step
    // that opens a dialog at once is still inside its handler. Bound to `context_`, no turn
    // comes after the script has gone.
    void schedule() {
        QTimer::singleShot(1, &context_, [this] { tick(); });
    }

    static bool idle() {
        if (user::testing::pendingPostedCount() != 0) return false;
        for (const user::Window& w : user::core::windowSlots())
            if (w.handle && w.visible && w.hasUpdate) return false;
        return true;
    }

    static bool shownAndActive(HWND hwnd) {
        const qt::TopLevel* top = topOf(hwnd);
        return top && top->isVisible() && top->isActiveWindow();
    }

    static bool ready(const Step& s) {
        if (!idle()) return false;
        const HWND hDlg = user::activeDialog();
        QMenu* popup = openPopup();
        QDialog* common = commonDialog();
        bool shown = false;
        switch (s.on) {
        case On::Main: shown = !hDlg && !popup && !common && shownAndActive(hWndMain); break;
        case On::Dialog: shown = hDlg && !popup && !common && shownAndActive(hDlg); break;
        case On::Popup: shown = popup && popup->isVisible(); break;
        case On::Common:
            // A dialog that Qt opens over another (the file dialog's own question) is activated as a
            // desktop activates a new window; the offscreen platform leaves that to the program.
            if (common && common->isVisible() && !common->isActiveWindow()) common->activateWindow();
            shown = common && !popup && common->isVisible() && common->isActiveWindow();
            break;
        case On::Any: shown = true; break;
        }
        return shown && (!s.until || s.until());
    }

    // What the next step waits for, and what it found, for the message when it never ran.
    std::string state() const {
        static const char* const kOn[] = {"the main window", "a dialog", "a pop-up menu", "a common dialog",
                                          "a condition"};
        std::string out = std::string("waiting for ") + kOn[static_cast<int>(steps_.front().on)] + ": ";
        out += idle() ? "idle" : "busy";
        out += user::activeDialog() ? ", a dialog runs" : ", no dialog";
        out += commonDialog() ? ", a common dialog is open" : ", no common dialog";
        QMenu* popup = openPopup();
        out += popup ? (popup->isVisible() ? ", a pop-up is open" : ", a hidden pop-up") : ", no pop-up";
        out += shownAndActive(hWndMain) ? ", the main window is active" : ", the main window is not active";
        const QWidget* active = QApplication::activeWindow();
        out += !active ? ", no window is active" : active->isVisible() ? "" : ", a hidden window is active";
        return out;
    }

    // A step runs when the program has been ready for two turns in a row: the window system's
    // events that the step before caused (a pop-up's activation, say) come in between, in an
    // iteration of the event loop of their own, and are handled by then.
    void tick() {
        schedule();
        if (steps_.empty() || !ready(steps_.front())) {
            readyTurns_ = 0;
            if (std::chrono::steady_clock::now() > deadline_) {
                if (!steps_.empty())
                    ADD_FAILURE() << steps_.size() << " steps could not run; " << state();
                else
                    ADD_FAILURE() << "the program still runs after the last step";
                steps_.clear();
                user::postQuit(0);
                deadline_ = std::chrono::steady_clock::time_point::max();
            }
            return;
        }
        if (++readyTurns_ < 2) return;
        readyTurns_ = 0;
        deadline_ = std::chrono::steady_clock::now() + kPatience;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step.run();
    }

    std::deque<Step> steps_;
    std::chrono::steady_clock::time_point deadline_;
    int readyTurns_ = 0;
    QObject context_;
};

// Closes the main window as the window system asks; a track with changes not saved first
// brings the save question, which the user answers by giving them up. Run from a step.
inline void closeGivingUpChanges(Script& script) {
    if (TrackChanged())
        script.onCommon([] {
            EXPECT_NE(messageText().find("Save the changes?"), std::string::npos) << messageText();
            pressButton(QMessageBox::No);
        });
    requestClose(hWndMain);
}

// The step that closes the window so, once the main window is ready.
inline void closeMainWindow(Script& script) {
    script.onMain([&script] { closeGivingUpChanges(script); });
}

// The menu bar and its pop-ups of the main window, as a user works them. An item is found by
// its whole text or by its label, what stands before the tab and its key.
inline QAction* findAction(const QList<QAction*>& actions, const char* text) {
    const QString wanted = QString::fromLatin1(text);
    for (QAction* a : actions)
        if (a->text() == wanted || a->text().section(QLatin1Char('\t'), 0, 0) == wanted) return a;
    return nullptr;
}

inline void clickBar(const char* text) {
    QMenuBar* bar = topOf(hWndMain) ? topOf(hWndMain)->menuBar() : nullptr;
    ASSERT_NE(bar, nullptr);
    QAction* a = findAction(bar->actions(), text);
    ASSERT_NE(a, nullptr) << text;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
}

inline void clickPopupItem(const char* text) {
    QMenu* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    QAction* a = findAction(popup->actions(), text);
    ASSERT_NE(a, nullptr) << text;
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
}

// Alt and a letter on the main window, as a user opens a menu from the keyboard.
inline void altKey(Qt::Key k) {
    ASSERT_NE(topOf(hWndMain), nullptr);
    QTest::keyClick(topOf(hWndMain)->client(), k, Qt::AltModifier);
}

inline void popupKey(Qt::Key k) {
    ASSERT_NE(openPopup(), nullptr);
    QTest::keyClick(openPopup(), k);
}

// Where a position lands in a client area: the margins are the truncated fractions 0.024 and
// 0.045 of its width and height (an extended product, so the truncation is exact), the
// fractions across and down are single precision, and every product is truncated toward zero.
inline POINT projected(RECT client, float lon, float lat) {
    const auto xm = static_cast<int16_t>(std::trunc(static_cast<long double>(client.right) * 0.024));
    const auto ym = static_cast<int16_t>(std::trunc(static_cast<long double>(client.bottom) * 0.045));
    const auto fEW = static_cast<float>((100.0L - lon) / 40.0L);
    const auto fNS = static_cast<float>((40.0L - lat) / 26.0L);
    const auto w = static_cast<int16_t>(client.right - xm);
    const auto h = static_cast<int16_t>(client.bottom - ym);
    return {static_cast<int16_t>(std::trunc(static_cast<double>(w) * fEW)),
            static_cast<int16_t>(std::trunc(static_cast<double>(h) * fNS))};
}

// The marker's 45 pixels around (x, y): row y and column x from -6 to 6, and the diamond
// |dx| + |dy| = 6.
inline std::vector<POINT> glyphPixels(POINT at) {
    std::vector<POINT> out;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            if (dx == 0 || dy == 0 || std::abs(dx) + std::abs(dy) == 6)
                out.push_back({static_cast<int16_t>(at.x + dx), static_cast<int16_t>(at.y + dy)});
    return out;
}

inline constexpr gdi::Pixel kCyan = 0xFF00FFFFu;

// The glyph pixels inside the surface that are not cyan, as "(x,y)=colour" for the message.
inline std::string unmarkedGlyphPixels(const gdi::Surface& s, POINT at) {
    std::string out;
    for (POINT p : glyphPixels(at)) {
        if (p.x < 0 || p.y < 0 || p.x >= s.width || p.y >= s.height) continue;
        if (s.at(p.x, p.y) == kCyan) continue;
        out.append("(").append(std::to_string(p.x)).append(",").append(std::to_string(p.y)).append(") ");
    }
    return out;
}

// Pixels that differ between two surfaces of the same size, outside the given glyphs.
inline int differingPixels(const gdi::Surface& a, const gdi::Surface& b, const std::vector<POINT>& glyphs = {}) {
    if (a.width != b.width || a.height != b.height) return -1;
    std::vector<bool> skip(a.pixels.size(), false);
    for (POINT g : glyphs)
        for (POINT p : glyphPixels(g))
            if (p.x >= 0 && p.y >= 0 && p.x < a.width && p.y < a.height)
                skip[static_cast<std::size_t>(p.y) * a.width + p.x] = true;
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) n += !skip[i] && a.pixels[i] != b.pixels[i];
    return n;
}

inline RECT clientOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

inline gdi::Surface mainSurface() {
    const gdi::Surface* s = user::testing::clientSurface(hWndMain);
    return s ? *s : gdi::Surface{};
}

inline std::string shownTitle(HWND hwnd) {
    const qt::TopLevel* top = topOf(hwnd);
    return top ? top->windowTitle().toStdString() : std::string("(no window)");
}

// The track's rows as they stand.
inline std::vector<std::string> rowsNow() {
    std::vector<std::string> out;
    for (int i = 0; IsRecord(i); ++i) out.push_back(szData[i]);
    return out;
}

inline bool trackIsEmpty() {
    for (const auto& row : szData)
        for (char c : row)
            if (c) return false;
    return true;
}

// A fresh run of the program for every test: its globals, the track table and the window table
// as a new process has them.
class ProgramTest : public ::testing::Test {
protected:
    static constexpr HINSTANCE kInstance = 0x0E00;

    static void SetUpTestSuite() { qt::start(); }
    static void TearDownTestSuite() { qt::stop(); }

    // The settings of each test's own, so that what a test keeps (the Open dialog's folder, say)
    // reaches neither the user's file nor the next test; a test may point it elsewhere.
    TempFolder settings{"e2e-settings"};

    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", settings.path().c_str(), 1);
        mapView = MAPVIEW{};
        StartNewTrack();
        calls::clear();
        // a track kept by a run that a failed test left is no question for the next
        if (const char* state = std::getenv("XDG_STATE_HOME"))
            std::filesystem::remove_all(std::filesystem::path(state) / "ZELKMAP");
    }
    void TearDown() override {
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::resetQueue();
        for (int i = 0; i < 5; ++i) user::testing::pumpWindowSystem();
        user::testing::resetQueue();
        StartNewTrack();
        mapView = MAPVIEW{};
        hWndMain = 0;
        hBmZelkMap = 0;
        hDcMemory = 0;
        hDcMain = 0;
        rectClient = RECT{};
    }

    // The command line as the platform's entry hands it over: a file to open, or nothing.
    static int runProgram(std::string commandLine = "") {
        return WinMain(kInstance, 0, commandLine.data(), SW_SHOWNORMAL);
    }
};

}  // namespace zelk::test
