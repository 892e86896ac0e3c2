// The program's paint pass in a window of its own, for the benchmarks that time what it draws.
#pragma once

#include "map/paint.h"

#include "platform/user/queue.h"

#include <cstdio>
#include <cstdlib>

namespace zelk::bench {

inline LONG MapWindowProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    if (wMsg == WM_PAINT) return PaintMap(hWnd);
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

// A window of the given size painted by the program, shown, and its messages handled `rounds`
// times; the base map is opened as start-up opens it, once a run, and kept to its end.
inline HWND OpenMapWindow(int width, int height, int rounds) {
    static bool opened = false;
    if (!opened) {
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MapWindowProc;
        wc.hInstance = 1;
        wc.hbrBackground = (HBRUSH)(COLOR_INACTIVEBORDER + 1);
        wc.lpszClassName = "BENCHMAP";
        RegisterClass(&wc);
    }
    HWND hwnd = CreateWindow("BENCHMAP", "", WS_OVERLAPPEDWINDOW, 0, 0, width, height, 0, 0, 1, nullptr);
    if (!opened) {
        // a blank window would time nothing worth a figure
        if (!OpenMapView(hwnd, 1, "BM_ZELK_MAP")) {
            std::fprintf(stderr, "the base map could not be opened\n");
            std::abort();
        }
        opened = true;
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    for (int i = 0; i < rounds; ++i)
        while (zelk::user::takeMessage(msg)) DispatchMessage(&msg);
    return hwnd;
}

}  // namespace zelk::bench
