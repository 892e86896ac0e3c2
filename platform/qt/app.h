// Starting and ending the window system under the platform layer; no Qt type appears here.
#pragma once

#include <string_view>

namespace zelk::qt {

// Creates the Qt application, handing it no argument of the user's (Qt's own options included),
// and installs the Qt back end. Calling it again while started does nothing.
void start();
// start() for the process entry: where Qt would abort because its window system cannot be opened,
// says so on standard error ("NAME: cannot open the display :0.", the display as DISPLAY names
// it) and ends the process with 0, a failed start's status. What Qt logs meanwhile is held, and
// passed on once the start succeeded.
void startOrEnd(std::string_view name);
// Destroys every window, puts the null back end back and deletes the application.
void stop();
bool started();
// Whether start() would find its window system (the platform Qt would load, and for X11 the
// display), so that a start that only tells something can do without one instead of aborting.
bool windowSystemAvailable();

}  // namespace zelk::qt
