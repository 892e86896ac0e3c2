// Global memory blocks: a table of byte blocks under 16-bit handles, each with its lock count.
#include "platform.h"

#include <optional>
#include <vector>

namespace {

struct Block {
    std::vector<char> bytes;
    int locks = 0;
};

std::vector<std::optional<Block>> g_blocks;
constexpr std::size_t kMaxBlocks = 0xFFFF;
constexpr DWORD kMaxBytes = 64UL * 1024 * 1024;

// Handles are index plus one, so handle 1 is g_blocks[0] and 0 can mean failure. Growing the table
// moves the Block but not its heap bytes, so pointers from GlobalLock stay good.
Block* blockOf(HGLOBAL h) {
    const std::size_t i = static_cast<std::size_t>(h) - 1;
    return h != 0 && i < g_blocks.size() && g_blocks[i] ? &*g_blocks[i] : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes) {
    (void)uFlags;  // every block is zeroed and may move
    if (dwBytes > kMaxBytes) return 0;
    std::size_t i = 0;
    while (i < g_blocks.size() && g_blocks[i]) ++i;
    // Index 65534 is the last one allowed, since its handle 65535 still fits in 16 bits.
    if (i >= kMaxBlocks) return 0;
    if (i == g_blocks.size()) g_blocks.emplace_back();
    // A request for 0 bytes gets one, because data() of an empty vector may be null and would look
    // like a failed lock.
    g_blocks[i] = Block{std::vector<char>(dwBytes > 0 ? dwBytes : 1, '\0'), 0};
    return static_cast<HGLOBAL>(i + 1);
}

void* GlobalLock(HGLOBAL hMem) {
    Block* b = blockOf(hMem);
    if (!b) return nullptr;
    ++b->locks;
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    Block* b = blockOf(hMem);
    if (!b || b->locks == 0) return FALSE;
    // TRUE means locks remain: after two locks the first unlock gives TRUE and the second FALSE.
    return --b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (!blockOf(hMem)) return hMem;
    g_blocks[static_cast<std::size_t>(hMem) - 1].reset();
    return 0;
}
