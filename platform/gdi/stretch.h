// Stretching one surface's rectangle onto another's with SRCCOPY in the BLACKONWHITE mode.
#pragma once

#include "platform/gdi/raster.h"

namespace zelk::gdi {

// Destination pixel d of an extent D covers the source pixels [floor(d*S/D), floor((d+1)*S/D)),
// or the one pixel floor(d*S/D) when that range is empty (enlarging), on each axis on its own;
// the pixels covered are combined with a Boolean AND. Only the part of `to` inside `visible` is
// written. `from` lies inside `source` and neither extent exceeds 32767. Allocates nothing.
void stretchPixels(Surface& destination, Box to, Box visible, const Surface& source, Box from);

// Copying and shrinking use AVX2 registers where the processor has them (wide.cpp, a file of
// its own so that a test can wrap the choice at link time: wide_testing.h).
bool usesWideRegisters();

}  // namespace zelk::gdi
