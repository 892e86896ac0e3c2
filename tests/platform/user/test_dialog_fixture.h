// Dialogs without a screen: a back end whose only window-system events are the test's own
// steps, each run when the program waits for input, that is once the queue is empty and
// nothing waits to be painted. A step inside a step's dialog runs in that dialog's loop.
#pragma once

#include "platform.h"
#include "platform/user/backend.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace zelk::test {

class ScriptedBackend final : public user::Backend {
public:
    struct Native {
        user::NativeWindowDesc desc;
        int shown = -1;
        bool enabled = true;
    };
    std::vector<Native> windows;  // index + 1 is the back-end id
    std::deque<std::function<void()>> steps;

    user::BackendWindow createWindow(const user::NativeWindowDesc& desc) override {
        windows.push_back({desc});
        return windows.size();
    }
    void destroyWindow(user::BackendWindow) override {}
    void showWindow(user::BackendWindow w, int nCmdShow) override { at(w).shown = nCmdShow; }
    void setTitle(user::BackendWindow, std::string_view) override {}
    void setMenu(user::BackendWindow, std::span<const kernel::MenuItemTemplate>) override {}
    void setIcon(user::BackendWindow, const gdi::Surface&) override {}
    void setEnabled(user::BackendWindow w, bool enabled) override { at(w).enabled = enabled; }
    user::ClientSize clientSize(user::BackendWindow w) override { return {at(w).desc.width, at(w).desc.height}; }
    void present(user::BackendWindow, RECT) override {}
    void processEvents() override {}
    bool waitForEvents() override {
        if (steps.empty()) return false;
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        return true;
    }

    Native& at(user::BackendWindow w) { return windows.at(w - 1); }
};

struct Command {
    WORD id;
    WORD code;
    bool operator==(const Command&) const = default;
};

// The dialog procedure of the tests: it logs what it gets and ends the dialog on IDCANCEL
// with the result 2; `initResult` is what WM_INITDIALOG returns.
struct DialogLog {
    std::vector<UINT> messages;
    std::vector<Command> commands;
    WPARAM initWParam = 0;
    BOOL initResult = TRUE;
    bool endOnCancel = true;
};
inline DialogLog g_dialog;

inline BOOL CALLBACK LoggingDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_dialog.messages.push_back(msg);
    switch (msg) {
    case WM_INITDIALOG: g_dialog.initWParam = wParam; return g_dialog.initResult;
    case WM_COMMAND:
        g_dialog.commands.push_back({wParam, HIWORD(lParam)});
        if (wParam == IDCANCEL && g_dialog.endOnCancel) {
            EndDialog(hDlg, 2);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// Counts the paints of the owner window the dialogs run from.
inline int g_ownerPaints = 0;

inline LONG OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) ++g_ownerPaints;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline constexpr HINSTANCE kInstance = 0x0E00;

class DialogTest : public ::testing::Test {
protected:
    ScriptedBackend native;
    HWND owner = 0;

    void SetUp() override {
        user::setBackend(&native);
        g_dialog = DialogLog{};
        g_ownerPaints = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = kInstance;
        wc.lpszClassName = "OWNER";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("OWNER", "owner", WS_OVERLAPPEDWINDOW, 10, 20, 400, 300, 0, 0, kInstance, nullptr);
        ASSERT_NE(owner, 0);
        ShowWindow(owner, SW_SHOWNORMAL);
    }
    void TearDown() override {
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::resetQueue();
        user::setBackend(nullptr);
    }

    // Queues a step for the next time the program waits for input.
    void then(std::function<void()> step) { native.steps.push_back(std::move(step)); }

    // The control of the innermost running dialog with this identifier.
    static HWND item(int id) { return user::findChild(user::activeDialog(), static_cast<WORD>(id)); }

    static bool key(int focusId, user::DialogKeyPress k) {
        return user::dialogKey(focusId ? item(focusId) : user::activeDialog(), k, true);
    }
};

inline user::DialogKeyPress press(user::DialogKeyPress::Key key, bool shift = false, bool alt = false,
                                  bool control = false, char character = 0) {
    user::DialogKeyPress k;
    k.key = key;
    k.shift = shift;
    k.alt = alt;
    k.control = control;
    k.character = character;
    return k;
}

inline user::DialogKeyPress letter(char c, bool alt = false) {
    return press(user::DialogKeyPress::Key::Character, false, alt, false, c);
}

inline kernel::DialogItemTemplate itemTemplate(const char* cls, WORD id, DWORD style, const char* text = "", int x = 4,
                                               int y = 4, int cx = 40, int cy = 12) {
    kernel::DialogItemTemplate t;
    t.className = cls;
    t.id = id;
    t.style = style;
    t.text = text;
    t.x = x;
    t.y = y;
    t.cx = cx;
    t.cy = cy;
    return t;
}

inline kernel::DialogTemplate dialogTemplate(DWORD style, std::vector<kernel::DialogItemTemplate> items) {
    kernel::DialogTemplate t;
    t.style = style;
    t.x = 8;
    t.y = 8;
    t.cx = 100;
    t.cy = 80;
    t.caption = "TEST";
    t.items = std::move(items);
    return t;
}

}  // namespace zelk::test
