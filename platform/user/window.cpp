/*
 * Keeps the fixed tables of classes and windows and carries a window from creation to its end.
 * Windows refer to each other by handle, not pointer, and findWindow turns a handle into its slot
 * or nullptr once the window has gone. createWindow claims a slot, fills it, asks the back end for
 * a native window unless it is a child, then sends WM_CREATE and shows it. destroyWindow undoes
 * this, and the slot becomes free when its handle returns to 0. Messages sent on the way may
 * create or destroy windows, so handles are looked up again afterwards.
 */
#include "platform/user/window.h"

#include "platform/user/backend.h"
#include "platform/user/core.h"
#include "platform/user/icon.h"
#include "platform/user/queue.h"
#include "platform/user/syscolor.h"

#include <strings.h>
#include <algorithm>
#include <array>
#include <cassert>

namespace zelk::user {

// Never moves or grows, so the pointers findClass gives, which windows keep in cls, stay good
// until the classes are forgotten.
std::array<ClassSlot, kMaxClasses> g_classes;
std::string g_programName;

namespace {

std::array<Window, kMaxWindows> g_windows;
// Held apart from the windows because freeWindow resets the whole Window, and the count must
// outlive it.
std::array<std::uint8_t, kMaxWindows> g_generation{};

// A handle is the slot number plus one in its low byte and the slot's generation above it,
// so a handle of a destroyed window stays bad after its slot is used again.
HWND handleFor(int slot) {
    auto& gen = g_generation[static_cast<std::size_t>(slot)];
    // Wraps from 0xFF to 1, leaving out 0. Slot 0 first gives 0x0101, then 0x0201; after 255 uses
    // its handles repeat.
    gen = static_cast<std::uint8_t>(gen == 0xFF ? 1 : gen + 1);
    return static_cast<HWND>((gen << 8) | (slot + 1));
}

// Looks at the low byte alone, so 0x0203 gives slot 2 whatever its generation; findWindow compares
// the rest.
int slotOf(HWND hwnd) {
    const int low = hwnd & 0xFF;
    if (low == 0 || low > kMaxWindows) return -1;
    return low - 1;
}

Window* freeSlot() {
    for (auto& w : g_windows)
        if (w.handle == 0) return &w;
    return nullptr;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, so a prefix does not match, and they bound the comparison, as
    // a string_view need not end in a zero.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Adds at the tail to keep creation order. The child's handle must already be set, as the handle
// is what gets linked.
void appendChild(Window& parent, Window& child) {
    if (parent.firstChild == 0) {
        parent.firstChild = child.handle;
        return;
    }
    Window* last = findWindow(parent.firstChild);
    while (last && last->nextSibling) last = findWindow(last->nextSibling);
    if (last) last->nextSibling = child.handle;
}

// With children A, B, C, removing B makes A point to C. A child whose parent is not found is left
// alone.
void unlinkChild(Window& child) {
    Window* parent = findWindow(child.parent);
    if (!parent) return;
    if (parent->firstChild == child.handle) {
        parent->firstChild = child.nextSibling;
        return;
    }
    for (Window* c = findWindow(parent->firstChild); c; c = findWindow(c->nextSibling)) {
        if (c->nextSibling == child.handle) {
            c->nextSibling = child.nextSibling;
            return;
        }
    }
}

// An integer identifier wins over a name. A menu that is not found or cannot be parsed gives an
// empty list, so the window is still created, without a menu.
std::vector<kernel::MenuItemTemplate> loadClassMenu(const WindowClass& cls) {
    LPCSTR name = cls.menuId ? MAKEINTRESOURCE(cls.menuId) : cls.menuName.c_str();
    if (!cls.menuId && cls.menuName.empty()) return {};
    auto data = kernel::findResource(kernel::ResType::Menu, name);
    if (!data) return {};
    auto items = kernel::parseMenuTemplate(*data);
    return items ? std::move(*items) : std::vector<kernel::MenuItemTemplate>{};
}

bool placeNative(Window& w) {
    const Window* owner = findWindow(w.owner);
    NativeWindowDesc desc;
    desc.hwnd = w.handle;
    desc.kind = w.kind;
    desc.style = w.style;
    desc.title = w.text;
    desc.x = w.x;
    desc.y = w.y;
    desc.width = w.width;
    desc.height = w.height;
    desc.owner = owner ? owner->backend : 0;
    desc.menu = w.menu;
    desc.icon = iconSurface(w.icon);
    w.backend = backend().createWindow(desc);
    if (w.backend == 0) return false;
    // Asked of the back end, not worked out from the width and height requested, which are the
    // outer ones.
    const ClientSize size = backend().clientSize(w.backend);
    core::initClientSize(w, size.width, size.height);
    return true;
}

bool fillWindow(Window& w, CreateParams& p) {
    w.kind = p.kind;
    // The window owns the hook from here on; freeWindow ends it along with the rest of the slot.
    w.hook = std::move(p.hook);
    w.style = p.style;
    w.text.reserve(64);  // titles set by the paint path then fit without allocating
    w.text.assign(p.text);
    w.enabled = (p.style & WS_DISABLED) == 0;
    w.x = p.x;
    w.y = p.y;
    w.width = std::max(0, p.width);
    w.height = std::max(0, p.height);
    w.hInstance = p.hInstance;
    if (w.cls) {
        w.proc = w.cls->proc;
        w.icon = w.cls->hIcon;
    }
    if (p.kind == WindowKind::Child) {
        Window* parent = findWindow(p.ownerOrParent);
        if (!parent) return false;
        w.parent = parent->handle;
        w.id = p.id;
        // A child has no frame of its own, so its client size is its outer size.
        w.clientWidth = w.width;
        w.clientHeight = w.height;
        appendChild(*parent, w);
        return true;
    }
    // An owner of 0 is allowed, but a handle that finds no window fails the creation.
    if (p.ownerOrParent && !findWindow(p.ownerOrParent)) return false;
    w.owner = p.ownerOrParent;
    if (w.cls && p.kind == WindowKind::TopLevel) w.menu = loadClassMenu(*w.cls);
    return placeNative(w);
}

// The device contexts go first, while the surface they were handed out on still exists. The final
// assignment sets handle to 0, which frees the slot.
void freeWindow(Window& w) {
    core::releaseAllDCs(w);
    if (w.backend) backend().destroyWindow(w.backend);
    w = Window{};
}

}  // namespace

namespace core {

// Covers the free slots too, so callers must skip entries whose handle is 0.
std::span<Window> windowSlots() { return g_windows; }

}  // namespace core

const WindowClass* findClass(std::string_view name) {
    for (const auto& slot : g_classes)
        if (slot.used && equalNoCase(slot.cls.name, name)) return &slot.cls;
    return nullptr;
}

bool registerClass(WindowClass cls) {
    if (cls.name.empty() || !cls.proc || findClass(cls.name)) return false;
    for (auto& slot : g_classes) {
        if (slot.used) continue;
        // Copied before cls is moved into its slot below, which would leave the name unspecified.
        if (g_programName.empty()) g_programName = cls.name;
        slot.used = true;
        slot.cls = std::move(cls);
        return true;
    }
    return false;
}

std::string_view programName() { return g_programName; }

Window* findWindow(HWND hwnd) {
    const int slot = slotOf(hwnd);
    if (slot < 0) return nullptr;
    Window& w = g_windows[static_cast<std::size_t>(slot)];
    // Compares the whole handle: once slot 0 holds 0x0201, the old 0x0101 gives nullptr.
    return w.handle == hwnd ? &w : nullptr;
}

bool isWindow(HWND hwnd) { return findWindow(hwnd) != nullptr; }

HWND findTopLevel(std::string_view className, const char* title) {
    for (const Window& w : g_windows) {
        // A window being destroyed is passed over though its slot is still in use, and so is one
        // made with a hook and no class.
        if (!w.handle || w.destroying || w.kind == WindowKind::Child || !w.cls) continue;
        if (equalNoCase(w.cls->name, className) && (!title || w.text == title)) return w.handle;
    }
    return 0;
}

bool bringToTop(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    if (!w || w->kind == WindowKind::Child || !w->backend) return false;
    backend().raise(w->backend);
    return true;
}

bool isMinimized(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    return w && w->backend && w->visible && backend().isMinimized(w->backend);
}

bool hasSurface(const Window& w) { return w.kind != WindowKind::Child; }

HWND createWindow(CreateParams params) {
    const WindowClass* cls = nullptr;
    if (!params.className.empty()) {
        cls = findClass(params.className);
        if (!cls) return 0;
    } else if (!params.hook) {
        return 0;
    }
    Window* w = freeSlot();
    if (!w) return 0;
    const int slot = static_cast<int>(w - g_windows.data());
    // Set before fillWindow, which links a child by this handle and passes it to the back end.
    w->handle = handleFor(slot);
    w->cls = cls;
    const HWND hwnd = w->handle;
    // A window that fails here never had WM_CREATE, so it is freed directly and gets no
    // WM_DESTROY.
    if (!fillWindow(*w, params)) {
        if (w->kind == WindowKind::Child) unlinkChild(*w);
        freeWindow(*w);
        return 0;
    }
    if (params.sendCreate && sendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
        destroyWindow(hwnd);
        return 0;
    }
    // The WM_CREATE handler may have destroyed the window, so from here on only the handle is
    // used, not w.
    if (isWindow(hwnd) && (params.style & WS_VISIBLE)) showWindow(hwnd, SW_SHOWNORMAL);
    return isWindow(hwnd) ? hwnd : 0;
}

bool destroyWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return false;
    // A second call from inside the window's own WM_DESTROY ends here, so the message is not sent
    // twice.
    if (w->destroying) return true;
    w->destroying = true;
    for (auto& other : g_windows)
        if (other.handle && other.owner == hwnd) destroyWindow(other.handle);
    if (w->visible && w->backend) backend().showWindow(w->backend, SW_HIDE);
    w->visible = false;
    // Sent while the children still exist, so the handler can read them; they go afterwards, each
    // with its own WM_DESTROY.
    sendMessage(hwnd, WM_DESTROY, 0, 0);
    w = findWindow(hwnd);
    assert(w && "a window is freed only here");
    while (w->firstChild) {
        const HWND child = w->firstChild;
        destroyWindow(child);
        if (w->firstChild == child) w->firstChild = 0;  // cannot happen; keeps the loop finite
    }
    if (w->kind == WindowKind::Child) unlinkChild(*w);
    freeWindow(*w);
    return true;
}

// The first pass takes unowned windows, and their owned windows and children go with them. The
// second takes whatever still has a handle, such as a window a WM_DESTROY handler created in a
// slot already passed.
void destroyAllWindows() {
    for (auto& w : g_windows)
        if (w.handle && w.kind != WindowKind::Child && !w.owner) destroyWindow(w.handle);
    for (auto& w : g_windows)
        if (w.handle) destroyWindow(w.handle);
}

bool enableWindow(HWND hwnd, bool enable) {
    Window* w = findWindow(hwnd);
    if (!w) return false;
    const bool wasDisabled = !w->enabled;
    if (w->enabled != enable) {
        w->enabled = enable;
        // The back end hears only of a real change, and never of a child, which has no native
        // window.
        if (w->backend) backend().setEnabled(w->backend, enable);
    }
    return wasDisabled;
}

bool isWindowEnabled(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    return w && w->enabled;
}

// Looks at direct children only; when two share an identifier, the one created first is found.
HWND findChild(HWND parent, WORD id) {
    const Window* p = findWindow(parent);
    for (const Window* c = p ? findWindow(p->firstChild) : nullptr; c; c = findWindow(c->nextSibling))
        if (c->id == id) return c->handle;
    return 0;
}

bool showWindow(HWND hwnd, int nCmdShow) {
    Window* w = findWindow(hwnd);
    if (!w) return false;
    const bool wasVisible = w->visible;
    w->visible = nCmdShow != SW_HIDE;
    // Set when a hidden window is shown, kept if it is shown again before its exposure is told,
    // and dropped on hiding.
    w->shownUnexposed = w->visible && (!wasVisible || w->shownUnexposed);
    if (w->backend) backend().showWindow(w->backend, nCmdShow);
    // What comes into view is invalid, as on the screen; it is painted through the queue.
    if (!wasVisible && w->visible) core::invalidate(*w, nullptr, true);
    return wasVisible;
}

gdi::Pixel backgroundPixel(const Window& w) {
    COLORREF c = sysColor(COLOR_WINDOW);
    // Leaves c at the window colour when the field is no system colour. A field of 16 means index
    // 15, COLOR_BTNFACE, which is RGB(192, 192, 192).
    if (w.cls) backgroundColor(w.cls->hbrBackground, c);
    return gdi::pixelFromColorRef(c);
}

}  // namespace zelk::user
