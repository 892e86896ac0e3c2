// Test only (zelk_user_testing; the program never links it): looking into windows, their
// pixels, titles and update regions, the window count and the messages waiting, and
// forgetting the loaded icons, the classes and the queue as a new run has none.
#pragma once

#include "platform.h"
#include "platform/gdi/surface.h"

#include <string>

namespace zelk::user::testing {

// nullptr for a bad handle or a window without a surface.
const gdi::Surface* clientSurface(HWND hwnd);
// The title as the window holds it (8-bit).
std::string windowTitle(HWND hwnd);
// The bounding rectangle of the update region; false when the region is empty.
bool updateRegion(HWND hwnd, RECT& out);
int liveWindowCount();
// Forgets the loaded icons.
void unloadAllIcons();
// Handles every window-system event waiting now, without blocking.
void pumpWindowSystem();
// The messages posted and not yet taken.
int pendingPostedCount();
// Empties the queue, its timers and the quit flag.
void resetQueue();
// Forgets every class and the program's name.
void unregisterAllClasses();

}  // namespace zelk::user::testing
