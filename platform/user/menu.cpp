// CreatePopupMenu and LoadMenu, GetSubMenu, and the calls that fill a menu and change its
// items; TrackPopupMenu shows it.
#include "platform/user/menu.h"

#include <array>
#include <cstdint>
#include <utility>

namespace zelk::user {
namespace {

// The state bits an item keeps from AppendMenu's flags; the rest of the flags only steer the call.
constexpr WORD kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// A menu of its own holds its items; a pop-up of a loaded menu (GetSubMenu) is a view of the
// item at `position` in its parent, which owns it and frees it with itself.
struct MenuSlot {
    bool used = false;
    std::uint8_t generation = 0;
    std::vector<kernel::MenuItemTemplate> items;
    HMENU parent = 0;
    std::size_t position = 0;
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

std::vector<kernel::MenuItemTemplate>* itemsOf(HMENU hMenu) {
    MenuSlot* s = slotOf(hMenu);
    if (!s) return nullptr;
    if (!s->parent) return &s->items;
    std::vector<kernel::MenuItemTemplate>* up = itemsOf(s->parent);
    return up && s->position < up->size() ? &(*up)[s->position].items : nullptr;
}

// By command the item is looked for in the pop-ups too, as the platform does.
kernel::MenuItemTemplate* findCommand(std::vector<kernel::MenuItemTemplate>& items, UINT id) {
    for (kernel::MenuItemTemplate& item : items) {
        if (item.separator) continue;
        if (item.items.empty() && item.id == id) return &item;
        if (kernel::MenuItemTemplate* inner = findCommand(item.items, id)) return inner;
    }
    return nullptr;
}

kernel::MenuItemTemplate* itemOf(HMENU hMenu, UINT which, UINT flags) {
    std::vector<kernel::MenuItemTemplate>* items = itemsOf(hMenu);
    if (!items) return nullptr;
    if (flags & MF_BYPOSITION) return which < items->size() ? &(*items)[which] : nullptr;
    return findCommand(*items, which);
}

HMENU newMenu(std::vector<kernel::MenuItemTemplate> items, HMENU parent, std::size_t position) {
    for (std::size_t i = 0; i < g_menus.size(); ++i) {
        MenuSlot& s = g_menus[i];
        if (s.used) continue;
        s.used = true;
        s.generation = static_cast<std::uint8_t>(s.generation == 0xFF ? 1 : s.generation + 1);
        s.items = std::move(items);
        s.parent = parent;
        s.position = position;
        return static_cast<HMENU>((s.generation << 8) | (i + 1));
    }
    return 0;
}

void freeMenu(HMENU hMenu) {
    for (std::size_t i = 0; i < g_menus.size(); ++i) {
        const HMENU h = static_cast<HMENU>((g_menus[i].generation << 8) | (i + 1));
        if (g_menus[i].used && g_menus[i].parent == hMenu) freeMenu(h);
    }
    MenuSlot* s = slotOf(hMenu);
    if (!s) return;
    s->used = false;
    s->items.clear();
    s->parent = 0;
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

const std::vector<kernel::MenuItemTemplate>* popupMenuItems(HMENU hMenu) { return itemsOf(hMenu); }

}  // namespace zelk::user

using namespace zelk;

HMENU CreatePopupMenu(void) { return user::newMenu({}, 0, 0); }

HMENU LoadMenu(HINSTANCE /*hInstance*/, LPCSTR lpMenuName) {
    const auto data = lpMenuName ? kernel::findResource(kernel::ResType::Menu, lpMenuName) : std::nullopt;
    auto items = data ? kernel::parseMenuTemplate(*data) : std::nullopt;
    return items ? user::newMenu(std::move(*items), 0, 0) : 0;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    const std::vector<kernel::MenuItemTemplate>* items = user::itemsOf(hMenu);
    if (!items || nPos < 0 || static_cast<std::size_t>(nPos) >= items->size()) return 0;
    const kernel::MenuItemTemplate& item = (*items)[static_cast<std::size_t>(nPos)];
    if (item.separator || !(item.flags & kernel::menuflag::Popup)) return 0;
    // the same pop-up gives the same handle while its menu lives
    for (std::size_t i = 0; i < user::g_menus.size(); ++i) {
        const user::MenuSlot& s = user::g_menus[i];
        if (s.used && s.parent == hMenu && s.position == static_cast<std::size_t>(nPos))
            return static_cast<HMENU>((s.generation << 8) | (i + 1));
    }
    return user::newMenu({}, hMenu, static_cast<std::size_t>(nPos));
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem) {
    std::vector<kernel::MenuItemTemplate>* items = user::itemsOf(hMenu);
    if (!items || (uFlags & 0x0010)) return FALSE;  // no pop-up inside a pop-up
    kernel::MenuItemTemplate item;
    item.separator = (uFlags & MF_SEPARATOR) != 0;
    if (!item.separator) {
        item.flags = static_cast<WORD>(uFlags & user::kStateBits);
        item.id = static_cast<WORD>(uIDNewItem);
        item.text = lpNewItem ? lpNewItem : "";
    }
    items->push_back(std::move(item));
    return TRUE;
}

int CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    return user::setState(hMenu, uIDCheckItem, uCheck, MF_CHECKED);
}

int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    return user::setState(hMenu, uIDEnableItem, uEnable, MF_GRAYED | MF_DISABLED);
}

BOOL DestroyMenu(HMENU hMenu) {
    if (!user::slotOf(hMenu)) return FALSE;
    user::freeMenu(hMenu);
    return TRUE;
}
