// Linked only into start-up benchmark builds: reports the moment of the first painted frame
// as CLOCK_MONOTONIC nanoseconds, one decimal line, then ends the process at once with status 0.
// The moment is the end of the paint pass that drew it: the whole window painted and handed to
// the window system, whatever order the window paints its parts in.
#include "first_frame.h"

#include <QTimer>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace {

int reportDescriptor() {
    const char* text = std::getenv(kFirstFrameFdVariable);
    if (!text || !*text) return STDOUT_FILENO;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    return (*end == '\0' && fd >= 0 && fd < 1024) ? static_cast<int>(fd) : STDOUT_FILENO;
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void report() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    char line[32];
    const int len = std::snprintf(line, sizeof line, "%lld\n", ns);
    writeAll(reportDescriptor(), line, static_cast<std::size_t>(len));
    // No destructor runs: the window system's teardown is not part of start-up.
    _exit(0);
}

}  // namespace

extern "C" void zelk_first_frame_shown() {
    static bool s_asked = false;
    if (std::exchange(s_asked, true)) return;
    // Runs as soon as the event loop is back, after the paint pass and its flush.
    QTimer::singleShot(0, report);
}
