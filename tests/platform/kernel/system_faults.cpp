/*
 * Stands between the platform's file calls and the C library: each __wrap_ function either returns
 * -1 with the chosen errno or hands its arguments on to its __real_ counterpart. One fault, kept
 * in file-level state, is armed at a time, so a second failCalls replaces the first.
 */
#include "tests/platform/kernel/system_faults.h"

#include <cerrno>
#include <cstdarg>
#include <string>

#include <fcntl.h>
#include <sys/types.h>

namespace {

std::string g_failCall;  // "" for none
int g_failErrno = 0;
std::function<void(const char*, int)> g_watchOpens;
bool g_watching = false;  // the watch's own opens are not watched

bool failing(const char* call) {
    if (g_failCall != call) return false;
    errno = g_failErrno;
    return true;
}

}  // namespace

namespace zelk::test {

void failCalls(const char* call, int err) {
    g_failCall = call;
    g_failErrno = err;
}

void stopFailing() { g_failCall.clear(); }

void watchOpens(std::function<void(const char* path, int flags)> watch) { g_watchOpens = std::move(watch); }

}  // namespace zelk::test

extern "C" {
ssize_t __real_write(int, const void*, size_t);
int __real_fsync(int);
int __real_rename(const char*, const char*);
int __real_mkstemp(char*);
int __real_open(const char*, int, ...);

ssize_t __wrap_write(int fd, const void* p, size_t n) {
    return fd > 2 && failing("write") ? -1 : __real_write(fd, p, n);
}
int __wrap_fsync(int fd) { return failing("fsync") ? -1 : __real_fsync(fd); }
int __wrap_rename(const char* a, const char* b) { return failing("rename") ? -1 : __real_rename(a, b); }
int __wrap_mkstemp(char* t) { return failing("mkstemp") ? -1 : __real_mkstemp(t); }
int __wrap_open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    // The third argument is read only with O_CREAT, as a plain open need not pass one. It is
    // fetched as int because a mode_t narrower than int arrives promoted.
    const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    va_end(args);
    if (g_watchOpens && !g_watching) {
        g_watching = true;
        g_watchOpens(path, flags);
        g_watching = false;
    }
    // Asked after the watch has run, so the watch's own calls cannot overwrite the errno set here.
    return failing("open") ? -1 : __real_open(path, flags, mode);
}
}
