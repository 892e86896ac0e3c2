/*
 * Reads accelerator entries through ByteReader until one carries the end mark, and drops the whole
 * table if the data runs out first.
 */
#include "platform/kernel/accelerators.h"

#include "platform/kernel/byte_reader.h"

namespace zelk::kernel {
namespace {

constexpr WORD kLastEntry = 0x80;
constexpr WORD kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

}  // namespace

std::optional<std::vector<Accelerator>> parseAcceleratorTable(Bytes data) {
    ByteReader r(data);
    std::vector<Accelerator> table;
    for (;;) {
        const WORD flags = r.u16();
        const WORD key = r.u16();
        const WORD id = r.u16();
        r.u16();  // padding
        // One check covers all four reads, since a failed reader stays failed.
        if (!r.ok()) return std::nullopt;
        table.push_back({static_cast<BYTE>(flags & kKnownFlags), key, id});
        if (flags & kLastEntry) return table;
    }
}

}  // namespace zelk::kernel
