/*
 * Builds a popup window and its controls from a parsed template, disables the owner and runs a
 * nested message loop until the dialog's hook is marked as ended. The hook gives each message to
 * the program's procedure first and falls back on the default processing. endDialog only records
 * the result and wakes the loop; runDialog then reads it and destroys the window. Keys take
 * another way in, through dialogKey, which turns them into focus moves or messages to the dialog.
 * The global calls at the end check their arguments and hand over to these functions.
 */
#include "platform/user/dialog.h"

#include "platform/user/args.h"
#include "platform/user/controls.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zelk::user {
namespace {

constexpr UINT kWmNull = 0x0000;

// Looks the handle up afresh, because the dialog's procedure has just run and may have destroyed
// the window.
LONG defaultDialogProcessing(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Window* w = findWindow(hDlg);
    if (!w) return 0;
    switch (msg) {
    case WM_CLOSE:
        // Only a dialog with a system menu can be closed from its frame; closing it is cancelling.
        if (w->style & WS_SYSMENU) postMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT: return DefWindowProc(hDlg, msg, wParam, lParam);
    default: return 0;
    }
}

class DialogHook final : public WindowHook {
public:
    LONG handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        // The procedure may destroy the dialog, and this hook with it: nothing of `this` after the call.
        const DLGPROC proc = proc_;
        const BOOL handled = proc ? proc(hwnd, msg, wParam, lParam) : FALSE;
        // The answer to WM_INITDIALOG goes back unchanged, since initialise reads it as whether to
        // set the focus. For other messages FALSE asks for the default processing.
        if (msg == WM_INITDIALOG || handled) return handled;
        return defaultDialogProcessing(hwnd, msg, wParam, lParam);
    }

    // Set once the dialog is whole: a dialog that cannot be made never reaches its procedure.
    void setProc(DLGPROC proc) { proc_ = proc; }

    // The control last given the focus; it may be gone by now, so dialogFocus checks it before
    // handing it out.
    HWND focus = 0;
    bool ended = false;
    int result = 0;

private:
    // Null while the controls are being made, so messages of that time get only the default
    // processing.
    DLGPROC proc_ = nullptr;
};

// Dialogs inside runDialog, the innermost last.
std::vector<HWND> g_running;
int g_modalDepth = 0;

// A popup with another kind of hook fails the cast, so the callers can take any handle and test
// for nullptr.
DialogHook* dialogOf(HWND hDlg) {
    Window* w = findWindow(hDlg);
    return w && w->kind == WindowKind::Popup ? dynamic_cast<DialogHook*>(w->hook.get()) : nullptr;
}

// The pointers are borrowed from live windows: use the list for one search and do not keep it
// across a message sent to the program.
std::vector<Window*> controlsOf(HWND hDlg) {
    std::vector<Window*> out;
    const Window* d = findWindow(hDlg);
    for (Window* c = d ? findWindow(d->firstChild) : nullptr; c; c = findWindow(c->nextSibling)) out.push_back(c);
    return out;
}

// Labels and frames never hold the focus, whatever their style says.
bool canTakeFocus(const Window& c) {
    ControlKind kind;
    // kind is read only after controlKind has succeeded, so the comparison has to stay last.
    return c.enabled && c.visible && !c.destroying && controlKind(c, kind) && kind != ControlKind::Static;
}

bool isTabStop(const Window& c) { return (c.style & WS_TABSTOP) && canTakeFocus(c); }

// The control after (or before) index `from` among `all` that passes `pick`, wrapping once.
template <typename Pick>
HWND stepFrom(const std::vector<Window*>& all, int from, bool backward, Pick pick) {
    const int n = static_cast<int>(all.size());
    for (int step = 1; step <= n; ++step) {
        // With no start (-1), step 1 gives index 0 forward or n - 1 backward. Otherwise adding n
        // keeps the index from going negative: n = 4, from = 0, backward, step 1 gives (-1 % 4 +
        // 4) % 4 = 3. Step n arrives at the start itself, so a lone candidate finds itself again.
        const int at = from < 0 ? (backward ? n - step : step - 1) : ((from + (backward ? -step : step)) % n + n) % n;
        if (pick(*all[static_cast<std::size_t>(at)])) return all[static_cast<std::size_t>(at)]->handle;
    }
    return 0;
}

int indexOf(const std::vector<Window*>& all, HWND hwnd) {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->handle == hwnd) return static_cast<int>(i);
    return -1;
}

