// Test only (zelk_qt_testing; the program never links it): the widgets behind controls, and
// forgetting the run's printer choice and what it said of its settings.
#pragma once

#include "platform.h"

class QWidget;

namespace zelk::qt {

// The widget of a control, for tests that click and type on it; nullptr when the control has
// none (a bad handle, or the headless back end).
QWidget* controlWidget(HWND control);
// Forgets the run's printer choice, so the next use reads the settings again, as a new run would.
void forgetPrinterChoice();
// Forgets that the run said its choices cannot be kept, so the next refusal is said again.
void forgetSettingsRefusal();
// As though the run had said so already: a refusal then shows no message box.
void holdSettingsRefusal();

}  // namespace zelk::qt
