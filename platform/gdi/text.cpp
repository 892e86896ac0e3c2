// One line of text, black on a white cell: in the device's own font drawn by the back end's
// renderer, or in a font made by CreateFont from the glyphs it rendered then.
#include "platform/gdi/state.h"

#include <algorithm>
#include <bit>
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

// The selected font's glyphs, or nullptr for the device's own font.
const FontGlyphs* selectedGlyphs(const DeviceContext& dc) {
    const Font* font = fonts().isStock(dc.font) ? nullptr : fonts().find(dc.font);
    return font != nullptr ? &font->glyphs : nullptr;
}

int glyphWidth(const FontGlyphs& g, std::string_view text) {
    int width = 0;
    for (char c : text) width += g.advance[static_cast<unsigned char>(c)];
    return width;
}

// Each set bit of each glyph's rows in the colour, inside the clip.
void drawGlyphs(Surface& s, Box clip, int x, int y, std::string_view text, const FontGlyphs& g, Pixel colour) {
    const int top = std::max(y, clip.top), bottom = std::min(y + g.height, clip.bottom);
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const int left = std::max(x, clip.left), right = std::min(x + std::min<int>(g.advance[u], kMaxGlyphPixels), clip.right);
        // the glyph's columns inside the clip, as a mask over its row bits
        const std::uint64_t inside =
            left < right ? ((std::uint64_t{1} << (right - x)) - 1u) & ~((std::uint64_t{1} << (left - x)) - 1u) : 0u;
        for (int yy = top; yy < bottom && inside != 0; ++yy) {
            Pixel* row = s.row(yy);
            for (std::uint64_t bits = g.rows[u][yy - y] & inside; bits != 0; bits &= bits - 1)
                row[x + std::countr_zero(bits)] = colour;
        }
        x += g.advance[u];
    }
}

}  // namespace

void setTextRenderer(TextRenderer* renderer) { g_renderer = renderer; }

}  // namespace zelk::gdi

using namespace zelk::gdi;

BOOL TextOut(HDC hDC, int X, int Y, LPCSTR lpString, int nCount) {
    DeviceContext* dc = deviceContexts().find(hDC);
    Surface* s = dc != nullptr ? drawSurface(*dc) : nullptr;
    std::string_view text;
    if (s == nullptr || !textOf(lpString, nCount, text)) return FALSE;
    const int x = static_cast<int16_t>(X), y = static_cast<int16_t>(Y);
    const Box clip = drawableBox(*dc, *s);
    if (const FontGlyphs* g = selectedGlyphs(*dc)) {
        if (dc->bkOpaque) fillBox(*s, Box{x, y, x + glyphWidth(*g, text), y + g->height}.intersect(clip), dc->bkColour);
        if (!clip.empty()) drawGlyphs(*s, clip, x, y, text, *g, dc->textColour);
        return TRUE;
    }
    if (g_renderer == nullptr) return FALSE;
    const int height = fontPixelHeight(hDC);
    // a page keeps the device's own font as text, for the device to draw as its own
    if (dc->type == DcType::Printer && dc->job == PrintJob::Page) {
        dc->pageTexts.push_back(PageText{x, y, height, std::string(text)});
        return TRUE;
    }
    const POINT size = g_renderer->extent(text, height);
    fillBox(*s, Box{x, y, x + size.x, y + size.y}.intersect(clip), 0xFFFFFFFFu);
    if (!clip.empty()) g_renderer->draw(*s, clip, x, y, text, height);
    return TRUE;
}

COLORREF SetTextColor(HDC hDC, COLORREF crColor) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return CLR_INVALID;
    const COLORREF old = colorRefFromPixel(dc->textColour);
    dc->textColour = pixelFromColorRef(crColor);
    return old;
}

COLORREF SetBkColor(HDC hDC, COLORREF crColor) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return CLR_INVALID;
    const COLORREF old = colorRefFromPixel(dc->bkColour);
    dc->bkColour = pixelFromColorRef(crColor);
    return old;
}

int SetBkMode(HDC hDC, int nBkMode) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr || (nBkMode != OPAQUE && nBkMode != TRANSPARENT)) return 0;
    const int old = dc->bkOpaque ? OPAQUE : TRANSPARENT;
    dc->bkOpaque = nBkMode == OPAQUE;
    return old;
}

DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount) {
    std::string_view text;
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr || !textOf(lpString, nCount, text)) return 0;
    if (const FontGlyphs* g = selectedGlyphs(*dc)) return static_cast<DWORD>(MAKELONG(glyphWidth(*g, text), g->height));
    if (g_renderer == nullptr) return 0;
    const POINT size = g_renderer->extent(text, fontPixelHeight(hDC));
    return static_cast<DWORD>(MAKELONG(size.x, size.y));
}

HFONT CreateFont(int nHeight, int, int, int, int, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, LPCSTR lpszFace) {
    const int height = static_cast<int16_t>(nHeight);
    if (lpszFace == nullptr || g_renderer == nullptr || height < -kMaxGlyphPixels || height > kMaxGlyphPixels) return 0;
    HFONT h = fonts().allocate();
    Font* font = fonts().find(h);
    if (font == nullptr) return 0;
    if (!g_renderer->glyphs(lpszFace, height < 0 ? -height : height, font->glyphs) || font->glyphs.height <= 0 ||
        font->glyphs.height > kMaxGlyphPixels) {
        fonts().release(h);
        return 0;
    }
    return h;
}
