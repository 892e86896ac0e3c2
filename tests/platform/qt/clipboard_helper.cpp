// A small real program for the X clipboard tests: once its window is painted it asks for the
// clipboard's text ahead, and a second time at once; a timer repaints the window meanwhile. When
// the read ends it says what came ("read" code, bytes sent, milliseconds, timer ticks, paints,
// then the text's length, an FNV-1a hash of it and its first 48 bytes in hex) and ends.
#include "platform.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool g_asked = false;
int g_ticks = 0;
int g_paints = 0;
std::chrono::steady_clock::time_point g_start;

std::string pastedText() {
    std::string text;
    if (!OpenClipboard(0)) return "(not open)";
    const HANDLE h = GetClipboardData(CF_TEXT);
    if (const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr) {
        text = p;
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

void report(WPARAM code, LPARAM sent) {
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count());
    const std::string text = pastedText();
    unsigned hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    std::printf("read %u %ld %ld %d %d %zu %08x ", static_cast<unsigned>(code), static_cast<long>(sent), ms, g_ticks,
                g_paints, text.size(), hash);
    for (std::size_t i = 0; i < text.size() && i < 48; ++i) std::printf("%02x", static_cast<unsigned char>(text[i]));
    std::printf("\n");
    std::fflush(stdout);
}

LONG HelperProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    switch (wMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        ++g_paints;
        if (!g_asked) {
            g_asked = true;
            g_start = std::chrono::steady_clock::now();
            const BOOL first = RequestClipboardData(hWnd, CF_TEXT);
            const BOOL second = RequestClipboardData(hWnd, CF_TEXT);
            std::printf("asked %d %d\n", first, second);
            std::fflush(stdout);
            SetTimer(hWnd, 1, 20, nullptr);
        }
        return 0;
    }
    case WM_TIMER:
        ++g_ticks;
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_CLIPBOARDREAD:
        report(wParam, lParam);
        DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
    if (hPrevInstance) return 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = HelperProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = COLOR_INACTIVEBORDER + 1;
    wc.lpszClassName = "ZELKMAP";
    if (!RegisterClass(&wc)) return 0;
    const HWND hWnd = CreateWindow("ZELKMAP", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, hInstance, nullptr);
    if (!hWnd) return 0;
    ShowWindow(hWnd, nCmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 1;
}
