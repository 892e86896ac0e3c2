// Qt's keys in the platform's terms.
#pragma once

#include "platform.h"

class QKeyEvent;

namespace zelk::qt {

// The virtual-key code of a key; 0 for a key the platform has no code for.
WORD virtualKeyOf(const QKeyEvent& e);
// The 8-bit character the key types, 0 for none (control keys give their control character).
unsigned char characterOf(const QKeyEvent& e);
// The Shift, Ctrl and Alt keys held, as FSHIFT, FCONTROL and FALT.
BYTE modifiersOf(const QKeyEvent& e);

}  // namespace zelk::qt
