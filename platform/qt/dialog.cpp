/*
 * Translates Qt key events into the dialog manager's terms and offers each key to the manager
 * before the focused widget sees it. Qt may announce a key as a ShortcutOverride before its
 * KeyPress; the filter passes dialogKey() false for the first and true for the second. A key the
 * manager leaves goes on to the control's own procedure, then to the widget.
 */
#include "platform/qt/dialog.h"

#include "platform/qt/keys.h"
#include "platform/user/controls.h"

#include <QEvent>
#include <QKeyEvent>

namespace zelk::qt {

user::DialogKeyPress dialogKeyPress(const QKeyEvent& event) {
    using Key = user::DialogKeyPress::Key;
    user::DialogKeyPress k;
    const Qt::KeyboardModifiers mods = event.modifiers();
    k.shift = mods & Qt::ShiftModifier;
    k.control = mods & Qt::ControlModifier;
    k.alt = mods & Qt::AltModifier;
    const int key = event.key();
    // With Meta held only the modifiers are filled in, so Meta+Tab does not count as Tab.
    if (mods & Qt::MetaModifier) return k;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        k.key = Key::Character;
        // Letters come out in upper case whether or not Shift is down: Key_C gives 'A' + 2, 'C'.
        k.character = static_cast<char>('A' + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        k.key = Key::Character;
        k.character = static_cast<char>('0' + (key - Qt::Key_0));
    }
    switch (key) {
    case Qt::Key_Tab: k.key = Key::Tab; break;
    // Qt reports Shift+Tab as a key of its own; it is turned back into Tab with Shift.
    case Qt::Key_Backtab:
        k.key = Key::Tab;
        k.shift = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: k.key = Key::Enter; break;
    case Qt::Key_Escape: k.key = Key::Escape; break;
    case Qt::Key_Left: k.key = Key::Left; break;
    case Qt::Key_Right: k.key = Key::Right; break;
    case Qt::Key_Up: k.key = Key::Up; break;
    case Qt::Key_Down: k.key = Key::Down; break;
    case Qt::Key_F1: k.key = Key::Help; break;
    default: break;
    }
    return k;
}

bool DialogKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!user::dialogKey(target_, dialogKeyPress(*key), false)) return false;
        // Accepted here, the key is delivered as a key press instead of triggering a shortcut.
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (user::dialogKey(target_, dialogKeyPress(*key), true)) return true;
        // A subclassed control's procedure hears the key first and may keep it from the widget.
        return !user::controlInput::keyDown(target_, virtualKeyOf(*key), modifiersOf(*key));
    }
    // Only noted, not consumed: the widget still needs the event to take the focus.
    case QEvent::FocusIn: user::controlInput::focusChanged(target_, true); return false;
    default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace zelk::qt
