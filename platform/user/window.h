// The window table: classes, windows and their state, as the core and the dialog manager see them.
#pragma once

#include "platform.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::user {

inline constexpr int kMaxWindows = 255;
inline constexpr int kMaxClasses = 32;

enum class WindowKind : std::uint8_t {
    TopLevel,  // a window of its own on the screen, with frame, caption and menu bar
    Popup,     // a top-level window owned by another one (a dialog)
    Child,     // a control inside a top-level or popup window; no surface and no back-end window
};

// A registered class; every WNDCLASS field is kept, the texts as copies.
struct WindowClass {
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    std::string menuName;  // empty when the menu is named by an integer
    WORD menuId = 0;       // MAKEINTRESOURCE menu; 0 when named by text
    std::string name;
};

// The back end's own id of a native window; 0 is none.
using BackendWindow = std::uintptr_t;

// Routes a window's messages in place of a class procedure: a dialog (its DLGPROC and the
// default dialog processing) or a control. Owned by the window, ended after its WM_DESTROY.
class WindowHook {
public:
    virtual ~WindowHook() = default;
    virtual LONG handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // SetWindowText changed the window's text (a control shows it in its own widget).
    virtual void textChanged(HWND /*hwnd*/) {}
};

inline constexpr int kMaxWindowDCs = 4;

// GetWindowWord indices beside GWW_HINSTANCE.
inline constexpr int kGwwHwndParent = -8;
inline constexpr int kGwwId = -12;

struct Window {
    HWND handle = 0;
    WindowKind kind = WindowKind::TopLevel;
    const WindowClass* cls = nullptr;  // null for a window made with a hook and no class
    WNDPROC proc = nullptr;            // from the class; unused while `hook` is set
    std::unique_ptr<WindowHook> hook;
    WNDPROC subclass = nullptr;        // the program's own procedure in the place of both, if any
    DWORD style = 0;
    HWND owner = 0;                        // TopLevel and Popup: the owner window, or 0
    HWND parent = 0;                       // Child: the window it lives in
    HWND firstChild = 0, nextSibling = 0;  // children in creation order
    WORD id = 0;                           // Child: the control identifier
    HINSTANCE hInstance = 0;
    std::string text;
    bool enabled = true;
    bool visible = false;
    bool destroying = false;
    int x = 0, y = 0, width = 0, height = 0;  // outer geometry as asked for at creation
    int clientWidth = 0, clientHeight = 0;
    gdi::Surface surface;         // the client area's pixels (TopLevel and Popup)
    HDC dcs[kMaxWindowDCs] = {};  // device contexts handed out on the surface
    RECT update{};                // bounding rectangle of the update region
    bool hasUpdate = false;
    bool erase = false;
    bool paintTaken = false;      // a WM_PAINT of it has left the queue
    bool shownUnexposed = false;  // shown, and the window system has not told its exposure yet
    BackendWindow backend = 0;
    std::vector<kernel::MenuItemTemplate> menu;
    HICON icon = 0;
};

// RegisterClass's core: false for a missing name or procedure, a name already registered
// (compared without regard to case), or a full table.
bool registerClass(WindowClass cls);
// The program's name: the name of the first class it registered, its main window's, kept until
// the classes are forgotten; empty until then.
std::string_view programName();
// A registered class found without regard to case; nullptr when none.
const WindowClass* findClass(std::string_view name);

struct CreateParams {
    WindowKind kind = WindowKind::TopLevel;
    std::string_view className;        // a registered class; may be empty when `hook` is set
    std::unique_ptr<WindowHook> hook;  // routes the messages in place of the class procedure
    std::string_view text;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;  // outer, in screen pixels; Child: in the parent's client area
    HWND ownerOrParent = 0;
    WORD id = 0;
    HINSTANCE hInstance = 0;
    bool sendCreate = true;  // WM_CREATE before the call returns; -1 from it fails the creation
};

// CreateWindow's core: 0 for an unknown class, a bad owner or parent, a full table, or WM_CREATE
// returning -1 (the window is destroyed again).
HWND createWindow(CreateParams params);
// DestroyWindow's core: owned windows and children first go with it; WM_DESTROY to each.
bool destroyWindow(HWND hwnd);
// Every window left; the process entry and tests use it at the end.
void destroyAllWindows();

Window* findWindow(HWND hwnd);  // nullptr for a bad handle
bool isWindow(HWND hwnd);
// FindWindow's core in this process: the first top-level or popup window of the class (any
// case), with exactly that title when one is given; 0 for none.
HWND findTopLevel(std::string_view className, const char* title = nullptr);
// BringWindowToTop's core: the native window comes to the front and is activated.
bool bringToTop(HWND hwnd);
// IsIconic's core: shown, and minimised by the window system.
bool isMinimized(HWND hwnd);
// ShowWindow's core: returns whether the window was visible before.
bool showWindow(HWND hwnd, int nCmdShow);
// Returns whether the window was disabled before, as EnableWindow does; false for a bad handle.
bool enableWindow(HWND hwnd, bool enable);
bool isWindowEnabled(HWND hwnd);
HWND findChild(HWND parent, WORD id);  // 0 when none
// Whether the window has a client surface of its own (TopLevel and Popup do).
bool hasSurface(const Window& w);

// The class background as a colour: a system colour index plus one, else the window colour.
gdi::Pixel backgroundPixel(const Window& w);

}  // namespace zelk::user
