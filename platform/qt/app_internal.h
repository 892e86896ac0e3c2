// What the Qt back end's parts share: the application's state.
#pragma once

#include <string_view>

class QWidget;

namespace zelk::qt {

// How deep the application is inside its own event delivery; 0 when no Qt handler runs.
int eventDepth();
// The name start() was given: the windows' WM_CLASS and the caption of the layer's own messages.
std::string_view programName();
// Gives a native window the program's WM_CLASS on X11 (Qt sets none while the application
// has no name, which keeps empty titles empty); nothing elsewhere.
void setWmClass(QWidget& window);

}  // namespace zelk::qt
