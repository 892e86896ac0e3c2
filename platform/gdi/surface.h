// The raster surface and the layer-internal drawing calls that the window code builds on.
#pragma once

#include "platform.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace zelk::gdi {

// One pixel is 0xFFRRGGBB, Qt's RGB32 layout, so the Qt back end shows a surface without converting.
using Pixel = std::uint32_t;

constexpr Pixel pixelFromColorRef(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF colorRefFromPixel(Pixel p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

// AddressSanitizer sees past a block's end only on the heap, so under it every block comes from there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPixelsShareARegion = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPixelsShareARegion = false;
#else
inline constexpr bool kPixelsShareARegion = true;
#endif
#else
inline constexpr bool kPixelsShareARegion = true;
#endif

// Room for pixels. Blocks as large as a window's share one region that the system may back with
// huge pages, so the client and the base map cost a page fault or two at start-up rather than
// some four hundred; smaller blocks, and what does not fit, come from the heap.
void* allocatePixels(std::size_t bytes);
void freePixels(void* block, std::size_t bytes);

template <typename T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freePixels(p, n * sizeof(T)); }
    // A pixel the vector adds is left unwritten: Surface::resize writes every one itself.
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(PixelAllocator, PixelAllocator) { return true; }
};

using PixelVector = std::vector<Pixel, PixelAllocator<Pixel>>;

// A top-down grid of pixels. Resizing reallocates; drawing never does.
struct Surface {
    int width = 0;
    int height = 0;
    PixelVector pixels;

    // Every pixel `fill`.
    void resize(int w, int h, Pixel fill = 0xFF000000u);
    // The pixels left for the caller to write, every one (a decoder).
    void resizeUnwritten(int w, int h);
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
