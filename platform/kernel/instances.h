// Procedure instances. An instance is the procedure itself; the kernel only counts them.
#pragma once

#include <cstddef>

namespace zelk::kernel {

// Instances made with MakeProcInstance and not yet freed.
std::size_t liveProcInstances();

}  // namespace zelk::kernel
