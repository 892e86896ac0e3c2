// The pieces of X11 the back end needs, through Qt's native interface.
#include "platform/qt/app_internal.h"

#include "platform/qt/app.h"
#include "platform/user/peer.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The launch's time, which a startup id ends with as "_TIME<decimal>"; 0 (any time) when it has none.
xcb_timestamp_t launchTime(const std::string& id) {
    const std::size_t at = id.rfind("_TIME");
    if (at == std::string::npos || at + 5 == id.size()) return XCB_CURRENT_TIME;
    std::uint64_t time = 0;
    for (std::size_t i = at + 5; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return XCB_CURRENT_TIME;
        time = time * 10 + static_cast<unsigned>(id[i] - '0');
        if (time > UINT32_MAX) return XCB_CURRENT_TIME;
    }
    return static_cast<xcb_timestamp_t>(time);
}

// Ends the desktop's launch feedback for the id: "remove: ID=..." in ClientMessages of 20 bytes
// on the root window, the first _NET_STARTUP_INFO_BEGIN and the rest _NET_STARTUP_INFO, the
// last ending in the text's zero.
void endStartupNotification(xcb_connection_t* c, xcb_window_t window, const std::string& id) {
    std::string value;
    for (const char ch : id) {
        if (ch == '"' || ch == '\\') value.push_back('\\');
        value.push_back(ch);
    }
    const bool quoted = value.size() != id.size();
    std::string text = "remove: ID=" + (quoted ? "\"" + value + "\"" : value);
    text.push_back('\0');
    const xcb_atom_t begin = internAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(c, "_NET_STARTUP_INFO");
    for (std::size_t at = 0; at < text.size(); at += 20) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 8;
        m.window = window;
        m.type = at == 0 ? begin : more;
        std::memcpy(m.data.data8, text.data() + at, std::min<std::size_t>(20, text.size() - at));
        xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&m));
    }
}

// Asks the window manager to activate the window as an application's own request (source 1),
// at the time the user launched the start that brought it.
void askToActivate(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = internAtom(c, "_NET_ACTIVE_WINDOW");
    m.data.data32[0] = 1;
    m.data.data32[1] = time;
    m.data.data32[2] = XCB_NONE;
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

}  // namespace

void bringToFront(QWidget& window) {
    // A hand-over brings the id of the launch the user made, which lets the window take the focus
    // past the window manager's focus-stealing prevention where the program's own last input would not.
    const user::Activation* launch = user::handOverActivation();
    const bool startupId = launch && launch->kind == user::Activation::Kind::StartupId;
    // Qt's Wayland back end takes a compositor's activation token from there.
    if (launch && launch->kind == user::Activation::Kind::Token)
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(launch->id));
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    window.raise();
    if (!c || !startupId) window.activateWindow();
    if (!c) return;
    const auto w = static_cast<xcb_window_t>(window.winId());
    if (startupId) endStartupNotification(c, w, launch->id);
    if (!windowManagerRuns(c)) {
        // With no window manager the program gives itself the keyboard; Qt would ask with the time
        // of its own last event, which the server ignores once another program has taken the focus since.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    } else if (startupId) {
        askToActivate(c, w, launchTime(launch->id));
    }
    xcb_flush(c);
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
