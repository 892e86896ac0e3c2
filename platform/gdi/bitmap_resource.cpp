// Bitmaps loaded from the program's BITMAP resources.
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"

#include <utility>

// The instance is not looked at: the program's resources are the embedded ones.
HBITMAP LoadBitmap(HINSTANCE /*hInstance*/, LPCSTR lpBitmapName) {
    std::optional<zelk::kernel::Bytes> dib = zelk::kernel::findResource(zelk::kernel::ResType::Bitmap, lpBitmapName);
    zelk::gdi::Surface pixels;
    if (!dib || !zelk::gdi::decodeDib(*dib, pixels)) return 0;
    return zelk::gdi::createBitmap(std::move(pixels));
}
