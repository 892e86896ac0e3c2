// Keys for the dialog manager, taken from Qt before the widget with the focus sees them.
#pragma once

#include "platform.h"
#include "platform/user/dialog.h"

#include <QObject>

class QKeyEvent;

namespace zelk::qt {

// The dialog manager's view of a key press; Key::Other for a key it never takes.
user::DialogKeyPress dialogKeyPress(const QKeyEvent& event);

// Installed on a control's widget (or a dialog's window), it hands the dialog manager the keys it
// takes, both as a key press and as Qt's shortcut check before it, so no Qt shortcut, tab chain or
// default button acts on them; it also tells the manager when the widget takes the focus.
class DialogKeyFilter final : public QObject {
public:
    DialogKeyFilter(HWND target, QObject* parent) : QObject(parent), target_(target) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND target_;
};

}  // namespace zelk::qt
