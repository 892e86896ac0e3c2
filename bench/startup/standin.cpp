/*
 * standin.cpp -- a stand-in for ZELKMAP's start-up, through the platform header alone:
 * the same class, window, menu, base map and memory device context, in the same order,
 * and a paint that stretches the base map over the client area.
 */
#include "platform.h"
#include "res/zelkmap_ids.h"

// Start-up runs in one line: register the class, create and show the window, load the bitmap, make
// the memory context, then pump messages. Painting happens only from that loop, through file-level
// handles that WinMain fills after the window is shown.
static char szClassName[8] = "ZELKMAP";
static char szClassCapt[29] = "Zelk Area Storm Tracking Map";
static HWND hWndMain;
static HBITMAP hBmZelkMap;
static HDC hDcMain;
static HDC hDcMemory;
static RECT rectClient;
static char szStormName[21];

static void PaintMap(HWND hWnd)
{
    PAINTSTRUCT ps;
    HGDIOBJ hOld;

    hDcMain = BeginPaint(hWnd, &ps);
    GetClientRect(hWnd, &rectClient);
    // The previous bitmap is kept and selected back below, so the map is not left selected in the
    // shared context between paints.
    hOld = SelectObject(hDcMemory, hBmZelkMap);
    // A window 565 by 375 outside has a smaller client area, so even the first paint scales the
    // map.
    StretchBlt(hDcMain, 0, 0, rectClient.right, rectClient.bottom, hDcMemory, 0, 0, 565, 375, SRCCOPY);
    SelectObject(hDcMemory, hOld);
    SetWindowText(hWnd, szStormName);
    EndPaint(hWnd, &ps);
}

static LONG FRAMEWINPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    switch (wMsg) {
    case WM_CREATE:
        // CreateWindow has not returned yet, so hWndMain is still unset and only hWnd can be used
        // here.
        GetClientRect(hWnd, &rectClient);
        InvalidateRect(hWnd, &rectClient, TRUE);
        return 0;
    case WM_PAINT:
        PaintMap(hWnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

static int InitApplication(HINSTANCE hInstance)
{
    WNDCLASS wc;

    // The map is stretched to the client area, so a change of either dimension must repaint all of
    // it.
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = FRAMEWINPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, IC_ZELK_MAP);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour passed as a brush is its index plus one, which keeps index 0 distinct from
    // no brush.
    wc.hbrBackground = (HBRUSH)(COLOR_INACTIVEBORDER + 1);
    wc.lpszMenuName = MNU_MAIN;
    wc.lpszClassName = szClassName;
    return RegisterClass(&wc);
}

static int InitInstance(HINSTANCE hInstance, int nCmdShow)
{
    hWndMain = CreateWindow(szClassName, szClassCapt, WS_OVERLAPPEDWINDOW, 0, 0, 565, 375, 0, 0,
                            hInstance, 0);
    if (!hWndMain)
        return 0;
    ShowWindow(hWndMain, nCmdShow);
    return 1;
}

static void WinMessageLoop(void)
{
    MSG Msg;

    // WM_QUIT, posted on WM_DESTROY, makes GetMessage return 0 and ends the loop.
    while (GetMessage(&Msg, 0, 0, 0)) {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    (void)lpszCmdLine;
    if (hPrevInstance)
        return 0;
    if (!InitApplication(hInstance))
        return 0;
    if (!InitInstance(hInstance, nCmdShow))
        return 0;
    hBmZelkMap = LoadBitmap(hInstance, BM_ZELK_MAP);
    hDcMain = GetDC(hWndMain);
    hDcMemory = CreateCompatibleDC(hDcMain);
    // The window's context served only as the model for the memory one, which outlives it until
    // the loop ends.
    ReleaseDC(hWndMain, hDcMain);
    WinMessageLoop();
    DeleteDC(hDcMemory);
    return 1;
}
