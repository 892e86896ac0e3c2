/*
 * Keeps what each window must repaint as a single rectangle, and moves finished drawing from the
 * window's surface to the back end. Invalidating grows the rectangle, BeginPaint takes it and
 * opens a device context clipped to it, and EndPaint closes that context and presents the same
 * area. GetDC and ReleaseDC do this for the whole client area and leave the pending update alone.
 * Each context takes one of the window's few slots until it is released.
 */
#include "platform/user/backend.h"
#include "platform/user/core.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <algorithm>

namespace zelk::user::core {
namespace {

// Narrows to the 16-bit fields of RECT, which is why client sizes are clamped to 0x7FFF.
RECT makeRect(int l, int t, int r, int b) {
    return RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// Both surfaces share the top left corner; pixels of `to` outside the overlap keep their fill.
void copyOverlap(const gdi::Surface& from, gdi::Surface& to) {
    const int w = std::min(from.width, to.width);
    const int h = std::min(from.height, to.height);
    for (int y = 0; y < h; ++y) std::copy_n(from.row(y), w, to.row(y));
}

bool redrawsOnResize(const Window& w, bool widthChanged, bool heightChanged) {
    const UINT style = w.cls ? w.cls->style : 0;
    return (widthChanged && (style & CS_HREDRAW)) || (heightChanged && (style & CS_VREDRAW));
}

}  // namespace

bool isEmpty(RECT r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give an all-zero one: spans 0 to 10 and 20 to 30 would otherwise
// yield left 20, right 10.
RECT intersect(RECT a, RECT b) {
    const RECT r = makeRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                            std::min(a.bottom, b.bottom));
    return isEmpty(r) ? RECT{} : r;
}

// The bounding box, so it can cover area that is in neither: (0,0,10,10) and (20,20,30,30) give
// (0,0,30,30). Empty ones are left out first, or a zero rectangle would stretch the result to the
// origin.
RECT unite(RECT a, RECT b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return makeRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
}

RECT clientRect(const Window& w) { return makeRect(0, 0, w.clientWidth, w.clientHeight); }

// No rectangle means the whole client area. A request to erase sticks until BeginPaint, even if
// later calls do not ask for it; one wholly outside the client area changes nothing.
void invalidate(Window& w, const RECT* rect, bool erase) {
    if (!hasSurface(w)) return;
    const RECT r = rect ? intersect(*rect, clientRect(w)) : clientRect(w);
    if (isEmpty(r)) return;
    w.update = w.hasUpdate ? unite(w.update, r) : r;
    w.hasUpdate = true;
    w.erase = w.erase || erase;
}

bool setClientSize(Window& w, int width, int height) {
    width = std::clamp(width, 0, 0x7FFF);
    height = std::clamp(height, 0, 0x7FFF);
    const bool widthChanged = width != w.clientWidth;
    const bool heightChanged = height != w.clientHeight;
    // The surface is compared too, so one that does not match the client size is still rebuilt.
    if (!widthChanged && !heightChanged && w.surface.width == width && w.surface.height == height) return false;
    w.clientWidth = width;
    w.clientHeight = height;
    if (!hasSurface(w)) return true;
    gdi::Surface next;
    next.resize(width, height, backgroundPixel(w));
    copyOverlap(w.surface, next);
    // Swaps the contents, not the object: open device contexts were given the address of
    // w.surface.
    std::swap(w.surface, next);
    if (w.hasUpdate) {
        w.update = intersect(w.update, clientRect(w));
        // An update that lay wholly in the part cut off is dropped, and no WM_PAINT comes for it.
        w.hasUpdate = !isEmpty(w.update);
    }
    if (redrawsOnResize(w, widthChanged, heightChanged)) invalidate(w, nullptr, true);
    return true;
}

// Clamps as setClientSize does, but carries no old pixels over and invalidates nothing.
void initClientSize(Window& w, int width, int height) {
    w.clientWidth = std::clamp(width, 0, 0x7FFF);
    w.clientHeight = std::clamp(height, 0, 0x7FFF);
    if (hasSurface(w)) w.surface.resize(w.clientWidth, w.clientHeight, backgroundPixel(w));
}

// Gives 0 when every slot is taken, so contexts that are not released use up the window's supply.
HDC acquireDC(Window& w, RECT clip) {
    if (!hasSurface(w)) return 0;
    for (HDC& slot : w.dcs) {
        if (slot) continue;
        slot = gdi::createSurfaceDC(&w.surface, clip);
        return slot;
    }
    return 0;
}

bool releaseDC(Window& w, HDC hdc) {
    // A free slot holds 0, so a null handle would match one.
    if (!hdc) return false;
    for (HDC& slot : w.dcs) {
        if (slot != hdc) continue;
        gdi::releaseSurfaceDC(hdc);
        slot = 0;
        return true;
    }
    return false;
}

void releaseAllDCs(Window& w) {
    for (HDC& slot : w.dcs) {
        if (slot) gdi::releaseSurfaceDC(slot);
        slot = 0;
    }
}

void present(Window& w, RECT rect) {
    const RECT r = intersect(rect, clientRect(w));
    if (!isEmpty(r) && w.backend) backend().present(w.backend, r);
}

}  // namespace zelk::user::core

using namespace zelk;

void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (user::Window* w = user::findWindow(hWnd)) user::core::invalidate(*w, lpRect, bErase != FALSE);
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    PAINTSTRUCT scratch{};
    PAINTSTRUCT& ps = lpPaint ? *lpPaint : scratch;
    ps = PAINTSTRUCT{};
    user::Window* w = user::findWindow(hWnd);
    if (!w || !user::hasSurface(*w)) return 0;
    const RECT area = w->hasUpdate ? w->update : RECT{};
    const bool erase = w->erase;
    // Emptied first, so what is invalidated while erasing or painting waits for the next paint.
    w->hasUpdate = false;
    w->erase = false;
    w->update = RECT{};
    const HDC hdc = user::core::acquireDC(*w, area);
    if (!hdc) return 0;
    ps.hdc = hdc;
    ps.rcPaint = area;
    // fErase is TRUE when the window procedure answered 0, which leaves the erasing to the
    // painter.
    if (erase) ps.fErase = user::sendMessage(hWnd, WM_ERASEBKGND, hdc, 0) == 0 ? TRUE : FALSE;
    return hdc;
}

void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    user::Window* w = user::findWindow(hWnd);
    if (!w || !lpPaint) return;
    // Presents only if the context was one of this window's, so a foreign or stale handle shows
    // nothing.
    if (user::core::releaseDC(*w, lpPaint->hdc)) user::core::present(*w, lpPaint->rcPaint);
}

HDC GetDC(HWND hWnd) {
    user::Window* w = user::findWindow(hWnd);
    return w ? user::core::acquireDC(*w, user::core::clientRect(*w)) : 0;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    user::Window* w = user::findWindow(hWnd);
    if (!w || !user::core::releaseDC(*w, hDC)) return 0;
    // Drawing through a window's own device context shows at once, as it would on the screen.
    user::core::present(*w, user::core::clientRect(*w));
    return 1;
}
