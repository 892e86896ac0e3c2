// What the program asks of the platform, as the linker's --wrap hands each call to the tests
// before the platform: a log of the calls that mark start-up, the loop, painting and the end.
#pragma once

#include "platform.h"

#include <string>
#include <vector>

namespace zelk::test::calls {

enum class Call {
    ShowWindow,
    LoadBitmap,
    GetDC,
    CreateCompatibleDC,
    ReleaseDC,
    GetMessage,  // logged when it returns, with the message it fetched
    BeginPaint,
    InvalidateRect,
    DialogBox,  // logged when it is called
    DeleteDC,
};

struct Entry {
    Call call;
    HWND hwnd = 0;     // the window the call is about, or 0
    UINT message = 0;  // GetMessage: what it fetched
    WPARAM wParam = 0;
    bool inLoop = false;     // between the first GetMessage and the one that gave WM_QUIT
    HBITMAP hBmZelkMap = 0;  // the program's globals at the moment of the call
    HDC hDcMemory = 0;
    bool mainWindowAlive = false;  // whether the program's main window existed then
    bool dialogRunning = false;    // whether a modal dialog's loop ran then
    std::string mainTitle;         // the main window's title then
    bool mainHasUpdate = false;    // whether the main window had anything left to paint then
    RECT rect{};                   // InvalidateRect: the rectangle (the whole client for nullptr)
    std::string resource;          // LoadBitmap, DialogBox: the name asked for
    HANDLE handle = 0;             // LoadBitmap, CreateCompatibleDC: the result; DeleteDC: the argument
};

const std::vector<Entry>& log();
// Empties the log and takes back every fault asked for.
void clear();

// Calls made to fail, as a machine short of memory or resources would have them fail.
struct Faults {
    bool loadBitmap = false;  // LoadBitmap gives 0
    bool dialogBox = false;   // DialogBox gives -1 without making a dialog
};
Faults& faults();

// Entries of this call about this window (0: any window), in order.
std::vector<Entry> of(Call call, HWND hwnd = 0);
// Where the first entry of this call (about this window) stands in the log; -1 when none.
int firstIndex(Call call, HWND hwnd = 0);
std::string name(Call call);

}  // namespace zelk::test::calls
