/*
 * Lets a test make the next printerChoice call reload the settings.
 */
#include "platform/qt/print.h"
#include "platform/qt/testing.h"

namespace zelk::qt {

void forgetPrinterChoice() { g_printerChoice.reset(); }

}  // namespace zelk::qt
