// The desktop's scalable icon: the map area's land and sea as the program's 32 x 32 icon shows them,
// drawn from the polygons themselves, with a storm's track of cyan markers over them.
#pragma once

#include "geography.h"

#include <string>

namespace zelk::basemap {

// An SVG document of kIconSvgSize by kIconSvgSize units; the same text on every run.
inline constexpr int kIconSvgSize = 256;
std::string drawIconSvg(const std::vector<Region>& regions);

}  // namespace zelk::basemap
