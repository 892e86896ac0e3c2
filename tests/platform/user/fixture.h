// A window core with a back end that records what it is told, and a class whose procedure
// logs every message it gets.
#pragma once

#include "platform.h"
#include "platform/user/backend.h"
#include "platform/user/icon.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelk::test {

// Lets window tests run with no screen: the back end stores what the window core asks of it and
// the window procedure stores the messages it gets, so a test acts and then compares the records.
// WindowTest installs the back end and clears the log before a test, and empties the core of
// windows, classes, icons and queued messages after it. The log and the hook are globals shared by
// all windows of a test, so a derived fixture runs this SetUp before its own steps.
class RecordingBackend final : public user::Backend {
public:
    struct Native {
        user::NativeWindowDesc desc;
        bool alive = true;
        // -1 means never shown; SW_HIDE is 0, so a hide can be told from no call at all.
        int shown = -1;
        bool enabled = true;
    };
    std::vector<Native> windows;  // index + 1 is the back-end id
    std::vector<std::string> titles;
    std::vector<RECT> presented;
    int frameWidth = 0;   // taken from each side of the outer size
    int frameHeight = 0;  // caption and menu bar
    std::function<void()> onEvents;  // what the window system does when asked for its events

    user::BackendWindow createWindow(const user::NativeWindowDesc& desc) override {
        windows.push_back({desc});
        return windows.size();
    }
    // The entry stays, marked dead: erasing it would shift the ids of later windows.
    void destroyWindow(user::BackendWindow w) override { at(w).alive = false; }
    void showWindow(user::BackendWindow w, int nCmdShow) override { at(w).shown = nCmdShow; }
    void setTitle(user::BackendWindow, std::string_view text) override { titles.emplace_back(text); }
    void setMenu(user::BackendWindow, std::span<const kernel::MenuItemTemplate>) override {}
    void setIcon(user::BackendWindow, const gdi::Surface&) override {}
    void setEnabled(user::BackendWindow w, bool enabled) override { at(w).enabled = enabled; }
    user::ClientSize clientSize(user::BackendWindow w) override {
        // With frameWidth 2 and frameHeight 20, a 40 by 30 window has a client of 36 by 10; with
        // the default zeros the client is the whole outer size.
        const auto& d = at(w).desc;
        return {d.width - 2 * frameWidth, d.height - frameHeight};
    }
    void present(user::BackendWindow, RECT r) override { presented.push_back(r); }
    void processEvents() override {
        if (onEvents) onEvents();
    }
    bool waitForEvents() override { return false; }

    Native& at(user::BackendWindow w) { return windows.at(w - 1); }
};

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// What the logging procedure does beyond logging: one hook per test at most.
inline std::vector<Logged> g_log;
// Its result replaces default processing, so a hook that still wants that must call DefWindowProc
// itself.
inline LONG (*g_react)(HWND, UINT, WPARAM, LPARAM) = nullptr;

inline LONG LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so messages sent during the handling follow their cause.
    g_log.push_back({hwnd, msg, wParam, lParam});
    if (g_react) return g_react(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    RecordingBackend native;

    void SetUp() override {
        user::setBackend(&native);
        g_log.clear();
        g_react = nullptr;
    }
    void TearDown() override {
        // Windows go first, while their classes, the back end and the hook are still in place; the
        // back end is a member of the fixture, so the core must let go of it before the fixture
        // ends.
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::unloadAllIcons();
        user::testing::resetQueue();
        user::setBackend(nullptr);
        g_react = nullptr;
    }

    static BOOL registerClass(const char* name, UINT style = 0, HBRUSH background = 0) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = LoggingProc;
        wc.hInstance = 0x0E00;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        return RegisterClass(&wc);
    }
    static HWND create(const char* cls, int width = 40, int height = 30, DWORD style = WS_OVERLAPPEDWINDOW,
                       HWND parent = 0, HMENU id = 0) {
        return CreateWindow(cls, "title", style, 0, 0, width, height, parent, id, 0x0E00, nullptr);
    }
    static int count(UINT msg) {
        int n = 0;
        for (const auto& m : g_log) n += m.msg == msg;
        return n;
    }
    static std::vector<UINT> messages() {
        std::vector<UINT> out;
        for (const auto& m : g_log) out.push_back(m.msg);
        return out;
    }
};

}  // namespace zelk::test
