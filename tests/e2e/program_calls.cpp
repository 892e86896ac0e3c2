/*
 * Records selected platform calls and passes them on, so that tests can check what the program did
 * and in what order. Each wrapper adds an entry to one shared log, with a snapshot of the
 * program's globals and main window, and forwards to the real function unless a fault is asked
 * for. Tests read the log back by call and window. The log, the loop flag and the faults last for
 * the whole process, so clear must run before each new program run.
 */
#include "tests/e2e/program_calls.h"

#include "map/paint.h"
#include "platform/user/dialog.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"
#include "shell/ZELKMAP.h"

#include <cstdint>

namespace zelk::test::calls {
namespace {

std::vector<Entry> g_log;
bool g_inLoop = false;
Faults g_faults;

// A name, or "#<n>" for an integer identifier in its place.
std::string nameOf(LPCSTR name) {
    const auto v = reinterpret_cast<std::uintptr_t>(name);
    // Values below 0x10000 are integer identifiers and must not be read as text: 101 gives "#101",
    // and a null name gives "#0".
    return v < 0x10000 ? std::string("#").append(std::to_string(v)) : std::string(name);
}

// Returns the entry inside the log so that a wrapper can fill in the fields of its own call. The
// reference holds only until the next add, which may move the vector's storage.
Entry& add(Call call, HWND hwnd) {
    Entry e;
    e.call = call;
    e.hwnd = hwnd;
    e.inLoop = g_inLoop;
    e.hBmZelkMap = hBmZelkMap;
    e.hDcMemory = hDcMemory;
    e.mainWindowAlive = hWndMain != 0 && user::isWindow(hWndMain);
    e.dialogRunning = user::activeDialog() != 0;
    e.mainTitle = user::testing::windowTitle(hWndMain);
    RECT update{};
    e.mainHasUpdate = user::testing::updateRegion(hWndMain, update);
    g_log.push_back(e);
    return g_log.back();
}

}  // namespace

const std::vector<Entry>& log() { return g_log; }

void clear() {
    g_log.clear();
    g_inLoop = false;
    g_faults = Faults{};
}

Faults& faults() { return g_faults; }

std::vector<Entry> of(Call call, HWND hwnd) {
    std::vector<Entry> out;
    for (const Entry& e : g_log)
        if (e.call == call && (hwnd == 0 || e.hwnd == hwnd)) out.push_back(e);
    return out;
}

// Comparing two of these indexes tells which call came first. Check for -1 before that, since a
// call that never happened would otherwise count as the earliest.
int firstIndex(Call call, HWND hwnd) {
    for (std::size_t i = 0; i < g_log.size(); ++i)
        if (g_log[i].call == call && (hwnd == 0 || g_log[i].hwnd == hwnd)) return static_cast<int>(i);
    return -1;
}

std::string name(Call call) {
    switch (call) {
    case Call::ShowWindow: return "ShowWindow";
    case Call::LoadBitmap: return "LoadBitmap";
    case Call::GetDC: return "GetDC";
    case Call::CreateCompatibleDC: return "CreateCompatibleDC";
    case Call::ReleaseDC: return "ReleaseDC";
    case Call::GetMessage: return "GetMessage";
    case Call::BeginPaint: return "BeginPaint";
    case Call::InvalidateRect: return "InvalidateRect";
    case Call::DialogBox: return "DialogBox";
    case Call::DeleteDC: return "DeleteDC";
    }
    return "?";
}

}  // namespace zelk::test::calls

// The wrappers, under the mangled names that tests/e2e/CMakeLists.txt hands to --wrap.
using zelk::test::calls::add;
using zelk::test::calls::Call;
using zelk::test::calls::Entry;
using zelk::test::calls::g_inLoop;
using zelk::test::calls::nameOf;

// Declares the real function and opens the wrapper's definition, whose body follows the macro. C
// linkage keeps both names exactly as the linker's --wrap option expects them.
#define ZELK_WRAP(mangled, result, params)     \
    extern "C" result __real_##mangled params; \
    extern "C" result __wrap_##mangled params

