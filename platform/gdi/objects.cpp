// Pens, bitmaps and device contexts: creation, selection and deletion.
#include "platform/gdi/state.h"

#include <new>
#include <utility>

namespace zelk::gdi {

// Constant-initialised, so the tables and their stock handles are in place before any dynamic
// initialiser of the program runs.
constinit DcTable deviceContextTable;
constinit PenTable penTable;
constinit BitmapTable bitmapTable;
constinit FontTable fontTable;

namespace {

// A fresh device context with the stock pen and font, or 0 when the table is full, since find
// refuses the 0 that allocate then gives. The stock pen and font are not counted as selected here.
HDC newDeviceContext(DcType type) {
    HDC h = deviceContexts().allocate();
    if (DeviceContext* dc = deviceContexts().find(h)) {
        dc->type = type;
        dc->pen = kStockBlackPen;
        if (Pen* stock = pens().find(kStockBlackPen)) {
            dc->penVisible = stock->visible;
            dc->penColour = stock->colour;
        }
        dc->bitmap = type == DcType::Memory ? kStockBitmap : 0;
        dc->font = kStockSystemFont;
    }
    return h;
}

// Needs the context still live: an open print job uses its printer, and the pen, font and bitmap
// handles are read from dc, which release overwrites with an empty object. dc must be the object
// behind h.
void endDeviceContext(HDC h, DeviceContext& dc) {
    if (dc.type == DcType::Printer) endPrinterJob(dc);
    if (Pen* pen = pens().find(dc.pen)) --pen->selections;
    if (Font* font = fonts().find(dc.font)) --font->selections;
    if (Bitmap* b = bitmaps().find(dc.bitmap); b != nullptr && b->selectedIn == h) b->selectedIn = 0;
    deviceContexts().release(h);
}

HGDIOBJ selectPen(DeviceContext& dc, HPEN h, Pen& pen) {
    HPEN old = dc.pen;
    // Choosing the same pen again leaves its count alone and lets the dash phase run on.
    if (old == h) return old;
    ++pen.selections;
    if (Pen* previous = pens().find(old)) --previous->selections;
    dc.pen = h;
    dc.penVisible = pen.visible;
    dc.penColour = pen.colour;
    dc.penStyle = pen.style;
    dc.stylePhase = 0;
    return old;
}

HGDIOBJ selectFont(DeviceContext& dc, HFONT h, Font& font) {
    HFONT old = dc.font;
    if (old == h) return old;
    ++font.selections;
    if (Font* previous = fonts().find(old)) --previous->selections;
    dc.font = h;
    return old;
}

// A bitmap is held by one memory device context at a time: selectedIn names it, and a second
// context gets 0 until the first selects another bitmap or ends. The stock bitmap is exempt, since
// every new memory context starts with it.
HGDIOBJ selectBitmap(HDC hdc, DeviceContext& dc, HBITMAP h, Bitmap& bitmap) {
    if (dc.type != DcType::Memory) return 0;
    HBITMAP old = dc.bitmap;
    // Must precede the selectedIn test, or choosing the bitmap already held here would be refused.
    if (old == h) return old;
    bool stock = bitmaps().isStock(h);
    if (!stock && bitmap.selectedIn != 0) return 0;
    if (Bitmap* previous = bitmaps().find(old); previous != nullptr && !bitmaps().isStock(old))
        previous->selectedIn = 0;
    if (!stock) bitmap.selectedIn = hdc;
    dc.bitmap = h;
    return old;
}

}  // namespace

// Keeps the pointer, not a copy, so the surface must outlive the device context.
HDC createSurfaceDC(Surface* surface, RECT clip) {
    if (surface == nullptr) return 0;
    HDC h = newDeviceContext(DcType::Window);
    if (DeviceContext* dc = deviceContexts().find(h)) {
        dc->target = surface;
        dc->clip = Box::of(clip);
    }
    return h;
}

void setClipRect(HDC hdc, RECT clip) {
    if (DeviceContext* dc = deviceContexts().find(hdc)) dc->clip = Box::of(clip);
}

// Ends window contexts only; DeleteDC takes the other kinds and refuses these.
void releaseSurfaceDC(HDC hdc) {
    DeviceContext* dc = deviceContexts().find(hdc);
    if (dc != nullptr && dc->type == DcType::Window) endDeviceContext(hdc, *dc);
}

Surface* surfaceOf(HDC hdc) {
    DeviceContext* dc = deviceContexts().find(hdc);
    return dc != nullptr ? drawSurface(*dc) : nullptr;
}

void fillRect(HDC hdc, RECT r, Pixel colour) {
    DeviceContext* dc = deviceContexts().find(hdc);
    Surface* s = dc != nullptr ? drawSurface(*dc) : nullptr;
    if (s != nullptr) fillBox(*s, Box::of(r).intersect(drawableBox(*dc, *s)), colour);
}

// The pointer leads into the table's slot, so it holds only until the bitmap is deleted.
const Surface* bitmapSurface(HBITMAP hbm) {
    const Bitmap* b = bitmaps().find(hbm);
    return b != nullptr && wellFormed(b->surface) ? &b->surface : nullptr;
}

HBITMAP createBitmap(Surface pixels) {
    if (!wellFormed(pixels) || pixels.width == 0 || pixels.height == 0) return 0;
    HBITMAP h = bitmaps().allocate();
    if (Bitmap* b = bitmaps().find(h)) b->surface = std::move(pixels);
    return h;
}

}  // namespace zelk::gdi

