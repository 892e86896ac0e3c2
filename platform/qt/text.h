// The device font's glyphs, drawn by Qt onto the layer's own surfaces.
#pragma once

#include <QFont>

namespace zelk::qt {

// The device's own font at that pixel height: what TextOut and GetTextExtent use without a font
// of the program's selected, on the screen and on a page alike.
QFont deviceFont(int pixelHeight);

void installTextRenderer();
void removeTextRenderer();

}  // namespace zelk::qt
