/*
 * Keeps the state of dialog controls and carries it between the program's messages and the widgets
 * that display them. `createControl` turns a template item into a child window whose `ControlHook`
 * holds the kind, the widget and, for a list box, the items and selection. Messages from the
 * program change that state first and the widget after it. Reports from a widget come the other
 * way through `controlInput`, which updates the stored state and then sends WM_COMMAND to the
 * dialog. `keyDown` and the hook share `g_offer`, which records whether a key got past the
 * program's own procedure.
 */
#include "platform/user/controls.h"

#include "platform/user/dialog.h"
#include "platform/user/keys.h"
#include "platform/user/queue.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace zelk::user {
namespace {

// Item counts and indexes travel as 16-bit values.
constexpr int kMaxListItems = 0x7FFF;
constexpr LONG kLbErrSpace = -2;

class HeadlessView final : public ControlView {
public:
    void setText(std::string_view) override {}
    void insertItem(int, std::string_view) override {}
    void resetContent() override {}
    void setSelection(int) override {}
    void setEnabled(bool) override {}
    void takeFocus() override {}
};

ControlBackend g_headless;

// The key a subclassed control is hearing now, and whether it reached the control's own procedure.
struct KeyOffer {
    HWND control = 0;
    bool passedOn = false;
};
// Points at a local of the innermost `keyDown` call and is null outside one, so a WM_KEYDOWN sent
// by other means records nothing.
KeyOffer* g_offer = nullptr;

void notifyParent(const Window& control, WORD code);

class ControlHook final : public WindowHook {
public:
    explicit ControlHook(ControlKind kind) : kind_(kind) {}

    LONG handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_KEYDOWN) {
            // A list box moves its selection itself; every other key is its widget's to act on.
            if (kind_ != ControlKind::ListBox || !moveSelection(hwnd, wParam)) passOn(hwnd);
            return 0;
        }
        if (kind_ != ControlKind::ListBox) return 0;
        switch (msg) {
        case LB_ADDSTRING: return addString(hwnd, reinterpret_cast<LPCSTR>(lParam));
        case LB_RESETCONTENT: return resetContent();
        // The cast keeps the sign of a 16-bit index: 0xFFFF arrives as -1, which clears the
        // selection, not as 65535.
        case LB_SETCURSEL: return setSelection(static_cast<int16_t>(wParam));
        case LB_GETCURSEL: return selection_;
        case LB_GETTEXT: return getText(wParam, reinterpret_cast<LPSTR>(lParam));
        case LB_GETCOUNT: return static_cast<LONG>(items_.size());
        case LB_GETITEMDATA: return wParam < items_.size() ? data_[wParam] : LB_ERR;
        case LB_SETITEMDATA:
            if (wParam >= items_.size()) return LB_ERR;
            // Item data is 32 bits wide, as on the platform.
            data_[wParam] = static_cast<LONG>(lParam);
            return 0;
        default: return 0;
        }
    }

    // The user's choice; the program's own LB_SETCURSEL goes through `setSelection`.
    void noteSelection(int index) {
        // Only the stored value changes here, because the widget already shows this selection; an
        // index outside the items is stored as LB_ERR.
        selection_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : LB_ERR;
    }

    void textChanged(HWND hwnd) override {
        if (const Window* w = findWindow(hwnd); w && view_) view_->setText(w->text);
    }

    ControlKind kind() const { return kind_; }
    ControlView* view() const { return view_.get(); }
    void setView(std::unique_ptr<ControlView> view) { view_ = std::move(view); }
    const std::vector<std::string>& items() const { return items_; }

