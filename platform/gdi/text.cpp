// One line of text in the device's own font, black on a white cell, drawn by the back end's
// renderer onto the device context's surface.
#include "platform/gdi/state.h"

#include <string_view>

namespace zelk::gdi {
namespace {

TextRenderer* g_renderer = nullptr;

// The device's font is 12 points high at its own resolution: 16 pixels on the screen.
int fontPixelHeight(HDC hdc) { return (GetDeviceCaps(hdc, LOGPIXELSY) * 12 + 36) / 72; }

bool textOf(LPCSTR lpString, int nCount, std::string_view& out) {
    const int count = static_cast<int16_t>(nCount);
    if (lpString == nullptr || count < 0) return false;
    out = std::string_view(lpString, static_cast<std::size_t>(count));
    return true;
}

}  // namespace

void setTextRenderer(TextRenderer* renderer) { g_renderer = renderer; }

}  // namespace zelk::gdi

using namespace zelk::gdi;

BOOL TextOut(HDC hDC, int X, int Y, LPCSTR lpString, int nCount) {
    DeviceContext* dc = deviceContexts().find(hDC);
    Surface* s = dc != nullptr ? drawSurface(*dc) : nullptr;
    std::string_view text;
    if (s == nullptr || g_renderer == nullptr || !textOf(lpString, nCount, text)) return FALSE;
    const int height = fontPixelHeight(hDC);
    const POINT size = g_renderer->extent(text, height);
    const int x = static_cast<int16_t>(X), y = static_cast<int16_t>(Y);
    const Box clip = drawableBox(*dc, *s);
    fillBox(*s, Box{x, y, x + size.x, y + size.y}.intersect(clip), 0xFFFFFFFFu);
    if (!clip.empty()) g_renderer->draw(*s, clip, x, y, text, height);
    return TRUE;
}

DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount) {
    std::string_view text;
    if (deviceContexts().find(hDC) == nullptr || g_renderer == nullptr || !textOf(lpString, nCount, text)) return 0;
    const POINT size = g_renderer->extent(text, fontPixelHeight(hDC));
    return static_cast<DWORD>(MAKELONG(size.x, size.y));
}
