#include "platform/user/icon.h"

#include "platform/kernel/resources.h"

#include <array>
#include <cstring>
#include <string>
#include <strings.h>

namespace zelk::user {
namespace {

struct IconSlot {
    bool used = false;
    std::string name;
    gdi::Surface pixels;
};

std::array<IconSlot, kMaxIcons> g_icons;

// Icon handles live in a range of their own, away from small numbers that mean other things.
constexpr HICON kIconBase = 0x7000;
constexpr HCURSOR kArrowCursor = 0x7F00;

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

std::size_t rowBytes(std::size_t width, std::size_t bits) { return (width * bits + 31) / 32 * 4; }

// Set bits of the AND mask (stored bottom-up after the XOR rows) are transparent.
void applyMask(std::span<const std::uint8_t> dib, gdi::Surface& out) {
    const std::size_t header = readU32(dib, 0);
    const std::size_t bits = readU16(dib, 14);
    std::size_t colours = readU32(dib, 32);
    if (colours == 0 && bits <= 8) colours = std::size_t{1} << bits;
    const auto w = static_cast<std::size_t>(out.width);
    const auto h = static_cast<std::size_t>(out.height);
    const std::size_t maskAt = header + colours * 4 + rowBytes(w, bits) * h;
    const std::size_t maskRow = rowBytes(w, 1);
    if (maskAt > dib.size() || dib.size() - maskAt < maskRow * h) return;  // no mask: opaque
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* m = dib.data() + maskAt + (h - 1 - y) * maskRow;
        gdi::Pixel* p = out.row(static_cast<int>(y));
        for (std::size_t x = 0; x < w; ++x)
            if (m[x / 8] & (0x80u >> (x % 8))) p[x] &= 0x00FFFFFFu;
    }
}

bool isIntResource(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

}  // namespace

bool decodeIconImage(std::span<const std::uint8_t> dib, gdi::Surface& out) {
    if (dib.size() < 40) return false;
    const auto storedHeight = static_cast<std::int32_t>(readU32(dib, 8));
    if (storedHeight <= 0 || storedHeight % 2 != 0) return false;
    if (!gdi::decodeDib(dib, out, storedHeight / 2)) return false;
    applyMask(dib, out);
    return true;
}

const gdi::Surface* iconSurface(HICON hIcon) {
    const int i = hIcon - kIconBase;
    if (i < 0 || i >= kMaxIcons || !g_icons[static_cast<std::size_t>(i)].used) return nullptr;
    return &g_icons[static_cast<std::size_t>(i)].pixels;
}

void unloadAllIcons() {
    for (auto& slot : g_icons) slot = IconSlot{};
}

}  // namespace zelk::user

using namespace zelk;

HICON LoadIcon(HINSTANCE /*hInstance*/, LPCSTR lpIconName) {
    // Stock icons (an integer name) are left out; only the program's named icon groups load.
    if (user::isIntResource(lpIconName)) return 0;
    for (std::size_t i = 0; i < user::g_icons.size(); ++i)
        if (user::g_icons[i].used && strcasecmp(user::g_icons[i].name.c_str(), lpIconName) == 0)
            return static_cast<HICON>(user::kIconBase + i);
    auto dib = kernel::findIconImage(kernel::embeddedResources(), lpIconName);
    if (!dib) return 0;
    gdi::Surface pixels;
    if (!user::decodeIconImage(*dib, pixels)) return 0;
    for (std::size_t i = 0; i < user::g_icons.size(); ++i) {
        auto& slot = user::g_icons[i];
        if (slot.used) continue;
        slot = {true, lpIconName, std::move(pixels)};
        return static_cast<HICON>(user::kIconBase + i);
    }
    return 0;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (hInstance == 0 && lpCursorName == IDC_ARROW) return user::kArrowCursor;
    return 0;
}
