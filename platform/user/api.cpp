// The window calls of the program-facing header, over the window table and the queue.
#include "platform/user/args.h"
#include "platform/user/backend.h"
#include "platform/user/core.h"
#include "platform/user/keys.h"
#include "platform/user/peer.h"
#include "platform/user/queue.h"
#include "platform/user/syscolor.h"
#include "platform/user/window.h"

#include <cstdint>

namespace zelk::user {
namespace {

WindowKind kindOf(DWORD style) {
    // WS_CHILD wins when WS_POPUP is set too. An overlapped style has neither bit and falls
    // through to TopLevel.
    if (style & WS_CHILD) return WindowKind::Child;
    if (style & WS_POPUP) return WindowKind::Popup;
    return WindowKind::TopLevel;
}

LONG eraseBackground(HWND hwnd, HDC hdc) {
    const Window* w = findWindow(hwnd);
    // Only the yes or no of backgroundColor matters here; the fill takes its pixel from
    // backgroundPixel. The result tells the sender of WM_ERASEBKGND whether the background was
    // erased.
    COLORREF unused = 0;
    // A class without a background leaves erasing to its procedure.
    if (!w || (w->cls && !backgroundColor(w->cls->hbrBackground, unused))) return 0;
    gdi::fillRect(hdc, core::clientRect(*w), backgroundPixel(*w));
    return 1;
}

// The screen point of a window's client area: its own for a window of the screen, its parent's
// and its place there for a control.
POINT originOf(const Window& w) {
    // Climbs from parent to parent until it reaches a window of the screen, then adds the places
    // on the way back. With a dialog's client area at (100, 50), a control at (10, 20) in it
    // starts at (110, 70). A window without a native one counts from (0, 0).
    if (w.kind != WindowKind::Child) return w.backend ? backend().clientOrigin(w.backend) : POINT{0, 0};
    const Window* parent = findWindow(w.parent);
    POINT p = parent ? originOf(*parent) : POINT{0, 0};
    p.x = static_cast<int16_t>(p.x + w.x);
    p.y = static_cast<int16_t>(p.y + w.y);
    return p;
}

BYTE modifiersHeld(LPARAM lParam) {
    return static_cast<BYTE>((static_cast<std::uint64_t>(lParam) >> kKeyModifierShift) & kKeyModifiers);
}

// The keys that ask for a window's context menu: the Menu key, and F10 with Shift alone.
bool asksForContextMenu(WPARAM key, LPARAM lParam) {
    const BYTE held = modifiersHeld(lParam);
    return (key == VK_APPS && held == 0) || (key == VK_F10 && held == FSHIFT);
}

// F10 alone goes to the menu bar of the window, or of the top-level window a control lives in.
void openMenuBarFor(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    while (w && w->kind == WindowKind::Child) w = findWindow(w->parent);
    if (w && w->backend && !w->menu.empty() && w->enabled) backend().openMenuBar(w->backend);
}

void validateByPainting(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
}

}  // namespace
}  // namespace zelk::user

using namespace zelk;

BOOL RegisterClass(const WNDCLASS* wc) {
    // The name is used as text below, so an integer resource in its place has to be refused before
    // anything reads it as a pointer.
    if (!wc || !wc->lpszClassName || user::isIntResource(wc->lpszClassName)) return FALSE;
    user::WindowClass cls;
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.cbClsExtra = wc->cbClsExtra;
    cls.cbWndExtra = wc->cbWndExtra;
    cls.hInstance = wc->hInstance;
    cls.hIcon = wc->hIcon;
    cls.hCursor = wc->hCursor;
    cls.hbrBackground = wc->hbrBackground;
    // The menu is named either by number or by text, and only the matching field is filled. With a
    // null name both keep their defaults.
    if (wc->lpszMenuName && user::isIntResource(wc->lpszMenuName))
        cls.menuId = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
    else if (wc->lpszMenuName)
        cls.menuName = wc->lpszMenuName;
    cls.name = wc->lpszClassName;
    return user::registerClass(std::move(cls)) ? TRUE : FALSE;
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* /*lpParam*/) {
    // The class has to be named by text, as in RegisterClass; a null window name is allowed and
    // becomes an empty text.
    if (!lpClassName || user::isIntResource(lpClassName)) return 0;
    user::CreateParams p;
    p.kind = user::kindOf(dwStyle);
    p.className = lpClassName;
    p.text = lpWindowName ? lpWindowName : "";
    p.style = dwStyle;
    // Places and sizes keep their low 16 bits, read as signed: 65546 becomes 10 and 0x8000 becomes
    // -32768.
    p.x = user::word(X);
    p.y = user::word(Y);
    p.width = user::word(nWidth);
    p.height = user::word(nHeight);
    p.ownerOrParent = hWndParent;
    p.id = p.kind == user::WindowKind::Child ? hMenu : 0;  // a child's "menu" is its identifier
    p.hInstance = hInstance;
    return user::createWindow(std::move(p));
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) { return user::showWindow(hWnd, nCmdShow) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hWnd) { return user::destroyWindow(hWnd) ? TRUE : FALSE; }

HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
    if (!lpClassName || user::isIntResource(lpClassName)) return 0;
    // The program's own windows come first. The search among peers goes by class alone, so it is
    // made only when no title was given; otherwise it could return a window with another title.
    if (const HWND own = user::findTopLevel(lpClassName, lpWindowName)) return own;
    return lpWindowName ? 0 : user::findPeerWindow(lpClassName);
}

BOOL IsIconic(HWND hWnd) { return user::isMinimized(hWnd) ? TRUE : FALSE; }

BOOL BringWindowToTop(HWND hWnd) { return user::bringToTop(hWnd) ? TRUE : FALSE; }

void GetClientRect(HWND hWnd, RECT* lpRect) {
    // A bad handle gives an empty rectangle, so the caller does not go on with whatever its RECT
    // held before.
    if (!lpRect) return;
    const user::Window* w = user::findWindow(hWnd);
    *lpRect = w ? user::core::clientRect(*w) : RECT{};
}

void SetWindowText(HWND hWnd, LPCSTR lpString) {
    user::Window* w = user::findWindow(hWnd);
    if (!w) return;
    const std::string_view text = lpString ? lpString : "";
    // Only a change reaches the window system, so a paint that sets the same title allocates nothing.
    if (w->text == text) return;
    // The text is stored before anyone is told, so a hook that reads it back finds the new one. A
    // window without a native one skips the title but still tells its hook.
    w->text.assign(text);
    if (w->backend) user::backend().setTitle(w->backend, w->text);
    if (w->hook) w->hook->textChanged(hWnd);
}

WORD GetWindowWord(HWND hWnd, int nIndex) {
    const user::Window* w = user::findWindow(hWnd);
    if (!w) return 0;
    // The result 0 can mean a bad handle, an unknown index or a true value of 0; the caller cannot
    // tell them apart.
    switch (nIndex) {
    case GWW_HINSTANCE: return w->hInstance;
    case user::kGwwHwndParent: return w->kind == user::WindowKind::Child ? w->parent : w->owner;
    case user::kGwwId: return w->id;
    default: return 0;
    }
}

void ClientToScreen(HWND hWnd, POINT* lpPoint) {
    const user::Window* w = user::findWindow(hWnd);
    if (!w || !lpPoint) return;
    const POINT o = user::originOf(*w);
    // The sum wraps at 16 bits, and ScreenToClient wraps the same way, so a point survives the
    // round trip: 32760 with an origin of 10 becomes -32766, and taking 10 off again gives 32760.
    lpPoint->x = static_cast<int16_t>(lpPoint->x + o.x);
    lpPoint->y = static_cast<int16_t>(lpPoint->y + o.y);
}

void ScreenToClient(HWND hWnd, POINT* lpPoint) {
    const user::Window* w = user::findWindow(hWnd);
    if (!w || !lpPoint) return;
    const POINT o = user::originOf(*w);
    lpPoint->x = static_cast<int16_t>(lpPoint->x - o.x);
    lpPoint->y = static_cast<int16_t>(lpPoint->y - o.y);
}

BOOL IsWindowEnabled(HWND hWnd) { return user::isWindowEnabled(hWnd) ? TRUE : FALSE; }

HWND GetParent(HWND hWnd) {
    const user::Window* w = user::findWindow(hWnd);
    if (!w) return 0;
    // The same field answers as for kGwwHwndParent in GetWindowWord: a control has a parent, any
    // other window an owner.
    return w->kind == user::WindowKind::Child ? w->parent : w->owner;
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    user::Window* w = user::findWindow(hWnd);
    const auto lpfn = reinterpret_cast<WNDPROC>(dwNewLong);
    // Only the window procedure can be replaced, and not by null. The 0 returned then cannot be
    // mistaken for an earlier procedure, since that is never null.
    if (!w || nIndex != GWLP_WNDPROC || !lpfn) return 0;
    // The first caller gets ownProcedure as the old one, later callers the procedure set before
    // theirs. Each can pass messages on through CallWindowProc and later put back what it was
    // given.
    const WNDPROC old = w->subclass ? w->subclass : &user::ownProcedure;
    // The window's own procedure put back ends the subclassing.
    w->subclass = lpfn == &user::ownProcedure ? nullptr : lpfn;
    return reinterpret_cast<LONG_PTR>(old);
}

LONG CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, wMsg, wParam, lParam) : 0;
}

LONG DefWindowProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (!user::isWindow(hWnd)) return 0;
    switch (wMsg) {
    case WM_RBUTTONUP: {
        POINT pt{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        ClientToScreen(hWnd, &pt);
        return SendMessage(hWnd, WM_CONTEXTMENU, hWnd, MAKELONG(pt.x, pt.y));
    }
    case WM_KEYDOWN:
        if (user::asksForContextMenu(wParam, lParam)) return SendMessage(hWnd, WM_CONTEXTMENU, hWnd, -1);
        if (wParam == VK_F10 && user::modifiersHeld(lParam) == 0) user::openMenuBarFor(hWnd);
        return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_ERASEBKGND: return user::eraseBackground(hWnd, static_cast<HDC>(wParam));
    case WM_PAINT:
        // A paint left to default processing still empties the update region, or it would come back forever.
        user::validateByPainting(hWnd);
        return 0;
    default: return 0;
    }
}
