/*
 * Serialises a canvas in memory as a bitmap or an icon file. Both encoders append to a Writer in
 * file order and share the info header, colour table and pixel rows; sizes and offsets are worked
 * out beforehand because the headers that hold them come first. Canvas values must stay below 16,
 * since two pixels share a byte and a larger right one would spill into its left neighbour.
 */
#include "encode.h"

#include <cassert>

namespace zelk::basemap {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourTableSize = 16 * 4;

class Writer {
public:
    void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    // Low byte first, whatever the machine's own byte order; u32 builds on this, so 118 goes out
    // as 76 00 00 00 in hex.
    void u16(std::uint32_t v) { u8(v & 0xFF), u8(v >> 8 & 0xFF); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Rounds a row up to whole 32-bit words: 565 pixels are 2260 bits, so 71 words or 284 bytes.
std::uint32_t rowBytes(int width) { return static_cast<std::uint32_t>((width * 4 + 31) / 32 * 4); }

std::uint32_t pixelBytes(const Canvas& canvas) {
    return rowBytes(canvas.width()) * static_cast<std::uint32_t>(canvas.height());
}

// A stored height of twice the picture's says an icon's AND mask follows its colour rows.
void infoHeader(Writer& out, const Canvas& canvas, std::uint32_t storedHeight, std::uint32_t imageSize) {
    out.u32(kInfoHeaderSize);
    out.u32(static_cast<std::uint32_t>(canvas.width()));
    out.u32(storedHeight);
    out.u16(1);  // planes
    out.u16(4);  // bits per pixel
    out.u32(0);  // no compression
    out.u32(imageSize);
    out.u32(0), out.u32(0);  // resolutions
    out.u32(0);              // colours used: all 16 that 4 bits allow
    out.u32(16);             // colours important
}

void colourTable(Writer& out) {
    for (const Rgb& c : kPalette) out.u8(c.b), out.u8(c.g), out.u8(c.r), out.u8(0);
}

// Rows bottom up, the left pixel in the high nibble, each row padded to a 32-bit word.
void pixelRows(Writer& out, const Canvas& canvas) {
    const std::uint32_t stride = rowBytes(canvas.width());
    for (int y = canvas.height() - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < canvas.width(); x += 2, ++written) {
            // An odd width leaves the last low nibble 0: 565 pixels fill 283 bytes, and the
            // padding loop adds one to reach 284.
            const std::uint32_t right = x + 1 < canvas.width() ? canvas.at(x + 1, y) : 0;
            out.u8(static_cast<std::uint32_t>(canvas.at(x, y)) << 4 | right);
        }
        for (; written < stride; ++written) out.u8(0);
    }
}

}  // namespace

std::vector<std::uint8_t> encodeBitmap(const Canvas& canvas) {
    constexpr std::uint32_t kFileHeaderSize = 14;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    Writer out;
    out.u8('B'), out.u8('M');
    out.u32(offset + pixelBytes(canvas));
    out.u16(0), out.u16(0);
    out.u32(offset);
    infoHeader(out, canvas, static_cast<std::uint32_t>(canvas.height()), pixelBytes(canvas));
    colourTable(out);
    pixelRows(out, canvas);
    return out.take();
}

std::vector<std::uint8_t> encodeIcon(const Canvas& canvas) {
    // The directory entry has one byte each for width and height.
    assert(canvas.width() <= 255 && canvas.height() <= 255);
    constexpr std::uint32_t kDirectorySize = 6 + 16;
    // The mask has one bit per pixel, its rows also padded to 32 bits: a 32 x 32 icon needs 128
    // bytes of mask beside 512 of colour.
    const std::uint32_t maskBytes =
        (static_cast<std::uint32_t>(canvas.width()) + 31) / 32 * 4 * static_cast<std::uint32_t>(canvas.height());
    const std::uint32_t imageSize = pixelBytes(canvas) + maskBytes;
    const std::uint32_t resourceSize = kInfoHeaderSize + kColourTableSize + imageSize;
    Writer out;
    out.u16(0), out.u16(1), out.u16(1);  // reserved, type icon, one image
    out.u8(static_cast<std::uint32_t>(canvas.width()));
    out.u8(static_cast<std::uint32_t>(canvas.height()));
    out.u8(16), out.u8(0);   // colours, reserved
    out.u16(1), out.u16(4);  // planes, bits per pixel
    out.u32(resourceSize);
    out.u32(kDirectorySize);
    infoHeader(out, canvas, static_cast<std::uint32_t>(canvas.height() * 2), imageSize);
    colourTable(out);
    pixelRows(out, canvas);
    // Zero mask bits leave every pixel opaque.
    for (std::uint32_t i = 0; i < maskBytes; ++i) out.u8(0);
    return out.take();
}

}  // namespace zelk::basemap