ZELK_WRAP(_Z10ShowWindowti, BOOL, (HWND hWnd, int nCmdShow)) {
    add(Call::ShowWindow, hWnd);
    return __real__Z10ShowWindowti(hWnd, nCmdShow);
}

ZELK_WRAP(_Z10LoadBitmaptPKc, HBITMAP, (HINSTANCE hInstance, LPCSTR lpName)) {
    // A fault skips the real call. The entry is added after the result is known but before the
    // program receives it, so its hBmZelkMap is still the earlier value.
    const HBITMAP hBitmap = zelk::test::calls::faults().loadBitmap ? 0 : __real__Z10LoadBitmaptPKc(hInstance, lpName);
    Entry& e = add(Call::LoadBitmap, 0);
    e.resource = nameOf(lpName);
    e.handle = hBitmap;
    return hBitmap;
}

ZELK_WRAP(_Z5GetDCt, HDC, (HWND hWnd)) {
    add(Call::GetDC, hWnd);
    return __real__Z5GetDCt(hWnd);
}

ZELK_WRAP(_Z18CreateCompatibleDCt, HDC, (HDC hDC)) {
    const HDC hMemory = __real__Z18CreateCompatibleDCt(hDC);
    add(Call::CreateCompatibleDC, 0).handle = hMemory;
    return hMemory;
}

ZELK_WRAP(_Z9ReleaseDCtt, int, (HWND hWnd, HDC hDC)) {
    add(Call::ReleaseDC, hWnd);
    return __real__Z9ReleaseDCtt(hWnd, hDC);
}

ZELK_WRAP(_Z10GetMessageP3MSGttt, BOOL, (MSG * lpMsg, HWND hWnd, UINT wMin, UINT wMax)) {
    // Set before the real call, so that calls made while it waits count as inside the loop.
    g_inLoop = true;
    MSG scratch{};
    // Gives the real call and the log a message to use even when the caller passes null.
    MSG* msg = lpMsg ? lpMsg : &scratch;
    const BOOL result = __real__Z10GetMessageP3MSGttt(msg, hWnd, wMin, wMax);
    Entry& e = add(Call::GetMessage, msg->hwnd);
    e.message = msg->message;
    e.wParam = msg->wParam;
    // Cleared after the entry is added, so the entry for WM_QUIT itself still counts as in the
    // loop.
    if (!result) g_inLoop = false;
    return result;
}

ZELK_WRAP(_Z10BeginPainttP11PAINTSTRUCT, HDC, (HWND hWnd, PAINTSTRUCT* lpPaint)) {
    add(Call::BeginPaint, hWnd);
    return __real__Z10BeginPainttP11PAINTSTRUCT(hWnd, lpPaint);
}

ZELK_WRAP(_Z14InvalidateRecttPK4RECTs, void, (HWND hWnd, const RECT* lpRect, BOOL bErase)) {
    RECT whole{};
    // A null rectangle means the whole client area, so the log holds its actual size.
    if (!lpRect) GetClientRect(hWnd, &whole);
    add(Call::InvalidateRect, hWnd).rect = lpRect ? *lpRect : whole;
    __real__Z14InvalidateRecttPK4RECTs(hWnd, lpRect, bErase);
}

ZELK_WRAP(_Z9DialogBoxtPKctPFstttlE, int, (HINSTANCE hInstance, LPCSTR lpName, HWND hOwner, FARPROC lpProc)) {
    // The name is stored before the real call, because calls made while the dialog runs add
    // entries and may move this one. A call made to fail is logged too.
    add(Call::DialogBox, hOwner).resource = nameOf(lpName);
    if (zelk::test::calls::faults().dialogBox) return -1;
    return __real__Z9DialogBoxtPKctPFstttlE(hInstance, lpName, hOwner, lpProc);
}

ZELK_WRAP(_Z8DeleteDCt, BOOL, (HDC hDC)) {
    add(Call::DeleteDC, 0).handle = hDC;
    return __real__Z8DeleteDCt(hDC);
}
