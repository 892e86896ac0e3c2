// What the layer's other parts may do to a file the program made with _lcreat.
#pragma once

#include "platform.h"

namespace zelk::kernel {

// The write failed in the layer before any byte went out: _lclose then keeps the old file and
// GetLastError gives this error number.
void failWrite(HFILE hFile, int errnoValue);

}  // namespace zelk::kernel
