// The X clipboard (the CLIPBOARD selection) read on a connection and a thread of the layer's own,
// so that an owner that is slow, stalls or never answers holds up nothing but the read itself.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace zelk::qt {

struct SelectionText {
    enum class Status { Text, None, NoAnswer };
    Status status = Status::None;
    std::string bytes;    // as the owner sent them, up to kSelectionKept
    bool latin1 = false;  // STRING (ISO 8859-1) rather than UTF8_STRING
    std::size_t sent = 0; // every byte the owner sent, kept or not
};

// What a read keeps of an owner's text; the rest is counted only.
inline constexpr std::size_t kSelectionKept = std::size_t{4} << 20;

// Reads CLIPBOARD as UTF8_STRING, else as STRING, taking incremental (INCR) transfers, until the
// deadline; `cancelFd` becoming readable ends it early (as None). `display` nullptr: $DISPLAY.
SelectionText readClipboardSelection(const char* display, std::chrono::steady_clock::time_point deadline,
                                     int cancelFd);

// One read at a time on a thread of its own.
class SelectionReader {
public:
    SelectionReader() = default;
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;
    ~SelectionReader();

    // Starts a read that gives up after `patience`; `done` runs on the reader's thread when it
    // ends, unless cancel() came first. False while a read runs.
    bool start(std::chrono::milliseconds patience, std::function<void(SelectionText)> done);
    // Ends a read that runs, if any, and returns once its thread has ended.
    void cancel();
    bool running() const { return running_.load(); }

private:
    void join();

    std::thread thread_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> running_{false};
    std::atomic<bool> cancelled_{false};
};

}  // namespace zelk::qt
