// Printer device contexts: a page is one of the layer's own surfaces, drawn with the same calls
// as the screen and handed whole to the device at EndPage. No window-system type appears here.
#pragma once

#include "platform.h"
#include "platform/gdi/raster.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::gdi {

struct FontGlyphs;

// The printable area in device pixels, and the device's resolution.
struct PageFormat {
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};

// A line of text on a page in the device's own font, kept as text: the device draws it as its
// own, so a PDF's text can be selected and searched and prints crisp at any resolution.
struct PageText {
    int x = 0;  // the top-left corner of its cell, in page pixels
    int y = 0;
    int pixelHeight = 0;  // the font's size in page pixels
    std::string text;     // 8-bit, as the program wrote it
};

// Where a printer device context's document goes; the back end makes one for a chosen printer.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual PageFormat format() const = 0;
    // Opens the document; false when the printer or its output cannot be opened.
    virtual bool begin(std::string_view documentName) = 0;
    // Adds a finished page, `page` of exactly the format's size, with its text over it.
    virtual bool page(const Surface& page, const std::vector<PageText>& texts) = 0;
    // Finishes the document; false when it could not be written whole.
    virtual bool end() = 0;
    // Drops the document: nothing of it is printed or left behind.
    virtual void abort() = 0;
};

// Whether a page of that many pixels fits a page surface.
bool pageFits(int width, int height);

// A printer device context for the device, or 0 when the table is full or the format is
// empty or larger than a page surface may be.
HDC createPrinterDC(std::unique_ptr<PrintDevice> device);

// Draws 8-bit text onto a surface; the back end installs one, as the layer has no font engine.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // The size of the text's cell in the font of that pixel height.
    virtual POINT extent(std::string_view text, int pixelHeight) = 0;
    // Draws the text black on its cell at (x, y), inside `clip`, which lies within the surface.
    virtual void draw(Surface& surface, Box clip, int x, int y, std::string_view text, int pixelHeight) = 0;
    // Renders the 256 characters of a face, one bit a pixel, at `pixelHeight` (0: the face's
    // smallest legible size); false when the face cannot be had or its cell exceeds 32 by 32 pixels.
    virtual bool glyphs(std::string_view /*face*/, int /*pixelHeight*/, FontGlyphs& /*out*/) { return false; }
};

// nullptr takes it away: text then draws nothing and measures nothing.
void setTextRenderer(TextRenderer* renderer);

}  // namespace zelk::gdi
