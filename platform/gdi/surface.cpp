/*
 * Resizes a surface, overwriting all its old pixels with the fill.
 */
#include "platform/gdi/surface.h"

#include <algorithm>

namespace zelk::gdi {

void Surface::resize(int w, int h, Pixel fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    // Widened before multiplying, as an int product could overflow.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

}  // namespace zelk::gdi
