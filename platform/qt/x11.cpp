// The one piece of X11 the back end needs, through Qt's native interface.
#include "platform/qt/app_internal.h"

#include "platform/qt/app.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>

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

}  // namespace zelk::qt
