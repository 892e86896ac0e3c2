// The process entry: one instance per user, then WinMain, whose result is the exit status.
#include "platform.h"
#include "platform/qt/app.h"
#include "platform/qt/instance_lock.h"

namespace {

constexpr HINSTANCE kInstance = 0x0E00;
constexpr HINSTANCE kPreviousInstance = 0x0D00;
constexpr const char* kModuleName = "ZELKMAP";

char g_emptyCommandLine[] = "";

}  // namespace

int main(int, char**) {
    // The command line is never looked at, Qt's own options included.
    // Held until the process ends; the system lets go of it however the process ends.
    const auto lock = zelk::qt::InstanceLock::acquire(kModuleName);
    if (lock.state() == zelk::qt::InstanceState::Another) {
        // The second start touches no window system at all, so nothing of the first can change.
        return WinMain(kInstance, kPreviousInstance, g_emptyCommandLine, SW_SHOWNORMAL);
    }
    zelk::qt::start(kModuleName);
    const int status = WinMain(kInstance, 0, g_emptyCommandLine, SW_SHOWNORMAL);
    zelk::qt::stop();
    return status;
}
