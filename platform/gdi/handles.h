// Fixed-size tables of drawing objects addressed by 16-bit handles.
#pragma once

#include "platform.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::gdi {

// The top three bits of a handle name its table, so a pen passed as a device context is refused and
// no drawing handle is below 0x4000; the next five bits are the slot's generation, the low eight its index.
enum class HandleKind : std::uint16_t { DeviceContext = 2, Pen = 3, Bitmap = 4, Font = 5 };

template <typename T, HandleKind Kind, std::size_t N, std::size_t Stock = 0>
class HandleTable {
    static_assert(N <= 256 && Stock < N);

public:
    constexpr HandleTable() {
        for (std::size_t i = 0; i < Stock; ++i) slots_[i].handle = makeHandle(i, 0);
        for (std::size_t i = Stock; i < N; ++i) free_[i - Stock] = static_cast<std::uint8_t>(i);
        freeCount_ = N - Stock;
    }

    // A new object in a free slot, or 0 when the table is full. Slots are reused oldest-freed first,
    // so a stale handle meets a different generation for as long as possible.
    WORD allocate() {
        if (freeCount_ == 0) return 0;
        std::uint8_t index = free_[freeHead_];
        freeHead_ = (freeHead_ + 1) % N;
        --freeCount_;
        slots_[index].handle = makeHandle(index, slots_[index].generation);
        slots_[index].object = T{};
        return slots_[index].handle;
    }

    // The live object behind a handle; nullptr for 0, another kind, a free slot or an old generation.
    // A live slot holds its whole handle, kind and generation included, so one comparison decides.
    T* find(WORD handle) {
        std::size_t index = handle & 0xFFu;
        if (index >= N || handle == 0 || slots_[index].handle != handle) return nullptr;
        return &slots_[index].object;
    }

    bool isStock(WORD handle) { return find(handle) != nullptr && (handle & 0xFFu) < Stock; }
    static constexpr WORD stock(std::size_t index) { return makeHandle(index, 0); }

    // Frees a live, non-stock object; its handle is never valid again until the generation wraps.
    bool release(WORD handle) {
        if (find(handle) == nullptr) return false;
        std::size_t index = handle & 0xFFu;
        if (index < Stock) return false;
        Slot& slot = slots_[index];
        slot.object = T{};
        slot.handle = 0;
        slot.generation = static_cast<std::uint8_t>((slot.generation + 1) & 0x1Fu);
        free_[(freeHead_ + freeCount_) % N] = static_cast<std::uint8_t>(index);
        ++freeCount_;
        return true;
    }

    int live() const { return static_cast<int>(N - Stock - freeCount_); }

    template <typename F>
    void forEachLive(F&& f) {
        for (std::size_t i = 0; i < N; ++i)
            if (slots_[i].handle != 0) f(slots_[i].handle, slots_[i].object);
    }

private:
    struct Slot {
        T object{};
        WORD handle = 0;  // 0 while the slot is free
        std::uint8_t generation = 0;
    };

    static constexpr WORD makeHandle(std::size_t index, unsigned generation) {
        return static_cast<WORD>((static_cast<unsigned>(Kind) << 13) | (generation << 8) | index);
    }

    std::array<Slot, N> slots_{};
    std::array<std::uint8_t, N> free_{};
    std::size_t freeHead_ = 0;
    std::size_t freeCount_ = 0;
};

}  // namespace zelk::gdi
