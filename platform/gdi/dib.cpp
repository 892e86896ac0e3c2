// Device-independent bitmaps: BITMAPINFOHEADER, colour table and uncompressed rows.
#include "platform/gdi/surface.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace zelk::gdi {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
// Bounds both sides before any size is worked out: at 32 bits a row is at most 131068 bytes, so
// stride times rows stays far inside 64 bits.
constexpr std::int64_t kMaxSide = 32767;

// Subtracts instead of adding offset and count, so a huge count from the header can't wrap round
// and pass.
bool has(Bytes data, std::uint64_t offset, std::uint64_t count) {
    return offset <= data.size() && count <= data.size() - offset;
}

// Little-endian reads without a range check; the caller must have passed the bytes through has()
// first.
std::uint32_t u16(Bytes d, std::size_t o) { return d[o] | d[o + 1] << 8; }
std::uint32_t u32(Bytes d, std::size_t o) { return u16(d, o) | u16(d, o + 2) << 16; }
// Goes through int32_t to get the sign, then widens, so that negating even the lowest 32-bit
// height is defined.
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

// Checks the header and every size taken from it; the decoders index the data on the strength of
// this alone. A heightOverride of 0 or less keeps the stored height, and one above it is refused.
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
    // For indexed depths this also keeps the table within ColourTable's 256 entries.
    if (!sane || (l.bits <= 8 && used > (1u << l.bits))) return std::nullopt;
    l.width = static_cast<int>(width);
    l.rows = static_cast<int>(heightOverride > 0 ? heightOverride : stored);
    l.bottomUp = height > 0;
    // A count of 0 means a full table at indexed depths, 16 entries at 4 bits. At 24 and 32 bits
    // the entries are only skipped over.
    l.colours = l.bits <= 8 && used == 0 ? 1u << l.bits : used;
    l.tableOffset = headerSize;
    l.pixelOffset = l.tableOffset + std::uint64_t{4} * l.colours;
    // Rounds up to whole 32-bit words: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 = 2 words,
    // 8 bytes.
    l.stride = (static_cast<std::uint64_t>(l.width) * l.bits + 31) / 32 * 4;
    if (!has(dib, l.pixelOffset, l.stride * static_cast<std::uint64_t>(l.rows))) return std::nullopt;
    return l;
}

// Stored order is blue, green, red; alpha is set opaque, and a 32-bit pixel's fourth byte is
// ignored.
Pixel fromBgr(const std::uint8_t* p) { return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]; }

using ColourTable = std::array<Pixel, 256>;

// Row r counts from the top. Bottom-up with 3 rows, r = 0 reads stored row 2; under a
// heightOverride the count is from the reduced height, so the first stored rows are used.
const std::uint8_t* storedRow(Bytes dib, const Layout& l, int r) {
    return dib.data() + l.pixelOffset + l.stride * static_cast<std::uint64_t>(l.bottomUp ? l.rows - 1 - r : r);
}

// The pixel of the index at place k (0 the leftmost) of a byte; false past the colour table.
template <int Bits>
bool indexedPixel(unsigned byte, int k, const Layout& l, const ColourTable& table, Pixel& out) {
    // At 4 bits, byte 0xA7 gives 0xA for k = 0 (shift 4) and 7 for k = 1 (shift 0).
    const unsigned index = byte >> (8 - Bits * (k + 1)) & ((1u << Bits) - 1);  // leftmost in the high bits
    if (index >= l.colours) return false;
    out = table[index];
    return true;
}

// Every byte's pixels at once for a depth below 8: most of a row is whole bytes.
template <int Bits>
struct ByteTable {
    static constexpr int kPerByte = 8 / Bits;
    std::array<std::array<Pixel, kPerByte>, 256> pixels{};
    std::array<bool, 256> valid{};  // every index in the byte lies in the colour table

    ByteTable(const Layout& l, const ColourTable& table) {
        for (unsigned b = 0; b < 256; ++b) {
            bool all = true;
            // The call stands before && so it still runs after an earlier index has failed.
            for (int k = 0; k < kPerByte; ++k) all = indexedPixel<Bits>(b, k, l, table, pixels[b][k]) && all;
            valid[b] = all;
        }
    }
};

// The rows of indices into top-down pixels; false when an index lies past the colour table.
template <int Bits>
bool decodeIndexed(Bytes dib, const Layout& l, const ColourTable& table, Surface& out) {
    // At 8 bits a byte is one pixel already, so a table per byte would gain nothing.
    if constexpr (Bits == 8) {
        for (int r = 0; r < l.rows; ++r) {
            const std::uint8_t* row = storedRow(dib, l, r);
            Pixel* to = out.row(r);
            for (int x = 0; x < l.width; ++x)
                if (!indexedPixel<8>(row[x], 0, l, table, to[x])) return false;
        }
    } else {
        constexpr int kPerByte = ByteTable<Bits>::kPerByte;
        const ByteTable<Bits> bytes(l, table);
        const int whole = l.width / kPerByte;
        for (int r = 0; r < l.rows; ++r) {
            const std::uint8_t* row = storedRow(dib, l, r);
            Pixel* to = out.row(r);
            for (int i = 0; i < whole; ++i, to += kPerByte) {
                if (!bytes.valid[row[i]]) return false;
                std::memcpy(to, bytes.pixels[row[i]].data(), sizeof bytes.pixels[row[i]]);
            }
            // The last, partly used byte goes pixel by pixel: its padding bits may hold an index
            // past the table, which must not fail the row. With no pixels left over, row[whole] is
            // not read.
            for (int k = 0; k < l.width - whole * kPerByte; ++k)
                if (!indexedPixel<Bits>(row[whole], k, l, table, to[k])) return false;
        }
    }
    return true;
}

bool decodeDirect(Bytes dib, const Layout& l, Surface& out) {
    const std::size_t step = static_cast<std::size_t>(l.bits / 8);
    for (int r = 0; r < l.rows; ++r) {
        const std::uint8_t* row = storedRow(dib, l, r);
        Pixel* to = out.row(r);
        for (int x = 0; x < l.width; ++x) to[x] = fromBgr(row + x * step);
    }
    return true;
}

bool decodePixels(Bytes dib, const Layout& l, const ColourTable& table, Surface& out) {
    switch (l.bits) {
    case 1: return decodeIndexed<1>(dib, l, table, out);
    case 4: return decodeIndexed<4>(dib, l, table, out);
    case 8: return decodeIndexed<8>(dib, l, table, out);
    default: return decodeDirect(dib, l, out);
    }
}

}  // namespace

// Leaves out untouched on failure, as the pixels are decoded into a surface of their own and moved
// at the end.
bool decodeDib(std::span<const std::uint8_t> dib, Surface& out, int heightOverride) {
    std::optional<Layout> layout = readLayout(dib, heightOverride);
    if (!layout) return false;
    const Layout& l = *layout;
    ColourTable table{};
    // The depth test matters: at 24 and 32 bits the header's colour count is not limited to 256.
    for (std::uint32_t i = 0; i < l.colours && l.bits <= 8; ++i) table[i] = fromBgr(dib.data() + l.tableOffset + 4 * i);
    Surface decoded;
    decoded.resizeUnwritten(l.width, l.rows);
    if (!decodePixels(dib, l, table, decoded)) return false;
    out = std::move(decoded);
    return true;
}

}  // namespace zelk::gdi
