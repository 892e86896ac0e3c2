// Test and benchmark only (zelk_gdi_testing): holds StretchBlt to its portable registers, so
// that both paths are checked and measured on one machine. The library wraps usesWideRegisters
// at link time; the product carries neither the switch nor the wrapper.
#pragma once

namespace zelk::gdi {

void allowWideRegisters(bool allow);

}  // namespace zelk::gdi
