// A procedure instance is the procedure itself; the live ones are kept to be counted.
#include "platform.h"
#include "platform/kernel/instances.h"

#include <algorithm>

namespace zelk::kernel {

std::vector<FARPROC>& liveInstances() {
    static std::vector<FARPROC> live;
    return live;
}

}  // namespace zelk::kernel

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    if (lpProc != nullptr) {
        zelk::kernel::liveInstances().push_back(lpProc);
    }
    return lpProc;
}

void FreeProcInstance(FARPROC lpProc) {
    auto& live = zelk::kernel::liveInstances();
    auto it = std::find(live.begin(), live.end(), lpProc);
    if (it != live.end()) {
        live.erase(it);
    }
}
