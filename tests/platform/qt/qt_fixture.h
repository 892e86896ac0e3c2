// Real Qt windows on the offscreen platform, with a class whose procedure logs its messages.
#pragma once

#include "platform.h"
#include "platform/qt/app.h"
#include "platform/qt/window.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <vector>

namespace zelk::test {

// Gives tests real windows whose messages can be counted afterwards. Windows opened through the
// fixture share one procedure, which appends a copy of each message it gets to a global log before
// handling it, so sent and dispatched messages both show up there. Tests pump the window system,
// drain the queue through dispatch, then count log entries by message number. The log is emptied
// before each test; the fixture's own TearDown clears windows, classes and queue.
inline std::vector<MSG> g_seen;

inline LONG SeeingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    g_seen.push_back(m);
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class QtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qt::start(); }
    static void TearDownTestSuite() { qt::stop(); }

    void SetUp() override { g_seen.clear(); }
    void TearDown() override {
        user::destroyAllWindows();
        user::testing::unregisterAllClasses();
        user::testing::resetQueue();
        // Comes last, so that what destroying the windows left with the window system is handled
        // here and not in the next test.
        pump();
    }

    static HWND open(const char* title = "title", LPCSTR menu = nullptr, int w = 565, int h = 375,
                     UINT style = CS_HREDRAW | CS_VREDRAW) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = SeeingProc;
        wc.hbrBackground = COLOR_INACTIVEBORDER + 1;
        wc.lpszMenuName = menu;
        wc.lpszClassName = "QTTEST";
        RegisterClass(&wc);
        return CreateWindow("QTTEST", title, WS_OVERLAPPEDWINDOW, 0, 0, w, h, 0, 0, 0x0E00, nullptr);
    }
    static qt::TopLevel* topOf(HWND hwnd) {
        const user::Window* w = user::findWindow(hwnd);
        return w ? qt::topLevelOf(w->backend) : nullptr;
    }
    static void pump() {
        for (int i = 0; i < 5; ++i) user::testing::pumpWindowSystem();
    }
    // Takes and dispatches what the queue holds now, after the window system has had its say.
    static std::vector<UINT> runQueue() {
        pump();
        std::vector<UINT> got;
        MSG msg;
        // The limit of 50 ends the loop even when handling one message keeps posting another;
        // whatever is left stays queued.
        while (got.size() < 50 && user::takeMessage(msg)) {
            got.push_back(msg.message);
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return got;
    }
    static int seen(UINT msg) {
        int n = 0;
        // Each comparison counts as 0 or 1, so two WM_PAINT among five logged messages give 2.
        for (const auto& m : g_seen) n += m.message == msg;
        return n;
    }
};

}  // namespace zelk::test
