// A small real program for the X11 tests: a main window as the program makes it, whose first
// paint empties its title; it says so, and runs until its window is closed.
#include "platform.h"
#include "res/zelkmap_ids.h"

#include <cstdio>

namespace {

bool g_painted = false;

LONG HelperProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    switch (wMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        SetWindowText(hWnd, "");
        EndPaint(hWnd, &ps);
        if (!g_painted) std::printf("painted\n");
        std::fflush(stdout);
        g_painted = true;
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
    if (hPrevInstance) return 0;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HelperProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, IC_ZELK_MAP);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = COLOR_INACTIVEBORDER + 1;
    wc.lpszMenuName = MNU_MAIN;
    wc.lpszClassName = "ZELKMAP";
    if (!RegisterClass(&wc)) return 0;
    const HWND hWnd = CreateWindow("ZELKMAP", "Zelk Area Storm Tracking Map", WS_OVERLAPPEDWINDOW, 0, 0, 565, 375, 0, 0,
                                   hInstance, nullptr);
    if (!hWnd) return 0;
    ShowWindow(hWnd, nCmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 1;
}
