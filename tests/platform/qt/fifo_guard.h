// A FIFO made by a test, which the test must never wait on for ever: once its patience is out,
// a thread keeps opening the FIFO's other end, so a call blocked in opening it returns, and the
// test can fail instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelk::test {

class FifoGuard {
public:
    explicit FifoGuard(std::string path, std::chrono::seconds patience = std::chrono::seconds(20))
        : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        thread_ = std::thread([this, patience] { watch(patience); });
    }
    ~FifoGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return made_; }
    // Whether something waited on the FIFO until the guard freed it.
    bool freed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return freed_;
    }

private:
    void watch(std::chrono::seconds patience) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, patience, [this] { return stop_; })) return;
        freed_ = true;
        while (!stop_) {
            // Open for reading and writing at once never blocks, and frees an opener of either end.
            const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fd >= 0) ::close(fd);
            lock.lock();
        }
    }

    std::string path_;
    bool made_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool freed_ = false;
    std::thread thread_;
};

}  // namespace zelk::test
