// Device-independent bitmaps: BITMAPINFOHEADER, colour table and uncompressed rows.
#include "platform/gdi/surface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace zelk::gdi {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::int64_t kMaxSide = 32767;

// Subtracts instead of adding offset and count, because a huge count could wrap the sum round and
// pass.
bool has(Bytes data, std::uint64_t offset, std::uint64_t count) {
    return offset <= data.size() && count <= data.size() - offset;
}

// Little-endian reads with no bounds check of their own; readLayout calls has before using them.
std::uint32_t u16(Bytes d, std::size_t o) { return d[o] | d[o + 1] << 8; }
std::uint32_t u32(Bytes d, std::size_t o) { return u16(d, o) | u16(d, o + 2) << 16; }
// Widened to 64 bits so that readLayout can negate even the lowest 32-bit height.
std::int64_t i32(Bytes d, std::size_t o) { return static_cast<std::int32_t>(u32(d, o)); }

struct Layout {
    int width = 0;
    int rows = 0;
    bool bottomUp = true;
    int bits = 0;
    std::uint32_t colours = 0;  // entries in the colour table
    std::uint64_t tableOffset = 0;
    std::uint64_t pixelOffset = 0;
    std::uint64_t stride = 0;  // bytes per row, a whole number of 32-bit words
};

bool supportedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// Checks the header and works out where everything lies, so the decoding loops need no bounds
// checks on the data. A positive heightOverride replaces the header's row count but may not exceed
// it; zero or less keeps the header's.
std::optional<Layout> readLayout(Bytes dib, int heightOverride) {
    if (!has(dib, 0, kInfoHeaderSize)) return std::nullopt;
    std::uint32_t headerSize = u32(dib, 0);
    std::int64_t width = i32(dib, 4), height = i32(dib, 8);
    std::int64_t stored = height < 0 ? -height : height;
    Layout l;
    l.bits = static_cast<int>(u16(dib, 14));
    bool sane = headerSize >= kInfoHeaderSize && has(dib, 0, headerSize) && u16(dib, 12) == 1 &&
                supportedDepth(l.bits) && u32(dib, 16) == kBiRgb && width > 0 && width <= kMaxSide && stored > 0 &&
                stored <= kMaxSide && heightOverride <= stored;
    std::uint32_t used = u32(dib, 32);
    // At 8 bits or fewer this holds the colour count to 256, the size of decodeDib's table.
    if (!sane || (l.bits <= 8 && used > (1u << l.bits))) return std::nullopt;
    l.width = static_cast<int>(width);
    l.rows = static_cast<int>(heightOverride > 0 ? heightOverride : stored);
    l.bottomUp = height > 0;
    // A count of zero means a full table at these depths, 16 entries for 4 bits. At 24 and 32 bits
    // the entries are only skipped over.
    l.colours = l.bits <= 8 && used == 0 ? 1u << l.bits : used;
    l.tableOffset = headerSize;
    l.pixelOffset = l.tableOffset + std::uint64_t{4} * l.colours;
    // Rounds up to whole words: 565 pixels of 8 bits are 4520 bits, which take 142 words or 568
    // bytes.
    l.stride = (static_cast<std::uint64_t>(l.width) * l.bits + 31) / 32 * 4;
    // Only the rows to be decoded have to be present, not all the header declares.
    if (!has(dib, l.pixelOffset, l.stride * static_cast<std::uint64_t>(l.rows))) return std::nullopt;
    return l;
}

// The result is always opaque; a fourth byte, in a table entry or a 32-bit pixel, is ignored.
Pixel fromBgr(const std::uint8_t* p) { return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]; }

// One stored row into pixels; false when an index lies past the colour table.
bool decodeRow(const std::uint8_t* row, const Layout& l, const std::array<Pixel, 256>& table, Pixel* out) {
    if (l.bits >= 24) {
        std::size_t step = static_cast<std::size_t>(l.bits / 8);
        for (int x = 0; x < l.width; ++x) out[x] = fromBgr(row + x * step);
        return true;
    }
    // Depths of 1, 4 and 8 divide a byte evenly, so no index straddles two bytes. At 1 bit, pixel
    // 10 is in byte 1 at shift 8 - (2 + 1) = 5.
    int perByte = 8 / l.bits;
    unsigned mask = (1u << l.bits) - 1;
    for (int x = 0; x < l.width; ++x) {
        int shift = 8 - l.bits * (x % perByte + 1);  // the leftmost pixel sits in the high bits
        unsigned index = row[x / perByte] >> shift & mask;
        if (index >= l.colours) return false;
        out[x] = table[index];
    }
    return true;
}

}  // namespace

// Decodes into a local surface and moves it to out only at the end, so out is unchanged on
// failure.
bool decodeDib(std::span<const std::uint8_t> dib, Surface& out, int heightOverride) {
    std::optional<Layout> layout = readLayout(dib, heightOverride);
    if (!layout) return false;
    const Layout& l = *layout;
    std::array<Pixel, 256> table{};
    // The depth test matters because colours can exceed 256 at 24 and 32 bits, which use no table.
    for (std::uint32_t i = 0; i < l.colours && l.bits <= 8; ++i) table[i] = fromBgr(dib.data() + l.tableOffset + 4 * i);
    Surface decoded;
    decoded.resize(l.width, l.rows);
    for (int r = 0; r < l.rows; ++r) {
        const std::uint8_t* row = dib.data() + l.pixelOffset + l.stride * static_cast<std::uint64_t>(r);
        // Bottom-up data stores the lowest row first, so row 0 goes to the last output row; a
        // reduced height then keeps the bottom of the picture.
        if (!decodeRow(row, l, table, decoded.row(l.bottomUp ? l.rows - 1 - r : r))) return false;
    }
    out = std::move(decoded);
    return true;
}

}  // namespace zelk::gdi