// The controls of the group that holds `control`: from a WS_GROUP control (or the first) to the next.
std::vector<Window*> groupOf(HWND hDlg, HWND control) {
    std::vector<Window*> group;
    bool found = false;
    for (Window* c : controlsOf(hDlg)) {
        // For controls A (WS_GROUP), B, C (WS_GROUP), D: a search for D drops A and B at C and
        // returns C and D; a search for B stops at C with A and B.
        if ((c->style & WS_GROUP) && !group.empty()) {
            if (found) break;
            group.clear();
        }
        group.push_back(c);
        found = found || c->handle == control;
    }
    return found ? group : std::vector<Window*>{};
}

// A command as a push button sends it; a disabled control of that identifier refuses it.
void command(HWND hDlg, WORD id) {
    const HWND ctl = findChild(hDlg, id);
    const Window* w = findWindow(ctl);
    // A dialog with no control of that identifier still gets the command, so Enter and Escape work
    // without OK and Cancel buttons.
    if (w && !w->enabled) return;
    sendMessage(hDlg, WM_COMMAND, id, MAKELONG(ctl, kBnClicked));
}

void press(const Window& button) {
    // The message runs the dialog's procedure, which may destroy the button, so the reference must
    // not be used after it.
    if (button.id != kNoId && button.enabled)
        sendMessage(button.parent, WM_COMMAND, button.id, MAKELONG(button.handle, kBnClicked));
}

HWND mnemonicButton(HWND hDlg, HWND focus, char letter) {
    const std::vector<Window*> all = controlsOf(hDlg);
    // The search begins after the focus and reaches the focused button last, so of several buttons
    // with one letter the next in order wins.
    return stepFrom(all, indexOf(all, focus), false, [letter](const Window& c) {
        return isPushButton(c) && canTakeFocus(c) && mnemonicOf(c.text) == letter;
    });
}

void moveInGroup(HWND hDlg, HWND focus, bool backward) {
    const std::vector<Window*> group = groupOf(hDlg, focus);
    const HWND next = stepFrom(group, indexOf(group, focus), backward, canTakeFocus);
    if (next) setDialogFocus(hDlg, next);
}

bool characterKey(HWND hDlg, const Window* focus, const DialogKeyPress& key, bool act) {
    // Without Alt a letter is typing, except where nothing takes text.
    if (!key.alt && focus && !isPushButton(*focus)) return false;
    if (key.control) return false;
    const HWND button = mnemonicButton(hDlg, focus ? focus->handle : 0, key.character);
    // Alt with a letter no button has is still taken; a plain letter goes on to the control.
    if (!button) return key.alt;
    if (act) press(*findWindow(button));
    return true;
}

