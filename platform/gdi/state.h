// The drawing objects and device contexts behind the handles, shared by the drawing calls.
#pragma once

#include "platform/gdi/handles.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

namespace zelk::gdi {

// A pen's style as the pixels it sets along a line: bit i of the pattern for step i of a period.
struct PenStyle {
    std::uint32_t pattern = 0;  // 0: solid
    int period = 0;
};

struct Pen {
    bool visible = true;  // PS_NULL draws nothing
    Pixel colour = 0xFF000000u;
    PenStyle style;
    int selections = 0;  // device contexts that have it selected; it cannot be deleted meanwhile
};

// A font's glyphs, rendered once when it is made, so drawing text takes no renderer and no memory.
constexpr int kMaxGlyphPixels = 32;  // a glyph's cell is at most 32 by 32 pixels: labels grow with the window
struct FontGlyphs {
    int height = 0;  // the cell's height in pixels
    std::uint8_t advance[256] = {};
    std::uint32_t rows[256][kMaxGlyphPixels] = {};  // bit x of row y: the glyph's pixel (x, y)
};

struct Font {
    FontGlyphs glyphs;
    int selections = 0;
};

struct Bitmap {
    Surface surface;
    HDC selectedIn = 0;  // a bitmap is selected into at most one memory device context
};

enum class DcType : std::uint8_t { Window, Memory, Printer };

// Where a printer device context is in its job: a page surface exists only inside a page.
enum class PrintJob : std::uint8_t { None, Document, Page };

struct DeviceContext {
    DcType type = DcType::Window;
    Surface* target = nullptr;  // a window device context's surface, owned by the window
    HPEN pen = 0;
    bool penVisible = true;  // the selected pen's ink, kept here: a pen cannot change while selected
    Pixel penColour = 0xFF000000u;
    PenStyle penStyle;
    int stylePhase = 0;  // where a styled line goes on in its pattern: MoveTo starts it again
    HBITMAP bitmap = 0;  // a memory device context's selected bitmap
    HFONT font = 0;      // the stock system font: the device's own, drawn by the renderer
    Pixel textColour = 0xFF000000u;  // a made font's glyphs; the device's own font is always black
    Pixel bkColour = 0xFFFFFFFFu;    // the cell under them
    bool bkOpaque = true;            // TRANSPARENT leaves the cell as it is
    POINT position{0, 0};
    Box clip = Box::everything();
    Surface own;  // a memory device context's initial 1 by 1 surface; a printer's page
    std::unique_ptr<PrintDevice> printer;
    std::vector<PageText> pageTexts;  // a printer's page: its lines in the device's own font
    PrintJob job = PrintJob::None;
};

constexpr std::size_t kMaxDeviceContexts = 64;
constexpr std::size_t kMaxPens = 256;
constexpr std::size_t kMaxBitmaps = 256;
constexpr std::size_t kMaxFonts = 8;

using DcTable = HandleTable<DeviceContext, HandleKind::DeviceContext, kMaxDeviceContexts>;
using PenTable = HandleTable<Pen, HandleKind::Pen, kMaxPens, 1>;
using BitmapTable = HandleTable<Bitmap, HandleKind::Bitmap, kMaxBitmaps, 1>;
using FontTable = HandleTable<Font, HandleKind::Font, kMaxFonts, 1>;

// Stock objects: the black one-pixel pen of every new device context, and the 1 by 1 bitmap
// that a new memory device context reports as selected.
constexpr HPEN kStockBlackPen = PenTable::stock(0);
constexpr HBITMAP kStockBitmap = BitmapTable::stock(0);
// The device's own font, which every new device context has selected.
constexpr HFONT kStockSystemFont = FontTable::stock(0);

// Constant-initialized, so they are ready before any constructor runs and no call checks first.
extern constinit DcTable deviceContextTable;
extern constinit PenTable penTable;
extern constinit BitmapTable bitmapTable;
extern constinit FontTable fontTable;

inline DcTable& deviceContexts() { return deviceContextTable; }
inline PenTable& pens() { return penTable; }
inline BitmapTable& bitmaps() { return bitmapTable; }
inline FontTable& fonts() { return fontTable; }

// The surface a device context draws on, or nullptr when it has none that can be drawn.
inline Surface* drawSurface(DeviceContext& dc) {
    Surface* s = nullptr;
    if (dc.type == DcType::Window) {
        s = dc.target;
    } else if (dc.type == DcType::Printer) {
        s = dc.job == PrintJob::Page ? &dc.own : nullptr;
    } else if (dc.bitmap == kStockBitmap) {
        s = &dc.own;
    } else if (Bitmap* b = bitmaps().find(dc.bitmap)) {
        s = &b->surface;
    }
    return s != nullptr && wellFormed(*s) ? s : nullptr;
}

// Drops a printer device context's open job and its page (DeleteDC, AbortDoc).
void endPrinterJob(DeviceContext& dc);

// Where drawing through a device context may write: its clip within its surface.
inline Box drawableBox(const DeviceContext& dc, const Surface& surface) { return dc.clip.intersect(boundsOf(surface)); }

}  // namespace zelk::gdi
