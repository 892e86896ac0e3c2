// What the parts of the window core share among themselves; not for the back end.
#pragma once

#include "platform/user/window.h"

#include <array>
#include <span>
#include <string>

namespace zelk::user {

// The class table; a slot not used is free. The program's name is the first class's.
struct ClassSlot {
    bool used = false;
    WindowClass cls;
};
extern std::array<ClassSlot, kMaxClasses> g_classes;
extern std::string g_programName;

}  // namespace zelk::user

namespace zelk::user::core {

// Every slot of the window table; a slot whose handle is 0 is free.
std::span<Window> windowSlots();

// Adds a rectangle (nullptr: the whole client) to the update region, clipped to the client.
void invalidate(Window& w, const RECT* rect, bool erase);
// Takes the window's client size: the surface follows, keeping what it can, and a
// CS_HREDRAW | CS_VREDRAW class invalidates the whole client when width or height change.
// True when the size changed.
bool setClientSize(Window& w, int width, int height);
// The first client size of a new window: a surface in the background colour, nothing invalid.
void initClientSize(Window& w, int width, int height);
// Hands out or takes back a device context on the window's surface.
HDC acquireDC(Window& w, RECT clip);
bool releaseDC(Window& w, HDC hdc);
void releaseAllDCs(Window& w);
// Shows a part of the surface on the screen (client coordinates, clipped).
void present(Window& w, RECT rect);

RECT clientRect(const Window& w);
RECT intersect(RECT a, RECT b);
RECT unite(RECT a, RECT b);
bool isEmpty(RECT r);

}  // namespace zelk::user::core
