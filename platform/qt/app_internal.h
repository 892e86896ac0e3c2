// What the Qt back end's parts share: the application's state.
#pragma once

class QString;
class QWidget;

namespace zelk::qt {

// How deep the application is inside its own event delivery; 0 when no Qt handler runs.
int eventDepth();
// The program's name, as it registered its main window's class: for WM_CLASS, the settings
// file and the documents it makes.
QString programName();
// Gives a native window the program's WM_CLASS on X11 (Qt sets none while the application
// has no name, which keeps empty titles empty); nothing elsewhere.
void setWmClass(QWidget& window);
// Raises the window and activates it; on X11 with no window manager it also takes the keyboard.
void bringToFront(QWidget& window);

}  // namespace zelk::qt
