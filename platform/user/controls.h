// Dialog controls: what each template class is, the state the layer keeps for it, and the seam to
// the widget that shows it. The window table holds a control's text; its hook holds the rest.
#pragma once

#include "platform.h"
#include "platform/kernel/resources.h"
#include "platform/user/backend.h"
#include "platform/user/window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::user {

enum class ControlKind : std::uint8_t { Edit, ListBox, Button, Static };

// Notification codes, the high word of a control's WM_COMMAND lParam.
inline constexpr WORD kBnClicked = 0;
inline constexpr WORD kLbnSelChange = LBN_SELCHANGE;
inline constexpr WORD kLbnDblClk = LBN_DBLCLK;
inline constexpr WORD kEnSetFocus = 0x0100;
inline constexpr WORD kEnKillFocus = 0x0200;
inline constexpr WORD kEnChange = EN_CHANGE;

// A template item's identifier that names no control.
inline constexpr WORD kNoId = 0xFFFF;

// The kind for a template class name (upper case, as the parser gives it); false when unknown.
bool controlKindOf(std::string_view className, ControlKind& kind);

// The letter after the first single "&" in upper case, or 0 ("&&" shows one "&").
char mnemonicOf(std::string_view text);
// The text as shown: "&&" becomes "&", a single "&" disappears.
std::string withoutMnemonic(std::string_view text);

// The kind of a control made by createControl; false for any other window.
bool controlKind(const Window& w, ControlKind& kind);
bool isPushButton(const Window& w);
bool isMultiLineEdit(const Window& w);

// Pixels per dialog unit come from the dialog font: x = units * cx / 4, y = units * cy / 8.
struct DialogBaseUnits {
    int cx = 7;
    int cy = 14;
};
RECT dialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy);

// The widget of one control. It shows what the layer tells it and reports what the user does
// through the calls in `controlInput`; it keeps no state the layer needs back.
class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void setText(std::string_view text) = 0;
    virtual void insertItem(int index, std::string_view text) = 0;
    // A list box: every item gone; the item shown selected (and scrolled into view), -1 for none.
    virtual void resetContent() = 0;
    virtual void setSelection(int index) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Takes the keyboard focus; an edit control selects its whole text, as Tab into it does.
    virtual void takeFocus() = 0;
    // A list box: how many items it shows at once, which Page Up and Page Down move by.
    virtual int visibleRows() const { return 1; }
};

struct ControlDesc {
    HWND hwnd = 0;
    ControlKind kind = ControlKind::Static;
    DWORD style = 0;
    std::string_view text;  // 8-bit
    RECT rect{};            // pixels in the dialog's client area
};

// What dialogs need of the window system beyond the window core: the widgets of controls, the
// dialog font, and where a client area lies. This default is headless: its widgets show nothing
// (controls still keep their text and items, so dialogs run without a screen), its base units
// are 7 by 14 pixels as with the Qt back end's default font, and no window has a frame.
class ControlBackend {
public:
    virtual ~ControlBackend() = default;
    virtual std::unique_ptr<ControlView> createControl(BackendWindow dialog, const ControlDesc& desc);
    virtual DialogBaseUnits baseUnits();
    // The top-left corner of the window's client area on the screen.
    virtual POINT clientOrigin(HWND window);
    // The outer size that gives a dialog of this style, owned by `owner`, this client size.
    virtual ClientSize outerSize(HWND owner, DWORD style, ClientSize client);
    // Gives the window the keyboard: a dialog when it is shown, its owner when it has gone.
    virtual void activate(HWND window);
};

// The back end's, for the back end in use.
ControlBackend& controlBackend();

// Creates the child window of one template item inside a dialog; 0 for an unknown class.
HWND createControl(HWND dialog, const kernel::DialogItemTemplate& item, const DialogBaseUnits& base);

// The list box's items, in their order; empty for a bad handle or another kind.
std::vector<std::string> listItems(HWND control);
// The widget of a control; nullptr for a bad handle.
ControlView* controlView(HWND control);

// What the widgets report. Each call finds the control by handle, so a report about a control
// already gone does nothing.
namespace controlInput {
void textEdited(HWND control, std::string_view text);
void clicked(HWND control);
// The list box's selected item is now `index`, -1 for none.
void selectionChanged(HWND control, int index);
void doubleClicked(HWND control);
void focusChanged(HWND control, bool gained);
// A key going down in the control, before its widget acts on it. A subclassed control's
// procedure hears it as WM_KEYDOWN first: true when the key reached the control's own
// procedure (the widget then acts on it), false when the program's procedure kept it.
bool keyDown(HWND control, WORD virtualKey, BYTE modifiers);
}  // namespace controlInput

}  // namespace zelk::user
