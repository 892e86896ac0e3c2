#include "platform/qt/modal.h"

#include "platform/qt/app_internal.h"
#include "platform/qt/window.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <vector>

namespace zelk::qt {
namespace {

constexpr UINT kWmNull = 0x0000;

std::vector<QPointer<QDialog>> g_running;

}  // namespace

QWidget* ownerWidget(HWND owner) {
    const user::Window* w = user::findWindow(owner);
    while (w && w->kind == user::WindowKind::Child) w = user::findWindow(w->parent);
    return w && w->backend ? topLevelOf(w->backend) : nullptr;
}

int runModalDialog(QDialog& dialog, HWND owner) {
    QPointer<QDialog> guard(&dialog);
    bool finished = false;
    int result = QDialog::Rejected;
    const QMetaObject::Connection done = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        finished = true;
        result = r;
        // Wakes the loop, which may be waiting for the window system inside the handler that ended it.
        user::postMessage(0, kWmNull, 0, 0);
    });

    const bool ownerWasEnabled = owner && user::isWindowEnabled(owner);
    if (ownerWasEnabled) user::enableWindow(owner, false);
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // Asking for the id creates the native window, so it exists before setWmClass and show.
    dialog.winId();
    setWmClass(dialog);
    g_running.push_back(guard);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();

    // A dialog hidden without being done with (closed from its frame) ends as rejected.
    const bool ended = user::runModalLoop([&] { return finished || !guard || !guard->isVisible(); });

    g_running.pop_back();
    if (guard) {
        // The handler refers to locals of this call, while the dialog outlives it, so the
        // connection must go first.
        QObject::disconnect(done);
        if (dialog.isVisible()) dialog.hide();
    }
    // An owner that was already disabled, say by an outer dialog, stays so.
    if (ownerWasEnabled) user::enableWindow(owner, true);
    if (user::isWindow(owner)) user::controlBackend().activate(owner);
    return ended && guard ? result : -1;
}

void closeMenus() {
    // Each close takes one level; a pop-up that refuses to close stops the walk.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        if (next == popup) break;
        popup = next;
    }
}

QDialog* activeModalDialog() {
    for (auto it = g_running.rbegin(); it != g_running.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

}  // namespace zelk::qt
