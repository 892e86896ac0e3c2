// Start-up, side by side: the program under test and the floor (the smallest Qt Widgets
// program with a menu bar) are started in turn, alternating which goes first, and each
// start is measured from fork to its first painted frame, with its peak resident size.
// Counters are medians over the run's starts; the ratios are program over floor.
//
// Options before Google Benchmark's own:
//   --startup_program=PATH   the program under test (default: chosen at build time)
//   --startup_floor=PATH     the floor program (default: the one built beside this harness)
//   --startup_pairs=N        starts of each program per run (default 20)
//   --startup_child_output   leave the programs' standard output and error open
// The programs get QT_QPA_PLATFORM as this harness has it, offscreen when unset.
#include "first_frame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The report is written to this descriptor in the program under test.
constexpr int kReportFd = 3;
constexpr int kTimeoutMs = 30000;

struct Options {
    std::string program = ZELK_STARTUP_PROGRAM_PATH;
    std::string floor = ZELK_STARTUP_FLOOR_PATH;
    int pairs = 20;
    bool childOutput = false;
};

Options g_options;
bool g_failed = false;

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The environment of a started program: this one's, with the platform, the report's descriptor
// and a runtime folder of its own, so a ZELKMAP the user runs meanwhile holds no lock it sees.
class ChildEnvironment {
public:
    explicit ChildEnvironment(const std::string& runtimeDir) {
        const char* qpa = std::getenv("QT_QPA_PLATFORM");
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (!replaced(entry)) strings_.emplace_back(entry);
        }
        strings_.push_back(std::string("QT_QPA_PLATFORM=") + (qpa && *qpa ? qpa : "offscreen"));
        strings_.push_back(std::string(kFirstFrameFdVariable) + "=" + std::to_string(kReportFd));
        strings_.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
        for (std::string& s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    static bool replaced(std::string_view entry) {
        for (std::string_view name : {"QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR="})
            if (entry.starts_with(name)) return true;
        return entry.starts_with(std::string(kFirstFrameFdVariable) + "=");
    }
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

struct Start {
    double ms = 0;      // fork to first frame
    double rssMiB = 0;  // peak resident size
    std::string error;  // empty when the program reported its first frame and ended with 0
};

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execChild(const char* path, char** envp, int reportFd, int devNull, bool childOutput) {
    if (reportFd == kReportFd) {
        fcntl(kReportFd, F_SETFD, 0);
    } else if (dup2(reportFd, kReportFd) < 0) {
        _exit(127);
    }
    dup2(devNull, STDIN_FILENO);
    if (!childOutput) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    char* argv[] = {const_cast<char*>(path), nullptr};
    execve(path, argv, envp);
    _exit(127);
}

struct Report {
    std::optional<long long> shownAt;  // the program's clock at its first frame
    bool timedOut = false;
};

// Reads the one report line; no time when the program ended, or timed out, before it.
Report readReport(int fd) {
    std::string text;
    const long long deadline = monotonicNs() + kTimeoutMs * 1000000LL;
    for (;;) {
        const long long left = (deadline - monotonicNs()) / 1000000LL;
        if (left <= 0) return {std::nullopt, true};
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return {std::nullopt, true};
        if (ready < 0) return {};
        char buffer[64];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    char* end = nullptr;
    const long long ns = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\n') return {};
    return {ns, false};
}

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

Start startOnce(const std::string& path, char** envp) {
    Start result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {0, 0, "pipe: " + std::string(std::strerror(errno))};
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const long long forkedAt = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) execChild(path.c_str(), envp, fds[1], devNull, g_options.childOutput);
    close(fds[1]);
    if (devNull >= 0) close(devNull);
    if (pid < 0) {
        close(fds[0]);
        return {0, 0, "fork: " + std::string(std::strerror(errno))};
    }
    const Report report = readReport(fds[0]);
    const std::optional<long long>& shownAt = report.shownAt;
    close(fds[0]);
    if (!shownAt) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    result.ms = shownAt ? static_cast<double>(*shownAt - forkedAt) / 1e6 : 0;
    result.rssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    if (report.timedOut) {
        result.error = path + ": no first frame within " + std::to_string(kTimeoutMs / 1000) + " s";
    } else if (!shownAt) {
        result.error = path + ": " + describe(status) + " before its first frame";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = path + ": " + describe(status) + " after its first frame";
    }
    return result;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

struct Samples {
    std::vector<double> ms, rssMiB;
    void add(const Start& s) {
        ms.push_back(s.ms);
        rssMiB.push_back(s.rssMiB);
    }
};

void BM_StartupSideBySide(benchmark::State& state) {
    std::error_code ec;
    char pattern[] = "/tmp/zelk-startup-XXXXXX";
    const char* runtimeDir = mkdtemp(pattern);
    if (!runtimeDir) {
        state.SkipWithError("cannot make a runtime folder");
        g_failed = true;
        return;
    }
    ChildEnvironment env(runtimeDir);
    const std::string* paths[2] = {&g_options.program, &g_options.floor};
    Samples samples[2];
    std::string error;
    // One start of each first, so neither pays alone for loading libraries from the disk.
    for (const std::string* p : paths) {
        const Start s = startOnce(*p, env.get());
        if (error.empty()) error = s.error;
    }
    long long pair = 0;
    for (auto _ : state) {
        if (!error.empty()) break;
        const bool programFirst = pair++ % 2 == 0;
        double programMs = 0;
        for (int k = 0; k < 2; ++k) {
            const int which = (k == 0) == programFirst ? 0 : 1;
            const Start s = startOnce(*paths[which], env.get());
            if (!s.error.empty()) error = s.error;
            samples[which].add(s);
            if (which == 0) programMs = s.ms;
        }
        state.SetIterationTime(programMs / 1000.0);
    }
    std::filesystem::remove_all(runtimeDir, ec);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        g_failed = true;
        return;
    }
    const double programMs = median(samples[0].ms), floorMs = median(samples[1].ms);
    const double programRss = median(samples[0].rssMiB), floorRss = median(samples[1].rssMiB);
    state.counters["program_ms"] = programMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["time_ratio"] = floorMs > 0 ? programMs / floorMs : 0;
    state.counters["program_MiB"] = programRss;
    state.counters["floor_MiB"] = floorRss;
    state.counters["rss_ratio"] = floorRss > 0 ? programRss / floorRss : 0;
}

// Takes this harness's options out of argv; false for a malformed one.
bool parseOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        auto value = [&](std::string_view name) { return a.substr(name.size()); };
        if (a.starts_with("--startup_program=")) {
            g_options.program = value("--startup_program=");
        } else if (a.starts_with("--startup_floor=")) {
            g_options.floor = value("--startup_floor=");
        } else if (a.starts_with("--startup_pairs=")) {
            g_options.pairs = std::atoi(std::string(value("--startup_pairs=")).c_str());
            if (g_options.pairs < 1) return false;
        } else if (a == "--startup_child_output") {
            g_options.childOutput = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parseOptions(argc, argv)) {
        std::fprintf(stderr, "bad --startup_ option\n");
        return 2;
    }
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    benchmark::AddCustomContext("program", g_options.program);
    benchmark::AddCustomContext("floor", g_options.floor);
    benchmark::AddCustomContext("QT_QPA_PLATFORM", qpa && *qpa ? qpa : "offscreen");
    benchmark::RegisterBenchmark("BM_StartupSideBySide", BM_StartupSideBySide)
        ->Iterations(g_options.pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
