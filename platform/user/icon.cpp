/*
 * Holds the one icon table, built on first use, and turns a handle back into its slot's pixels.
 */
#include "platform/user/icon.h"

#include "platform/user/icon_table.h"

namespace zelk::user {

IconTable& icons() {
    static IconTable table;
    return table;
}

const gdi::Surface* iconSurface(HICON hIcon) {
    const int i = hIcon - kIconBase;
    if (i < 0 || i >= kMaxIcons || !icons()[static_cast<std::size_t>(i)].used) return nullptr;
    return &icons()[static_cast<std::size_t>(i)].pixels;
}

}  // namespace zelk::user
