/*
 * Runs a Qt dialog to its end from a message loop of its own. runModal disables the owner, opens
 * the dialog without blocking, and pumps messages until the finished signal sets a flag or pumpOne
 * returns false. It then restores the owner and activates its top-level window.
 */
#include "platform/qt/modal_qt.h"

#include "platform/qt/window_qt.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <QDialog>
#include <QPointer>


namespace zelk::qt {
namespace {

constexpr UINT kWmNull = 0x0000;

}  // namespace

QWidget* ownerWidget(HWND owner) {
    const user::Window* w = user::findWindow(owner);
    return w ? topLevelOf(w->backend) : nullptr;
}

int runModal(QDialog& dialog, HWND owner) {
    const bool ownerWasEnabled = owner && user::isWindowEnabled(owner);
    if (ownerWasEnabled) user::enableWindow(owner, false);
    bool finished = false;
    const QMetaObject::Connection done = QObject::connect(&dialog, &QDialog::finished, [&finished] {
        finished = true;
        user::postMessage(0, kWmNull, 0, 0);  // wakes the loop waiting below
    });
    dialog.setWindowModality(Qt::WindowModal);
    dialog.open();
    MSG msg{};
    while (!finished) {
        if (!user::pumpOne(msg)) {
            // Sets the result to Rejected, which is what result() returns below after a quit.
            dialog.reject();
            user::postQuit(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    QObject::disconnect(done);
    dialog.hide();
    if (ownerWasEnabled) user::enableWindow(owner, true);
    if (QWidget* top = ownerWidget(owner)) top->activateWindow();
    return dialog.result();
}

}  // namespace zelk::qt
