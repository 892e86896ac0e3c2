/*
 * Tests for AVX2 at run time, so one build also serves processors without it.
 */
#include "platform/gdi/stretch.h"

namespace zelk::gdi {

bool usesWideRegisters() { return __builtin_cpu_supports("avx2"); }

}  // namespace zelk::gdi
