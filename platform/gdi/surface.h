// The raster surface and the layer-internal drawing calls that the window code builds on.
#pragma once

#include "platform.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::gdi {

// One pixel is 0xFFRRGGBB, Qt's RGB32 layout, so the Qt back end shows a surface without converting.
using Pixel = std::uint32_t;

constexpr Pixel pixelFromColorRef(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF colorRefFromPixel(Pixel p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

// A top-down grid of pixels. Resizing reallocates; drawing never does.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    void resize(int w, int h, Pixel fill = 0xFF000000u);
    Pixel* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    Pixel at(int x, int y) const { return row(y)[x]; }
};

// A device context drawing onto a surface owned by someone else (a window's client surface),
// clipped to `clip` and to the surface. Takes a slot of the fixed device-context table: no allocation.
HDC createSurfaceDC(Surface* surface, RECT clip);
void setClipRect(HDC hdc, RECT clip);
// Ends a device context made by createSurfaceDC; the surface is left as drawn.
void releaseSurfaceDC(HDC hdc);
// The surface a device context draws on (a memory DC's selected bitmap), or nullptr.
Surface* surfaceOf(HDC hdc);
// Fills a rectangle (clipped like drawing) with one colour; used for erasing backgrounds.
void fillRect(HDC hdc, RECT r, Pixel colour);

// The pixels of a bitmap object, or nullptr for a bad handle.
const Surface* bitmapSurface(HBITMAP hbm);

// A bitmap object made from pixels already decoded (LoadBitmap, tests).
HBITMAP createBitmap(Surface pixels);

// Decodes a device-independent bitmap (BITMAPINFOHEADER, colour table, rows) into top-down
// pixels; false for data that is malformed or cut short. `heightOverride` > 0 reads only that
// many rows (an icon image stores twice its height for the AND mask).
bool decodeDib(std::span<const std::uint8_t> dib, Surface& out, int heightOverride = 0);

}  // namespace zelk::gdi
