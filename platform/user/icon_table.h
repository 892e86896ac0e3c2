// The table of loaded icons, shared by the loader and the lookup.
#pragma once

#include "platform/user/icon.h"

#include <array>
#include <string>

namespace zelk::user {

struct IconSlot {
    bool used = false;
    std::string name;
    gdi::Surface pixels;
};

using IconTable = std::array<IconSlot, kMaxIcons>;
IconTable& icons();

// Icon handles live in a range of their own, away from small numbers that mean other things.
inline constexpr HICON kIconBase = 0x7000;

}  // namespace zelk::user