private:
    static void passOn(HWND hwnd) {
        if (g_offer && g_offer->control == hwnd) g_offer->passedOn = true;
    }

    // Up, Down, Page Up, Page Down, Home and End, as the list box's own keys: false for another.
    bool moveSelection(HWND hwnd, WPARAM vk) {
        const int last = static_cast<int>(items_.size()) - 1;
        // A page is one row less than is visible, so one item stays in sight: 8 rows give a step
        // of 7, and 1 row still gives 1.
        const int page = std::max(1, (view_ ? view_->visibleRows() : 1) - 1);
        int at = selection_;
        switch (vk) {
        case VK_UP: at -= 1; break;
        case VK_DOWN: at += 1; break;
        case VK_PRIOR: at -= page; break;
        case VK_NEXT: at += page; break;
        case VK_HOME: at = 0; break;
        case VK_END: at = last; break;
        default: return false;
        }
        // An empty list still claims its keys. Leaving here also keeps `std::clamp` from getting
        // an upper bound of -1 below its lower bound of 0.
        if (last < 0) return true;
        // With nothing selected, any of them selects the first item (End the last).
        if (selection_ < 0) at = vk == VK_END ? last : 0;
        // With 20 items, selection 3 and a page of 7, Page Up gives -4 and lands on 0. A key that
        // changes nothing sends no notification.
        at = std::clamp(at, 0, last);
        if (at == selection_) return true;
        setSelection(at);
        const Window* w = findWindow(hwnd);
        // Sent last: the parent's handler may destroy the dialog and this hook with it, so no
        // member is touched afterwards.
        if (w && (w->style & LBS_NOTIFY)) notifyParent(*w, kLbnSelChange);
        return true;
    }

    LONG addString(HWND hwnd, LPCSTR text) {
        if (text == nullptr) return LB_ERR;
        if (items_.size() >= static_cast<std::size_t>(kMaxListItems)) return kLbErrSpace;
        const Window* w = findWindow(hwnd);
        auto at = items_.end();
        // A sorted list keeps equal items in the order they came, comparing without regard to case.
        if (w && (w->style & LBS_SORT)) {
            // `upper_bound` finds the place after all equal items: adding "APPLE" to "apple",
            // "Pear" gives index 1.
            at = std::upper_bound(items_.begin(), items_.end(), text,
                                  [](LPCSTR a, const std::string& b) { return strcasecmp(a, b.c_str()) < 0; });
        }
        // Taken before the insert, which invalidates `at`; `data_` then gets its 0 at the same
        // index, so both vectors stay in step.
        const int index = static_cast<int>(at - items_.begin());
        items_.insert(at, text);
        data_.insert(data_.begin() + index, 0);
        // The selected item keeps its selection when it is pushed down: with 2 selected, an insert
        // at 1 makes it 3. With none selected, -1 is below any index and stays.
        if (selection_ >= index) ++selection_;
        if (view_) view_->insertItem(index, text);
        return index;
    }

    LONG resetContent() {
        items_.clear();
        data_.clear();
        selection_ = LB_ERR;
        if (view_) view_->resetContent();
        return 0;
    }

    // -1 takes the selection away and, as on the platform, answers LB_ERR; so does a bad index.
    LONG setSelection(int index) {
        if (index >= static_cast<int>(items_.size()) || index < -1) return LB_ERR;
        selection_ = index;
        if (view_) view_->setSelection(index);
        return index < 0 ? LB_ERR : index;
    }

    LONG getText(WPARAM index, LPSTR out) const {
        if (out == nullptr || index >= items_.size()) return LB_ERR;
        const std::string& item = items_[index];
        std::memcpy(out, item.c_str(), item.size() + 1);
        return static_cast<LONG>(item.size());
    }

    ControlKind kind_;
    std::unique_ptr<ControlView> view_;
    std::vector<std::string> items_;
    std::vector<LONG> data_;  // beside items_, one for each
    int selection_ = LB_ERR;
};

ControlHook* hookOf(const Window* w) {
    return w && w->kind == WindowKind::Child ? dynamic_cast<ControlHook*>(w->hook.get()) : nullptr;
}

// A control whose reports count: alive, and in a dialog that is not being taken down.
Window* liveControl(HWND control) {
    Window* w = findWindow(control);
    if (!hookOf(w) || w->destroying) return nullptr;
    const Window* parent = findWindow(w->parent);
    return parent && !parent->destroying ? w : nullptr;
}

