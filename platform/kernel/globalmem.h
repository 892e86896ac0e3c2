// Global memory blocks: the handles GlobalLock opens. Only the layer makes and frees them (the
// clipboard's data); the program only locks and unlocks what it is handed.
#pragma once

#include "platform.h"

#include <string_view>

namespace zelk::kernel {

// A new block holding a copy of these bytes; 0 when no handle is left.
HGLOBAL globalAlloc(std::string_view bytes);
// The block is gone, locked or not; its handle may be given out again.
void globalFree(HGLOBAL h);
// How many locks the block holds; -1 for a handle that is no block.
int globalLockCount(HGLOBAL h);

}  // namespace zelk::kernel
