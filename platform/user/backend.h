// The seam between the window core and the window system. No window-system type appears here.
#pragma once

#include "platform.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"
#include "platform/user/window.h"

#include <span>
#include <string_view>

namespace zelk::user {

struct NativeWindowDesc {
    HWND hwnd = 0;
    WindowKind kind = WindowKind::TopLevel;
    DWORD style = 0;
    std::string_view title;                   // 8-bit text
    int x = 0, y = 0, width = 0, height = 0;  // outer: frame, caption and menu bar included
    BackendWindow owner = 0;
    std::span<const kernel::MenuItemTemplate> menu;  // TopLevel: the class menu, if any
    const gdi::Surface* icon = nullptr;              // the class icon, if any
};

class ControlBackend;  // platform/user/controls.h

struct ClientSize {
    int width = 0;
    int height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // A native window for a TopLevel or Popup window, not yet shown.
    virtual BackendWindow createWindow(const NativeWindowDesc& desc) = 0;
    virtual void destroyWindow(BackendWindow w) = 0;
    // nCmdShow as ShowWindow takes it; shows nothing painted, paints come from the queue.
    virtual void showWindow(BackendWindow w, int nCmdShow) = 0;
    virtual void setTitle(BackendWindow w, std::string_view text) = 0;
    // The menu bar built from a parsed MENU template; an empty span removes it.
    virtual void setMenu(BackendWindow w, std::span<const kernel::MenuItemTemplate> items) = 0;
    virtual void setIcon(BackendWindow w, const gdi::Surface& icon) = 0;
    // Brings the window to the front of the others and activates it.
    virtual void raise(BackendWindow /*w*/) {}
    // Opens the first pop-up of the window's menu bar with its first item chosen, as Alt and that
    // pop-up's mnemonic does; Escape closes it. Nothing for a window without a menu bar.
    virtual void openMenuBar(BackendWindow /*w*/) {}
    // Whether the window system shows the window minimised.
    virtual bool isMinimized(BackendWindow /*w*/) { return false; }
    // A disabled window takes no input and ignores close requests; it looks the same.
    virtual void setEnabled(BackendWindow w, bool enabled) = 0;
    // The client area's size as the window system has it now.
    virtual ClientSize clientSize(BackendWindow w) = 0;
    // Shows exactly this part of the window's client surface on the screen.
    virtual void present(BackendWindow w, RECT dirty) = 0;
    // Handles window-system events already waiting; never blocks.
    virtual void processEvents() = 0;
    // Waits for window-system events and handles them; false when none can ever come.
    virtual bool waitForEvents() = 0;
    // The same, but for at most `maxMs` milliseconds, after which a window timer is due; by
    // default it sleeps that long when waitForEvents could never return.
    virtual bool waitForEventsFor(int maxMs);
    // The screen point of the client area's top left corner; by default the origin.
    virtual POINT clientOrigin(BackendWindow w);
    // Dialog controls and the dialog font; by default headless (controls.h).
    virtual ControlBackend& controls();
};

// The back end in use; with none installed, a null one that has no screen and no events
// (its windows' client size is the outer size).
Backend& backend();
// Installs a back end (nullptr puts the null one back); the caller keeps it alive.
void setBackend(Backend* b);

// Called by the back end from inside its event handling.
namespace events {
// A close request from the window system: posts WM_CLOSE unless the window is disabled.
void closeRequested(HWND hwnd);
// The client area has a new size: the surface follows, WM_SIZE is sent, and a
// CS_HREDRAW | CS_VREDRAW class has its whole client invalidated with erase.
void resized(HWND hwnd, int clientWidth, int clientHeight);
// The window system lost this part of the client area (client coordinates).
void exposed(HWND hwnd, RECT rect);
// A menu item chosen: posts WM_COMMAND with its identifier.
void menuCommand(HWND hwnd, WORD id);
// The pointer moved over the client area, or a button went down or up there (client point,
// `message` one of the mouse messages, `keys` the MK_ bits): posts it, a move combined with one
// still waiting.
void mouse(HWND hwnd, UINT message, int x, int y, WORD keys);
// The pointer left the client area: posts WM_MOUSELEAVE.
void mouseLeft(HWND hwnd);
// A key went down or up: posts WM_KEYDOWN / WM_KEYUP; `character` (8-bit, 0 for none) is
// what TranslateMessage turns into WM_CHAR; `modifiers` the FSHIFT, FCONTROL and FALT held.
void key(HWND hwnd, bool down, WORD virtualKey, unsigned char character, bool autoRepeat, BYTE modifiers = 0);
}  // namespace events

// What the back end asks of the core about a window: it reads no field of the window table.
namespace view {
struct Frame {
    const gdi::Surface* surface = nullptr;  // the client surface; nullptr for none or an empty one
    bool painted = false;                   // no part of it waits for the program's paint
};
// What the window system shows of a window's client area. The start-up benchmark wraps this at
// link time to learn of the first frame that holds the program's own pixels.
Frame frameOf(HWND hwnd);
// The native window of a TopLevel or Popup window; 0 for others and for a bad handle.
BackendWindow nativeOf(HWND hwnd);
// A Child window's parent; 0 for others and for a bad handle.
HWND parentOf(HWND hwnd);
}  // namespace view

}  // namespace zelk::user
