// Test only (zelk_kernel_testing; the program never links it): counting the live procedure
// instances.
#pragma once

#include <cstddef>

namespace zelk::kernel {

// Instances made with MakeProcInstance and not yet freed.
std::size_t liveProcInstances();

}  // namespace zelk::kernel
