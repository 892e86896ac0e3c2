/*
 * Translates one Qt key event in three independent ways: into a virtual-key code, an 8-bit
 * character and a set of modifier bits. The code comes from the key alone and the character from
 * the event's text, so an event may have either without the other.
 */
#include "platform/qt/keys.h"

#include "platform/qt/convert.h"

#include "platform/user/keys.h"

#include <QKeyEvent>

namespace zelk::qt {

WORD virtualKeyOf(const QKeyEvent& e) {
    const int key = e.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<WORD>(key);  // Qt's codes for these are their ASCII upper case, as the platform's
    // Both ranges run without gaps, so the offset carries over: Key_F5 gives F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<WORD>(user::vk::F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return user::vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the Shift is still told by modifiersOf.
    case Qt::Key_Backtab: return user::vk::Tab;
    case Qt::Key_Return:
    // Key_Enter is the keypad's key, which gets the same code as Return.
    case Qt::Key_Enter: return user::vk::Return;
    case Qt::Key_Shift: return user::vk::Shift;
    case Qt::Key_Control: return user::vk::Control;
    case Qt::Key_Alt: return user::vk::Menu;
    case Qt::Key_Escape: return user::vk::Escape;
    case Qt::Key_Space: return user::vk::Space;
    case Qt::Key_PageUp: return user::vk::Prior;
    case Qt::Key_PageDown: return user::vk::Next;
    case Qt::Key_End: return user::vk::End;
    case Qt::Key_Home: return user::vk::Home;
    case Qt::Key_Left: return user::vk::Left;
    case Qt::Key_Up: return user::vk::Up;
    case Qt::Key_Right: return user::vk::Right;
    case Qt::Key_Down: return user::vk::Down;
    case Qt::Key_Insert: return user::vk::Insert;
    case Qt::Key_Delete: return user::vk::Delete;
    case Qt::Key_Menu: return user::vk::Apps;
    default: return 0;
    }
}

unsigned char characterOf(const QKeyEvent& e) {
    const QString text = e.text();
    // Delete types no character on the platform.
    if (text.size() != 1 || text.at(0).unicode() == 0x7F) return 0;
    const std::string bytes = fromQString(text);
    // A character with no 8-bit form comes back as '?', which then was not what was typed.
    if (bytes.size() != 1 || (bytes[0] == '?' && text != QStringLiteral("?"))) return 0;
    // The cast keeps characters above 0x7F positive where char is signed: byte 0xE9 gives 233, not
    // -23.
    return static_cast<unsigned char>(bytes[0]);
}

BYTE modifiersOf(const QKeyEvent& e) {
    const Qt::KeyboardModifiers m = e.modifiers();
    BYTE out = 0;
    if (m & Qt::ShiftModifier) out |= FSHIFT;
    if (m & Qt::ControlModifier) out |= FCONTROL;
    if (m & Qt::AltModifier) out |= FALT;
    return out;
}

}  // namespace zelk::qt
