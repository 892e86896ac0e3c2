#include "platform/gdi/wide_testing.h"

namespace {
bool g_wideAllowed = true;
}  // namespace

// The linker's --wrap sends every call of zelk::gdi::usesWideRegisters() here.
extern "C" bool __real__ZN4zelk3gdi17usesWideRegistersEv();
extern "C" bool __wrap__ZN4zelk3gdi17usesWideRegistersEv() {
    return g_wideAllowed && __real__ZN4zelk3gdi17usesWideRegistersEv();
}

namespace zelk::gdi {

void allowWideRegisters(bool allow) { g_wideAllowed = allow; }

}  // namespace zelk::gdi
