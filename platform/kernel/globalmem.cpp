// Global memory blocks in a table of their own: the handle is the index plus one.
#include "platform/kernel/globalmem.h"

#include <vector>

namespace zelk::kernel {
namespace {

struct Block {
    bool used = false;
    std::vector<char> bytes;
    int locks = 0;
};

std::vector<Block> g_blocks;

Block* blockOf(HGLOBAL h) {
    if (h == 0 || h > g_blocks.size()) return nullptr;
    Block& b = g_blocks[static_cast<std::size_t>(h - 1)];
    return b.used ? &b : nullptr;
}

}  // namespace

HGLOBAL globalAlloc(std::string_view bytes) {
    std::size_t i = 0;
    while (i < g_blocks.size() && g_blocks[i].used) ++i;
    if (i >= 0xFFFF) return 0;
    if (i == g_blocks.size()) g_blocks.emplace_back();
    Block& b = g_blocks[i];
    b.used = true;
    b.bytes.assign(bytes.begin(), bytes.end());
    b.locks = 0;
    return static_cast<HGLOBAL>(i + 1);
}

void globalFree(HGLOBAL h) {
    if (Block* b = blockOf(h)) *b = Block{};
}

int globalLockCount(HGLOBAL h) {
    const Block* b = blockOf(h);
    return b ? b->locks : -1;
}

}  // namespace zelk::kernel

using namespace zelk;

void* GlobalLock(HGLOBAL hMem) {
    kernel::Block* b = kernel::blockOf(hMem);
    if (!b) return nullptr;
    ++b->locks;
    // an empty block still has a first byte to point to
    if (b->bytes.empty()) b->bytes.push_back(0);
    return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    kernel::Block* b = kernel::blockOf(hMem);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0;
}
