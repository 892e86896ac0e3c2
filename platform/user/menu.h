// Pop-up menus made at run time: a table of item lists behind HMENU handles.
#pragma once

#include "platform.h"
#include "platform/kernel/resources.h"

#include <vector>

namespace zelk::user {

inline constexpr int kMaxMenus = 16;

// The items of a menu made with CreatePopupMenu, in the shape a MENU template gives; nullptr
// for a bad handle.
const std::vector<kernel::MenuItemTemplate>* popupMenuItems(HMENU hMenu);

}  // namespace zelk::user
