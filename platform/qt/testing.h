// Test only (zelk_qt_testing; the program never links it): the widgets behind controls, and
// forgetting the run's printer choice.
#pragma once

#include "platform.h"

class QWidget;

namespace zelk::qt {

// The widget of a control, for tests that click and type on it; nullptr when the control has
// none (a bad handle, or the headless back end).
QWidget* controlWidget(HWND control);
// Forgets the run's printer choice, so the next use reads the settings again, as a new run would.
void forgetPrinterChoice();

}  // namespace zelk::qt