// Sent, not posted, so the parent's handler has run by the time this returns; callers therefore
// store the new state first. A control with `kNoId` stays silent, as its parent could not tell it
// by identifier.
void notifyParent(const Window& control, WORD code) {
    if (control.id == kNoId) return;
    sendMessage(control.parent, WM_COMMAND, control.id, MAKELONG(control.handle, code));
}

int scale(int units, int base, int divisor) {
    // Rounded to the nearest pixel, halves away from zero.
    const long product = static_cast<long>(units) * base;
    // Division truncates toward zero, so half the divisor is first added away from zero: 50 units
    // at base 7 and divisor 4 give 350, then 352 / 4 = 88; -50 gives -88.
    return static_cast<int>((product + (product >= 0 ? divisor / 2 : -(divisor / 2))) / divisor);
}

}  // namespace

std::unique_ptr<ControlView> ControlBackend::createControl(BackendWindow, const ControlDesc&) {
    return std::make_unique<HeadlessView>();
}

DialogBaseUnits ControlBackend::baseUnits() { return {}; }

POINT ControlBackend::clientOrigin(HWND window) {
    const Window* w = findWindow(window);
    return w ? POINT{static_cast<int16_t>(w->x), static_cast<int16_t>(w->y)} : POINT{};
}

ClientSize ControlBackend::outerSize(HWND, DWORD, ClientSize client) { return client; }

void ControlBackend::activate(HWND) {}

ControlBackend& Backend::controls() { return g_headless; }

ControlBackend& controlBackend() { return backend().controls(); }