// F1: the dialog's procedure hears which control had the focus; unhandled, nothing happens.
void askForHelp(HWND hDlg, const Window* focus) {
    // The structure lives on the stack, so the pointer in lParam is good only while WM_HELP is
    // being handled.
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = focus && focus->id != kNoId ? focus->id : -1;
    info.hItemHandle = focus ? focus->handle : hDlg;
    sendMessage(hDlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

HWND dialogFor(const Window* target) {
    if (!target) return 0;
    return target->kind == WindowKind::Child ? target->parent : target->handle;
}

HWND createDialog(const kernel::DialogTemplate& tpl, HINSTANCE hInstance, HWND owner, DLGPROC proc) {
    ControlBackend& cb = controlBackend();
    const DialogBaseUnits base = cb.baseUnits();
    const RECT r = dialogUnitsToPixels(base, tpl.x, tpl.y, tpl.cx, tpl.cy);
    // Template coordinates count from the owner's client area, or from the screen's origin with
    // DS_ABSALIGN or no owner.
    const POINT origin = (tpl.style & DS_ABSALIGN) || !owner ? POINT{} : cb.clientOrigin(owner);
    CreateParams p;
    p.kind = WindowKind::Popup;
    p.hook = std::make_unique<DialogHook>();
    p.text = tpl.caption;
    // The dialog is shown once WM_INITDIALOG has been handled, whatever the template says.
    p.style = (tpl.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    // The template gives the client area; the window core takes the outer size.
    const ClientSize outer = cb.outerSize(owner, p.style, ClientSize{r.right - r.left, r.bottom - r.top});
    p.x = origin.x + r.left;
    p.y = origin.y + r.top;
    p.width = outer.width;
    p.height = outer.height;
    p.ownerOrParent = owner;
    p.hInstance = hInstance;
    p.sendCreate = false;
    const HWND hDlg = createWindow(std::move(p));
    if (!hDlg) return 0;
    for (const kernel::DialogItemTemplate& item : tpl.items) {
        if (!createControl(hDlg, item, base)) {
            destroyWindow(hDlg);
            return 0;
        }
    }
    dialogOf(hDlg)->setProc(proc);
    return hDlg;
}

// False for a destroyed dialog as well as an ended one, so the modal loop also stops when a
// handler destroys the window.
bool running(HWND hDlg) {
    const DialogHook* d = dialogOf(hDlg);
    return d && !d->ended;
}

void initialise(HWND hDlg) {
    const HWND first = nextTabStop(hDlg, 0, false);
    // The order matters: the procedure may end or destroy the dialog while it handles
    // WM_INITDIALOG, so running is asked only afterwards.
    if (sendMessage(hDlg, WM_INITDIALOG, first, 0) && running(hDlg) && first) setDialogFocus(hDlg, first);
}

}  // namespace

int runDialog(const kernel::DialogTemplate& tpl, HINSTANCE hInstance, HWND owner, DLGPROC proc) {
    if (!proc || (owner && !isWindow(owner))) return -1;
    const HWND hDlg = createDialog(tpl, hInstance, owner, proc);
    if (!hDlg) return -1;
    // An owner that was already disabled, say by an outer dialog, must stay so afterwards; only
    // what was enabled here is enabled again.
    const bool ownerWasEnabled = owner && isWindowEnabled(owner);
    if (ownerWasEnabled) enableWindow(owner, false);
    // Listed before WM_INITDIALOG, so activeDialog already names this dialog while its procedure
    // sets it up.
    g_running.push_back(hDlg);
    initialise(hDlg);
    // A dialog ended during WM_INITDIALOG is never shown, yet its result is still returned.
    bool ended = !running(hDlg);
    if (!ended) {
        showWindow(hDlg, SW_SHOWNORMAL);
        controlBackend().activate(hDlg);
        InvalidateRect(hDlg, nullptr, TRUE);
        ended = runModalLoop([hDlg] { return !running(hDlg); });
    }
    // Looked up again because the hook dies with the window; a dialog destroyed without endDialog
    // gives -1.
    const DialogHook* d = dialogOf(hDlg);
    const int result = ended && d ? d->result : -1;
    g_running.erase(std::remove(g_running.begin(), g_running.end(), hDlg), g_running.end());
    // The owner is enabled before the dialog goes, so it can take the activation that follows.
    if (ownerWasEnabled) enableWindow(owner, true);
    destroyWindow(hDlg);
    if (isWindow(owner)) controlBackend().activate(owner);
    return result;
}

bool runModalLoop(const std::function<bool()>& done) {
    MSG msg{};
    ++g_modalDepth;
    while (!done()) {
        if (!pumpOne(msg)) {
            // Each enclosing modal loop does the same with the same exit code, so nested dialogs
            // unwind one by one.
            postQuit(static_cast<int>(msg.wParam));
            --g_modalDepth;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    --g_modalDepth;
    return true;
}

int modalLoopDepth() { return g_modalDepth; }

// Leaves the window and its hook alive, since runDialog still has to read the result; a second
// call before the loop looks replaces the first value.
bool endDialog(HWND hDlg, int result) {
    DialogHook* d = dialogOf(hDlg);
    if (!d) return false;
    d->result = result;
    d->ended = true;
    // Wakes the loop, which may be waiting for the window system inside the handler that ended it.
    postMessage(0, kWmNull, 0, 0);
    return true;
}

HWND activeDialog() { return g_running.empty() ? 0 : g_running.back(); }

HWND dialogFocus(HWND dialog) {
    const DialogHook* d = dialogOf(dialog);
    return d && isWindow(d->focus) ? d->focus : 0;
}

bool setDialogFocus(HWND dialog, HWND control) {
    DialogHook* d = dialogOf(dialog);
    const Window* c = findWindow(control);
    if (!d || !c || c->parent != dialog || !canTakeFocus(*c)) return false;
    // Recorded before the widget is asked, so a report through noteDialogFocus meanwhile finds the
    // value already in place.
    d->focus = control;
    if (ControlView* view = controlView(control)) view->takeFocus();
    return true;
}

// Only records the control and does not call takeFocus, as the widget has the focus already.
void noteDialogFocus(HWND dialog, HWND control) {
    DialogHook* d = dialogOf(dialog);
    const Window* c = findWindow(control);
    if (d && c && c->parent == dialog) d->focus = control;
}

HWND nextTabStop(HWND dialog, HWND from, bool backward) {
    const std::vector<Window*> all = controlsOf(dialog);
    return stepFrom(all, indexOf(all, from), backward, isTabStop);
}

bool dialogKey(HWND target, const DialogKeyPress& key, bool act) {
    const Window* t = findWindow(target);
    const HWND hDlg = dialogFor(t);
    // Also rules out a null t, for which hDlg is 0. A dialog disabled by another one above it
    // takes no keys.
    if (!running(hDlg) || !isWindowEnabled(hDlg)) return false;
    // A key at the dialog itself (its background was clicked) counts from the control last focused.
    const Window* focus = t->kind == WindowKind::Child ? t : findWindow(dialogFocus(hDlg));
    using Key = DialogKeyPress::Key;
    switch (key.key) {
    case Key::Tab:
        if (key.alt || key.control) return false;
        if (act) {
            const HWND next = nextTabStop(hDlg, focus ? focus->handle : 0, key.shift);
            if (next) setDialogFocus(hDlg, next);
        }
        return true;
    case Key::Enter:
        if (key.alt || (key.control && focus && isMultiLineEdit(*focus))) return false;
        // A focused push button that is disabled or has no identifier still uses up the key; IDOK
        // is not sent in its place.
        if (act && focus && isPushButton(*focus))
            press(*focus);
        else if (act)
            command(hDlg, IDOK);
        return true;
    case Key::Escape:
        // The key counts as taken even when a disabled Cancel button makes command refuse it.
        if (act) command(hDlg, IDCANCEL);
        return true;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        // Edits and lists use the arrows themselves.
        if (!focus || !isPushButton(*focus) || key.alt || key.control) return false;
        if (act) moveInGroup(hDlg, focus->handle, key.key == Key::Left || key.key == Key::Up);
        return true;
    case Key::Character: return characterKey(hDlg, focus, key, act);
    case Key::Help:
        if (key.alt || key.control || key.shift) return false;
        if (act) askForHelp(hDlg, focus);
        return true;
    case Key::Other: return false;
    }
    return false;
}

}  // namespace zelk::user

using namespace zelk;

namespace {

const user::Window* dialogItem(HWND hDlg, int nIDDlgItem) {
    const WORD id = static_cast<WORD>(nIDDlgItem);
    // kNoId marks controls without an identifier, so asking for it must find nothing rather than
    // one of those.
    return id == user::kNoId ? nullptr : user::findWindow(user::findChild(hDlg, id));
}

}  // namespace

int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc) {
    if (!lpTemplateName) return -1;
    const auto data = kernel::findResource(kernel::ResType::Dialog, lpTemplateName);
    const auto tpl = data ? kernel::parseDialogTemplate(*data) : std::nullopt;
    return tpl ? user::runDialog(*tpl, hInstance, hWndParent, lpDialogFunc) : -1;
}

void EndDialog(HWND hDlg, int nResult) { user::endDialog(hDlg, user::word(nResult)); }

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    const user::Window* c = dialogItem(hDlg, nIDDlgItem);
    return c ? c->handle : 0;
}

LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    const user::Window* c = dialogItem(hDlg, nIDDlgItem);
    return c ? user::sendMessage(c->handle, wMsg, wParam, lParam) : 0;
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
    const int count = user::word(nMaxCount);
    if (!lpString || count <= 0) return 0;
    const user::Window* c = dialogItem(hDlg, nIDDlgItem);
    // The count includes the terminator: a count of 5 and the text "Cancel" give "Canc" and return
    // 4. A missing control leaves an empty string.
    const std::size_t n = c ? std::min(c->text.size(), static_cast<std::size_t>(count - 1)) : 0;
    if (n > 0) std::memcpy(lpString, c->text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

HWND SetFocus(HWND hWnd) {
    const user::Window* c = user::findWindow(hWnd);
    // Read before the move, because setDialogFocus overwrites it.
    const HWND before = c ? user::dialogFocus(c->parent) : 0;
    return c && user::setDialogFocus(c->parent, hWnd) ? before : 0;
}

void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    if (const user::Window* c = dialogItem(hDlg, nIDDlgItem)) SetWindowText(c->handle, lpString);
}
