// The process entry: one instance per user, then WinMain, whose result is the exit status.
#include "platform.h"
#include "platform/qt/app.h"
#include "platform/qt/convert.h"
#include "platform/qt/instance_lock.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr HINSTANCE kInstance = 0x0E00;
constexpr HINSTANCE kPreviousInstance = 0x0D00;

char g_emptyCommandLine[] = "";

// The module's name is its executable's file name, as the system names a program's instances.
std::string moduleName(const char* argv0) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) path = argv0 ? argv0 : "";
    return path.filename().string();
}

// The command line the program sees: the first argument that names an existing file, in the
// program's 8-bit text, or nothing. Every other argument, Qt's own options included, is ignored,
// and so is a file whose name the 8-bit text cannot hold.
std::string fileArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString name = QFile::decodeName(argv[i]);
        if (!QFileInfo(name).isFile()) continue;
        const std::string text = zelk::qt::fromQString(name);
        if (zelk::qt::toQString(text) == name) return text;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Held until the process ends; the system lets go of it however the process ends.
    const auto lock = zelk::qt::InstanceLock::acquire(moduleName(argc > 0 ? argv[0] : nullptr));
    if (lock.state() == zelk::qt::InstanceState::Another) {
        // The second start touches no window system at all, so nothing of the first can change.
        return WinMain(kInstance, kPreviousInstance, g_emptyCommandLine, SW_SHOWNORMAL);
    }
    std::string commandLine = fileArgument(argc, argv);
    zelk::qt::start();
    const int status = WinMain(kInstance, 0, commandLine.data(), SW_SHOWNORMAL);
    zelk::qt::stop();
    return status;
}
