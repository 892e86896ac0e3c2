// CreatePopupMenu and the calls that fill it and change its items; TrackPopupMenu shows it.
#include "platform/user/menu.h"

#include <array>
#include <cstdint>

namespace zelk::user {
namespace {

// The state bits an item keeps from AppendMenu's flags; the rest of the flags only steer the call.
constexpr WORD kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

struct MenuSlot {
    bool used = false;
    std::uint8_t generation = 0;
    std::vector<kernel::MenuItemTemplate> items;
};

std::array<MenuSlot, kMaxMenus> g_menus;

// As window handles: the slot plus one in the low byte, a generation above it, so the handle of
// a destroyed menu stays bad.
MenuSlot* slotOf(HMENU h) {
    // Handle 0x0203 is slot index 2 in generation 2; a low byte of 0 is never given out.
    const int low = h & 0xFF;
    if (low == 0 || low > kMaxMenus) return nullptr;
    MenuSlot& s = g_menus[static_cast<std::size_t>(low - 1)];
    return s.used && s.generation == (h >> 8) ? &s : nullptr;
}

// By position, separators count as items; by id they are skipped, since they were given none. The
// first item with the id wins. The pointer goes into the item vector, so it must not be kept
// across an AppendMenu.
kernel::MenuItemTemplate* itemOf(HMENU hMenu, UINT which, UINT flags) {
    MenuSlot* s = slotOf(hMenu);
    if (!s) return nullptr;
    if (flags & MF_BYPOSITION) return which < s->items.size() ? &s->items[which] : nullptr;
    for (kernel::MenuItemTemplate& item : s->items)
        if (!item.separator && item.id == which) return &item;
    return nullptr;
}

// Gives the former state of `bits`, or -1 when there is no such item. Only `bits` change: checking
// a greyed item leaves it greyed, and MF_BYPOSITION in `flags` is not stored.
int setState(HMENU hMenu, UINT which, UINT flags, WORD bits) {
    kernel::MenuItemTemplate* item = itemOf(hMenu, which, flags);
    if (!item) return -1;
    const int before = item->flags & bits;
    item->flags = static_cast<WORD>((item->flags & ~bits) | (flags & bits));
    return before;
}

}  // namespace

// The list is the table's own, not a copy: DestroyMenu empties it under a caller that still holds
// the pointer.
const std::vector<kernel::MenuItemTemplate>* popupMenuItems(HMENU hMenu) {
    const MenuSlot* s = slotOf(hMenu);
    return s ? &s->items : nullptr;
}

}  // namespace zelk::user

using namespace zelk;

HMENU CreatePopupMenu(void) {
    for (std::size_t i = 0; i < user::g_menus.size(); ++i) {
        user::MenuSlot& s = user::g_menus[i];
        if (s.used) continue;
        s.used = true;
        // Runs from 1 to 255 and then back to 1, skipping 0, so the first menu's handle is 0x0101.
        s.generation = static_cast<std::uint8_t>(s.generation == 0xFF ? 1 : s.generation + 1);
        s.items.clear();
        return static_cast<HMENU>((s.generation << 8) | (i + 1));
    }
    return 0;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem) {
    user::MenuSlot* s = user::slotOf(hMenu);
    if (!s || (uFlags & 0x0010)) return FALSE;  // no pop-up inside a pop-up
    kernel::MenuItemTemplate item;
    item.separator = (uFlags & MF_SEPARATOR) != 0;
    if (!item.separator) {
        item.flags = static_cast<WORD>(uFlags & user::kStateBits);
        item.id = static_cast<WORD>(uIDNewItem);
        item.text = lpNewItem ? lpNewItem : "";
    }
    s->items.push_back(std::move(item));
    return TRUE;
}

int CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    return user::setState(hMenu, uIDCheckItem, uCheck, MF_CHECKED);
}

int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    return user::setState(hMenu, uIDEnableItem, uEnable, MF_GRAYED | MF_DISABLED);
}

BOOL DestroyMenu(HMENU hMenu) {
    user::MenuSlot* s = user::slotOf(hMenu);
    if (!s) return FALSE;
    // The generation stays as it is; CreatePopupMenu moves it on when the slot is taken again.
    s->used = false;
    s->items.clear();
    return TRUE;
}
