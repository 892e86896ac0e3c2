// Linked only into ZELKMAP's start-up benchmark build, with the linker's --wrap on the back end's
// question for the frame it shows: the first frame the program has wholly painted is reported
// once the client widget has drawn it and the window's paint pass has ended.
#include "first_frame.h"

#include "platform/user/backend.h"

extern "C" zelk::user::view::Frame __real__ZN4zelk4user4view7frameOfEt(HWND hwnd);

extern "C" zelk::user::view::Frame __wrap__ZN4zelk4user4view7frameOfEt(HWND hwnd) {
    const zelk::user::view::Frame frame = __real__ZN4zelk4user4view7frameOfEt(hwnd);
    if (frame.surface && frame.painted) zelk_first_frame_shown();
    return frame;
}
