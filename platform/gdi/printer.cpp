// Printer device contexts and their jobs: StartDoc, StartPage, EndPage, EndDoc, AbortDoc, and
// GetDeviceCaps for every kind of device context.
#include "platform/gdi/state.h"

#include <new>
#include <string_view>
#include <utility>

namespace zelk::gdi {
namespace {

// A page surface larger than this is refused: 64 megapixels is an A3 sheet at 600 dpi.
constexpr long long kMaxPagePixels = 64LL * 1024 * 1024;
constexpr int kMaxPageSide = 32767;  // StretchBlt's extents
// One surface pixel is one device-independent pixel on the screen.
constexpr int kScreenDpi = 96;
constexpr Pixel kPaper = 0xFFFFFFFFu;

bool fitsAPage(const PageFormat& f) { return pageFits(f.width, f.height) && f.dpiX > 0 && f.dpiY > 0; }

DeviceContext* printerDC(HDC hdc) {
    DeviceContext* dc = deviceContexts().find(hdc);
    return dc != nullptr && dc->type == DcType::Printer && dc->printer ? dc : nullptr;
}

void dropPage(DeviceContext& dc) {
    dc.own = Surface{};  // frees the page's pixels, not just empties them
    dc.pageTexts = std::vector<PageText>{};
}

}  // namespace

bool pageFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPageSide && height <= kMaxPageSide &&
           static_cast<long long>(width) * height <= kMaxPagePixels;
}

HDC createPrinterDC(std::unique_ptr<PrintDevice> device) {
    if (!device || !fitsAPage(device->format())) return 0;
    HDC h = deviceContexts().allocate();
    DeviceContext* dc = deviceContexts().find(h);
    if (dc == nullptr) return 0;
    dc->type = DcType::Printer;
    dc->pen = kStockBlackPen;
    if (Pen* stock = pens().find(kStockBlackPen)) {
        dc->penVisible = stock->visible;
        dc->penColour = stock->colour;
    }
    dc->printer = std::move(device);
    return h;
}

// An open job is dropped with its device context, so no document outlives it.
void endPrinterJob(DeviceContext& dc) {
    if (dc.job != PrintJob::None && dc.printer) dc.printer->abort();
    dc.job = PrintJob::None;
    dropPage(dc);
}

}  // namespace zelk::gdi

using namespace zelk::gdi;

int StartDoc(HDC hDC, const DOCINFO* lpdi) {
    DeviceContext* dc = printerDC(hDC);
    if (dc == nullptr || dc->job != PrintJob::None) return SP_ERROR;
    const char* name = lpdi != nullptr && lpdi->lpszDocName != nullptr ? lpdi->lpszDocName : "";
    if (!dc->printer->begin(std::string_view(name))) return SP_ERROR;
    dc->job = PrintJob::Document;
    return 1;
}

// A new page is white paper; the device context's pen and position carry over from the last.
int StartPage(HDC hDC) {
    DeviceContext* dc = printerDC(hDC);
    if (dc == nullptr || dc->job != PrintJob::Document) return SP_ERROR;
    const PageFormat f = dc->printer->format();
    try {
        dc->own.resize(f.width, f.height, kPaper);
    } catch (const std::bad_alloc&) {
        dropPage(*dc);
        return SP_ERROR;
    }
    dc->job = PrintJob::Page;
    return 1;
}

// The page goes to the device whole; its surface is gone afterwards, whatever the device said.
int EndPage(HDC hDC) {
    DeviceContext* dc = printerDC(hDC);
    if (dc == nullptr || dc->job != PrintJob::Page) return SP_ERROR;
    const bool sent = dc->printer->page(dc->own, dc->pageTexts);
    dropPage(*dc);
    dc->job = PrintJob::Document;
    return sent ? 1 : SP_ERROR;
}

int EndDoc(HDC hDC) {
    DeviceContext* dc = printerDC(hDC);
    if (dc == nullptr || dc->job != PrintJob::Document) return SP_ERROR;
    dc->job = PrintJob::None;
    return dc->printer->end() ? 1 : SP_ERROR;
}

int AbortDoc(HDC hDC) {
    DeviceContext* dc = printerDC(hDC);
    if (dc == nullptr || dc->job == PrintJob::None) return SP_ERROR;
    endPrinterJob(*dc);
    return 1;
}

// A printer answers with its printable area; the screen and memory device contexts with their
// surface's size at the screen's resolution. Other indexes give 0.
int GetDeviceCaps(HDC hDC, int nIndex) {
    DeviceContext* dc = deviceContexts().find(hDC);
    if (dc == nullptr) return 0;
    PageFormat f{0, 0, kScreenDpi, kScreenDpi};
    if (dc->type == DcType::Printer && dc->printer) {
        f = dc->printer->format();
    } else if (Surface* s = drawSurface(*dc)) {
        f.width = s->width;
        f.height = s->height;
    }
    switch (nIndex) {
    case HORZRES: return f.width;
    case VERTRES: return f.height;
    case LOGPIXELSX: return f.dpiX;
    case LOGPIXELSY: return f.dpiY;
    default: return 0;
    }
}
