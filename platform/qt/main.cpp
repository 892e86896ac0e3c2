// The process entry: one instance per user, then WinMain, whose result is the exit status.
#include "platform.h"
#include "platform/qt/app.h"
#include "platform/qt/convert.h"
#include "platform/qt/handover.h"
#include "platform/qt/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr HINSTANCE kInstance = 0x0E00;
constexpr HINSTANCE kPreviousInstance = 0x0D00;

char g_emptyCommandLine[] = "";

// The module's name names a program's instances (its lock and its socket): the one the program's
// definition gives it (ZELK_MODULE_NAME), so every copy of it is one instance whatever its file is
// called; else its executable's file name.
std::string moduleName(const char* argv0) {
#ifdef ZELK_MODULE_NAME
    (void)argv0;
    return ZELK_MODULE_NAME;
#else
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) path = argv0 ? argv0 : "";
    return path.filename().string();
#endif
}

// The option that asks only for a text, "--help" or "--version", the first given; else nullptr.
const char* textOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0) return argv[i];
    return nullptr;
}

// What the option asks for, on standard output; the command's name is the one it was started by.
int tellText(const char* option, const std::string& module, const char* argv0) {
    if (std::strcmp(option, "--version") == 0) {
        std::printf("%s %s\n", module.c_str(), ZELK_VERSION);
        return 0;
    }
    const char* slash = argv0 ? std::strrchr(argv0, '/') : nullptr;
    const char* command = slash ? slash + 1 : (argv0 && *argv0 ? argv0 : module.c_str());
    std::printf(
        "Usage: %s [FILE]\n"
        "Opens the %s window, and FILE in it when FILE names a track file or an NHC file; a %s\n"
        "that runs already opens FILE in its own window. Other arguments are ignored.\n"
        "\n"
        "  --help     show this text and end\n"
        "  --version  show the name and version and end\n",
        command, module.c_str(), module.c_str());
    return 0;
}

// The command line the program sees: the first argument that names an existing file, in the
// program's 8-bit text, or nothing. Every other argument, Qt's own options included, is ignored,
// and so is a file whose name the 8-bit text cannot hold.
// With `absolute`, a relative name is taken from the working directory, which the running
// instance that opens it does not share.
std::string fileArgument(int argc, char** argv, bool absolute) {
    for (int i = 1; i < argc; ++i) {
        QString name = QFile::decodeName(argv[i]);
        if (!QFileInfo(name).isFile()) continue;
        if (absolute && QDir::isRelativePath(name)) name = QDir::currentPath() + QLatin1Char('/') + name;
        const std::string text = zelk::qt::fromQString(name);
        if (zelk::qt::toQString(text) == name) return text;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string module = moduleName(argc > 0 ? argv[0] : nullptr);
    if (const char* option = textOption(argc, argv)) return tellText(option, module, argc > 0 ? argv[0] : nullptr);
    // Held until the process ends; the system lets go of it however the process ends.
    const auto lock = zelk::qt::InstanceLock::acquire(module);
    const std::string socket = zelk::qt::handOverSocketPath(lock.directory(), module);
    if (lock.state() == zelk::qt::InstanceState::Another) {
        // The second start can only hand a file to the first; it touches no window system unless
        // it has to say why the hand-over failed.
        std::string handOver = fileArgument(argc, argv, true);
        if (handOver.empty()) return WinMain(kInstance, kPreviousInstance, g_emptyCommandLine, SW_SHOWNORMAL);
        zelk::qt::linkToRunningInstance(socket);
        return WinMain(kInstance, kPreviousInstance, handOver.data(), SW_SHOWNORMAL);
    }
    std::string commandLine = fileArgument(argc, argv, false);
    // Without a window system it says why and ends as a failed start, with 0.
    zelk::qt::startOrEnd(module);
    int status = 0;
    {
        // Only the instance that holds the lock listens.
        std::unique_ptr<zelk::qt::HandOverServer> server;
        if (lock.state() == zelk::qt::InstanceState::First) server = std::make_unique<zelk::qt::HandOverServer>(socket);
        status = WinMain(kInstance, 0, commandLine.data(), SW_SHOWNORMAL);
    }
    zelk::qt::stop();
    return status;
}