bool controlKindOf(std::string_view className, ControlKind& kind) {
    struct Entry {
        std::string_view name;
        ControlKind kind;
    };
    static constexpr Entry kClasses[] = {
        {"EDIT", ControlKind::Edit},
        {"LISTBOX", ControlKind::ListBox},
        {"BUTTON", ControlKind::Button},
        {"STATIC", ControlKind::Static},
    };
    for (const Entry& e : kClasses) {
        // Lengths are compared first, so a prefix such as "EDI" does not match and `strncasecmp`
        // stays within a view that may have no terminator. `kind` is left alone when nothing
        // matches.
        if (e.name.size() == className.size() && strncasecmp(e.name.data(), className.data(), className.size()) == 0) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

char mnemonicOf(std::string_view text) {
    // Stopping one short means a trailing "&" names nothing. In "Save && E&xit" the pair is
    // stepped over as a whole and the answer is 'X'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

std::string withoutMnemonic(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One rule serves both cases: the "&" is dropped and the character after it is copied
        // whatever it is, so "A && &B" becomes "A & B". An "&" at the very end is dropped too.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

bool controlKind(const Window& w, ControlKind& kind) {
    const ControlHook* hook = hookOf(&w);
    if (hook) kind = hook->kind();
    return hook != nullptr;
}

bool isPushButton(const Window& w) {
    const ControlHook* hook = hookOf(&w);
    // Only the push styles are built; other button styles are not used by any template.
    return hook && hook->kind() == ControlKind::Button &&
           ((w.style & 0x0F) == BS_PUSHBUTTON || (w.style & 0x0F) == BS_DEFPUSHBUTTON);
}

bool isMultiLineEdit(const Window& w) {
    const ControlHook* hook = hookOf(&w);
    return hook && hook->kind() == ControlKind::Edit && (w.style & ES_MULTILINE);
}

// The size is scaled apart from the position, so controls of equal size stay equal wherever they
// lie. At base 7, x = 3 and cx = 3 give 5 and 5, a right edge of 10, whereas scaling 6 units at
// once would give 11.
RECT dialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
    const int left = scale(x, base.cx, 4);
    const int top = scale(y, base.cy, 8);
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top),
                static_cast<int16_t>(left + scale(cx, base.cx, 4)), static_cast<int16_t>(top + scale(cy, base.cy, 8))};
}

HWND createControl(HWND dialog, const kernel::DialogItemTemplate& item, const DialogBaseUnits& base) {
    ControlKind kind;
    const Window* parent = findWindow(dialog);
    if (!parent || !controlKindOf(item.className, kind)) return 0;
    const RECT r = dialogUnitsToPixels(base, item.x, item.y, item.cx, item.cy);
    auto hook = std::make_unique<ControlHook>(kind);
    ControlHook* raw = hook.get();
    CreateParams p;
    p.kind = WindowKind::Child;
    p.hook = std::move(hook);
    // A list box shows its items, never its text.
    p.text = kind == ControlKind::ListBox ? std::string_view{} : std::string_view{item.text};
    p.style = item.style | WS_CHILD;
    p.x = r.left;
    p.y = r.top;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    p.ownerOrParent = dialog;
    p.id = item.id;
    p.hInstance = parent->hInstance;
    p.sendCreate = false;
    const HWND hwnd = createWindow(std::move(p));
    if (hwnd == 0) return 0;
    const ControlDesc desc{hwnd, kind, item.style, findWindow(hwnd)->text, r};
    // The widget needs the handle for its reports, so it is made only once the window exists.
    // Until then the hook's `view_` is null, one reason its methods test it before use.
    raw->setView(controlBackend().createControl(parent->backend, desc));
    return hwnd;
}

std::vector<std::string> listItems(HWND control) {
    const ControlHook* hook = hookOf(findWindow(control));
    return hook && hook->kind() == ControlKind::ListBox ? hook->items() : std::vector<std::string>{};
}

ControlView* controlView(HWND control) {
    const ControlHook* hook = hookOf(findWindow(control));
    return hook ? hook->view() : nullptr;
}

namespace controlInput {

// Writes the text straight into the window, without `textChanged`, so the widget is not rewritten
// while the user types. A widget that echoes a `setText` reports text equal to the stored one and
// raises no EN_CHANGE.
void textEdited(HWND control, std::string_view text) {
    Window* w = liveControl(control);
    if (!w || w->text == text) return;
    w->text.assign(text);
    notifyParent(*w, kEnChange);
}

void clicked(HWND control) {
    const Window* w = liveControl(control);
    if (w && w->enabled && isPushButton(*w)) notifyParent(*w, kBnClicked);
}

void selectionChanged(HWND control, int index) {
    const Window* w = liveControl(control);
    if (w) hookOf(w)->noteSelection(index);
    if (w && (w->style & LBS_NOTIFY)) notifyParent(*w, kLbnSelChange);
}

void doubleClicked(HWND control) {
    const Window* w = liveControl(control);
    if (w && (w->style & LBS_NOTIFY)) notifyParent(*w, kLbnDblClk);
}

void focusChanged(HWND control, bool gained) {
    const Window* w = liveControl(control);
    // Only a gain is recorded, so when the focus leaves the dialog its last control is still
    // remembered.
    if (w && gained) noteDialogFocus(w->parent, control);
}

bool keyDown(HWND control, WORD virtualKey, BYTE modifiers) {
    const Window* w = liveControl(control);
    if (!w || !w->subclass || virtualKey == 0) return true;
    KeyOffer offer{control, false};
    // The program's procedure may cause another key report before it returns, so the outer offer
    // is put back afterwards.
    KeyOffer* outer = g_offer;
    g_offer = &offer;
    // Repeat count 1, and the modifiers where the back end's key messages carry them.
    const std::uint64_t bits = 1 | (std::uint64_t{static_cast<BYTE>(modifiers & kKeyModifiers)} << kKeyModifierShift);
    sendMessage(control, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(bits));
    g_offer = outer;
    // For a list box this is also false when the hook moved the selection itself, so the widget
    // does not move it a second time.
    return offer.passedOn;
}

}  // namespace controlInput

}  // namespace zelk::user
