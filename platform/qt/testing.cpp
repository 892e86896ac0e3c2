#include "platform/qt/testing.h"

#include "platform/qt/controls.h"
#include "platform/qt/print.h"
#include "platform/qt/settings.h"
#include "platform/user/controls.h"

namespace zelk::qt {

QWidget* controlWidget(HWND control) {
    const auto* view = dynamic_cast<const QtControl*>(user::controlView(control));
    return view ? view->widget() : nullptr;
}

void forgetPrinterChoice() { g_printerChoice.reset(); }

void forgetSettingsRefusal() { g_settingsRefusalSaid = false; }

void holdSettingsRefusal() { g_settingsRefusalSaid = true; }

}  // namespace zelk::qt
