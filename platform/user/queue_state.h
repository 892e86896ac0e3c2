// The queue's state, which the queue and the test-only calls share: posted messages in a ring
// of fixed size, the timers and the quit flag.
#pragma once

#include "platform/user/queue.h"

#include <array>

namespace zelk::user {

class Ring {
public:
    bool pushBack(const MSG& m) {
        if (count_ == kQueueCapacity) return false;
        slots_[index(count_)] = m;
        ++count_;
        return true;
    }
    bool pushFront(const MSG& m) {
        if (count_ == kQueueCapacity) return false;
        head_ = (head_ + kQueueCapacity - 1) % kQueueCapacity;
        slots_[static_cast<std::size_t>(head_)] = m;
        ++count_;
        return true;
    }
    int size() const { return count_; }
    const MSG& at(int i) const { return slots_[index(i)]; }
    MSG& at(int i) { return slots_[index(i)]; }
    MSG take(int i) {
        const MSG m = at(i);
        for (int k = i; k + 1 < count_; ++k) slots_[index(k)] = slots_[index(k + 1)];
        --count_;
        return m;
    }
    void clear() { head_ = count_ = 0; }

private:
    std::size_t index(int i) const { return static_cast<std::size_t>((head_ + i) % kQueueCapacity); }
    std::array<MSG, kQueueCapacity> slots_{};
    int head_ = 0;
    int count_ = 0;
};

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    DWORD period = 0;
    DWORD due = 0;
};
struct QueueState {
    Ring posted;
    std::array<Timer, kMaxTimers> timers{};
    bool quit = false;
    int quitCode = 0;
};

extern QueueState g_queue;

}  // namespace zelk::user
