// Starting and ending the window system under the platform layer; no Qt type appears here.
#pragma once

#include <string_view>

namespace zelk::qt {

// Creates the Qt application, handing it no argument of the user's (Qt's own options included),
// and installs the Qt back end. `programName` becomes the windows' WM_CLASS on X11.
// Calling it again while started does nothing.
void start(std::string_view programName = "ZELKMAP");
// Destroys every window, puts the null back end back and deletes the application.
void stop();
bool started();

}  // namespace zelk::qt
