#include "platform/gdi/surface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>

#include <sys/mman.h>

namespace zelk::gdi {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// A smaller block comes from the heap; so at most eight blocks share the region.
constexpr std::size_t kLargeBlock = std::size_t{256} << 10;
constexpr std::size_t kGrain = 4096;

struct Extent {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The shared region, one huge page, and its free extents in address order. The program draws
// from one thread.
struct Region {
    char* base = nullptr;
    bool tried = false;
    // eight blocks leave at most nine extents free
    std::array<Extent, 16> free{};
    std::size_t freeCount = 0;
};

Region g_region;

// One huge page's worth, aligned to one, cut out of twice as much; nullptr when there is none.
char* mapRegion() {
    void* raw = mmap(nullptr, 2 * kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = start + 2 * kHugePage;
    if (end > aligned + kHugePage) munmap(reinterpret_cast<void*>(aligned + kHugePage), end - aligned - kHugePage);
    // Only a hint: without huge pages the region is small pages like the heap's.
    madvise(reinterpret_cast<void*>(aligned), kHugePage, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}

Region* region() {
    if (!g_region.tried) {
        g_region.tried = true;
        g_region.base = mapRegion();
        if (g_region.base) {
            g_region.free[0] = {0, kHugePage};
            g_region.freeCount = 1;
        }
    }
    return g_region.base ? &g_region : nullptr;
}

std::size_t grains(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

void* takeFromRegion(std::size_t bytes) {
    if (!kPixelsShareARegion || bytes < kLargeBlock || bytes > kHugePage) return nullptr;
    Region* r = region();
    if (!r) return nullptr;
    const std::size_t size = grains(bytes);
    for (std::size_t i = 0; i < r->freeCount; ++i) {
        Extent& e = r->free[i];
        if (e.size < size) continue;
        char* block = r->base + e.offset;
        e.offset += size;
        e.size -= size;
        if (e.size == 0) {
            std::copy(r->free.begin() + i + 1, r->free.begin() + r->freeCount, r->free.begin() + i);
            --r->freeCount;
        }
        return block;
    }
    return nullptr;
}

// False for a block that is not the region's.
bool giveToRegion(void* block, std::size_t bytes) {
    Region& r = g_region;
    char* p = static_cast<char*>(block);
    if (!r.base || p < r.base || p >= r.base + kHugePage) return false;
    Extent e{static_cast<std::size_t>(p - r.base), grains(bytes)};
    std::size_t i = 0;
    while (i < r.freeCount && r.free[i].offset < e.offset) ++i;
    const bool joinsBefore = i > 0 && r.free[i - 1].offset + r.free[i - 1].size == e.offset;
    const bool joinsAfter = i < r.freeCount && e.offset + e.size == r.free[i].offset;
    if (joinsBefore && joinsAfter) {
        r.free[i - 1].size += e.size + r.free[i].size;
        std::copy(r.free.begin() + i + 1, r.free.begin() + r.freeCount, r.free.begin() + i);
        --r.freeCount;
    } else if (joinsBefore) {
        r.free[i - 1].size += e.size;
    } else if (joinsAfter) {
        r.free[i].offset = e.offset;
        r.free[i].size += e.size;
    } else {
        std::copy_backward(r.free.begin() + i, r.free.begin() + r.freeCount, r.free.begin() + r.freeCount + 1);
        r.free[i] = e;
        ++r.freeCount;
    }
    return true;
}

}  // namespace

void* allocatePixels(std::size_t bytes) {
    if (void* block = takeFromRegion(bytes)) return block;
    return ::operator new(bytes);
}

void freePixels(void* block, std::size_t bytes) {
    if (!block || giveToRegion(block, bytes)) return;
    ::operator delete(block);
}

static_assert(sizeof(wchar_t) == sizeof(Pixel), "wmemset fills pixels");

void Surface::resizeUnwritten(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.clear();
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void Surface::resize(int w, int h, Pixel fill) {
    resizeUnwritten(w, h);
    if (pixels.empty()) return;
    // the C library's 32-bit fill, in whole vector registers
    std::wmemset(reinterpret_cast<wchar_t*>(pixels.data()), static_cast<wchar_t>(fill), pixels.size());
}

}  // namespace zelk::gdi
