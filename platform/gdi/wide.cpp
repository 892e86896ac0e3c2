#include "platform/gdi/stretch.h"

#include <cpuid.h>

namespace zelk::gdi {

namespace {

// AVX2 in the processor, and its 256-bit registers saved by the system (XCR0 bits 1 and 2). Asked
// once, at the first stretch: the compiler's own check asks the processor about every feature at
// every start, and in a virtual machine each question is a trip to the hypervisor.
bool askProcessor() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6u) != 6u) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_AVX2) != 0;
}

}  // namespace

bool usesWideRegisters() {
    static const bool wide = askProcessor();
    return wide;
}

}  // namespace zelk::gdi