using namespace zelk::gdi;

// Every pen draws one pixel wide whatever its width, and dashed or dotted styles draw solid;
// PS_NULL draws nothing. Styles past PS_INSIDEFRAME (6) are refused.
// PS_DASH sets 6 pixels of every 10 and PS_DOT every other pixel; the other styles draw solid.
static PenStyle penStyleOf(int nPenStyle) {
    // Bit k of the mask decides pixel k of each period: 0x3F has bits 0 to 5 set, so pixel 12
    // falls on bit 2 and is drawn, while pixel 17 falls on bit 7 and is a gap.
    if (nPenStyle == PS_DASH) return PenStyle{0x3Fu, 10};
    if (nPenStyle == PS_DOT) return PenStyle{0x1u, 2};
    return PenStyle{};
}

HPEN CreatePen(int nPenStyle, int /*nWidth*/, COLORREF crColor) {
    if (nPenStyle < PS_SOLID || nPenStyle > 6) return 0;
    HPEN h = pens().allocate();
    if (Pen* pen = pens().find(h)) {
        pen->visible = nPenStyle != PS_NULL;
        pen->colour = pixelFromColorRef(crColor);
        pen->style = penStyleOf(nPenStyle);
    }
    return h;
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return 0;
    // The kind in a handle's top bits lets at most one table know it, so the order of these tests
    // changes nothing.
    if (Pen* pen = pens().find(hObject)) return selectPen(*dc, hObject, *pen);
    if (Bitmap* bitmap = bitmaps().find(hObject)) return selectBitmap(hDC, *dc, hObject, *bitmap);
    if (Font* font = fonts().find(hObject)) return selectFont(*dc, hObject, *font);
    return 0;
}

// A stock object is never freed; a selected object stays until it is selected out.
BOOL DeleteObject(HGDIOBJ hObject) {
    if (Pen* pen = pens().find(hObject)) {
        // Answered before the count is read, because the stock pen a new device context starts
        // with was never counted in.
        if (pens().isStock(hObject)) return TRUE;
        return pen->selections == 0 && pens().release(hObject);
    }
    if (Bitmap* bitmap = bitmaps().find(hObject)) {
        if (bitmaps().isStock(hObject)) return TRUE;
        return bitmap->selectedIn == 0 && bitmaps().release(hObject);
    }
    if (Font* font = fonts().find(hObject)) {
        if (fonts().isStock(hObject)) return TRUE;
        return font->selections == 0 && fonts().release(hObject);
    }
    return FALSE;
}

HDC CreateCompatibleDC(HDC hDC) {
    if (hDC != 0 && deviceContexts().find(hDC) == nullptr) return 0;
    HDC h = newDeviceContext(DcType::Memory);
    if (DeviceContext* dc = deviceContexts().find(h)) dc->own.resize(1, 1, 0xFFFFFFFFu);
    return h;
}

BOOL DeleteDC(HDC hDC) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr || dc->type == DcType::Window) return FALSE;
    endDeviceContext(hDC, *dc);
    return TRUE;
}

// A bitmap of the given size, black until drawn on; 0 for a bad device context or a size that
// StretchBlt could not take.
HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight) {
    if (deviceContexts().find(hDC) == nullptr || nWidth <= 0 || nHeight <= 0 || nWidth > 32767 || nHeight > 32767)
        return 0;
    Surface s;
    try {
        // The largest size accepted needs about 4 GiB of 32-bit pixels, so a failed allocation is
        // turned into a 0 result.
        s.resize(nWidth, nHeight);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return createBitmap(std::move(s));
}
