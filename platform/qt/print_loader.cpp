// PrintDlg and PageSetupDlg bring in Qt's print support only when first called: the program's
// print module is loaded then, and a start without the library is about 0.3 ms sooner.
#include "platform.h"
#include "platform/qt/app_internal.h"
#include "platform/qt/commdlg.h"
#include "platform/qt/print.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zelk::qt {

namespace {

// The module's folder beside the program's, as installed and as built.
std::string besideProgram() {
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? std::string() : QFile::encodeName(folder).toStdString() + "/" ZELK_PRINT_MODULE_FROM_PROGRAM;
}

// The print code linked into the program (a test), else the module, loaded once; nullptr while
// it cannot be, and each call tries again.
const PrintModule* printModule() {
    static const PrintModule* s_module = nullptr;
    if (s_module) return s_module;
    s_module = static_cast<const PrintModule*>(dlsym(RTLD_DEFAULT, "zelkPrintModule"));
    if (s_module) return s_module;
    const std::string places[] = {
        besideProgram(),
#ifdef ZELK_PRINT_MODULE_BUILT
        // a build with tests: they run from folders of their own
        ZELK_PRINT_MODULE_BUILT,
#endif
    };
    std::string why = "it was not found";
    for (const std::string& place : places) {
        if (place.empty()) continue;
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why = dlerror();
            continue;
        }
        const auto* module = static_cast<const PrintModule*>(dlsym(handle, "zelkPrintModule"));
        if (module && std::strcmp(module->version, ZELK_VERSION) == 0) return s_module = module;
        why = module ? place + " is of version " + module->version + ", the program of " ZELK_VERSION
                     : place + " offers no print dialogs";
        dlclose(handle);
    }
    // The dialog's caller says that the printer could not be opened; this says why.
    std::fprintf(stderr, "%s: the print module cannot be loaded: %s\n", qPrintable(programName()), why.c_str());
    return nullptr;
}

}  // namespace

}  // namespace zelk::qt

BOOL PrintDlg(PRINTDLG* lppd) {
    const zelk::qt::PrintModule* module = zelk::qt::printModule();
    if (module) return module->printDlg(lppd);
    zelk::qt::setCommDlgError(PDERR_LOADDRVFAILURE);
    return FALSE;
}

BOOL PageSetupDlg(PAGESETUPDLG* lppsd) {
    const zelk::qt::PrintModule* module = zelk::qt::printModule();
    if (module) return module->pageSetupDlg(lppsd);
    zelk::qt::setCommDlgError(PDERR_LOADDRVFAILURE);
    return FALSE;
}
