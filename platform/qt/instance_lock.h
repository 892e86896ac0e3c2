// One instance per user: a lock the system lets go of when the process ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace zelk::qt {

enum class InstanceState {
    First,    // this process holds the lock
    Another,  // another process of the same user holds it
    Unknown,  // no safe place for the lock; the program runs as if it were the first
};

// Holds `<dir>/<name>.lock` locked with flock while it lives. dir is $XDG_RUNTIME_DIR when that
// is an absolute path to a directory of ours with no access for others, else the private
// directory <fallbackRoot>/<name>-<uid>, made with mode 0700. Neither the directory nor the
// lock file is followed through a symbolic link, and both must be ours.
// The private directory <fallbackRoot>/<name>-<uid>, made with mode 0700 when it is not there
// and held to the same rules as the lock's; empty when it cannot be had.
std::string privateFallbackDirectory(std::string_view name, const std::string& fallbackRoot);

class InstanceLock {
public:
    static InstanceLock acquire(std::string_view name);
    static InstanceLock acquireIn(std::string_view name, const char* runtimeDir, const std::string& fallbackRoot);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    ~InstanceLock();

    InstanceState state() const { return state_; }
    // The private directory that holds the lock; empty when the state is Unknown.
    const std::string& directory() const { return directory_; }

private:
    InstanceLock(InstanceState state, int fd, std::string directory)
        : state_(state), fd_(fd), directory_(std::move(directory)) {}
    InstanceState state_;
    int fd_;
    std::string directory_;
};

}  // namespace zelk::qt
