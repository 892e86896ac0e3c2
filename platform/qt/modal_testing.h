// Test and benchmark only (zelk_qt_testing): Qt's dialogs answered in place of a user. The
// library wraps runModal at link time; the product carries neither the answer nor the wrapper.
#pragma once

#include <functional>

class QDialog;

namespace zelk::qt {

// The answer gets each dialog, set up but not shown, and gives its result; an empty function
// puts the user back.
void answerDialogsWith(std::function<int(QDialog&)> answer);

}  // namespace zelk::qt
