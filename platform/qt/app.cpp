#include "platform/qt/app.h"

#include "platform/qt/app_internal.h"
#include "platform/qt/controls.h"
#include "platform/qt/convert.h"
#include "platform/qt/help.h"
#include "platform/qt/settings.h"
#include "platform/qt/text.h"
#include "platform/qt/window.h"
#include "platform/user/backend.h"
#include "platform/user/window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace zelk::qt {
namespace {

bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
    }
}

bool inDisabledWindow(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    auto* top = widget ? dynamic_cast<TopLevel*>(widget->window()) : nullptr;
    return top && !top->inputEnabled();
}

class Application final : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    int depth = 0;

    bool notify(QObject* receiver, QEvent* e) override {
        // A disabled window looks as before but takes no input, as the platform's do.
        if (isInput(e->type()) && inDisabledWindow(receiver)) return true;
        ++depth;
        const bool handled = QApplication::notify(receiver, e);
        --depth;
        return handled;
    }
};

QImage iconImage(const gdi::Surface& icon) {
    const QImage view(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                      static_cast<qsizetype>(icon.width) * 4, QImage::Format_ARGB32);
    return view.copy();
}

// The owner of an active window that goes out of sight becomes active again, as on the platform.
void hide(TopLevel& top) {
    QWindow* owner = top.windowHandle() ? top.windowHandle()->transientParent() : nullptr;
    const bool wasActive = top.isActiveWindow();
    top.hide();
    if (owner && wasActive) owner->requestActivate();
}

class QtBackend final : public user::Backend {
public:
    user::BackendWindow createWindow(const user::NativeWindowDesc& desc) override {
        auto* top = new TopLevel(desc);
        if (desc.icon) top->setWindowIcon(QIcon(QPixmap::fromImage(iconImage(*desc.icon))));
        return reinterpret_cast<user::BackendWindow>(top);
    }
    void destroyWindow(user::BackendWindow w) override {
        TopLevel* top = topLevelOf(w);
        hide(*top);
        // Inside a Qt handler the widget may be the one whose handler runs; Qt ends it after.
        if (eventDepth() > 0) {
            top->deleteLater();
        } else {
            delete top;
        }
    }
    void showWindow(user::BackendWindow w, int nCmdShow) override;
    void setTitle(user::BackendWindow w, std::string_view text) override {
        topLevelOf(w)->setWindowTitle(titleFor(text));
    }
    void setMenu(user::BackendWindow w, std::span<const kernel::MenuItemTemplate> items) override {
        topLevelOf(w)->setMenu(items);
    }
    void setIcon(user::BackendWindow w, const gdi::Surface& icon) override {
        topLevelOf(w)->setWindowIcon(QIcon(QPixmap::fromImage(iconImage(icon))));
    }
    void raise(user::BackendWindow w) override { bringToFront(*topLevelOf(w)); }
    void openMenuBar(user::BackendWindow w) override { topLevelOf(w)->openMenuBar(); }
    bool isMinimized(user::BackendWindow w) override { return topLevelOf(w)->isMinimized(); }
    void setEnabled(user::BackendWindow w, bool enabled) override { topLevelOf(w)->setInputEnabled(enabled); }
    user::ClientSize clientSize(user::BackendWindow w) override {
        const QWidget* c = topLevelOf(w)->client();
        return {c->width(), c->height()};
    }
    void present(user::BackendWindow w, RECT r) override {
        topLevelOf(w)->client()->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    void processEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    bool waitForEvents() override {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return true;
    }
    bool waitForEventsFor(int maxMs) override {
        // the timer's own event wakes the wait when nothing else comes first
        wake_.setSingleShot(true);
        wake_.start(maxMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake_.stop();
        return true;
    }
    POINT clientOrigin(user::BackendWindow w) override {
        const QPoint p = topLevelOf(w)->client()->mapToGlobal(QPoint(0, 0));
        return POINT{static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())};
    }
    user::ControlBackend& controls() override { return controls_; }

private:
    QtControlBackend controls_{clientWidgetOf};
    QTimer wake_;
};

void QtBackend::showWindow(user::BackendWindow w, int nCmdShow) {
    TopLevel* top = topLevelOf(w);
    top->setAttribute(Qt::WA_ShowWithoutActivating, nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWMINNOACTIVE);
    switch (nCmdShow) {
    case SW_HIDE: hide(*top); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: top->showMinimized(); break;
    case SW_SHOWMAXIMIZED: top->showMaximized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: top->showNormal(); break;
    default: top->show(); break;  // SW_SHOW, SW_SHOWNA: the state the window is in
    }
}

struct State {
    // Qt keeps argc and argv for the application's life; neither holds anything of the user's.
    int argc = 1;
    char argv0[1] = {'\0'};  // an empty name, so Qt gives an empty title no name in its place
    char* argv[2] = {argv0, nullptr};
    std::unique_ptr<Application> app;
    QtBackend backend;
    QtHelpViewer help;
};

std::unique_ptr<State> g_state;

// What Qt logs while the start that may fail runs, and whose start it is.
struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<Held> g_held;
std::string g_starting;
QtMessageHandler g_qtHandler = nullptr;

// Why the window system could not be opened, as the program's one line on standard error.
std::string cannotStartLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return g_starting + ": cannot open the window system " + platform.toStdString() + ".";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return g_starting + ": cannot open a display: DISPLAY is not set.";
    return g_starting + ": cannot open the display " + display.toStdString() + ".";
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    // Qt aborts after a fatal message: the start ends here, as a failed start does.
    const std::string line = cannotStartLine() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

QString programName() { return toQString(user::programName()); }

int eventDepth() { return g_state && g_state->app ? g_state->app->depth : 0; }

void start() {
    if (g_state) return;
    g_state = std::make_unique<State>();
    // A dialog's native window (winId(), before it is shown) would otherwise make every child of
    // its owner, the client area and the menu bar, a native window of its own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    g_state->app = std::make_unique<Application>(g_state->argc, g_state->argv);
    user::setBackend(&g_state->backend);
    installTextRenderer();
    user::setHelpViewer(&g_state->help);
    guardQtSettings();
}

void startOrEnd(std::string_view name) {
    if (g_state) return;
    g_starting.assign(name);
    g_qtHandler = qInstallMessageHandler(holdMessage);
    start();
    qInstallMessageHandler(g_qtHandler);
    for (const Held& h : g_held) g_qtHandler(h.type, QMessageLogContext(nullptr, 0, nullptr, h.category.constData()), h.text);
    g_held.clear();
}

void stop() {
    if (!g_state) return;
    CancelClipboardRequest();  // its thread hands back to the application, which goes now
    user::destroyAllWindows();
    // The help window goes with the program, whether or not it was told HELP_QUIT.
    g_state->help.quit();
    user::setHelpViewer(nullptr);
    removeTextRenderer();
    user::setBackend(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_state.reset();
}

bool started() { return g_state != nullptr; }

}  // namespace zelk::qt
