// The storm data dialog run as the frame window runs it: through a procedure instance, from
// the owner's instance.
#pragma once

#include "dialogs/DIALOGS.h"
#include "platform.h"
#include "res/zelkmap_ids.h"

namespace zelk::test {

inline int runDataDialogFor(HWND owner) {
    FARPROC fpDataProc = nullptr;
    return RunDialog(owner, DLG_DATA, DATADLGPROC, &fpDataProc);
}

}  // namespace zelk::test
