// LoadIcon and LoadCursor: icon groups from the resources, and the stock arrow.
#include "platform/kernel/resources.h"
#include "platform/user/args.h"
#include "platform/user/icon.h"
#include "platform/user/icon_table.h"

#include <strings.h>
#include <cstring>

namespace zelk::user {
namespace {

constexpr HCURSOR kArrowCursor = 0x7F00;

// Copies the bytes instead of casting the pointer, as a field may lie at an unaligned address.
// There is no bounds check: the caller must know that four bytes follow `at`.
std::uint32_t readU32(std::span<const std::uint8_t> d, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}

std::uint16_t readU16(std::span<const std::uint8_t> d, std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, d.data() + at, 2);
    return v;
}

// Rows are padded to four bytes: 32 pixels at 1 bit take 4 bytes, 33 take 8.
std::size_t rowBytes(std::size_t width, std::size_t bits) { return (width * bits + 31) / 32 * 4; }

// Set bits of the AND mask (stored bottom-up after the XOR rows) are transparent.
void applyMask(std::span<const std::uint8_t> dib, gdi::Surface& out) {
    const std::size_t header = readU32(dib, 0);
    const std::size_t bits = readU16(dib, 14);
    std::size_t colours = readU32(dib, 32);
    // A count of 0 means a full palette: at 4 bits that is 16 entries, 64 bytes to step over
    // before the pixels.
    if (colours == 0 && bits <= 8) colours = std::size_t{1} << bits;
    const auto w = static_cast<std::size_t>(out.width);
    const auto h = static_cast<std::size_t>(out.height);
    const std::size_t maskAt = header + colours * 4 + rowBytes(w, bits) * h;
    const std::size_t maskRow = rowBytes(w, 1);
    // The first test must come first: with maskAt past the end, the unsigned subtraction would
    // wrap to a huge size and pass.
    if (maskAt > dib.size() || dib.size() - maskAt < maskRow * h) return;  // no mask: opaque
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* m = dib.data() + maskAt + (h - 1 - y) * maskRow;
        gdi::Pixel* p = out.row(static_cast<int>(y));
        // The highest bit is the leftmost pixel: x = 10 is bit 0x20 of byte 1.
        for (std::size_t x = 0; x < w; ++x)
            if (m[x / 8] & (0x80u >> (x % 8))) p[x] &= 0x00FFFFFFu;
    }
}

HICON findLoaded(LPCSTR name) {
    for (std::size_t i = 0; i < icons().size(); ++i)
        if (icons()[i].used && strcasecmp(icons()[i].name.c_str(), name) == 0) return static_cast<HICON>(kIconBase + i);
    return 0;
}

// Gives 0 when all slots are taken; an icon stays loaded once stored.
HICON store(LPCSTR name, gdi::Surface pixels) {
    for (std::size_t i = 0; i < icons().size(); ++i) {
        if (icons()[i].used) continue;
        icons()[i] = {true, name, std::move(pixels)};
        return static_cast<HICON>(kIconBase + i);
    }
    return 0;
}

}  // namespace

bool decodeIconImage(std::span<const std::uint8_t> dib, gdi::Surface& out) {
    // Covers every header field read below and in applyMask, the last of which ends at byte 36.
    if (dib.size() < 40) return false;
    // The stored height counts the colour rows and the mask rows together, so 64 means an image of
    // 32 rows. An odd, zero or negative height cannot be split that way.
    const auto storedHeight = static_cast<std::int32_t>(readU32(dib, 8));
    if (storedHeight <= 0 || storedHeight % 2 != 0) return false;
    if (!gdi::decodeDib(dib, out, storedHeight / 2)) return false;
    applyMask(dib, out);
    return true;
}

HICON loadIcon(LPCSTR name) {
    // Stock icons (an integer name) are left out; only the program's named icon groups load.
    if (!name || isIntResource(name)) return 0;
    // Looked up before decoding, so a repeated name takes no second slot.
    if (const HICON loaded = findLoaded(name)) return loaded;
    auto dib = kernel::findIconImage(kernel::embeddedResources(), name);
    gdi::Surface pixels;
    if (!dib || !decodeIconImage(*dib, pixels)) return 0;
    return store(name, std::move(pixels));
}

HCURSOR loadCursor(HINSTANCE hInstance, LPCSTR name) { return hInstance == 0 && name == IDC_ARROW ? kArrowCursor : 0; }

}  // namespace zelk::user

HICON LoadIcon(HINSTANCE /*hInstance*/, LPCSTR lpIconName) { return zelk::user::loadIcon(lpIconName); }

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) { return zelk::user::loadCursor(hInstance, lpCursorName); }
