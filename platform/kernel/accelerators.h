// Accelerator tables: the keys that give a command without a menu.
#pragma once

#include "platform/kernel/resources.h"

#include <optional>
#include <vector>

namespace zelk::kernel {

struct Accelerator {
    BYTE flags = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT (FNOINVERT is kept and means nothing here)
    WORD key = 0;    // a virtual-key code with FVIRTKEY, else the character
    WORD id = 0;     // the command
    bool operator==(const Accelerator&) const = default;
};

// The table as the resource holds it: entries of flags, key, command and padding, 8 bytes
// each, the last one marked with 0x80. No end mark, or an empty table, gives nullopt.
std::optional<std::vector<Accelerator>> parseAcceleratorTable(Bytes data);

}  // namespace zelk::kernel
