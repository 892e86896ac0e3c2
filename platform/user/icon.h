// Icons loaded from the resources' icon groups, and the stock cursor.
#pragma once

#include "platform.h"
#include "platform/gdi/surface.h"

#include <span>

namespace zelk::user {

inline constexpr int kMaxIcons = 16;

// Decodes the first image of an icon group's DIB: the XOR pixels, with the AND mask's set
// bits made transparent (alpha 0). False for data that is malformed or cut short.
bool decodeIconImage(std::span<const std::uint8_t> dib, gdi::Surface& out);

// LoadIcon's and LoadCursor's cores: the same name gives the same handle; 0 when not found.
HICON loadIcon(LPCSTR name);
HCURSOR loadCursor(HINSTANCE hInstance, LPCSTR name);

// The pixels of a loaded icon; nullptr for a bad handle.
const gdi::Surface* iconSurface(HICON hIcon);

}  // namespace zelk::user
