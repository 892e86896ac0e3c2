// Qt's own dialogs (print, page setup, message boxes) run modally from the platform's modal loop.
#pragma once

#include "platform.h"

class QDialog;
class QWidget;

namespace zelk::qt {

// The owner's native window, or nullptr.
QWidget* ownerWidget(HWND owner);

// Shows the dialog over its owner, which is disabled meanwhile, and runs the platform's loop
// until the dialog is finished; QDialog's result. A WM_QUIT that comes first rejects the
// dialog and is posted again for the loop outside.
int runModal(QDialog& dialog, HWND owner);

}  // namespace zelk::qt
