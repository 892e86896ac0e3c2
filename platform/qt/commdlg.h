// What the common dialogs share: the failure CommDlgExtendedError reports.
#pragma once

#include "platform.h"

namespace zelk::qt {

// The last common dialog's failure; 0 after a choice or a cancel.
void setCommDlgError(DWORD error);

}  // namespace zelk::qt
