// Procedure instances. An instance is the procedure itself; the kernel only keeps the live ones.
#pragma once

#include "platform.h"

#include <vector>

namespace zelk::kernel {

// Instances made with MakeProcInstance and not yet freed.
std::vector<FARPROC>& liveInstances();

}  // namespace zelk::kernel
