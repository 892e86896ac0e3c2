// Byte-exact file images of the base map bitmap and the program icon.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace zelk::basemap {

// A bitmap file: file header, 40-byte info header, 16-entry colour table, 4-bit rows bottom up.
std::vector<std::uint8_t> encodeBitmap(const Canvas& canvas);

// An icon file holding one 4-bit image of the canvas with an AND mask of all zeros.
std::vector<std::uint8_t> encodeIcon(const Canvas& canvas);

}  // namespace zelk::basemap
