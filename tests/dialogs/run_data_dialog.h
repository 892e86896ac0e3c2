// The storm data dialog run as the frame window runs it: through a procedure instance, from
// the owner's instance.
#pragma once

#include "platform.h"
#include "dialogs/dialogs.h"
#include "res/zelkmap_ids.h"

namespace zelk::test {

inline int runDataDialogFor(HWND owner) {
    const HINSTANCE hInstance = GetWindowWord(owner, GWW_HINSTANCE);
    const FARPROC fpDataProc = MakeProcInstance(DATADLGPROC, hInstance);
    const int result = DialogBox(hInstance, DLG_DATA, owner, fpDataProc);
    FreeProcInstance(fpDataProc);
    return result;
}

}  // namespace zelk::test
