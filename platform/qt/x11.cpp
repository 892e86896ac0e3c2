// The pieces of X11 the back end needs, through Qt's native interface.
#include "platform/qt/app_internal.h"

#include "platform/qt/app.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace zelk::qt {

void setWmClass(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    // WM_CLASS is the instance name and the class name, each ending in a zero byte.
    const std::string name = programName().toStdString();
    std::string value(name);
    value.push_back('\0');
    value += name;
    value.push_back('\0');
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.data());
    xcb_flush(x11->connection());
}

namespace {

// Whether a window manager runs on the connection's first screen, as EWMH marks it on the root.
bool windowManagerRuns(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kCheck - 1, kCheck), nullptr);
    if (!atom) return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* prop =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = prop && xcb_get_property_value_length(prop) > 0;
    std::free(prop);
    return runs;
}

}  // namespace

void bringToFront(QWidget& window) {
    window.raise();
    window.activateWindow();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || windowManagerRuns(x11->connection())) return;
    // With no window manager the program gives itself the keyboard; Qt would ask with the time
    // of its own last event, which the server ignores once another program has taken the focus since.
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

namespace {

bool displayOpens() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return opens;
}

// One of Qt's platform names, as QT_QPA_PLATFORM gives them ("xcb", "offscreen", "wayland-egl").
bool platformLoads(const QString& name) {
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    if (!QDir(plugins).exists(QStringLiteral("libq%1.so").arg(name))) return false;
    if (name == QLatin1String("xcb")) return displayOpens();
    if (name.startsWith(QLatin1String("wayland"))) return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return true;
}

}  // namespace

bool windowSystemAvailable() {
    QString names = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Qt's own choice when none is named: the X server, else the Wayland compositor.
    if (names.isEmpty()) names = QStringLiteral("xcb;wayland");
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "name:options" passes options to the plugin
        if (platformLoads(name.section(QLatin1Char(':'), 0, 0))) return true;
    }
    return false;
}

}  // namespace zelk::qt
