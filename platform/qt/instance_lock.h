// One instance per user: a lock the system lets go of when the process ends, however it ends.
#pragma once

#include <string_view>

namespace zelk::qt {

enum class InstanceState {
    First,    // this process holds the lock
    Another,  // another process of the same user holds it
    Unknown,  // no safe place for the lock; the program runs as if it were the first
};

// Locks `<dir>/<name>.lock`, where dir is $XDG_RUNTIME_DIR when it is a directory of ours with
// mode 0700, else a private directory /tmp/<name>-<uid> (made with mode 0700, never followed
// through a symbolic link, owner and mode checked). The lock lives until the process ends.
InstanceState acquireInstanceLock(std::string_view name);

}  // namespace zelk::qt
