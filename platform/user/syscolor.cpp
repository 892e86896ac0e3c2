#include "platform/user/syscolor.h"

#include <array>

namespace zelk::user {
namespace {

// The default scheme of the classic desktop, in the order of the COLOR_ indices.
constexpr std::array<COLORREF, kSysColorCount> kDefaults = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

}  // namespace

COLORREF sysColor(int index) {
    if (index < 0 || index >= kSysColorCount) return RGB(0, 0, 0);
    return kDefaults[static_cast<std::size_t>(index)];
}

bool backgroundColor(HBRUSH hbrBackground, COLORREF& out) {
    if (hbrBackground < 1 || hbrBackground > kSysColorCount) return false;
    out = sysColor(hbrBackground - 1);
    return true;
}

}  // namespace zelk::user
