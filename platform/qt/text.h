// The device font's glyphs, drawn by Qt onto the layer's own surfaces.
#pragma once

namespace zelk::qt {

void installTextRenderer();
void removeTextRenderer();

}  // namespace zelk::qt
