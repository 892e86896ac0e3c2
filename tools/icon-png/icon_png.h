// The desktop's icon for ZELKMAP: the 32 by 32 image of the program's .ico as a PNG.
#pragma once

#include <string>

namespace zelk::iconpng {

inline constexpr int kSize = 32;

// Writes the .ico's first 32 by 32 image to `pngPath`.
// Returns an empty string on success, else the reason; on failure `pngPath` is left untouched.
std::string convertIcoToPng(const std::string& icoPath, const std::string& pngPath);

}  // namespace zelk::iconpng
