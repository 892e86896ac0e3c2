#include "platform/user/backend.h"

#include "platform/user/core.h"
#include "platform/user/keys.h"
#include "platform/user/queue.h"

#include <array>
#include <chrono>
#include <thread>
#include <utility>

namespace zelk::user {
namespace {

// No screen and no events: a window's client area is its outer size, and nothing ever arrives.
class NullBackend final : public Backend {
public:
    BackendWindow createWindow(const NativeWindowDesc& desc) override {
        // Takes the first free slot and returns its index plus one, which keeps 0 for failure when
        // all slots are in use. A freed slot is used again, so an old value may later name another
        // window.
        for (std::size_t i = 0; i < sizes_.size(); ++i) {
            if (used_[i]) continue;
            used_[i] = true;
            sizes_[i] = {desc.width, desc.height};
            return i + 1;
        }
        return 0;
    }
    void destroyWindow(BackendWindow w) override {
        if (valid(w)) used_[w - 1] = false;
    }
    void showWindow(BackendWindow, int) override {}
    void setTitle(BackendWindow, std::string_view) override {}
    void setMenu(BackendWindow, std::span<const kernel::MenuItemTemplate>) override {}
    void setIcon(BackendWindow, const gdi::Surface&) override {}
    void setEnabled(BackendWindow, bool) override {}
    ClientSize clientSize(BackendWindow w) override { return valid(w) ? sizes_[w - 1] : ClientSize{}; }
    void present(BackendWindow, RECT) override {}
    void processEvents() override {}
    bool waitForEvents() override { return false; }

private:
    // The test for 1 comes first, as w - 1 would wrap for 0.
    bool valid(BackendWindow w) const { return w >= 1 && w <= sizes_.size() && used_[w - 1]; }
    std::array<ClientSize, kMaxWindows> sizes_{};
    std::array<bool, kMaxWindows> used_{};
};

NullBackend g_null;
// Never null: setBackend(nullptr) points it back at g_null.
Backend* g_backend = &g_null;

bool takesInput(const Window* w) { return w && w->enabled && !w->destroying; }

}  // namespace

bool Backend::waitForEventsFor(int maxMs) {
    // False means that no event can ever come, so the time is slept away and true returned,
    // letting the caller go on to its timers. A negative time has nothing to wait for and gives
    // false.
    if (waitForEvents()) return true;
    if (maxMs < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(maxMs));
    return true;
}

POINT Backend::clientOrigin(BackendWindow) { return POINT{0, 0}; }

Backend& backend() { return *g_backend; }

void setBackend(Backend* b) { g_backend = b ? b : &g_null; }

namespace events {

void closeRequested(HWND hwnd) {
    // Posted, so the window procedure does not run inside the window system's own event handling.
    if (takesInput(findWindow(hwnd))) postMessage(hwnd, WM_CLOSE, 0, 0);
}

void resized(HWND hwnd, int clientWidth, int clientHeight) {
    Window* w = findWindow(hwnd);
    // Disabled windows are resized too; only one being destroyed is left out. The message carries
    // the size the core has stored, not the arguments.
    if (!w || w->destroying || !core::setClientSize(*w, clientWidth, clientHeight)) return;
    sendMessage(hwnd, WM_SIZE, 0, MAKELONG(w->clientWidth, w->clientHeight));
}

void exposed(HWND hwnd, RECT rect) {
    Window* w = findWindow(hwnd);
    if (!w) return;
    // The exposure a show brings is the show's own: the show made the whole client invalid.
    if (std::exchange(w->shownUnexposed, false)) return;
    core::invalidate(*w, &rect, false);
}

void menuCommand(HWND hwnd, WORD id) {
    if (takesInput(findWindow(hwnd))) postMessage(hwnd, WM_COMMAND, id, 0);
}

void mouse(HWND hwnd, UINT message, int x, int y, WORD keys) {
    if (!takesInput(findWindow(hwnd))) return;
    // A drag can leave the client area, so coordinates may be negative: -3 travels as 0xFFFD and
    // is -3 again when read as a signed 16-bit value.
    const LPARAM point = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
    if (message == WM_MOUSEMOVE) {
        postMouseMove(hwnd, keys, point);
    } else {
        postMessage(hwnd, message, keys, point);
    }
}

void mouseLeft(HWND hwnd) {
    // Sent to a disabled window as well, so one disabled while the pointer was over it still
    // learns that it left.
    if (findWindow(hwnd)) postMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

void key(HWND hwnd, bool down, WORD virtualKey, unsigned char character, bool autoRepeat, BYTE modifiers) {
    if (!takesInput(findWindow(hwnd))) return;
    // Repeat count 1; bit 30 the key's previous state, bit 31 the transition (set on release).
    std::uint64_t bits = 1;
    // Without character and modifiers, a first press gives 1, a repeat 0x40000001 and a release
    // 0xC0000001.
    if (autoRepeat || !down) bits |= std::uint64_t{1} << 30;
    if (!down) bits |= std::uint64_t{1} << 31;
    // Widened before the shift, so the bits are moved in 64 bits and not lost off a narrower type.
    // Accelerators and the context menu keys read the modifiers back from here.
    bits |= std::uint64_t{character} << kKeyCharShift;
    bits |= std::uint64_t{static_cast<BYTE>(modifiers & kKeyModifiers)} << kKeyModifierShift;
    postMessage(hwnd, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, static_cast<LPARAM>(bits));
}

}  // namespace events

namespace view {

Frame frameOf(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    if (!w || w->surface.width <= 0 || w->surface.height <= 0) return {};
    // The pointer leads into the window itself, so it is for use at once and not for keeping. The
    // second value is false while a part still waits for WM_PAINT.
    return {&w->surface, !w->hasUpdate};
}

BackendWindow nativeOf(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    return w ? w->backend : 0;
}

HWND parentOf(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    return w ? w->parent : 0;
}

}  // namespace view

}  // namespace zelk::user
