// The device-independent bitmap decoder, as LoadBitmap and LoadIcon use it. A decode that fails
// leaves the surface as it was; one that succeeds gives the header's size in opaque pixels from
// the colour table; the same rows stored the other way up give the same picture; reading only
// the first rows gives those rows; and an icon's picture is that of its XOR rows.
#include "fuzz/check.h"
#include "platform/gdi/surface.h"
#include "platform/user/icon.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using zelk::gdi::Pixel;
using zelk::gdi::Surface;
using Bytes = std::span<const std::uint8_t>;

namespace {

constexpr Pixel kOpaque = 0xFF000000u;

std::uint32_t u16(Bytes d, std::size_t o) { return d[o] | d[o + 1] << 8; }
std::uint32_t u32(Bytes d, std::size_t o) { return u16(d, o) | u16(d, o + 2) << 16; }

struct Header {
    std::int32_t width, height;
    int bits;
    std::uint64_t colours, tableAt, pixelsAt, stride;
};

// Only read once a decode has accepted the header.
Header headerOf(Bytes dib) {
    Header h{};
    h.width = static_cast<std::int32_t>(u32(dib, 4));
    h.height = static_cast<std::int32_t>(u32(dib, 8));
    h.bits = static_cast<int>(u16(dib, 14));
    h.colours = u32(dib, 32);
    if (h.colours == 0 && h.bits <= 8) h.colours = std::uint64_t{1} << h.bits;
    h.tableAt = u32(dib, 0);
    h.pixelsAt = h.tableAt + 4 * h.colours;
    h.stride = (static_cast<std::uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    return h;
}

Surface sentinel() {
    Surface s;
    s.resize(3, 2, 0x12345678u);
    return s;
}

bool samePixels(const Surface& a, const Surface& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

void checkPicture(Bytes dib, const Header& h, const Surface& s, int rows) {
    ZELK_CHECK(s.width == h.width && s.height == rows);
    ZELK_CHECK(s.pixels.size() == static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    std::vector<Pixel> table;
    for (std::uint64_t i = 0; i < h.colours && h.bits <= 8; ++i) {
        const std::uint8_t* c = dib.data() + h.tableAt + 4 * i;
        table.push_back(kOpaque | c[2] << 16 | c[1] << 8 | c[0]);
    }
    std::sort(table.begin(), table.end());
    for (Pixel p : s.pixels) {
        ZELK_CHECK((p & kOpaque) == kOpaque);
        ZELK_CHECK(h.bits > 8 || std::binary_search(table.begin(), table.end(), p));
    }
}

// The same stored rows in the other order, with the height's sign turned.
void checkFlipped(Bytes dib, const Header& h, const Surface& picture) {
    const std::int64_t rows = h.height < 0 ? -std::int64_t{h.height} : h.height;
    std::vector<std::uint8_t> flipped(dib.begin(), dib.end());
    const std::uint32_t height = static_cast<std::uint32_t>(-static_cast<std::int64_t>(h.height));
    for (int i = 0; i < 4; ++i) flipped[8 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    for (std::int64_t r = 0; r < rows; ++r)
        std::memcpy(flipped.data() + h.pixelsAt + h.stride * r, dib.data() + h.pixelsAt + h.stride * (rows - 1 - r),
                    h.stride);
    Surface again;
    ZELK_CHECK(zelk::gdi::decodeDib(flipped, again));
    ZELK_CHECK(samePixels(again, picture));
}

// Rows read with a height override are the first rows stored: the picture's bottom ones when
// it is stored bottom-up, its top ones otherwise.
void checkOverride(Bytes dib, const Header& h, const Surface& full) {
    const int rows = full.height / 2;
    if (rows == 0) return;
    Surface part;
    ZELK_CHECK(zelk::gdi::decodeDib(dib, part, rows));
    const int from = h.height > 0 ? full.height - rows : 0;
    ZELK_CHECK(part.width == full.width && part.height == rows);
    ZELK_CHECK(std::equal(part.pixels.begin(), part.pixels.end(), full.row(from)));
}

void checkIcon(Bytes dib) {
    Surface icon = sentinel();
    if (!zelk::user::decodeIconImage(dib, icon)) {
        ZELK_CHECK(samePixels(icon, sentinel()));
        return;
    }
    const Header h = headerOf(dib);
    Surface xorRows;
    ZELK_CHECK(h.height > 0 && h.height % 2 == 0);
    ZELK_CHECK(zelk::gdi::decodeDib(dib, xorRows, h.height / 2));
    ZELK_CHECK(icon.width == xorRows.width && icon.height == xorRows.height);
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) ZELK_CHECK((icon.pixels[i] | kOpaque) == xorRows.pixels[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes dib(data, size);
    Surface picture = sentinel();
    if (zelk::gdi::decodeDib(dib, picture)) {
        const Header h = headerOf(dib);
        checkPicture(dib, h, picture, h.height < 0 ? -h.height : h.height);
        checkFlipped(dib, h, picture);
        checkOverride(dib, h, picture);
    } else {
        ZELK_CHECK(samePixels(picture, sentinel()));
    }
    checkIcon(dib);
    return 0;
}
