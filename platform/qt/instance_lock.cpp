/*
 * Decides whether this process is the user's first instance by trying a non-blocking flock on a
 * file in a private directory. The directory is opened and checked first, the lock file is then
 * opened relative to that descriptor, and the flock result becomes the state. Only a First result
 * carries a descriptor, which the destructor closes to let go of the lock.
 */
#include "platform/qt/instance_lock.h"

#include "platform/qt/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace zelk::qt {
namespace {

// Only a directory of ours that nobody else may enter is a safe place for the lock.
bool isPrivateDirectory(int fd) {
    // Checks the open descriptor, not the path, so a later rename cannot change what was checked.
    // Mode 0700 passes; 0750 fails, since 0750 & 077 is 050.
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

int openPrivateDirectory(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 || !isPrivateDirectory(fd.get())) return -1;
    return fd.release();
}

int openFallbackDirectory(std::string_view name, const std::string& fallbackRoot, std::string& path) {
    path = fallbackRoot + "/" + std::string(name) + "-" + std::to_string(::getuid());
    // A directory already there is accepted at this step, but must pass the same checks as a new
    // one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    return openPrivateDirectory(path);
}

int openLockDirectory(std::string_view name, const char* runtimeDir, const std::string& fallbackRoot,
                      std::string& path) {
    // An unset, empty or relative value goes straight to the fallback, as does a directory that
    // fails the checks; path is then overwritten.
    if (runtimeDir && runtimeDir[0] == '/') {
        const int fd = openPrivateDirectory(runtimeDir);
        path = runtimeDir;
        if (fd >= 0) return fd;
    }
    return openFallbackDirectory(name, fallbackRoot, path);
}

bool isOurRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

std::string privateFallbackDirectory(std::string_view name, const std::string& fallbackRoot) {
    std::string path;
    UniqueFd dir(openFallbackDirectory(name, fallbackRoot, path));
    return dir.get() < 0 ? std::string() : path;
}

InstanceLock InstanceLock::acquire(std::string_view name) {
    return acquireIn(name, std::getenv("XDG_RUNTIME_DIR"), "/tmp");
}

InstanceLock InstanceLock::acquireIn(std::string_view name, const char* runtimeDir, const std::string& fallbackRoot) {
    std::string path;
    UniqueFd dir(openLockDirectory(name, runtimeDir, fallbackRoot, path));
    if (dir.get() < 0) return {InstanceState::Unknown, -1, {}};
    const std::string file = std::string(name) + ".lock";
    // Close-on-exec, so no program started from here keeps the lock after this process ends.
    UniqueFd lock(::openat(dir.get(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock.get() < 0 || !isOurRegularFile(lock.get())) return {InstanceState::Unknown, -1, {}};
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) return {InstanceState::First, lock.release(), path};
    // Only this error means another holder; the path goes along so the caller can find that
    // instance's socket.
    if (errno == EWOULDBLOCK) return {InstanceState::Another, -1, path};
    return {InstanceState::Unknown, -1, {}};
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_), fd_(other.fd_), directory_(std::move(other.directory_)) {
    // Otherwise both destructors would close the same descriptor, and the first would drop the
    // lock early.
    other.fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zelk::qt
